// The functions of the X-Resource extension that tell a selection owner's process, opened on the
// first capture that asks (see LazyLibrary) rather than by the loader at exec.

#include "ground/library/LazyLibrary.h"

#include <xcb/res.h>

namespace {

zorvik::LazyLibrary libxcbRes("libxcb-res.so.0");

} // namespace

ZORVIK_LAZY_FUNCTION(libxcbRes, xcb_res_query_client_ids_cookie_t, xcb_res_query_client_ids,
                     (xcb_connection_t * c, uint32_t count, const xcb_res_client_id_spec_t* specs),
                     (c, count, specs))
ZORVIK_LAZY_FUNCTION(libxcbRes, xcb_res_query_client_ids_reply_t*, xcb_res_query_client_ids_reply,
                     (xcb_connection_t * c, xcb_res_query_client_ids_cookie_t cookie,
                      xcb_generic_error_t** e),
                     (c, cookie, e))
ZORVIK_LAZY_FUNCTION(libxcbRes, xcb_res_client_id_value_iterator_t,
                     xcb_res_query_client_ids_ids_iterator,
                     (const xcb_res_query_client_ids_reply_t* r), (r))
ZORVIK_LAZY_FUNCTION(libxcbRes, void, xcb_res_client_id_value_next,
                     (xcb_res_client_id_value_iterator_t * i), (i))
ZORVIK_LAZY_FUNCTION(libxcbRes, int, xcb_res_client_id_value_value_length,
                     (const xcb_res_client_id_value_t* r), (r))
ZORVIK_LAZY_FUNCTION(libxcbRes, uint32_t*, xcb_res_client_id_value_value,
                     (const xcb_res_client_id_value_t* r), (r))
