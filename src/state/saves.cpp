#include "state/saves.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "platform/text.h"

namespace thl {

namespace {

std::string workingName(const std::string& qrsvPath) {
  return qrsvPath.substr(0, qrsvPath.size() - 5) + ".txt";
}

std::string mainRecord(const GameState& s) {
  RecordWriter w;
  w.number(s.Hunger).number(s.Thirst).number(s.Health).number(s.Power).number(s.Gold);
  w.text(s.PlayerName).number(s.Luck).number(s.CampDurability).number(s.Concealment);
  w.number(s.Survivors).number(s.CampLevel).number(s.Materials).number(s.Day).number(s.Hour);
  w.number(s.Minute).number(s.Level).number(s.Exp).boolean(s.SleptFlag).boolean(s.InBattle);
  w.number(s.KillCount).number(s.ExploreCount);
  for (std::int16_t n : s.PlaceExplores) w.number(n);
  w.boolean(s.SoundOff);
  return w.line();
}

bool readMainRecord(const std::string& line, GameState& s) {
  RecordReader r(line);
  bool ok = r.int16(s.Hunger) && r.int16(s.Thirst) && r.int16(s.Health) && r.int16(s.Power) &&
            r.int32(s.Gold) && r.text(s.PlayerName) && r.int32(s.Luck) &&
            r.int16(s.CampDurability) && r.int16(s.Concealment) && r.int16(s.Survivors) &&
            r.int16(s.CampLevel) && r.int16(s.Materials) && r.int16(s.Day) && r.int16(s.Hour) &&
            r.int16(s.Minute) && r.int16(s.Level) && r.int16(s.Exp) && r.boolean(s.SleptFlag) &&
            r.boolean(s.InBattle) && r.int16(s.KillCount) && r.int16(s.ExploreCount);
  for (std::int16_t& n : s.PlaceExplores) ok = ok && r.int16(n);
  return ok && r.boolean(s.SoundOff) && r.atEnd();
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool WriteSave(Game& game, std::string* error) {
  const GameState& s = game.state;
  std::vector<std::string> files[4];
  files[0].push_back(mainRecord(s));
  for (int i = 0; i < s.BagItemCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    files[1].push_back(RecordWriter().text(s.BagItemName[idx]).text(s.BagItemInfo[idx]).line());
  }
  for (int j = 0; j < s.BagFoodCount; ++j) {
    const auto idx = static_cast<std::size_t>(j);
    files[2].push_back(RecordWriter()
                           .text(s.BagFoodName[idx])
                           .number(s.BagFoodHunger[idx])
                           .number(s.BagFoodThirst[idx])
                           .line());
  }
  for (std::size_t k = 0; k < s.TaskTitle.size(); ++k) {
    bool done = k < s.TaskDone.size() && s.TaskDone[k];
    bool open = k < s.TaskOpen.size() && s.TaskOpen[k];
    files[3].push_back(RecordWriter().boolean(done).boolean(open).line());
  }

  // A text that the record syntax cannot carry would not read back: refuse before writing.
  if (!fitsRecord(s.PlayerName)) {
    if (error) *error = "名字中含有双引号或换行，无法保存。";
    return false;
  }
  for (int i = 0; i < s.BagItemCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    if (!fitsRecord(s.BagItemName[idx]) || !fitsRecord(s.BagItemInfo[idx])) {
      if (error) *error = "背包中的道具名称含有无法保存的字符。";
      return false;
    }
  }
  for (int j = 0; j < s.BagFoodCount; ++j) {
    if (!fitsRecord(s.BagFoodName[static_cast<std::size_t>(j)])) {
      if (error) *error = "背包中的食物名称含有无法保存的字符。";
      return false;
    }
  }

  const std::string folder = game.path("/memories");
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(folder), ec)) {
    if (error) *error = "存档文件夹 memories 不存在。";
    return false;
  }
  std::string targets[4], working[4];
  for (int f = 0; f < 4; ++f) {
    targets[f] = game.path(kSaveFiles[f]);
    working[f] = workingName(targets[f]);
    if (fileExists(targets[f]) &&
        !std::filesystem::is_regular_file(std::filesystem::path(targets[f]), ec)) {
      if (error) *error = targets[f] + " 不是一个文件。";
      return false;
    }
  }
  auto cleanUp = [&] {
    for (const auto& w : working) std::remove(w.c_str());
  };
  for (int f = 0; f < 4; ++f) {
    std::string why;
    if (!writeGbkLines(working[f], files[f], &why)) {
      if (error) *error = "无法写入 " + std::string(kSaveFiles[f]) + "：" + why;
      cleanUp();
      return false;
    }
  }
  // Every new file is whole on the disk: now they replace the old ones.
  for (int f = 0; f < 4; ++f) {
    if (std::rename(working[f].c_str(), targets[f].c_str()) != 0) {
      if (error) *error = "无法替换 " + std::string(kSaveFiles[f]) + "。";
      cleanUp();
      return false;
    }
  }
  syncFolder(folder);
  return true;
}

void SaveGame(Game& game) {
  if (game.msgBox("若已经有存档将会覆盖之前的存档，是否确认保存游戏？", "提示", Buttons::YesNo) !=
      Answer::Yes)
    return;
  std::string error;
  if (!WriteSave(game, &error)) {
    game.msgBox("保存失败：" + error + "\r\n之前的存档没有改动。", "错误");
    return;
  }
  game.msgBox("游戏保存成功", "提示");
}

bool ReadSave(Game& game, GameState& into, std::string* error) {
  GameState s = game.state;
  std::vector<std::string> lines[4];
  for (int f = 0; f < 4; ++f) {
    std::string why;
    auto read = readGbkLines(game.path(kSaveFiles[f]), &why);
    if (!read) {
      if (error) *error = std::string(kSaveFiles[f]) + "：" + why;
      return false;
    }
    lines[f] = std::move(*read);
  }
  auto damaged = [&](int f, std::size_t line) {
    if (error)
      *error = std::string(kSaveFiles[f]) + " 第" + num(static_cast<long long>(line + 1)) + "行";
    return false;
  };
  if (lines[0].size() != 1 || !readMainRecord(lines[0][0], s)) return damaged(0, 0);

  // The bag counts are 16-bit values.
  if (lines[1].size() > 32767) return damaged(1, 32767);
  s.BagItemName.assign(lines[1].size(), "");
  s.BagItemInfo.assign(lines[1].size(), "");
  for (std::size_t i = 0; i < lines[1].size(); ++i) {
    RecordReader r(lines[1][i]);
    if (!r.text(s.BagItemName[i]) || !r.text(s.BagItemInfo[i]) || !r.atEnd()) return damaged(1, i);
  }
  s.BagItemCount = static_cast<std::int16_t>(lines[1].size());

  if (lines[2].size() > 32767) return damaged(2, 32767);
  s.BagFoodName.assign(lines[2].size(), "");
  s.BagFoodHunger.assign(lines[2].size(), 0);
  s.BagFoodThirst.assign(lines[2].size(), 0);
  for (std::size_t j = 0; j < lines[2].size(); ++j) {
    RecordReader r(lines[2][j]);
    if (!r.text(s.BagFoodName[j]) || !r.int16(s.BagFoodHunger[j]) || !r.int16(s.BagFoodThirst[j]) ||
        !r.atEnd())
      return damaged(2, j);
  }
  s.BagFoodCount = static_cast<std::int16_t>(lines[2].size());

  // One line for every task of the catalogue.
  if (lines[3].size() != s.TaskTitle.size()) return damaged(3, lines[3].size());
  s.TaskDone.assign(lines[3].size(), false);
  s.TaskOpen.assign(lines[3].size(), false);
  for (std::size_t k = 0; k < lines[3].size(); ++k) {
    RecordReader r(lines[3][k]);
    bool done = false, open = false;
    if (!r.boolean(done) || !r.boolean(open) || !r.atEnd()) return damaged(3, k);
    s.TaskDone[k] = done;
    s.TaskOpen[k] = open;
  }
  into = std::move(s);
  return true;
}

bool ReadMemories(Game& game) {
  GameState loaded;
  std::string error;
  if (!ReadSave(game, loaded, &error)) {
    game.msgBox("存档损坏！", "错误");
    return false;
  }
  game.state = std::move(loaded);
  return true;
}

}  // namespace thl
