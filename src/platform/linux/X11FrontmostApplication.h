#pragma once

#include "platform/FrontmostApplication.h"

#include <QByteArray>

#include <memory>

namespace zorvik {

class XcbConnection;

// The application of EWMH's active window: _NET_ACTIVE_WINDOW, then the window's _NET_WM_PID,
// WM_CLASS and _NET_WM_ICON, on an XCB connection of its own.
class X11FrontmostApplication : public FrontmostApplication {
public:
    X11FrontmostApplication();
    ~X11FrontmostApplication() override;

    X11FrontmostApplication(const X11FrontmostApplication&) = delete;
    X11FrontmostApplication& operator=(const X11FrontmostApplication&) = delete;

    std::optional<FrontmostApplicationInfo> current() const override;
    QImage icon(const FrontmostApplicationInfo& app) const override;

    // The icon of _NET_WM_ICON's value (width, height, then ARGB rows, repeated) that is
    // closest to kIconSize from above, else the largest; null when the value holds none.
    static QImage pickIcon(const QByteArray& value);
    static constexpr int kIconSize = 128;

private:
    bool connectToServer();
    QByteArray property(quint32 window, quint32 atom, quint32 type, quint32 maxLongs) const;

    std::unique_ptr<XcbConnection> connection_;
    quint32 activeWindowAtom_ = 0;
    quint32 pidAtom_ = 0;
    quint32 iconAtom_ = 0;
};

} // namespace zorvik
