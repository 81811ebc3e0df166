#include "platform/linux/X11SyntheticKeys.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <xcb/xtest.h>

#include <cstdlib>

namespace zorvik {

namespace {

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kLowerC = 0x0063;
constexpr xcb_keysym_t kLowerV = 0x0076;

bool isDown(const xcb_query_keymap_reply_t& keymap, xcb_keycode_t key) {
    return keymap.keys[key / 8] & (1u << (key % 8));
}

} // namespace

X11SyntheticKeys::X11SyntheticKeys() : connection_(std::make_unique<XcbConnection>()) {
    if (!connection_->isValid() || !connection_->screen())
        return;
    const xcb_query_extension_reply_t* xtest =
        xcb_get_extension_data(connection_->get(), &xcb_test_id);
    hasXtest_ = xtest && xtest->present;
}

X11SyntheticKeys::~X11SyntheticKeys() = default;

xcb_keycode_t X11SyntheticKeys::keycodeOf(xcb_keysym_t keysym) const {
    xcb_connection_t* c = connection_->get();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    // The unshifted column first: a key that only gives the symbol with a modifier needs it held.
    for (int column = 0; column < perKey; ++column) {
        for (int i = 0; i < count; ++i) {
            if (syms[i * perKey + column] == keysym)
                return xcb_keycode_t(setup->min_keycode + i);
        }
    }
    return 0;
}

void X11SyntheticKeys::releaseHeldModifiers() {
    xcb_connection_t* c = connection_->get();
    const XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    const XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!keymap || !modifiers)
        return;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int total = xcb_get_modifier_mapping_keycodes_length(modifiers.get());
    for (int i = 0; i < total; ++i) {
        if (keys[i] != 0 && isDown(*keymap, keys[i]))
            fakeKey(XCB_KEY_RELEASE, keys[i]);
    }
}

void X11SyntheticKeys::fakeKey(uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(connection_->get(), type, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

// Returns once the server has run every request sent so far.
void X11SyntheticKeys::sync() {
    xcb_connection_t* c = connection_->get();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool X11SyntheticKeys::postPaste() {
    return postControlChord(kLowerV);
}

bool X11SyntheticKeys::postCopy() {
    return postControlChord(kLowerC);
}

bool X11SyntheticKeys::postControlChord(xcb_keysym_t letter) {
    if (!hasXtest_ || !connection_->isValid())
        return false;
    const xcb_keycode_t control = keycodeOf(kControlL);
    const xcb_keycode_t key = keycodeOf(letter);
    if (!control || !key)
        return false;
    // A modifier still held from the hot key would turn Ctrl+V into another shortcut.
    releaseHeldModifiers();
    fakeKey(XCB_KEY_PRESS, control);
    fakeKey(XCB_KEY_PRESS, key);
    fakeKey(XCB_KEY_RELEASE, key);
    fakeKey(XCB_KEY_RELEASE, control);
    sync();
    return connection_->isValid();
}

} // namespace zorvik
