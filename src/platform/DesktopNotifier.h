#pragma once

#include <QString>

namespace zorvik {

// Desktop notifications of the host, for failures the user must know of even when no window of
// the app is open.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    // Shows one notification; returns at once. A desktop without a notification service drops it.
    virtual void notify(const QString& title, const QString& body) = 0;
};

} // namespace zorvik
