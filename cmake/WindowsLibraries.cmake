# The libraries of the Windows build: the static ones tools/windows built from Debian's source
# packages, under the names the Linux build gets from pkg-config, so every folder links the same
# names on both systems.
find_package(SDL2 REQUIRED CONFIG)
# HarfBuzz, which SDL2_ttf shapes with, links the threads library.
find_package(Threads REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(miniupnpc REQUIRED CONFIG)
find_library(ENET_LIBRARY enet REQUIRED)
find_library(NATPMP_LIBRARY natpmp REQUIRED)
find_library(SODIUM_LIBRARY sodium REQUIRED)
find_path(WINDOWS_LIBS_INCLUDE_DIR enet/enet.h REQUIRED)

function(vantor_windows_library name)
  cmake_parse_arguments(ARG "" "" "LINK;DEFINE;INCLUDE" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${ARG_LINK})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINE})
  target_include_directories(${name} INTERFACE ${ARG_INCLUDE})
endfunction()

vantor_windows_library(PkgConfig::SDL2 LINK SDL2::SDL2-static)
vantor_windows_library(PkgConfig::SDL2_TTF LINK SDL2_ttf::SDL2_ttf-static)
vantor_windows_library(PkgConfig::SDL2_MIXER LINK SDL2_mixer::SDL2_mixer-static)
vantor_windows_library(PkgConfig::SDL2_IMAGE LINK SDL2_image::SDL2_image-static)
vantor_windows_library(PkgConfig::ENET LINK ${ENET_LIBRARY} ws2_32 winmm INCLUDE ${WINDOWS_LIBS_INCLUDE_DIR})
# Both routers' libraries, like libsodium, declare their functions for a DLL unless told they are
# linked statically; libnatpmp's header also asks for WIN32, which strict C++ does not define.
vantor_windows_library(PkgConfig::MINIUPNPC LINK miniupnpc::miniupnpc DEFINE MINIUPNP_STATICLIB)
vantor_windows_library(NATPMP::natpmp LINK ${NATPMP_LIBRARY} ws2_32 iphlpapi DEFINE STATICLIB WIN32
                       INCLUDE ${WINDOWS_LIBS_INCLUDE_DIR})
# libsodium's random numbers come from advapi32's RtlGenRandom.
vantor_windows_library(PkgConfig::SODIUM LINK ${SODIUM_LIBRARY} advapi32 DEFINE SODIUM_STATIC
                       INCLUDE ${WINDOWS_LIBS_INCLUDE_DIR})

# Windows' headers without their rarely used parts (winsock.h among them, which clashes with
# winsock2.h) and without the min and max macros.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
