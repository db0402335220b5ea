// The help screen 帮助: a page of text with the game's name and two headings still to be
// written. Nothing in the game opens it yet; the clock closes it with the other screens when the
// survivor dies.
#pragma once

#include "platform/screen.h"

namespace thl {

class HelpScreen : public Screen {
 public:
  explicit HelpScreen(Game& game);

  static constexpr const char* kName = "帮助";

  // A page to read: its close button just closes it.
  CloseAction closeAction() const override { return CloseAction::Handler; }
  void closeRequested() override;
  bool escapeCloses() const override { return true; }

  Control& Text1;
};

}  // namespace thl
