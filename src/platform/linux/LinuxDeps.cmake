# The desktop watcher's own XCB connection.
pkg_check_modules(ZORVIK_X11 REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(zorvik_platform_linux PUBLIC PkgConfig::ZORVIK_X11)

# Global hot keys and key names: key grabs on an own XCB connection, keymaps through xkbcommon.
pkg_check_modules(ZORVIK_XCB_KEYS REQUIRED IMPORTED_TARGET xcb xcb-xkb xkbcommon xkbcommon-x11)
target_link_libraries(zorvik_platform_linux PUBLIC PkgConfig::ZORVIK_XCB_KEYS)

# The pasteboard reader's and the frontmost application's own XCB connections; X-Resource tells
# which process owns a selection, XFixes when its owner changes. libxcb-res is opened on the
# first capture that asks (LazyLibrary), not linked: headers only.
pkg_check_modules(ZORVIK_XCB_PASTE REQUIRED IMPORTED_TARGET xcb xcb-xfixes)
target_link_libraries(zorvik_platform_linux PUBLIC PkgConfig::ZORVIK_XCB_PASTE)
pkg_check_modules(ZORVIK_XCB_RES REQUIRED xcb-res)
target_include_directories(zorvik_platform_linux PRIVATE ${ZORVIK_XCB_RES_INCLUDE_DIRS})

# Display brightness: XRandR gamma ramps on an own XCB connection, DDC/CI through libddcutil.
# libddcutil is opened when the menu first looks for displays (LazyLibrary), not linked: it
# scans the display devices as it loads, and only the brightness row needs it.
pkg_check_modules(ZORVIK_BRIGHTNESS REQUIRED IMPORTED_TARGET xcb-randr)
target_link_libraries(zorvik_platform_linux PUBLIC PkgConfig::ZORVIK_BRIGHTNESS)
pkg_check_modules(ZORVIK_DDCUTIL REQUIRED ddcutil)
target_include_directories(zorvik_platform_linux PRIVATE ${ZORVIK_DDCUTIL_INCLUDE_DIRS})
target_link_libraries(zorvik_platform_linux PUBLIC ${CMAKE_DL_LIBS})

# The microphone: the default source of the pulse server through libpulse's threaded loop.
# libpulse, with libsndfile and its codecs, is opened when the tool starts (LazyLibrary), not
# linked: headers only.
pkg_check_modules(ZORVIK_PULSE REQUIRED libpulse)
target_include_directories(zorvik_platform_linux PRIVATE ${ZORVIK_PULSE_INCLUDE_DIRS})
target_compile_options(zorvik_platform_linux PUBLIC ${ZORVIK_PULSE_CFLAGS_OTHER})

# Synthetic keystrokes (selection capture, paste-back) through XTEST. libxcb-xtest is opened
# with the first key posted (LazyLibrary), not linked: headers only.
pkg_check_modules(ZORVIK_XCB_XTEST REQUIRED xcb-xtest)
target_include_directories(zorvik_platform_linux PRIVATE ${ZORVIK_XCB_XTEST_INCLUDE_DIRS})

# Desktop notifications and revealing a file in the file manager, over the session bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)
target_link_libraries(zorvik_platform_linux PUBLIC Qt6::DBus)

# Secrets in the desktop's Secret Service. libsecret, and the GIO stack it brings, is opened on
# the first secret asked for (LazyLibrary), not linked: headers only; GLib itself is linked.
pkg_check_modules(ZORVIK_SECRET REQUIRED libsecret-1)
pkg_check_modules(ZORVIK_GLIB REQUIRED IMPORTED_TARGET glib-2.0)
target_include_directories(zorvik_platform_linux PRIVATE ${ZORVIK_SECRET_INCLUDE_DIRS})
target_compile_options(zorvik_platform_linux PRIVATE ${ZORVIK_SECRET_CFLAGS_OTHER})
target_link_libraries(zorvik_platform_linux PRIVATE PkgConfig::ZORVIK_GLIB)

# File dialogs: the non-native choosers of QtQuick.Dialogs, built in the asking view's engine.
target_link_libraries(zorvik_platform_linux PUBLIC Qt6::Qml Qt6::Quick)
# The file chooser's view.
qt_add_resources(zorvik_platform_linux file_chooser PREFIX /zorvik/platform BASE linux
    FILES linux/FileChooserDialog.qml)

# Whether a compositing manager runs: XFIXES announces the owners of its selection.
pkg_check_modules(ZORVIK_XCB_XFIXES REQUIRED IMPORTED_TARGET xcb-xfixes)
target_link_libraries(zorvik_platform_linux PUBLIC PkgConfig::ZORVIK_XCB_XFIXES)
