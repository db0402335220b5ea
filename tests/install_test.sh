#!/usr/bin/env bash
# The game as a packager and a player get it:
# - installed into a scratch prefix (cmake --install): exactly the expected files, the desktops'
#   validators on the menu entry and the metainfo, one version in every place that says it, and
#   the installed program finding its data and making the player's save folder;
# - made into a Debian package by debian/rules from this build (not compiled a second time),
#   accepted by lintian --pedantic with no error or warning, hardened and stripped, then installed
#   and removed by apt: the program starts from the menu entry's command in /usr/games, its manual
#   page reads, and removing it leaves nothing behind but the player's saves.
#   tests/install_test.sh BUILD_DIR SOURCE_DIR APP_ID INSTALLED_FILES PACKAGED_FILES [--no-package]
# Installing with apt needs root (or sudo without a password); without it, or with the game
# installed on this machine already, that part is skipped (exit status 77) after the rest passed.
set -euo pipefail
build=$1 source=$2 id=$3 expected=$4 packaged=$5 package=${6:-}
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: bash scripts/install-deps.sh --test" >&2; exit 1; }
  done
}
need desktop-file-validate appstreamcli
work=$(mktemp -d)
chmod 755 "$work"  # apt reads the package as its own user
game='' installed=''
as_root=()
stop_game() { [ -z "$game" ] || { kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; game=''; }; }
cleanup() {
  stop_game
  if [ -n "$installed" ]; then
    "${as_root[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tuohuanglu >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the program as a player without a save yet ($1, then its arguments) and waits until it
# has found its data and made the save folder in the player's data folder; it is left running.
start_as_player() {
  export HOME=$work/home XDG_DATA_HOME='' QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
  rm -rf "$HOME"
  "$@" >"$work/game.log" 2>&1 &
  game=$!
  for _ in $(seq 1 300); do
    [ -d "$HOME/.local/share/tuohuanglu/memories" ] && break
    kill -0 "$game" 2>/dev/null || { cat "$work/game.log" >&2; echo "$1 ended" >&2; exit 1; }
    sleep 0.1
  done
  [ -d "$HOME/.local/share/tuohuanglu/memories" ] || { cat "$work/game.log" >&2; exit 1; }
  kill -0 "$game"  # still running, on its title screen
}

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

entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$entry"
# Debian 12's validator (AppStream 0.16) does not know <developer> yet, which AppStream 1.0 has in
# place of <developer_name>: that note is the only one allowed.
notes=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1 | grep -E '^[EWIP]: ' |
  grep -vE '^I: [^ ]+ unknown-tag developer$' || true)
[ -z "$notes" ] || { echo "appstreamcli validate --pedantic: $notes" >&2; exit 1; }
grep -qx "Exec=tuohuanglu" "$entry" || { echo "the menu entry does not run tuohuanglu" >&2; exit 1; }
# A search in Latin letters finds the game.
if ! grep -qE '^Keywords=(.*;)?tuohuanglu;' "$entry" || ! grep -q '<keyword>tuohuanglu</keyword>' "$metainfo"; then
  echo "the menu entry or the metainfo lacks the keyword tuohuanglu" >&2
  exit 1
fi

# One version, and one date for it, wherever they are said.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$("$prefix/bin/tuohuanglu" --version)" = "tuohuanglu $version" ]
in_metainfo=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo" | head -n 1)
in_news=$(sed -nE 's/^([0-9]+\.[0-9]+\.[0-9]+) \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$/\1 \2/p' "$source/NEWS" | head -n 1)
in_changelog="$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version) $(
  date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)"
for said in "$in_news" "$in_changelog"; do
  if [ "$said" != "$in_metainfo" ] || [ "${said% *}" != "$version" ]; then
    echo "the newest release is $version; the metainfo says $in_metainfo, NEWS $in_news, debian/changelog $in_changelog" >&2
    exit 1
  fi
done
man_page=$prefix/share/man/man6/tuohuanglu.6
grep -qF "\"tuohuanglu $version\"" "$man_page" || { echo "the manual page is not of version $version" >&2; exit 1; }

# Installed, the program has no memories/ beside it: once it has found its data, it makes the
# save folder in the player's data folder.
start_as_player "$prefix/bin/tuohuanglu"
stop_game
echo "installed into a prefix and validated"

if [ "$package" = --no-package ]; then
  echo "this build is not one a package is made from"
  exit 0
fi

# The Debian package, made from this build by the checkout's debian/rules; the rest of the source
# tree is not needed (the build already holds it).
need dpkg-buildpackage lintian readelf man
mkdir -p "$work/package/source"
cp -r "$source/debian" "$work/package/source/"
# --no-pre-clean: the build named is this test's; the rules never clean it, and neither does this.
if ! (cd "$work/package/source" &&
      THL_BUILD_DIR=$build dpkg-buildpackage -us -uc -b --no-pre-clean) >"$work/package.log" 2>&1; then
  cat "$work/package.log" >&2
  echo "dpkg-buildpackage failed" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/package/tuohuanglu_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/package" >&2; echo "no package tuohuanglu_${version}_$arch.deb" >&2; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ]

if lint=$(lintian --pedantic --display-info --fail-on error,warning "${deb%.deb}.changes" 2>&1); then lint_ok=yes; else lint_ok=; fi
echo "lintian --pedantic:"
grep -v '^running with root privileges is not recommended!$' <<<"$lint" || true
[ -n "$lint_ok" ] || { echo "lintian finds errors or warnings" >&2; exit 1; }

# The program as Debian hardens it: position-independent, relocations read-only after loading,
# a stack protector, fortified calls; stripped of its symbols and debugging information.
unpacked=$work/package/unpacked
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/games/tuohuanglu
elf() { readelf -W "$@" "$program"; }
hardened() { grep -qE "$2" <<<"$(elf "$1")" || { echo "the program is not hardened: no $3" >&2; exit 1; }; }
hardened -h 'Type: +DYN' "position-independent executable"
hardened -d 'FLAGS_1.*\bPIE\b' "position-independent executable"
hardened -d '\(FLAGS\).*\bBIND_NOW\b' "immediate binding"
hardened -l 'GNU_RELRO' "read-only relocations"
hardened --dyn-syms ' __stack_chk_fail\b' "stack protector"
hardened --dyn-syms ' __[a-z]+_chk\b' "fortified calls"
if grep -qE ' \.(symtab|debug_[a-z]+) ' <<<"$(elf -S)"; then echo "the program is not stripped" >&2; exit 1; fi
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man6/tuohuanglu.6.gz" 2>"$work/man.log")
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; exit 1; }
grep -q 'tuohuanglu - real-time survival' <<<"$man_out"
echo "packaged, checked by lintian and hardened"

# Installed and removed by apt, as root; never in place of a copy of the game installed here.
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then as_root=(sudo -n); else
    echo "SKIPPED: installing the package with apt needs root or sudo without a password" >&2
    exit 77
  fi
fi
# One test at a time installs the game on this machine.
exec 9>/tmp/tuohuanglu-install-test.lock
flock -w 900 9
if dpkg-query -W -f='${Status}' tuohuanglu 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIPPED: tuohuanglu is installed on this machine already; apt-get purge tuohuanglu lets this test install it" >&2
  exit 77
fi
installed=yes
"${as_root[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; echo "apt-get install failed" >&2; exit 1; }
dpkg-query -L tuohuanglu | grep -vx "/\." | sort >"$work/paths"
echo "Packaged files against $packaged"
diff <(sed 's|^|/usr/|' "$packaged" | sort) <(while read -r p; do [ -f "$p" ] && echo "$p"; done <"$work/paths")

# The menu entry's command, looked up as a player's session does (/usr/games is on a player's
# path, not on root's), is the packaged program, and it finds its data from /usr/games.
command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")
[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games command -v "$command")" = /usr/games/tuohuanglu ]
[ "$(/usr/games/tuohuanglu --version)" = "tuohuanglu $version" ]
start_as_player /usr/games/tuohuanglu
stop_game
# Images that leave out manual pages (path-exclude in dpkg's settings) have none to read.
if ! grep -rqs '^path-exclude=/usr/share/man/' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/; then
  [ "$(man -w 6 tuohuanglu)" = /usr/share/man/man6/tuohuanglu.6.gz ]
fi

"${as_root[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tuohuanglu >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; echo "apt-get purge failed" >&2; exit 1; }
installed=''
if dpkg-query -W -f='${Status}' tuohuanglu 2>/dev/null | grep -q ' installed'; then
  echo "tuohuanglu is still installed after apt-get purge" >&2
  exit 1
fi
# Nothing of the package is left but folders other packages share; the player's saves stay.
left=0
while read -r p; do
  [ -e "$p" ] || continue
  [ -d "$p" ] && dpkg-query -S "$p" >/dev/null 2>&1 && continue
  echo "left behind: $p" >&2
  left=1
done <"$work/paths"
[ "$left" = 0 ]
[ -d "$HOME/.local/share/tuohuanglu/memories" ]
echo "installed and removed by apt: $(wc -l <"$work/paths") paths, none left"
