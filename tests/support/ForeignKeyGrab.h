#pragma once

#include <xcb/xcb.h>

#include <cstdlib>

namespace zorvik::test {

// Another X client holding key grabs on the root window, as another application would.
class ForeignKeyGrab {
public:
    ForeignKeyGrab() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;
    }
    ~ForeignKeyGrab() {
        releaseAll();
        xcb_disconnect(connection_);
    }
    ForeignKeyGrab(const ForeignKeyGrab&) = delete;
    ForeignKeyGrab& operator=(const ForeignKeyGrab&) = delete;

    // True when the server granted the grab.
    bool grab(xcb_keycode_t key, uint16_t modifiers) {
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, modifiers, key,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    // Returns once the server has released every grab of this client; a plain disconnect is
    // processed too late for a test that grabs next.
    void releaseAll() {
        std::free(xcb_request_check(connection_, xcb_ungrab_key_checked(connection_, XCB_GRAB_ANY,
                                                                        root_, XCB_MOD_MASK_ANY)));
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

} // namespace zorvik::test
