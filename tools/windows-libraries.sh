# Sourced by tools/windows: builds the static libraries the Windows game links (SDL2, freetype,
# HarfBuzz, SDL2_ttf, SDL2_mixer with WAV only, SDL2_image with its built-in PNG code, ENet, miniupnpc,
# libnatpmp, libsodium and GoogleTest) from Debian's source packages with MinGW-w64, into a folder named after
# the packages' versions and this file, so a later run with the same sources reuses it.

VANTOR_WINDOWS_SOURCES=(libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-mixer libsdl2-image enet miniupnpc libnatpmp
  libsodium googletest)
VANTOR_MINGW=x86_64-w64-mingw32

# The source packages and their versions, one a line: the libraries' cache key.
vantor_source_versions() {
  local package
  for package in "${VANTOR_WINDOWS_SOURCES[@]}"; do echo "$package $(vantor_source_version "$package")"; done
}

# vantor_windows_libraries CACHE: prints the folder holding the installed libraries, building them
# first when that folder is not complete.
vantor_windows_libraries() {
  local cache=$1 versions key prefix
  versions=$(vantor_source_versions)
  key=$( { printf '%s\n' "$versions"; cat "${BASH_SOURCE[0]}" "$VANTOR_ROOT/cmake/MinGW.cmake"; } \
    | sha256sum | cut -c1-16)
  prefix=$cache/$key
  if [ ! -f "$prefix/complete" ]; then
    echo "Building the Windows libraries into $prefix" >&2
    rm -rf "$prefix" "$cache/work-$key"
    mkdir -p "$prefix" "$cache/work-$key"
    # A shell of its own, so that any failing step stops the build.
    (cd "$cache/work-$key" && VANTOR_ROOT=$VANTOR_ROOT VANTOR_JOBS=$VANTOR_JOBS bash -euo pipefail -c \
      'source "$1"; vantor_build_libraries "$2"' _ "${BASH_SOURCE[0]}" "$prefix") \
      >"$cache/work-$key.log" 2>&1 || {
      tail -n 40 "$cache/work-$key.log" >&2
      echo "tools/windows: the libraries failed to build; the whole log is $cache/work-$key.log" >&2
      return 1
    }
    printf '%s\n' "$versions" >"$prefix/complete"
    rm -rf "$cache/work-$key" "$cache/work-$key.log"
    # Libraries of other sources or recipes are not used again.
    find "$cache" -mindepth 1 -maxdepth 1 ! -name "$key" -exec rm -rf {} +
  fi
  echo "$prefix"
}

# Runs in an empty work folder.
vantor_build_libraries() {
  local prefix=$1 package
  for package in "${VANTOR_WINDOWS_SOURCES[@]}"; do
    apt-get source -qq "$package" >/dev/null
  done
  export VANTOR_WINDOWS_LIBS=$prefix
  vantor_cmake_library libsdl2-[0-9]* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  vantor_cmake_library freetype-[0-9]* -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  # Debian's SDL2_ttf shapes with HarfBuzz, which kerns: without it the text would sit a few pixels
  # off the Linux game's.
  vantor_cmake_library harfbuzz-[0-9]* -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
  # Its config file names its headers' folder without the installation's prefix.
  sed -i "s|INTERFACE_INCLUDE_DIRECTORIES \"/harfbuzz\"|INTERFACE_INCLUDE_DIRECTORIES \"$prefix/include/harfbuzz\"|" \
    "$prefix"/lib/cmake/harfbuzz/harfbuzzConfig.cmake
  vantor_cmake_library libsdl2-ttf-[0-9]* -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON
  vantor_cmake_library libsdl2-mixer-[0-9]* -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
  local formats=(AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV) off=() format
  for format in "${formats[@]}"; do off+=("-DSDL2IMAGE_$format=OFF"); done
  vantor_cmake_library libsdl2-image-[0-9]* -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON "${off[@]}"
  # Its config file asks for the JPEG and PNG libraries even though the built-in code reads both.
  sed -i -E 's/^(if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED)/\1 AND NOT SDL2IMAGE_BACKEND_STB/' \
    "$prefix"/lib/cmake/SDL2_image/SDL2_imageConfig.cmake
  vantor_cmake_library miniupnpc-[0-9]* -DUPNPC_BUILD_SHARED=OFF -DUPNPC_BUILD_TESTS=OFF -DUPNPC_BUILD_SAMPLE=OFF
  vantor_cmake_library googletest-[0-9]* -DBUILD_GMOCK=OFF
  # ENet and libnatpmp install nothing for Windows: their few C files, compiled as a static library.
  vantor_plain_library enet-[0-9]* enet "" callbacks.c compress.c host.c list.c packet.c peer.c protocol.c win32.c
  mkdir -p "$prefix/include/enet" && cp enet-[0-9]*/include/enet/*.h "$prefix/include/enet/"
  vantor_plain_library libnatpmp-[0-9]* natpmp "-DWIN32 -DSTATICLIB -DENABLE_STRNATPMPERR" natpmp.c \
    getgateway.c wingettimeofday.c
  cp libnatpmp-[0-9]*/natpmp.h libnatpmp-[0-9]*/declspec.h "$prefix/include/"
  vantor_sodium_library libsodium-[0-9]*
}

# libsodium's source package holds no configure script (making one needs autotools); its C files
# need nothing configured but the version header, and then build the portable code throughout.
vantor_sodium_library() {
  local source=$1 include=$1/src/libsodium/include
  local version=${source#libsodium-}
  sed -e "s/@VERSION@/$version/" \
    -e "s/@SODIUM_LIBRARY_VERSION_MAJOR@/$(sed -n 's/^SODIUM_LIBRARY_VERSION_MAJOR=//p' "$source/configure.ac")/" \
    -e "s/@SODIUM_LIBRARY_VERSION_MINOR@/$(sed -n 's/^SODIUM_LIBRARY_VERSION_MINOR=//p' "$source/configure.ac")/" \
    -e 's/@SODIUM_LIBRARY_MINIMAL_DEF@//' "$include/sodium/version.h.in" >"$include/sodium/version.h"
  local files
  mapfile -t files < <(cd "$source" && find src/libsodium -name '*.c' | sort)
  vantor_plain_library "$source" sodium "-DSODIUM_STATIC -DNATIVE_LITTLE_ENDIAN -I$include -I$include/sodium" \
    "${files[@]}"
  mkdir -p "$prefix/include"
  cp -r "$include/sodium.h" "$include/sodium" "$prefix/include/"
}

vantor_cmake_library() {
  local source=$1
  shift
  cmake -S "$source" -B "build-$source" -DCMAKE_TOOLCHAIN_FILE="$VANTOR_ROOT/cmake/MinGW.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$VANTOR_WINDOWS_LIBS" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "build-$source" -j"$VANTOR_JOBS"
  cmake --install "build-$source"
}

# vantor_plain_library SOURCE NAME DEFINES FILES...
vantor_plain_library() {
  local source=$1 name=$2 defines=$3 file objects=()
  shift 3
  mkdir -p "build-$source"
  for file in "$@"; do
    objects+=("build-$source/$(echo "${file%.c}" | tr / _).o")
  done
  # Four at a time: a source package's files are independent.
  local index
  for index in "${!objects[@]}"; do printf '%s\0%s\0' "$source/${*:index+1:1}" "${objects[index]}"; done |
    xargs -0 -n 2 -P "$VANTOR_JOBS" sh -c '"$0" -O2 '"$defines"' -I"'"$source"'" -I"'"$source"'/include" -c "$1" -o "$2"' \
      "$VANTOR_MINGW-gcc-posix"
  mkdir -p "$VANTOR_WINDOWS_LIBS/lib"
  "$VANTOR_MINGW-ar" rcs "$VANTOR_WINDOWS_LIBS/lib/lib$name.a" "${objects[@]}"
}
