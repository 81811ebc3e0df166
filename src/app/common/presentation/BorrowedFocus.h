#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace zorvik {

// The keyboard focus a screen shown above the page takes from it: `item` gets the focus after the
// frame that made it, and the item that had it gets it back when this goes with the screen.
class BorrowedFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged REQUIRED)
    // Asked once more when the frame is over: a screen already closing says no.
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
public:
    explicit BorrowedFocus(QObject* parent = nullptr) : QObject(parent) {}
    ~BorrowedFocus() override;

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    bool wanted() const { return wanted_; }
    void setWanted(bool wanted);

signals:
    void itemChanged();
    void wantedChanged();

private:
    QPointer<QQuickItem> item_;
    QPointer<QQuickItem> previous_;
    bool wanted_ = true;
};

} // namespace zorvik
