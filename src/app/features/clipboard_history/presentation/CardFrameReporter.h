#pragma once

#include "channel/CardFrames.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>

namespace zorvik {

// Tells the host where the clipboard panel's card-shaped areas are, so it can draw its backdrop
// behind them: at most one report a frame, however many were asked for, sent on the engine's
// channel as "clipboardUpdateCardFrames" (CardFrames), relative to the root item.
class CardFrameReporter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* root MEMBER root_)
    // The areas in report order; those not shown or without a size are left out.
    Q_PROPERTY(QVariantList areas MEMBER areas_)
    // The corner of every card area, which the host's backdrop follows.
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
public:
    static constexpr double kCornerRadius = CardFrames::kClipboardCornerRadius;

    Q_INVOKABLE void schedule();
    // The report as it would be sent now.
    CardFrames frames() const;
    double cornerRadius() const { return kCornerRadius; }

private:
    void report();

    QQuickItem* root_ = nullptr;
    QVariantList areas_;
    bool scheduled_ = false;
};

} // namespace zorvik
