# The MathJax bundle built by scripts/setup.d/mathjax.sh into the user's cache, compiled into the
# App's resources as ":/zorvik/mathjax/mathjax-svg.js". Without it formulas show as TeX.
set(zorvik_mathjax_pointer "$ENV{XDG_CACHE_HOME}")
if(NOT zorvik_mathjax_pointer)
    set(zorvik_mathjax_pointer "$ENV{HOME}/.cache")
endif()
set(zorvik_mathjax_pointer "${zorvik_mathjax_pointer}/zorvik/mathjax-bundle")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zorvik_mathjax_pointer}")
if(EXISTS "${zorvik_mathjax_pointer}")
    file(STRINGS "${zorvik_mathjax_pointer}" zorvik_mathjax_bundle LIMIT_COUNT 1)
endif()
if(zorvik_mathjax_bundle AND EXISTS "${zorvik_mathjax_bundle}")
    message(STATUS "MathJax: ${zorvik_mathjax_bundle}")
    set_source_files_properties("${zorvik_mathjax_bundle}" PROPERTIES
        QT_RESOURCE_ALIAS mathjax-svg.js)
    qt_add_resources(zorvik_app zorvik_mathjax PREFIX /zorvik/mathjax BIG_RESOURCES
        FILES "${zorvik_mathjax_bundle}")
else()
    message(WARNING "MathJax bundle not found (${zorvik_mathjax_pointer}): "
        "run scripts/setup.d/mathjax.sh; formulas will show as TeX")
endif()
