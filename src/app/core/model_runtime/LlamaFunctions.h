#pragma once

#include "ground/library/LazyLibrary.h"

namespace zorvik {

// libllama ("libllama.so.0"), with the ggml libraries and the OpenMP runtime it brings, opened
// when the first model is loaded rather than by the loader at exec: they are a good part of the
// relocations and objects the process would otherwise take on before its first frame, and only
// a model needs them. The App calls llama.cpp's functions by their own names, each through this
// library (LlamaFunctions.cpp).
LazyLibrary& llamaLibrary();

} // namespace zorvik
