// 拓荒录: the program. Shows the title screen and runs until the player quits.
#include <cstdio>
#include <cstring>

#include "program.h"

namespace {

constexpr const char* kUsage =
    "用法：tuohuanglu [选项]\n"
    "拓荒录：单人即时生存经营游戏。不带选项时打开游戏的标题画面。\n"
    "\n"
    "选项：\n"
    "  -h, --help     显示这段说明并退出\n"
    "  -v, --version  显示版本并退出\n";

}  // namespace

int main(int argc, char** argv) {
  // Read before the window system is reached, so that these work without a display.
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
      std::printf("tuohuanglu %s\n", THL_VERSION);
      return 0;
    }
    std::fprintf(stderr, "tuohuanglu：未知的选项 %s\n用 tuohuanglu --help 查看可用的选项。\n", arg);
    return 2;
  }
  return thl::runProgram(argc, argv);
}
