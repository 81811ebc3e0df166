#include "platform/linux/X11WindowActivation.h"

#include "platform/linux/XcbConnection.h"

namespace zorvik {

namespace {

constexpr uint32_t kSourcePager = 2;

} // namespace

X11WindowActivation::X11WindowActivation() : connection_(std::make_unique<XcbConnection>()) {
    if (connection_->isValid() && connection_->screen())
        activeWindowAtom_ = connection_->intern("_NET_ACTIVE_WINDOW");
}

X11WindowActivation::~X11WindowActivation() = default;

bool X11WindowActivation::requestActivation(quint32 window) {
    if (!activeWindowAtom_ || window == XCB_WINDOW_NONE || !connection_->isValid())
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = activeWindowAtom_;
    event.data.data32[0] = kSourcePager;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_->get(), 0, connection_->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection_->get()) > 0;
}

} // namespace zorvik
