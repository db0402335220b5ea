#!/usr/bin/env bash
# Installs what the game needs on Debian 12 that is not installed yet:
#   scripts/install-deps.sh          what building and playing need
#   scripts/install-deps.sh --test   that, and the tools of the tests, the fuzzing and the install
#                                    test (GoogleTest, clang, Xvfb with the window manager
#                                    openbox, the desktop validators, two more Chinese fonts, and
#                                    Debian's package tools with lintian and man)
#   scripts/install-deps.sh --shots  that, and what docs/take-screenshots.sh plays the game with
#                                    (Xvfb, openbox, xdotool, xwininfo, xwd, ImageMagick)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libvulkan-dev
  qt6-translations-l10n
  libsdl2-mixer-dev libfontconfig-dev
  fonts-arphic-ukai fonts-arphic-uming
  lame
)
case "${1:-}" in
  --test)
    packages+=(
      libgtest-dev
      clang libclang-rt-14-dev
      xvfb xauth openbox
      desktop-file-utils appstream
      fonts-droid-fallback fonts-wqy-zenhei
      dpkg-dev debhelper lintian man-db
    )
    ;;
  --shots)
    packages+=(xvfb xauth openbox xdotool x11-utils x11-apps imagemagick)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
"${run[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
