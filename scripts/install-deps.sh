#!/usr/bin/env bash
# Installs the Debian 12 packages Tessaro needs to build, run and test, skipping those present.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsqlite3-dev
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libfluidsynth-dev timgm6mb-soundfont
    libyaml-cpp-dev
    libzip-dev libxml2-dev libzstd-dev
    libreoffice-writer-nogui poppler-utils
    fonts-noto-cjk
    qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    xvfb xauth
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
