#include "platform/linux/X11SyntheticKeys.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <xcb/xtest.h>

#include <cstdlib>

namespace zorvik {

namespace {

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kShiftL = 0xffe1;
constexpr xcb_keysym_t kInsert = 0xff63;
constexpr xcb_keysym_t kLowerC = 0x0063;
constexpr xcb_keysym_t kLowerV = 0x0076;

} // namespace

X11SyntheticKeys::X11SyntheticKeys() : connection_(std::make_unique<XcbConnection>()) {
    if (!connection_->isValid())
        return;
    // Asked by name, in the core protocol: the XTEST library is opened with the first key posted.
    static constexpr char kXtest[] = "XTEST";
    const XcbReply<xcb_query_extension_reply_t> xtest(xcb_query_extension_reply(
        connection_->get(), xcb_query_extension(connection_->get(), sizeof kXtest - 1, kXtest),
        nullptr));
    hasXtest_ = xtest && xtest->present;
}

X11SyntheticKeys::~X11SyntheticKeys() = default;

bool X11SyntheticKeys::postPaste() {
    return postChord(kControlL, kLowerV);
}

bool X11SyntheticKeys::postCopy() {
    return postChord(kControlL, kLowerC);
}

bool X11SyntheticKeys::postTerminalPaste() {
    return postChord(kShiftL, kInsert);
}

bool X11SyntheticKeys::postChord(xcb_keysym_t modifier, xcb_keysym_t keysym) {
    if (!hasXtest_ || !connection_->isValid())
        return false;
    const xcb_keycode_t modifierKey = keycodeOf(modifier);
    const xcb_keycode_t key = keycodeOf(keysym);
    if (!modifierKey || !key)
        return false;
    // The user's hot key is still held: its modifiers would turn Ctrl+C into something else, and
    // its key keeps the keyboard grabbed by the hot key's owner, which would get the chord itself.
    releaseHeldKeys();
    fakeKey(XCB_KEY_PRESS, modifierKey);
    fakeKey(XCB_KEY_PRESS, key);
    fakeKey(XCB_KEY_RELEASE, key);
    fakeKey(XCB_KEY_RELEASE, modifierKey);
    sync();
    return true;
}

xcb_keycode_t X11SyntheticKeys::keycodeOf(xcb_keysym_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_->get());
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_->get(), xcb_get_keyboard_mapping(connection_->get(), first, count), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int level = 0; level < perKey; ++level) {
            if (syms[code * perKey + level] == keysym)
                return xcb_keycode_t(first + code);
        }
    }
    return 0;
}

void X11SyntheticKeys::releaseHeldKeys() {
    xcb_connection_t* c = connection_->get();
    const XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!keymap)
        return;
    // Key codes start at 8; a bit per key code.
    for (int code = 8; code < 256; ++code) {
        if (keymap->keys[code / 8] & (1 << (code % 8)))
            fakeKey(XCB_KEY_RELEASE, xcb_keycode_t(code));
    }
}

void X11SyntheticKeys::fakeKey(uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(connection_->get(), type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void X11SyntheticKeys::sync() {
    // A round trip: the server has taken every event before the call returns.
    std::free(xcb_get_input_focus_reply(connection_->get(), xcb_get_input_focus(connection_->get()),
                                        nullptr));
}

} // namespace zorvik
