#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>

namespace zorvik {

// Tells the host where the clipboard panel's card-shaped areas are, so it can draw its backdrop
// behind them: at most one report a frame, however many were asked for, sent on the engine's
// channel as "clipboardUpdateCardFrames" {"rects": [{"x", "y", "w", "h"}], "cornerRadius": 14.0},
// relative to the root item.
class CardFrameReporter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* root MEMBER root_)
    // The areas in report order; those not shown or without a size are left out.
    Q_PROPERTY(QVariantList areas MEMBER areas_)
public:
    static constexpr double kCornerRadius = 14.0;

    Q_INVOKABLE void schedule();
    // The rectangles a report would carry now.
    QVariantList rects() const;

private:
    void report();

    QQuickItem* root_ = nullptr;
    QVariantList areas_;
    bool scheduled_ = false;
};

} // namespace zorvik
