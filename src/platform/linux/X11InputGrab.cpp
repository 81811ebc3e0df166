#include "platform/linux/X11InputGrab.h"

#include "platform/linux/X11KeyNames.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QSocketNotifier>

namespace zorvik {
namespace {

// The stored modifier bits: ⌘ is Ctrl, ⇧ Shift, ⌥ Alt, ⌃ Super.
constexpr quint32 kCommand = 0x100;
constexpr quint32 kShift = 0x200;
constexpr quint32 kOption = 0x800;
constexpr quint32 kControl = 0x1000;

} // namespace

X11InputGrab::X11InputGrab(const X11KeyNames& keyNames)
    : keyNames_(keyNames), connection_(std::make_unique<XcbConnection>()) {
    if (!connection_->isValid())
        return;
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
}

X11InputGrab::~X11InputGrab() {
    release();
}

InputGrab::Result X11InputGrab::grab(Device device) {
    release();
    if (!connection_->isValid())
        return Result::Unavailable;
    if (device == Device::Pointer)
        return grabPointer();
    xcb_connection_t* c = connection_->get();
    const XcbReply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(c,
                                xcb_grab_keyboard(c, 0, connection_->root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS)
        return Result::Refused;
    held_ = Device::Keyboard;
    return Result::Ok;
}

InputGrab::Result X11InputGrab::grabPointer() {
    xcb_connection_t* c = connection_->get();
    // The confining window sits under the pointer, so the pointer stays where it is.
    const XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    const qint16 x = pointer ? pointer->root_x : 0;
    const qint16 y = pointer ? pointer->root_y : 0;
    confine_ = xcb_generate_id(c);
    const quint32 overrideRedirect = 1;
    xcb_create_window(c, 0, confine_, connection_->root(), x, y, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    xcb_map_window(c, confine_);
    const quint16 events =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    const XcbReply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, connection_->root(), events, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, confine_, XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
    if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS) {
        xcb_destroy_window(c, confine_);
        xcb_flush(c);
        confine_ = XCB_WINDOW_NONE;
        return Result::Refused;
    }
    held_ = Device::Pointer;
    return Result::Ok;
}

void X11InputGrab::release() {
    if (!held_ || !connection_->isValid())
        return;
    xcb_connection_t* c = connection_->get();
    if (*held_ == Device::Keyboard)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    else
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (confine_ != XCB_WINDOW_NONE)
        xcb_destroy_window(c, confine_);
    confine_ = XCB_WINDOW_NONE;
    held_.reset();
    xcb_flush(c);
}

quint32 X11InputGrab::storedModifiers(quint16 state) const {
    quint32 bits = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        bits |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        bits |= kCommand;
    if (state & keyNames_.realModifiers("Alt"))
        bits |= kOption;
    if (state & keyNames_.realModifiers("Super"))
        bits |= kControl;
    return bits; // Caps Lock and Num Lock take no part
}

void X11InputGrab::readEvents() {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_->get())) {
        const XcbReply<xcb_generic_event_t> event(raw);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS || held_ != Device::Keyboard)
            continue;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        const std::optional<quint32> keyCode = keyNames_.keyCodeFromNative(press->detail);
        if (keyCode && keyPress_)
            keyPress_(*keyCode, storedModifiers(press->state));
    }
}

} // namespace zorvik
