// What the player is told of the saved game: the save action's question and outcome, and a load
// that finds the save damaged, unvouched or unreadable, with the whole backup offered.
#include "platform/game.h"
#include "platform/text.h"
#include "state/save_files.h"
#include "state/save_reader.h"
#include "state/saves.h"

namespace thl {

using namespace saves;

namespace {

// The question for a save whose files the check file does not vouch for: damaged so that they
// still read, or copied back by hand, which the game cannot tell apart.
std::string unvouchedQuestion(const std::string& ask) {
  return std::string(
             "存档文件与校验文件 ID.sum 记录的不一致，可能已经损坏，也可能是从别处复制"
             "回来的。") +
         CRLF + ask;
}

// Reads the backup into `s` when it is whole; says so when it cannot be read at all.
bool wholeBackup(Game& game, GameState& s) {
  std::string error;
  const Found found = readSave(game, kBackupFolder, s, &error);
  if (found == Found::Unreadable) game.msgBox("无法读取备份：" + error, "错误");
  return found == Found::Whole;
}

constexpr const char* kOfferBackup = "找到了上一次保存的完整存档（备份），是否载入备份？";

}  // namespace

void SaveGame(Game& game) {
  // A survivor who has died is not saved: the death follows when the game goes on.
  if (const auto why = SaveRefusal(game)) {
    game.msgBox(*why + CRLF + "之前的存档没有改动。", "错误");
    return;
  }
  if (game.msgBox("若已经有存档将会覆盖之前的存档，是否确认保存游戏？", "提示", Buttons::YesNo) !=
      Answer::Yes)
    return;
  std::string error;
  switch (WriteSave(game, &error)) {
    case SaveResult::Saved:
      game.msgBox("游戏保存成功", "提示");
      break;
    case SaveResult::NotSaved:
      game.msgBox("保存失败：" + error + CRLF + "之前的存档没有改动。", "错误");
      break;
    case SaveResult::Unfinished:
      game.msgBox(
          "保存时出错：" + error + CRLF + "这次的存档已经完整写入，下次载入游戏时会载入它。",
          "错误");
      break;
  }
}

bool BackupToOffer(Game& game) {
  GameState s;
  return wholeBackup(game, s);
}

bool ReadBackup(Game& game) {
  GameState s;
  if (!wholeBackup(game, s)) return false;
  if (game.msgBox(kOfferBackup, "提示", Buttons::YesNo) != Answer::Yes) return false;
  takeSaved(s, game.state);
  return true;
}

bool ReadMemories(Game& game) {
  std::string error;
  GameState s;
  switch (readSave(game, kCurrentFolder, s, &error)) {
    case Found::Whole:
      break;
    case Found::Unmatched: {
      // The whole backup is offered first; the files no check file vouches for are loaded only
      // when the player chooses them.
      GameState backup;
      if (wholeBackup(game, backup)) {
        if (game.msgBox(unvouchedQuestion(kOfferBackup), "提示", Buttons::YesNo) == Answer::Yes) {
          takeSaved(backup, game.state);
          return true;
        }
        if (game.msgBox("是否仍然载入这个与校验文件不一致的存档？", "提示", Buttons::YesNo) !=
            Answer::Yes)
          return false;
        break;
      }
      if (game.msgBox(unvouchedQuestion("是否仍然载入这个存档？"), "提示", Buttons::YesNo) !=
          Answer::Yes)
        return false;
      break;
    }
    case Found::Unreadable:
      game.msgBox("无法读取存档：" + error, "错误");
      return ReadBackup(game);
    case Found::Missing:
    case Found::Refused:
      game.msgBox("存档损坏！", "错误");
      return ReadBackup(game);
  }
  takeSaved(s, game.state);
  return true;
}

}  // namespace thl
