#pragma once

#include <QPointer>
#include <QQuickItem>

#include <functional>

namespace zorvik {

// The keyboard focus an overlay takes from the page beneath it: its own item gets the focus after
// the frame that made it, and the item that had it gets it back when the overlay goes.
class BorrowedFocus {
public:
    BorrowedFocus() = default;
    BorrowedFocus(const BorrowedFocus&) = delete;
    BorrowedFocus& operator=(const BorrowedFocus&) = delete;
    ~BorrowedFocus();

    // `wanted` is asked once more when the frame is over: an overlay already closing says no.
    void takeFor(QQuickItem* own, QObject* context, std::function<bool()> wanted = {});

private:
    QPointer<QQuickItem> previous_;
};

} // namespace zorvik
