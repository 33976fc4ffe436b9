#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config clang libclang-rt-14-dev lld clang-format-14 git
  libsdl2-dev libepoxy-dev liblua5.1-0-dev lua5.1
  libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libvorbis-dev libogg-dev libtheora-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri python3
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
