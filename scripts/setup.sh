#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need; `setup.sh fuzz` also
# clang and its libFuzzer and sanitizer runtimes (about 50 MB to download), for scripts/fuzz.sh and
# the address pass of scripts/sanitize.sh. Safe to run again: what is installed is skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libspdlog-dev libfmt-dev libcli11-dev libcpp-httplib-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
