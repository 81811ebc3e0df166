/*
 * Lends keyboard focus to an item after one event-loop turn and, when destroyed, returns it to the
 * item that held it before.
 */
#include "app/common/presentation/BorrowedFocus.h"

#include <QQuickWindow>
#include <QTimer>

namespace zorvik {

BorrowedFocus::~BorrowedFocus() {
    // After the frame, and only to an item still in a window.
    if (QQuickItem* previous = previous_.data()) {
        QTimer::singleShot(0, previous, [previous] {
            if (previous->window())
                previous->forceActiveFocus();
        });
    }
}

void BorrowedFocus::setItem(QQuickItem* item) {
    if (item_ == item)
        return;
    item_ = item;
    emit itemChanged();
    if (!item)
        return;
    // Taken from the item's window now; an item with no window leaves previous_ unchanged.
    if (QQuickWindow* window = item->window())
        previous_ = window->activeFocusItem();
    // item_ and wanted_ are read when this runs, so a later change or a closing screen wins.
    QTimer::singleShot(0, this, [this] {
        if (item_ && wanted_)
            item_->forceActiveFocus();
    });
}

void BorrowedFocus::setWanted(bool wanted) {
    if (wanted_ == wanted)
        return;
    wanted_ = wanted;
    emit wantedChanged();
}

} // namespace zorvik
