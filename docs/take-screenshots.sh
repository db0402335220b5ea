#!/usr/bin/env bash
# Plays through the first screens of the game on a virtual display, as a player would, and takes
# the screenshots in docs/screenshots/. Needs a build (scripts/build.sh), Xvfb, xdotool and
# ImageMagick. The game runs from a scratch copy of the program folder, so no saved game of the
# player's is touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$root/build/bin" "$work/app"

display=:$((RANDOM % 400 + 100))
Xvfb "$display" -screen 0 1100x760x24 >/dev/null 2>&1 &
export DISPLAY=$display
sleep 1

window() { xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Left and top of the game window on the screen.
origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}
# Clicks at a point of the window given in twips, as the game places its controls.
click_twips() {
  read -r x y < <(origin "$1")
  xdotool mousemove $((x + $2 / 15 + 8)) $((y + $3 / 15 + 8)) click 1
}
# The window and whatever box stands over it.
shot() {
  read -r x y < <(origin "$1")
  import -window root -crop "900x600+$x+$y" +repage "$out/$2.png"
}

start_game() {
  "$work/app/tuohuanglu" >/dev/null 2>&1 &
  title=$(window 拓荒录)
  sleep 2
}

start_game
shot "$title" 01-title
click_twips "$title" 9480 4920  # 开始游戏
sleep 1
xdotool type --delay 80 '林小雨'
shot "$title" 02-name
xdotool key Return
sleep 0.3
shot "$title" 03-eyes
click_twips "$title" 1680 3720  # the eyes: the hidden bonus opens the shop at camp level 3
sleep 1.5
camp=$(window 营地)
sleep 0.5
shot "$camp" 04-camp-information
click_twips "$camp" 9840 5520  # 商店
sleep 0.5
shot "$camp" 05-camp-shop
click_twips "$camp" 9840 6840  # 任务
sleep 0.5
shot "$camp" 06-camp-tasks
click_twips "$camp" 11400 6840  # 成就
sleep 0.5
shot "$camp" 07-camp-achievements
pkill -f "$work/app/tuohuanglu"
sleep 0.5

# A saved game one game minute before midnight, loaded from the title screen: without a sleep
# the night costs health.
gbk() { iconv -f UTF-8 -t GBK | sed 's/$/\r/'; }
echo '812,790,1000,1,25,"林小雨",1,1000,0,3,1,2,1,23,59,1,3,#FALSE#,#FALSE#,0,4,3,1,0,0,0,#FALSE#' |
  gbk >"$work/app/memories/ID.qrsv"
: >"$work/app/memories/IDL.qrsv"
: >"$work/app/memories/IDF.qrsv"
for k in $(seq 0 10); do
  case $k in 0 | 7 | 8) echo '#FALSE#,#TRUE#' ;; *) echo '#FALSE#,#FALSE#' ;; esac
done | gbk >"$work/app/memories/IDT.qrsv"
start_game
click_twips "$title" 9480 6000  # 载入游戏
camp=$(window 营地)
sleep 7
shot "$camp" 08-stay-up
