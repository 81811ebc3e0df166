// The functions of libzip that export and import call, opened on the first bundle written or
// read (see LazyLibrary) rather than at exec: libzip brings libcrypto and libbz2 with it, and
// only those two commands need it.
// The definitions below stay inside the App, so the header must not declare them exported.
#define ZIP_EXTERN
#include <zip.h>

#include "ground/library/LazyLibrary.h"

namespace {

// The library is named with its major version number, so only a libzip of that ABI number is
// opened.
zorvik::LazyLibrary libzip("libzip.so.4");

} // namespace

// Each line gives the library, the return type, the function's name, its parameter list and the
// arguments passed on, in that order. ZIP_EXTERN is defined empty, so these definitions carry the
// same names as the declarations in zip.h. Their return and parameter types must therefore match
// those declarations exactly, or the declared functions would be left without a definition.
ZORVIK_LAZY_FUNCTION(libzip, int, zip_close, (zip_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, void, zip_discard, (zip_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, void, zip_error_init, (zip_error_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, const char*, zip_error_strerror, (zip_error_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_fclose, (zip_file_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, zip_int64_t, zip_file_add,
                     (zip_t * a, const char* b, zip_source_t* c, zip_flags_t d), (a, b, c, d))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_file_set_external_attributes,
                     (zip_t * a, zip_uint64_t b, zip_flags_t c, zip_uint8_t d, zip_uint32_t e),
                     (a, b, c, d, e))
ZORVIK_LAZY_FUNCTION(libzip, zip_file_t*, zip_fopen_index,
                     (zip_t * a, zip_uint64_t b, zip_flags_t c), (a, b, c))
ZORVIK_LAZY_FUNCTION(libzip, zip_int64_t, zip_fread, (zip_file_t * a, void* b, zip_uint64_t c),
                     (a, b, c))
ZORVIK_LAZY_FUNCTION(libzip, const char*, zip_get_name, (zip_t * a, zip_uint64_t b, zip_flags_t c),
                     (a, b, c))
ZORVIK_LAZY_FUNCTION(libzip, zip_int64_t, zip_get_num_entries, (zip_t * a, zip_flags_t b), (a, b))
ZORVIK_LAZY_FUNCTION(libzip, zip_int64_t, zip_name_locate,
                     (zip_t * a, const char* b, zip_flags_t c), (a, b, c))
ZORVIK_LAZY_FUNCTION(libzip, zip_t*, zip_open_from_source,
                     (zip_source_t * a, int b, zip_error_t* c), (a, b, c))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_set_file_compression,
                     (zip_t * a, zip_uint64_t b, zip_int32_t c, zip_uint32_t d), (a, b, c, d))
ZORVIK_LAZY_FUNCTION(libzip, zip_source_t*, zip_source_buffer,
                     (zip_t * a, const void* b, zip_uint64_t c, int d), (a, b, c, d))
ZORVIK_LAZY_FUNCTION(libzip, zip_source_t*, zip_source_buffer_create,
                     (const void* a, zip_uint64_t b, int c, zip_error_t* d), (a, b, c, d))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_source_close, (zip_source_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, zip_error_t*, zip_source_error, (zip_source_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, zip_source_t*, zip_source_file_create,
                     (const char* a, zip_uint64_t b, zip_int64_t c, zip_error_t* d), (a, b, c, d))
ZORVIK_LAZY_FUNCTION(libzip, void, zip_source_free, (zip_source_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, void, zip_source_keep, (zip_source_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_source_open, (zip_source_t * a), (a))
ZORVIK_LAZY_FUNCTION(libzip, zip_int64_t, zip_source_read,
                     (zip_source_t * a, void* b, zip_uint64_t c), (a, b, c))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_source_stat, (zip_source_t * a, zip_stat_t* b), (a, b))
ZORVIK_LAZY_FUNCTION(libzip, int, zip_stat_index,
                     (zip_t * a, zip_uint64_t b, zip_flags_t c, zip_stat_t* d), (a, b, c, d))
