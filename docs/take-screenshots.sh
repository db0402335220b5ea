#!/usr/bin/env bash
# Plays through the screens of the game on a virtual display with a window manager (openbox), as
# a player would, and takes the screenshots in docs/screenshots/ (at twice the scale, with
# QT_SCALE_FACTOR=2, in docs/screenshots/scale-2/):
#   docs/take-screenshots.sh [scale]
# Needs a build (scripts/build.sh); installs Xvfb, openbox, xdotool, xwininfo, xwd and ImageMagick
# where they are missing. The game runs from a scratch copy of the program folder, so no saved game
# of the player's is touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" --shots
scale=${1:-1}
out=$root/docs/screenshots
[ "$scale" = 1 ] || out=$out/scale-$scale
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$root/build/bin" "$work/app"
export QT_SCALE_FACTOR=$scale

display=:$((RANDOM % 400 + 100))
Xvfb "$display" -screen 0 "$((1100 * scale))x$((760 * scale))x24" >/dev/null 2>&1 &
export DISPLAY=$display
sleep 1
openbox --sm-disable >/dev/null 2>&1 &
sleep 1

# A length of the game's windows in pixels on the display.
px() { echo $(($1 * scale)); }
# A visible window with the title, once it has stayed for a moment (a window may be replaced by
# another of the same title while the program starts).
window() {
  local id
  for _ in $(seq 1 50); do
    id=$(xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    sleep 0.2
    if xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$id"; then
      echo "$id"
      return
    fi
  done
  return 1
}
# Left and top of the game window's own area on the screen (inside the window manager's frame).
origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           END {print x, y}'
}
# Clicks at a point of the window given in twips, as the game places its controls.
click_twips() {
  read -r x y < <(origin "$1")
  xdotool mousemove $((x + $(px $(($2 / 15 + 8))))) $((y + $(px $(($3 / 15 + 8))))) click 1
}
# The window and whatever box stands over it.
shot() {
  read -r x y < <(origin "$1")
  import -window root -crop "$(px 900)x$(px 600)+$x+$y" +repage "$out/$2.png"
}

# The same, in two steps: the screen is taken at once and made into a picture later.
capture() {
  read -r x y < <(origin "$1")
  echo "$x $y" >"$work/$2.at"
  xwd -root -silent >"$work/$2.xwd"
}
develop() {
  read -r x y <"$work/$1.at"
  convert "xwd:$work/$1.xwd" -crop "$(px 900)x$(px 600)+$x+$y" +repage "$out/$1.png"
}

stop_game() {
  kill "$game"
  wait "$game" 2>/dev/null || true
  sleep 0.5
}
start_game() {
  "$work/app/tuohuanglu" >/dev/null 2>&1 &
  game=$!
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
capture "$title" 03-eyes  # the eyes show for 0.8 s only: the picture is developed after the click
click_twips "$title" 1680 3720  # the eyes: the hidden bonus opens the shop at camp level 3
develop 03-eyes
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
stop_game

# A saved game one game minute before midnight, loaded from the title screen: without a sleep
# the night costs health.
gbk() { iconv -f UTF-8 -t GBK | sed 's/$/\r/'; }
# Writes the task states of a game at its start (tasks 0, 7 and 8 open), starts the program and
# loads the saved game from the title screen; sets camp to the camp's window.
load_saved_game() {
  for k in $(seq 0 10); do
    case $k in 0 | 7 | 8) echo '#FALSE#,#TRUE#' ;; *) echo '#FALSE#,#FALSE#' ;; esac
  done | gbk >"$work/app/memories/IDT.qrsv"
  start_game
  click_twips "$title" 9480 6000  # 载入游戏
  camp=$(window 营地)
}
echo '812,790,1000,1,25,"林小雨",1,1000,0,3,1,2,1,23,59,1,3,#FALSE#,#FALSE#,0,4,3,1,0,0,0,#FALSE#' |
  gbk >"$work/app/memories/ID.qrsv"
: >"$work/app/memories/IDL.qrsv"
: >"$work/app/memories/IDF.qrsv"
load_saved_game
sleep 7
shot "$camp" 08-stay-up
stop_game

# A new game out on the map: explore the city centre until a monster comes, win that battle by
# clicking the monster wherever it jumps, then explore until the next one and lose it by waiting.
rm -f "$work"/app/memories/*
# Clicks at a point of a window given in the game's pixels.
click_at() { xdotool mousemove --window "$1" "$(px "$2")" "$(px "$3")" click 1; }
# The window's client area and whatever box stands over it.
shot_window() {
  read -r x y < <(origin "$1")
  read -r w h < <(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  import -window root -crop "${w}x${h}+$x+$y" +repage "$out/$2.png"
}
# Explores the city centre until the monster notice has been read; prints the battle window.
explore_until_battle() {
  for _ in $(seq 1 60); do
    click_at "$(window '^地图$')" 560 280  # 市中心 (the map is a new window after each battle)
    sleep 0.6
    xdotool key Return  # 是
    sleep 0.8
    if xdotool search --onlyvisible --name '^提示$' >/dev/null; then
      xdotool key Return  # the find, or the monster notice
      sleep 0.8
    fi
    if xdotool search --onlyvisible --name '^Form1$' >/dev/null; then
      window '^Form1$'
      return
    fi
  done
  echo "no monster in 60 explorations" >&2
  exit 1
}
start_game
click_twips "$title" 9480 4920  # 开始游戏
sleep 1
xdotool type --delay 80 '林小雨'
xdotool key Return
sleep 4
camp=$(window 营地)
sleep 0.5
click_at "$camp" 656 192  # 外出探索
map=$(window '^地图$')
sleep 1
shot_window "$map" 09-map
battle=$(explore_until_battle)
sleep 0.3
shot_window "$battle" 10-battle
python3 "$root/docs/hunt-monster.py" "$scale"
xdotool search --sync --onlyvisible --name '^提示$' >/dev/null
sleep 0.3
shot_window "$battle" 12-battle-won
xdotool key Return
sleep 1
battle=$(explore_until_battle)
xdotool search --sync --onlyvisible --name '^提示$' >/dev/null
sleep 0.3
shot_window "$battle" 11-battle-lost
xdotool key Return
sleep 0.5
stop_game

# A survivor some days in, with a full bag, loaded from the title screen: the player screen with a
# prop chosen, then a purchase in the camp's shop.
echo '820,760,930,6,480,"林小雨",3,1000,0,12,2,15,4,10,30,7,75,#FALSE#,#FALSE#,23,96,40,30,26,0,0,#FALSE#' |
  gbk >"$work/app/memories/ID.qrsv"
props=("医疗包|医院急救室普遍使用的医疗包。---回复100健康值"
  "幸运草|从尽头山脉被魔王守护的神草，据说食用可以更幸运。---增加1点幸运值"
  "经验卡(中)|集成了一些经验的卡片。---增加20点经验"
  "钱袋(小)|沉甸甸的装着钱的袋子。---增加10个金币"
  "2级食品箱子|里面好像放着什么好吃的呢！---获得2级食物"
  "建筑材料包|传说中的神匠随身背着的建筑包，里面有所有的所需要的材料。---获得10建筑材料"
  "怪物结晶|击败怪物有几率获得的道具，在平时比较少见。---用途暂不明")
for k in $(seq 0 29); do
  IFS='|' read -r name info <<<"${props[$((k * 5 % 7))]}"
  echo "\"$name\",\"$info\""
done | gbk >"$work/app/memories/IDL.qrsv"
foods=("精*面包       |30|7" "良*矿泉水     |0|100" "优*烤全鸡     |192|24" "良*苹果       |12|9")
for k in $(seq 0 39); do
  IFS='|' read -r name hunger thirst <<<"${foods[$((k * 3 % 4))]}"
  echo "\"$name\",$hunger,$thirst"
done | gbk >"$work/app/memories/IDF.qrsv"
load_saved_game
sleep 1
click_at "$camp" 700 120  # 玩家状态
player=$(window '^玩家$')
sleep 1
click_at "$player" 300 186  # the third prop
sleep 0.5
shot_window "$player" 13-player
click_at "$player" 770 276  # 返回营地
camp=$(window 营地)
sleep 1
click_at "$camp" 690 390  # 商店
sleep 0.5
click_at "$camp" 150 130  # the first row, then down to the tenth: 1级食品箱子
for _ in $(seq 1 9); do xdotool key Down; done
sleep 0.3
click_at "$camp" 380 468  # 购买
xdotool search --sync --onlyvisible --name '^商店$' >/dev/null
sleep 0.3
shot_window "$camp" 14-shop-bought
xdotool key Return
sleep 0.5
click_at "$camp" 700 480  # 任务: the first main task and both side tasks are complete
# The task dot blinks: take the picture while it is lit.
for _ in $(seq 1 20); do
  sleep 0.1
  shot_window "$camp" 15-camp-tasks-complete
  dot="p{$(px 744),$(px 464)}"
  lit=$(convert "$out/15-camp-tasks-complete.png" -format "%[fx:$dot.r>0.9 && $dot.g<0.2]" info:)
  [ "$lit" = 1 ] && break
done
stop_game

# The same survivor at half past nine in the evening, gone to sleep.
echo '820,760,930,6,472,"林小雨",3,1000,0,12,2,15,4,21,30,7,75,#FALSE#,#FALSE#,23,96,40,30,26,0,0,#FALSE#' |
  gbk >"$work/app/memories/ID.qrsv"
load_saved_game
sleep 1
click_at "$camp" 808 392  # 睡觉
sleep 0.5
xdotool key Return  # 是
sleep_window=$(window '^睡觉$')
sleep 2.4
shot_window "$sleep_window" 16-sleep

# Awake at the camp: the pause menu, then the console beside it (a double click on the title line).
sleep 6
camp=$(window 营地)
sleep 0.5
click_at "$camp" 838 20  # 设置
settings=$(window '^Form1$')
sleep 0.5
shot_window "$settings" 17-settings
xdotool mousemove --window "$settings" "$(px 150)" "$(px 32)" click --repeat 2 --delay 60 1
console=$(window '^控制台$')
sleep 0.5
shot_window "$console" 18-console
