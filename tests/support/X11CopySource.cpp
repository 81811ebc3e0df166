#include "support/X11CopySource.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace zorvik::test {

namespace {

constexpr quint32 kKeysymC = 0x63;

// The first key code whose keysyms include the keysym.
quint8 keycodeOf(xcb_connection_t* connection, quint32 keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    quint8 found = 0;
    for (int code = 0; code < count && !found; ++code) {
        for (int i = 0; i < reply->keysyms_per_keycode; ++i) {
            if (keysyms[code * reply->keysyms_per_keycode + i] == keysym) {
                found = quint8(setup->min_keycode + code);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

} // namespace

X11CopySource::X11CopySource(QByteArray selectedText) : selectedText_(std::move(selectedText)) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {screen->white_pixel,
                               XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 400, 300,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    static const char windowClass[] = "copysource\0CopySource";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof(windowClass), windowClass);
    static const char title[] = "Copy source";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, std::strlen(title), title);
    keycodeC_ = keycodeOf(connection_, kKeysymC);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    thread_ = std::thread([this] { serve(); });
}

X11CopySource::~X11CopySource() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    owner_.reset();
    xcb_disconnect(connection_);
}

void X11CopySource::setSelectedText(const QByteArray& text) {
    const std::lock_guard lock(textLock_);
    selectedText_ = text;
}

void X11CopySource::serve() {
    while (!stop_ && !xcb_connection_has_error(connection_)) {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&descriptor, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
                onKeyPress(event);
            std::free(event);
        }
    }
}

void X11CopySource::onKeyPress(const void* event) {
    const auto* press = static_cast<const xcb_key_press_event_t*>(event);
    if (press->detail != keycodeC_ || !(press->state & XCB_MOD_MASK_CONTROL))
        return;
    // A fresh owner each time, as an application takes the selection again on each copy.
    QByteArray text;
    {
        const std::lock_guard lock(textLock_);
        text = selectedText_;
    }
    owner_.reset();
    owner_ = std::make_unique<X11SelectionOwner>(X11SelectionOwner::Targets{{"UTF8_STRING", text}});
    ++copies_;
}

} // namespace zorvik::test
