#include "platform/linux/X11DesktopWatcher.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/XcbReply.h"

#include <QGuiApplication>

namespace zorvik {

X11DesktopWatcher::X11DesktopWatcher(X11EventSource& source) : source_(source) {}

X11DesktopWatcher::~X11DesktopWatcher() {
    if (listenerId_)
        source_.removeListener(listenerId_);
}

bool X11DesktopWatcher::start(Callback onChange) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || listenerId_)
        return false;
    if (source_.isValid())
        currentDesktopAtom_ = source_.intern("_NET_CURRENT_DESKTOP");
    if (currentDesktopAtom_ == XCB_ATOM_NONE) {
        qCWarning(lcDesktop).noquote() << "[Desktop] no se puede vigilar el escritorio actual";
        return false;
    }
    source_.selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
    onChange_ = std::move(onChange);
    desktop_ = currentDesktop();
    listenerId_ =
        source_.addListener([this](const xcb_generic_event_t& event) { handleEvent(event); });
    return true;
}

std::optional<quint32> X11DesktopWatcher::currentDesktop() const {
    xcb_connection_t* connection = source_.connection();
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, source_.root(), currentDesktopAtom_,
                                                XCB_ATOM_CARDINAL, 0, 1),
                               nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

void X11DesktopWatcher::handleEvent(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return;
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (notify.window != source_.root() || notify.atom != currentDesktopAtom_)
        return;
    const std::optional<quint32> desktop = currentDesktop();
    if (desktop == desktop_)
        return;
    desktop_ = desktop;
    if (onChange_)
        onChange_();
}

} // namespace zorvik
