#!/usr/bin/env bash
# Fails when a folder's sources include a header of a folder it may not depend on, or SDL, the
# browser's (emscripten's), ENet, miniupnpc, libnatpmp or libsodium outside the folders that link
# them, or Windows' own headers outside the platform layer (platform/ and the folders in it,
# audio/) and programs/ (the entry point and the player's folder).
#   check_layers.sh RULES SOURCE_DIR
# RULES has a line a folder, "folder: dependency ... [SDL] [BROWSER] [ENET] [ROUTER] [SODIUM]", written by
# CMakeLists.txt; ROUTER stands for miniupnpc and libnatpmp.
# A folder may include its own headers and those of every folder it reaches through the
# dependencies it names.
set -euo pipefail
rules=$1 root=$2
cd "$root"

# One pass over every include line of every folder named in the rules; grep prints "FILE:LINE".
folders=$(sed -n 's/^\([^:]*\):.*/\1/p' "$rules")
sources=()
for folder in $folders; do
  for source in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$source" ] && sources+=("$source")
  done
done

grep -H '^#include ' "${sources[@]}" | awk -v rules="$rules" '
  BEGIN {
    # The libraries only some folders may include: by the rules word, their headers, their name
    # and the folders that link them.
    library["SDL"] = "^<(SDL|SDL2/)"; title["SDL"] = "SDL"; owners["SDL"] = "platform/ and audio/"
    library["BROWSER"] = "^<emscripten"; title["BROWSER"] = "emscripten"; owners["BROWSER"] = "platform/ and audio/"
    library["ENET"] = "^<enet/"; title["ENET"] = "ENet"; owners["ENET"] = "net/transport/"
    library["ROUTER"] = "^<(miniupnpc/|natpmp)"; title["ROUTER"] = "miniupnpc or libnatpmp"; owners["ROUTER"] = "net/internet/"
    library["SODIUM"] = "^<sodium"; title["SODIUM"] = "libsodium"; owners["SODIUM"] = "net/"
    while ((getline line < rules) > 0) {
      if (line == "") continue
      folder = line; sub(/:.*/, "", folder)
      rest = line; sub(/^[^:]*:/, "", rest)
      count = split(rest, words, " ")
      for (i = 1; i <= count; i++) {
        if (words[i] in library) external[folder, words[i]] = 1
        else direct[folder] = direct[folder] " " words[i]
      }
      known[folder] = 1
    }
    # Every folder a folder reaches, itself included.
    for (folder in known) {
      delete seen
      pending[1] = folder; todo = 1
      while (todo > 0) {
        next_folder = pending[todo--]
        if (next_folder in seen) continue
        seen[next_folder] = 1
        reaches[folder, next_folder] = 1
        count = split(direct[next_folder], words, " ")
        for (i = 1; i <= count; i++) pending[++todo] = words[i]
      }
    }
  }
  {
    source = $0; sub(/:.*/, "", source)
    if ($0 ~ /^[^:]*:#include <(windows|winsock2|ws2tcpip|iphlpapi|shlobj|shellapi|io|direct)\.h>/ &&
        source !~ /^(platform|audio|programs)\//) {
      printf "%s includes a header of Windows, which only platform/, audio/ and programs/ may\n", source
      failures++
      next
    }
    header = $0; sub(/^[^:]*:#include /, "", header)
    folder = source; sub(/\/[^\/]*$/, "", folder)
    if (header ~ /^"/) {
      gsub(/"/, "", header)
      target = header; sub(/\/[^\/]*$/, "", target)
      # net/transport/X.h belongs to net/transport, not net.
      if (!((folder, target) in reaches)) {
        printf "%s includes \"%s\", but %s/ may not depend on %s/\n", source, header, folder, target
        failures++
      }
      next
    }
    for (name in library)
      if (header ~ library[name] && !((folder, name) in external)) {
        printf "%s includes %s, which only %s may\n", source, title[name], owners[name]
        failures++
      }
  }
  END {
    if (failures) exit 1
    print "every folder includes only what it may depend on"
  }'
