#include "app/common/BorrowedFocus.h"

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

void BorrowedFocus::takeFor(QQuickItem* own, QObject* context, std::function<bool()> wanted) {
    if (QQuickWindow* window = own->window())
        previous_ = window->activeFocusItem();
    QPointer<QQuickItem> item(own);
    QTimer::singleShot(0, context, [item, wanted = std::move(wanted)] {
        if (item && (!wanted || wanted()))
            item->forceActiveFocus();
    });
}

} // namespace zorvik
