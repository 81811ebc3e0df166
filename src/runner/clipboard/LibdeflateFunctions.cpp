// The functions of libdeflate that the PNG decoder calls, opened with the first image copied
// (see LazyLibrary) rather than by the loader at exec.

#include "ground/library/LazyLibrary.h"

#include <libdeflate.h>

namespace {

zorvik::LazyLibrary libdeflate("libdeflate.so.0");

} // namespace

ZORVIK_LAZY_FUNCTION(libdeflate, libdeflate_decompressor*, libdeflate_alloc_decompressor, (void),
                     ())
ZORVIK_LAZY_FUNCTION(libdeflate, void, libdeflate_free_decompressor,
                     (libdeflate_decompressor * decompressor), (decompressor))
ZORVIK_LAZY_FUNCTION(libdeflate, libdeflate_result, libdeflate_zlib_decompress,
                     (libdeflate_decompressor * decompressor, const void* in, size_t inSize,
                      void* out, size_t outSize, size_t* actualOutSize),
                     (decompressor, in, inSize, out, outSize, actualOutSize))
ZORVIK_LAZY_FUNCTION(libdeflate, uint32_t, libdeflate_crc32,
                     (uint32_t crc, const void* buffer, size_t size), (crc, buffer, size))
