#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need,
# when any of them is missing. The one list of packages for run.sh and test.sh.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  juce-modules-source
  zlib1g-dev libpng-dev libjpeg-dev libminizip-dev
  libflac-dev libvorbis-dev libogg-dev libsamplerate0-dev libfftw3-dev libqm-dsp-dev
  libcurl4-openssl-dev libfreetype-dev libasound2-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libgl-dev
  libcairo2-dev libsecret-1-dev
  libgtest-dev libbenchmark-dev libxml2-dev clang
  fonts-dejavu-core xvfb xauth x11-utils
  python3 python3-mido python3-numpy python3-scipy flac libxml2-utils zip unzip locales
  libglm-dev qhull-bin
  librsvg2-bin fonts-freefont-otf python3-fonttools
  liblua5.4-dev lua5.4
  imagemagick
  timgm6mb-soundfont fluid-soundfont-gm fluidsynth libfluidsynth-dev
  musescore3
  python3-pil netpbm pngcheck libjpeg-turbo-progs
  desktop-file-utils xdg-utils shared-mime-info libglib2.0-bin python3-cryptography
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# alphaTab, the outside reader of the Guitar Pro 6 oracle test: the npm package at the version that
# tools/alphatab/package-lock.json pins, installed into that folder.
# A Node.js that the machine already has is used as it is; Debian's comes only where there is none.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  node_packages=()
  command -v node >/dev/null 2>&1 || node_packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || node_packages+=(npm)
  { $SUDO apt-get update -qq \
      && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${node_packages[@]}"; } \
    || echo "warning: could not install Node.js; the Guitar Pro 6 oracle test will skip"
fi
ALPHATAB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tools/alphatab"
if command -v npm >/dev/null 2>&1 && [ ! -f "$ALPHATAB_DIR/node_modules/@coderline/alphatab/package.json" ]; then
  npm ci --prefix "$ALPHATAB_DIR" --no-audit --no-fund --loglevel=error \
    || echo "warning: could not install alphaTab; the Guitar Pro 6 oracle test will skip"
fi

# A decimal-comma locale, so the tests can show that numbers are written and read in the "C" locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8; locale tests will skip"
fi
