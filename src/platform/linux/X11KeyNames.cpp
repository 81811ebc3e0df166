#include "platform/linux/X11KeyNames.h"

#include "platform/linux/KeyCodeTable.h"
#include "platform/linux/XcbConnection.h"

// xcb's XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QDebug>
#include <QSocketNotifier>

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

X11KeyNames::X11KeyNames() {
    if (!connectToServer()) {
        qWarning().noquote() << "[HotkeyManager] sin teclado XKB en el servidor X";
        connection_.reset();
        return;
    }
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
    // Replies read while connecting may have queued events the socket no longer signals.
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

X11KeyNames::~X11KeyNames() {
    notifier_.reset();
}

bool X11KeyNames::connectToServer() {
    connection_ = std::make_unique<XcbConnection>();
    if (!connection_->isValid())
        return false;
    if (!xkb_x11_setup_xkb_extension(
            connection_->get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEventBase_, nullptr))
        return false;
    deviceId_ = xkb_x11_get_core_keyboard_device_id(connection_->get());
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (deviceId_ < 0 || !context_ || !selectKeyboardEvents())
        return false;
    reloadKeymap();
    return keymap_ != nullptr;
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
        xcb_xkb_select_events_aux_checked(connection_->get(), xcb_xkb_device_spec_t(deviceId_),
                                          events, 0, 0, mapParts, mapParts, &details);
    xcb_generic_error_t* error = xcb_request_check(connection_->get(), cookie);
    std::free(error);
    return error == nullptr;
}

void X11KeyNames::reloadKeymap() {
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(xkb_x11_keymap_new_from_device(
        context_.get(), connection_->get(), deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        qWarning().noquote() << "[HotkeyManager] no se pudo leer el mapa de teclado";
        return;
    }
    std::unique_ptr<xkb_state, XkbDeleter> state(
        xkb_x11_state_new_from_device(keymap.get(), connection_->get(), deviceId_));
    if (!state)
        return;
    keymap_ = std::move(keymap);
    state_ = std::move(state);
}

void X11KeyNames::readEvents() {
    if (!connection_)
        return;
    try {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
            if ((event->response_type & 0x7f) == xkbEventBase_)
                handleXkbEvent(event);
            std::free(event);
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "[HotkeyManager] evento de teclado no leído:" << e.what();
    }
    if (!connection_->isValid()) {
        qWarning().noquote() << "[HotkeyManager] conexión con el servidor X perdida";
        notifier_->setEnabled(false);
    }
}

void X11KeyNames::handleXkbEvent(const xcb_generic_event_t* event) {
    // Every XKB event carries its own kind in the second byte.
    switch (event->pad0) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
        if (notify->deviceID == deviceId_ && (notify->changed & XCB_XKB_NKN_DETAIL_KEYCODES))
            reloadKeymap();
        break;
    }
    case XCB_XKB_MAP_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event);
        if (notify->deviceID == deviceId_)
            reloadKeymap();
        break;
    }
    case XCB_XKB_STATE_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (notify->deviceID == deviceId_ && state_) {
            xkb_state_update_mask(state_.get(), notify->baseMods, notify->latchedMods,
                                  notify->lockedMods, xkb_layout_index_t(notify->baseGroup),
                                  xkb_layout_index_t(notify->latchedGroup),
                                  xkb_layout_index_t(notify->lockedGroup));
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
