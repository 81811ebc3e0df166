# llama.cpp as built by scripts/setup.d/llama.sh into the user's cache. The script writes the
# prefix of the pinned release into "llama-prefix"; -DZORVIK_LLAMA_PREFIX=... overrides it.
set(zorvik_llama_pointer "$ENV{XDG_CACHE_HOME}")
if(NOT zorvik_llama_pointer)
    set(zorvik_llama_pointer "$ENV{HOME}/.cache")
endif()
set(zorvik_llama_pointer "${zorvik_llama_pointer}/zorvik/llama-prefix")

if(NOT ZORVIK_LLAMA_PREFIX AND EXISTS "${zorvik_llama_pointer}")
    file(STRINGS "${zorvik_llama_pointer}" ZORVIK_LLAMA_PREFIX LIMIT_COUNT 1)
    # A new release built by the script reconfigures the build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zorvik_llama_pointer}")
endif()
if(NOT EXISTS "${ZORVIK_LLAMA_PREFIX}/.complete")
    message(FATAL_ERROR "llama.cpp not found (looked for ${zorvik_llama_pointer}); "
        "run scripts/setup.d/llama.sh first")
endif()
message(STATUS "llama.cpp: ${ZORVIK_LLAMA_PREFIX}")

foreach(lib ggml-base ggml-cpu ggml llama)
    add_library(zorvik_llama_${lib} SHARED IMPORTED)
    set_target_properties(zorvik_llama_${lib} PROPERTIES
        IMPORTED_LOCATION "${ZORVIK_LLAMA_PREFIX}/lib/lib${lib}.so"
        INTERFACE_INCLUDE_DIRECTORIES "${ZORVIK_LLAMA_PREFIX}/include")
endforeach()
# The App opens libllama with its first model (LlamaLibrary), so it links none of them: it has
# the headers, and the library's folder to look in.
add_library(zorvik_llama_headers INTERFACE IMPORTED)
set_target_properties(zorvik_llama_headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ZORVIK_LLAMA_PREFIX}/include")
target_link_libraries(zorvik_app PUBLIC zorvik_llama_headers PRIVATE Qt6::Network ${CMAKE_DL_LIBS})
set_property(TARGET zorvik_app APPEND PROPERTY BUILD_RPATH "${ZORVIK_LLAMA_PREFIX}/lib")
# Tests and benchmarks build their models with ggml's own GGUF writer, and the benchmark's floor
# runs llama.cpp bare.
add_library(zorvik_llama INTERFACE)
target_link_libraries(zorvik_llama INTERFACE zorvik_llama_llama zorvik_llama_ggml
    zorvik_llama_ggml-base)
target_compile_definitions(zorvik_app INTERFACE
    ZORVIK_LLAMA_PREFIX="${ZORVIK_LLAMA_PREFIX}")
