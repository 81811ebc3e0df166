#pragma once

#include <QtGlobal>

namespace zorvik {

// Asks the window manager to bring a window of another application to the front.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;

    // False when the request could not be sent; a request sent may still be refused, which
    // only the active window tells later.
    virtual bool requestActivation(quint32 window) = 0;
};

} // namespace zorvik
