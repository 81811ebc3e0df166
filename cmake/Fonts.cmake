# The display font "MontserratAlternates" as installed by scripts/setup.d/fonts.sh into the user's
# cache; the script writes its folder into "fonts-prefix". The weights the screens use are
# bundled into the App as resources under ":/fonts".
set(zorvik_fonts_pointer "$ENV{XDG_CACHE_HOME}")
if(NOT zorvik_fonts_pointer)
    set(zorvik_fonts_pointer "$ENV{HOME}/.cache")
endif()
set(zorvik_fonts_pointer "${zorvik_fonts_pointer}/zorvik/fonts-prefix")

if(NOT ZORVIK_FONTS_DIR AND EXISTS "${zorvik_fonts_pointer}")
    file(STRINGS "${zorvik_fonts_pointer}" ZORVIK_FONTS_DIR LIMIT_COUNT 1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zorvik_fonts_pointer}")
endif()
if(NOT EXISTS "${ZORVIK_FONTS_DIR}/.complete")
    message(FATAL_ERROR "MontserratAlternates not found (looked for ${zorvik_fonts_pointer}); "
        "run scripts/setup.d/fonts.sh first")
endif()

set(zorvik_font_files)
foreach(weight 400Regular 500Medium 600SemiBold 700Bold)
    list(APPEND zorvik_font_files "${ZORVIK_FONTS_DIR}/MontserratAlternates_${weight}.ttf")
endforeach()
qt_add_resources(zorvik_app zorvik_fonts PREFIX /fonts BASE "${ZORVIK_FONTS_DIR}"
    FILES ${zorvik_font_files})
