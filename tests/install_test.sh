#!/usr/bin/env bash
# Installs a build into a scratch prefix as a packager does (cmake --install), checks that exactly
# the expected files are there, runs the desktops' validators on the menu entry and the metainfo,
# and starts the installed program: it finds its data in share/ and makes the player's save folder.
#   tests/install_test.sh BUILD_DIR APP_ID EXPECTED_FILES_LIST
set -euo pipefail
build=$1 id=$2 expected=$3
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/install-deps.sh --test" >&2; exit 1; }
done
work=$(mktemp -d)
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

echo "Installed files against $expected"
diff <(sort "$expected") <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ -x "$prefix/bin/tuohuanglu" ]

# Every picture of the game has the one painted at twice the scale beside it.
pictures=0
while IFS= read -r picture; do
  pictures=$((pictures + 1))
  [ -f "${picture%.jpg}@2x.jpg" ] || { echo "$picture has none at twice the scale beside it" >&2; exit 1; }
done < <(find "$prefix" -path '*/date/*' -name '*.jpg' ! -name '*@2x.jpg')
[ "$pictures" -gt 0 ] || { echo "no pictures installed" >&2; exit 1; }

# Each icon of the theme is a PNG of its folder's size (width and height from the PNG header).
for icon in "$prefix"/share/icons/hicolor/*/apps/"$id".png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "$icon is no PNG" >&2; exit 1; }
  [ "${w}x${h}" = "$size" ] || { echo "$icon is ${w}x${h}, not $size" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx "Exec=tuohuanglu" "$prefix/share/applications/$id.desktop"
[ "$("$prefix/bin/tuohuanglu" --version)" = "tuohuanglu $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ]

# Installed, the program has no memories/ beside it: once it has found its data, it makes the
# save folder in the player's data folder.
export HOME=$work/home XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
"$prefix/bin/tuohuanglu" >"$work/game.log" 2>&1 &
game=$!
for _ in $(seq 1 300); do
  [ -d "$HOME/.local/share/tuohuanglu/memories" ] && break
  kill -0 "$game" 2>/dev/null || { cat "$work/game.log" >&2; echo "the installed program ended" >&2; exit 1; }
  sleep 0.1
done
[ -d "$HOME/.local/share/tuohuanglu/memories" ] || { cat "$work/game.log" >&2; exit 1; }
kill -0 "$game"  # still running, on its title screen
echo "installed and validated"
