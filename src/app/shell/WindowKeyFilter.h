#pragma once

#include "app/common/keyboard/KeyPress.h"

#include <QObject>

#include <functional>

namespace zorvik {

// Shows every key of the window to the handler before the focused control gets it: a text field
// would keep ⌘ combinations to itself. A key the handler takes goes no further.
class WindowKeyFilter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const KeyPress&)>;

    WindowKeyFilter(Handler handler, QObject* parent)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
};

} // namespace zorvik
