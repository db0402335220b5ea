/*
 * Builds a help page as one multi-line text box that fills the window, in a fixed font, and
 * closing it unloads the screen.
 */
#include "frontend/help_screen.h"

#include <string>

#include "platform/game.h"
#include "platform/text.h"

namespace thl {

HelpScreen::HelpScreen(Game& game)
    : Screen(game, kName, "游戏帮助", 6555, 4965),
      Text1(addTextBox(
          "Text1",
          std::string(20, ' ') + "拓荒录" + CRLF + "游戏玩法：" + CRLF + "关于游戏：" + CRLF,
          {0, 0, 6555, 4965})) {
  Text1.setMultiLine(true);
  Text1.setFont({"宋体", 12, false});
}

void HelpScreen::closeRequested() {
  game().unload(kName);
}

}  // namespace thl
