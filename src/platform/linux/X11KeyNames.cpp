#include "platform/linux/X11KeyNames.h"

#include "ground/keys/KeyCodeTable.h"
#include "ground/logging/LogCategories.h"
#include "platform/linux/X11EventSource.h"

// xcb's XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <utility>

namespace zorvik {

void X11KeyNames::XkbDeleter::operator()(xkb_context* context) const {
    xkb_context_unref(context);
}
void X11KeyNames::XkbDeleter::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}
void X11KeyNames::XkbDeleter::operator()(xkb_state* state) const {
    xkb_state_unref(state);
}

X11KeyNames::X11KeyNames(X11EventSource& source) : source_(source) {
    if (!connectToKeyboard()) {
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] sin teclado XKB en el servidor X";
        keymap_.reset();
        state_.reset();
        return;
    }
    listenerId_ =
        source_.addListener([this](const xcb_generic_event_t& event) { handleEvent(event); });
}

X11KeyNames::~X11KeyNames() {
    if (listenerId_)
        source_.removeListener(listenerId_);
}

bool X11KeyNames::connectToKeyboard() {
    if (!source_.isValid() || source_.xkbEventBase() == 0)
        return false;
    deviceId_ = xkb_x11_get_core_keyboard_device_id(source_.connection());
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (deviceId_ < 0 || !context_ || !selectKeyboardEvents())
        return false;
    return reloadKeymap();
}

bool X11KeyNames::selectKeyboardEvents() {
    const quint16 events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                           XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    const quint16 mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                             XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                             XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                             XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    const quint16 stateParts = XCB_XKB_STATE_PART_MODIFIER_BASE |
                               XCB_XKB_STATE_PART_MODIFIER_LATCH |
                               XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                               XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = stateParts;
    details.stateDetails = stateParts;
    const xcb_void_cookie_t cookie =
        xcb_xkb_select_events_aux_checked(source_.connection(), xcb_xkb_device_spec_t(deviceId_),
                                          events, 0, 0, mapParts, mapParts, &details);
    xcb_generic_error_t* error = xcb_request_check(source_.connection(), cookie);
    std::free(error);
    return error == nullptr;
}

bool X11KeyNames::reloadKeymap() {
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(xkb_x11_keymap_new_from_device(
        context_.get(), source_.connection(), deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] no se pudo leer el mapa de teclado";
        return false;
    }
    std::unique_ptr<xkb_state, XkbDeleter> state(
        xkb_x11_state_new_from_device(keymap.get(), source_.connection(), deviceId_));
    if (!state)
        return false;
    keymap_ = std::move(keymap);
    state_ = std::move(state);
    return true;
}

void X11KeyNames::keymapChanged() {
    if (!reloadKeymap())
        return;
    // A copy: a listener may remove itself.
    const std::map<int, std::function<void()>> listeners = keymapListeners_;
    for (const auto& [id, listener] : listeners) {
        if (keymapListeners_.count(id))
            listener();
    }
}

int X11KeyNames::addKeymapListener(std::function<void()> listener) {
    const int id = nextKeymapListener_++;
    keymapListeners_.emplace(id, std::move(listener));
    return id;
}

void X11KeyNames::removeKeymapListener(int id) {
    keymapListeners_.erase(id);
}

void X11KeyNames::handleEvent(const xcb_generic_event_t& event) {
    const quint8 type = event.response_type & 0x7f;
    if (type == source_.xkbEventBase())
        handleXkbEvent(event);
    else if (type == XCB_MAPPING_NOTIFY &&
             reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request !=
                 XCB_MAPPING_POINTER)
        keymapChanged();
}

void X11KeyNames::handleXkbEvent(const xcb_generic_event_t& event) {
    // Every XKB event carries its own kind in the second byte.
    switch (event.pad0) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event);
        if (notify.deviceID == deviceId_ && (notify.changed & XCB_XKB_NKN_DETAIL_KEYCODES))
            keymapChanged();
        break;
    }
    case XCB_XKB_MAP_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event);
        if (notify.deviceID == deviceId_)
            keymapChanged();
        break;
    }
    case XCB_XKB_STATE_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        if (notify.deviceID == deviceId_ && state_) {
            xkb_state_update_mask(state_.get(), notify.baseMods, notify.latchedMods,
                                  notify.lockedMods, xkb_layout_index_t(notify.baseGroup),
                                  xkb_layout_index_t(notify.latchedGroup),
                                  xkb_layout_index_t(notify.lockedGroup));
        }
        break;
    }
    default:
        break;
    }
}

std::optional<QString> X11KeyNames::symbol(quint32 keyCode) const {
    const std::optional<xcb_keycode_t> key = nativeKeyCode(keyCode);
    if (!key)
        return std::nullopt;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), *key);
    if (layout == XKB_LAYOUT_INVALID)
        return std::nullopt;
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), *key, layout, 0, &symbols);
    // Dead keys have no text of their own.
    const char32_t text = count > 0 ? xkb_keysym_to_utf32(symbols[0]) : 0;
    if (text == 0)
        return std::nullopt;
    return QString::fromUcs4(&text, 1);
}

std::optional<quint32> X11KeyNames::keyCodeFromNative(quint32 nativeScanCode) const {
    if (!keymap_ || nativeScanCode > 0xff)
        return std::nullopt;
    return KeyCodeTable::keyCode(xkb_keymap_key_get_name(keymap_.get(), nativeScanCode));
}

std::optional<xcb_keycode_t> X11KeyNames::nativeKeyCode(quint32 keyCode) const {
    const char* name = KeyCodeTable::xkbName(keyCode);
    if (!keymap_ || !name)
        return std::nullopt;
    const xkb_keycode_t key = xkb_keymap_key_by_name(keymap_.get(), name);
    // X key codes are one byte; xkbcommon may know wider ones.
    if (key == XKB_KEYCODE_INVALID || key > 0xff)
        return std::nullopt;
    return xcb_keycode_t(key);
}

quint16 X11KeyNames::realModifiers(const char* virtualModifier) const {
    if (!keymap_)
        return 0;
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_.get(), virtualModifier);
    if (index == XKB_MOD_INVALID)
        return 0;
    // A state resolves a virtual modifier into the real ones it is mapped to (the low 8 bits).
    std::unique_ptr<xkb_state, XkbDeleter> probe(xkb_state_new(keymap_.get()));
    if (!probe)
        return 0;
    xkb_state_update_mask(probe.get(), 1u << index, 0, 0, 0, 0, 0);
    return quint16(xkb_state_serialize_mods(probe.get(), XKB_STATE_MODS_DEPRESSED) & 0xff);
}

} // namespace zorvik
