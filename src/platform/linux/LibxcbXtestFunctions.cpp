// The XTEST request that posts synthetic keys, opened on the first key posted (see LazyLibrary)
// rather than by the loader at exec.

#include "ground/library/LazyLibrary.h"

#include <xcb/xtest.h>

namespace {

zorvik::LazyLibrary libxcbXtest("libxcb-xtest.so.0");

} // namespace

ZORVIK_LAZY_FUNCTION(libxcbXtest, xcb_void_cookie_t, xcb_test_fake_input,
                     (xcb_connection_t * c, uint8_t type, uint8_t detail, uint32_t time,
                      xcb_window_t root, int16_t rootX, int16_t rootY, uint8_t deviceid),
                     (c, type, detail, time, root, rootX, rootY, deviceid))
