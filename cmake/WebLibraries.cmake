# The web build's libraries: SDL2, SDL2_ttf with freetype and HarfBuzz, SDL2_mixer and SDL2_image as tools/web
# built them from Debian's sources into VANTOR_WEB_DEPS, under the names the desktop's pkg-config
# gives them. Emscripten's own ports are never used (they would be downloaded).
set(VANTOR_WEB_DEPS "" CACHE PATH "The prefix tools/web built the web's libraries into")
if(NOT EXISTS "${VANTOR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${VANTOR_WEB_DEPS}': tools/web builds them and passes -DVANTOR_WEB_DEPS")
endif()

function(vantor_web_library name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  set(files "")
  foreach(library ${ARGN})
    list(APPEND files "${VANTOR_WEB_DEPS}/lib/lib${library}.a")
  endforeach()
  set_target_properties(PkgConfig::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VANTOR_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
vantor_web_library(SDL2 SDL2)
vantor_web_library(SDL2_TTF SDL2_ttf harfbuzz freetype SDL2)
vantor_web_library(SDL2_MIXER SDL2_mixer SDL2)
vantor_web_library(SDL2_IMAGE SDL2_image SDL2)

# The game throws and catches (a console value that does not convert, a refused file): the
# browser's own exceptions cost far less than emscripten's emulated ones. No threads: a static
# host sends no isolation headers.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sUSE_SDL=0 -sUSE_SDL_TTF=0 -sUSE_SDL_MIXER=0 -sUSE_SDL_IMAGE=0
                 -sUSE_FREETYPE=0 -sUSE_PTHREADS=0)
