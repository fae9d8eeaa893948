#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test the application.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config git
    # Qt 6 and coroutines
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-svg-dev qcoro-qt6-dev libgl-dev
    # the translation of Qt's own texts (lrelease and its CMake package)
    qt6-l10n-tools qt6-tools-dev
    # secrets, text recognition, images, calendars
    libsecret-1-dev libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-ind tesseract-ocr-eng
    libexif-dev libheif-dev libheif-examples libical-dev
    # the record file's reader
    libsimdjson-dev
    # X11 compositor check for see-through windows
    libxcb1-dev
    # benchmarks
    libbenchmark-dev
    # headless tests: display, session bus, keyring, fonts, archive checks
    xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools fonts-dejavu-core unzip python3
    # activity-log checks: workbook read back and converted, the sheet script run
    python3-openpyxl libreoffice-calc-nogui nodejs
    # notification tests: a mock notification server
    python3-dbusmock
    # memory checks of the optimized coroutine flows
    valgrind
    # the Google picker pages run in a headless browser
    chromium
)

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
