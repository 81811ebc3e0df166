// The functions of libpulse the microphone tool calls, opened on first use (see LazyLibrary):
// libpulse brings libsndfile and its codec libraries, none of which the first frame needs.

#include "ground/library/LazyLibrary.h"

#include <pulse/pulseaudio.h>

namespace {

zorvik::LazyLibrary libpulse("libpulse.so.0");

} // namespace

ZORVIK_LAZY_FUNCTION(libpulse, pa_threaded_mainloop*, pa_threaded_mainloop_new, (void), ())
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_threaded_mainloop_free, (pa_threaded_mainloop * m), (m))
ZORVIK_LAZY_FUNCTION(libpulse, int, pa_threaded_mainloop_start, (pa_threaded_mainloop * m), (m))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_threaded_mainloop_stop, (pa_threaded_mainloop * m), (m))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_threaded_mainloop_lock, (pa_threaded_mainloop * m), (m))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_threaded_mainloop_unlock, (pa_threaded_mainloop * m), (m))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_threaded_mainloop_set_name,
                     (pa_threaded_mainloop * m, const char* name), (m, name))
ZORVIK_LAZY_FUNCTION(libpulse, pa_mainloop_api*, pa_threaded_mainloop_get_api,
                     (pa_threaded_mainloop * m), (m))

ZORVIK_LAZY_FUNCTION(libpulse, pa_proplist*, pa_proplist_new, (void), ())
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_proplist_free, (pa_proplist * p), (p))
ZORVIK_LAZY_FUNCTION(libpulse, int, pa_proplist_sets,
                     (pa_proplist * p, const char* key, const char* value), (p, key, value))

ZORVIK_LAZY_FUNCTION(libpulse, pa_context*, pa_context_new_with_proplist,
                     (pa_mainloop_api * mainloop, const char* name, const pa_proplist* proplist),
                     (mainloop, name, proplist))
ZORVIK_LAZY_FUNCTION(libpulse, int, pa_context_connect,
                     (pa_context * c, const char* server, pa_context_flags_t flags,
                      const pa_spawn_api* api),
                     (c, server, flags, api))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_context_disconnect, (pa_context * c), (c))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_context_unref, (pa_context * c), (c))
ZORVIK_LAZY_FUNCTION(libpulse, int, pa_context_errno, (const pa_context* c), (c))
ZORVIK_LAZY_FUNCTION(libpulse, pa_context_state_t, pa_context_get_state, (const pa_context* c), (c))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_context_set_state_callback,
                     (pa_context * c, pa_context_notify_cb_t cb, void* userdata), (c, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_context_set_subscribe_callback,
                     (pa_context * c, pa_context_subscribe_cb_t cb, void* userdata),
                     (c, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, pa_operation*, pa_context_subscribe,
                     (pa_context * c, pa_subscription_mask_t m, pa_context_success_cb_t cb,
                      void* userdata),
                     (c, m, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, pa_operation*, pa_context_get_server_info,
                     (pa_context * c, pa_server_info_cb_t cb, void* userdata), (c, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, pa_operation*, pa_context_get_source_info_by_name,
                     (pa_context * c, const char* name, pa_source_info_cb_t cb, void* userdata),
                     (c, name, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, pa_operation*, pa_context_set_source_mute_by_name,
                     (pa_context * c, const char* name, int mute, pa_context_success_cb_t cb,
                      void* userdata),
                     (c, name, mute, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, pa_operation*, pa_context_set_source_volume_by_name,
                     (pa_context * c, const char* name, const pa_cvolume* volume,
                      pa_context_success_cb_t cb, void* userdata),
                     (c, name, volume, cb, userdata))
ZORVIK_LAZY_FUNCTION(libpulse, void, pa_operation_unref, (pa_operation * o), (o))

ZORVIK_LAZY_FUNCTION(libpulse, pa_volume_t, pa_cvolume_avg, (const pa_cvolume* a), (a))
ZORVIK_LAZY_FUNCTION(libpulse, pa_cvolume*, pa_cvolume_set,
                     (pa_cvolume * a, unsigned channels, pa_volume_t v), (a, channels, v))
ZORVIK_LAZY_FUNCTION(libpulse, timeval*, pa_gettimeofday, (timeval * tv), (tv))
ZORVIK_LAZY_FUNCTION(libpulse, timeval*, pa_timeval_add, (timeval * tv, pa_usec_t v), (tv, v))
ZORVIK_LAZY_FUNCTION(libpulse, const char*, pa_strerror, (int error), (error))
