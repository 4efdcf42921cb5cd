#!/usr/bin/env bash
# Fails when a folder's sources include a header of a folder it may not depend on, or SDL, ENet,
# miniupnpc or libnatpmp outside the folders that link them.
#   check_layers.sh RULES SOURCE_DIR
# RULES has a line a folder, "folder: dependency ... [SDL] [ENET] [ROUTER]", written by
# CMakeLists.txt; ROUTER stands for miniupnpc and libnatpmp.
# A folder may include its own headers and those of every folder it reaches through the
# dependencies it names.
set -euo pipefail
rules=$1 root=$2

declare -A direct external
while IFS= read -r line; do
  [ -n "$line" ] || continue
  folder=${line%%:*}
  direct[$folder]=""
  external[$folder]=""
  for word in ${line#*:}; do
    case $word in
      SDL | ENET | ROUTER) external[$folder]+=" $word" ;;
      *) direct[$folder]+=" $word" ;;
    esac
  done
done <"$rules"

# Every folder a folder reaches, itself included.
reach() {
  local -A seen=()
  local pending=("$1") folder
  while [ ${#pending[@]} -gt 0 ]; do
    folder=${pending[0]}
    pending=("${pending[@]:1}")
    [ -z "${seen[$folder]:-}" ] || continue
    seen[$folder]=1
    for next in ${direct[$folder]}; do pending+=("$next"); done
  done
  echo "${!seen[@]}"
}

failures=0
for folder in "${!direct[@]}"; do
  allowed=" $(reach "$folder") "
  for source in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
    [ -e "$source" ] || continue
    while IFS= read -r header; do
      target=${header%/*}
      # net/transport/X.h belongs to net/transport, not net.
      case $allowed in *" $target "*) continue ;; esac
      echo "${source#"$root"/} includes \"$header\", but $folder/ may not depend on $target/"
      failures=$((failures + 1))
    done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$source")
    if grep -qE '^#include <(SDL|SDL2/)' "$source" && [[ " ${external[$folder]} " != *" SDL "* ]]; then
      echo "${source#"$root"/} includes SDL, which only platform/ and audio/ may"
      failures=$((failures + 1))
    fi
    if grep -qE '^#include <enet/' "$source" && [[ " ${external[$folder]} " != *" ENET "* ]]; then
      echo "${source#"$root"/} includes ENet, which only net/transport/ may"
      failures=$((failures + 1))
    fi
    if grep -qE '^#include <(miniupnpc/|natpmp)' "$source" && [[ " ${external[$folder]} " != *" ROUTER "* ]]; then
      echo "${source#"$root"/} includes miniupnpc or libnatpmp, which only net/internet/ may"
      failures=$((failures + 1))
    fi
  done
done
[ $failures -eq 0 ] || exit 1
echo "every folder includes only what it may depend on"
