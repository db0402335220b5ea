#!/usr/bin/env bash
# Installs what building and playing need, builds the game and starts it, saying at each step what
# it does: the first build takes 5 to 20 minutes on 2 cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
say() { printf '\n==> %s\n' "$*"; }

say "检查游戏所需的软件包，缺少的会被安装 (checking the packages the game needs)"
bash "$root/scripts/install-deps.sh"
if [ -x "$root/build/bin/tuohuanglu" ]; then
  say "更新 build/ 里的游戏 (bringing the build in build/ up to date)"
else
  say "第一次构建游戏：编译程序，再生成全部图片、音乐和食物表，双核电脑上大约需要 5 到 20 分钟 (the first build: compiling, then painting every picture and synthesising the music; about 5 to 20 minutes on 2 cores)"
fi
bash "$root/scripts/build.sh" "$root/build" -DTHL_BUILD_TESTS=OFF -DTHL_BUILD_BENCH=OFF
say "启动拓荒录 (starting the game): $root/build/bin/tuohuanglu"
exec "$root/build/bin/tuohuanglu"
