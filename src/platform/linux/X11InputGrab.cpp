#include "platform/linux/X11InputGrab.h"

#include "ground/keys/ModifierBits.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/X11KeyNames.h"
#include "platform/linux/XcbReply.h"

namespace zorvik {

X11InputGrab::X11InputGrab(X11EventSource& source, const X11KeyNames& keyNames)
    : source_(source), keyNames_(keyNames) {
    if (source_.isValid())
        listenerId_ =
            source_.addListener([this](const xcb_generic_event_t& event) { handleEvent(event); });
}

X11InputGrab::~X11InputGrab() {
    release();
    if (listenerId_)
        source_.removeListener(listenerId_);
}

InputGrab::Result X11InputGrab::grab(Device device) {
    release();
    if (!listenerId_ || !source_.isValid())
        return Result::Unavailable;
    return device == Device::Pointer ? grabPointer() : grabKeyboard();
}

InputGrab::Result X11InputGrab::grabKeyboard() {
    xcb_connection_t* c = source_.connection();
    const XcbReply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(c,
                                xcb_grab_keyboard(c, 0, source_.root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS)
        return Result::Refused;
    held_ = Device::Keyboard;
    source_.setKeyboardGrabbed(true);
    readKeysDown();
    return Result::Ok;
}

InputGrab::Result X11InputGrab::grabPointer() {
    xcb_connection_t* c = source_.connection();
    const xcb_window_t root = source_.root();
    // The confining window sits under the pointer, so the pointer stays where it is.
    const XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
    const qint16 x = pointer ? pointer->root_x : 0;
    const qint16 y = pointer ? pointer->root_y : 0;
    confine_ = xcb_generate_id(c);
    const quint32 overrideRedirect = 1;
    xcb_create_window(c, 0, confine_, root, x, y, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(c, confine_);
    const quint16 events =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    const XcbReply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, root, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, confine_,
                         XCB_NONE, XCB_CURRENT_TIME),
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
    if (!held_ || !source_.isValid())
        return;
    xcb_connection_t* c = source_.connection();
    if (*held_ == Device::Keyboard)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    else
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    if (confine_ != XCB_WINDOW_NONE)
        xcb_destroy_window(c, confine_);
    confine_ = XCB_WINDOW_NONE;
    held_.reset();
    source_.setKeyboardGrabbed(false);
    xcb_flush(c);
}

void X11InputGrab::readKeysDown() {
    keysDown_.reset();
    xcb_connection_t* c = source_.connection();
    const XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!keymap)
        return;
    for (int key = 0; key < 256; ++key)
        keysDown_[key] = keymap->keys[key / 8] & (1 << (key % 8));
}

quint32 X11InputGrab::storedModifiers(quint16 state) const {
    quint32 bits = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        bits |= ModifierBits::kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        bits |= ModifierBits::kCommand;
    if (state & keyNames_.realModifiers("Alt"))
        bits |= ModifierBits::kOption;
    if (state & keyNames_.realModifiers("Super"))
        bits |= ModifierBits::kControl;
    return bits; // Caps Lock and Num Lock take no part
}

void X11InputGrab::handleEvent(const xcb_generic_event_t& event) {
    const quint8 type = event.response_type & 0x7f;
    if ((type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) || held_ != Device::Keyboard)
        return;
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
    const bool repeat = keysDown_[press.detail];
    keysDown_[press.detail] = type == XCB_KEY_PRESS;
    if (type == XCB_KEY_RELEASE || repeat)
        return;
    const std::optional<quint32> keyCode = keyNames_.keyCodeFromNative(press.detail);
    if (keyCode && keyPress_)
        keyPress_(*keyCode, storedModifiers(press.state));
}

} // namespace zorvik
