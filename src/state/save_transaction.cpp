// The save as one transaction: what an earlier save left is finished or cleared, every new file
// and the check of the one that moves to the backup is written and flushed, then one rename makes
// the new save the save, and the one before becomes the backup in one rename of its own.
#include <optional>

#include "platform/files.h"
#include "platform/game.h"
#include "platform/record.h"
#include "state/save_files.h"
#include "state/save_reader.h"
#include "state/save_writer.h"
#include "state/saves.h"

namespace thl {

using namespace saves;

namespace {

// Finishes or clears what an earlier save left: a working file that the check file vouches for
// takes its ".qrsv" name (that save had been committed); any other working file is left over
// from a save that never was, and goes. False (with error) when the folder could not be put in
// order; the save that the check file names is then still whole under one of its names. Nothing
// is removed or renamed on the strength of a look or a read that failed.
bool settle(const SavePaths& p, std::string* error) {
  bool checkPresent = false;
  std::optional<Check> check;
  if (!readCheckFile(p, p.check, checkPresent, check, error)) return false;
  bool changed = false;
  FileLook l;
  if (!look(p, p.checkWorking, l, error)) return false;
  if (l.present()) {
    if (!removeFile(p.checkWorking, error)) return false;
    changed = true;
  }
  for (int f = 0; f < 4; ++f) {
    if (!look(p, p.working[f], l, error)) return false;
    if (l.absent()) continue;
    bool vouched = false;
    if (check && !holds(p, p.working[f], (*check)[static_cast<std::size_t>(f)], vouched, error))
      return false;  // it may be the one: don't throw it away unread
    if (vouched) {
      if (!renameFile(p.working[f], p.file[f], error)) return false;
    } else {
      FileLook saved;
      if (!checkPresent && !look(p, p.file[f], saved, error)) return false;
      if (!checkPresent && saved.absent()) continue;  // nothing of ours: left as it is
      if (!removeFile(p.working[f], error)) return false;
    }
    changed = true;
  }
  return !changed || syncFolder(p.folder, error);
}

// Finishes the move of a save to the backup that a save cut short after it had become the save
// left half-done: the check file of the one before waits in backup/ under its working name, its
// files partly moved there, partly still in memories/ beside the new save's working files. Until
// the move is done the backup is one save too old, and settling the save folder would throw the
// rest of the one before away. Nothing is done unless every file of both saves is found whole
// where it should be; false (with error) when a look, a read or a step failed, the move then
// still waiting as it was.
bool finishBackup(const SavePaths& p, const SavePaths& b, std::string* error) {
  // The check files of both saves, each only if the game wrote it.
  bool present = false;
  std::optional<Check> previous, current;
  if (!readCheckFile(b, b.checkWorking, present, previous, error)) return false;
  if (!previous) return true;
  if (!readCheckFile(p, p.check, present, current, error)) return false;
  // The same check in both: the save that wrote it never became the save.
  if (!current || *current == *previous) return true;
  bool moved[4] = {};
  for (std::size_t f = 0; f < 4; ++f) {
    bool yes = false;
    if (!holds(p, p.working[f], (*current)[f], yes, error)) return false;
    if (!yes) return true;
    if (!holds(b, b.working[f], (*previous)[f], moved[f], error)) return false;
    if (!moved[f] && !holds(p, p.file[f], (*previous)[f], yes, error)) return false;
    if (!moved[f] && !yes) return true;
  }
  std::string why;
  bool done = true;
  for (std::size_t f = 0; f < 4 && done; ++f)
    done = moved[f] || renameFile(p.file[f], b.working[f], &why);
  done = done && syncFolder(p.folder, &why) && syncFolder(b.folder, &why) &&
         renameFile(b.checkWorking, b.check, &why) && syncFolder(b.folder, &why);
  if (!done && error) *error = p.told(why);
  return done;
}

// Removes the working files of a save that did not happen (none of them is part of any save).
void clearWorking(const SavePaths& p) {
  for (const auto& w : p.working) removeFile(w, nullptr);
  removeFile(p.checkWorking, nullptr);
}

// The check of the current save when it may become the backup: a save that the check file
// vouches for, or one without a check file (or with another one) that reads whole, unless the
// backup is one that its own check file vouches for: files that no check file vouched for (copied
// back by hand, or damaged so that they still read) never take the place of a whole backup.
// Nothing when there is no such save; false (with error) when it could not be told.
bool backupCandidate(Game& game, const SavePaths& p, const SavePaths& b, std::optional<Check>& out,
                     std::string* error) {
  out.reset();
  // Only checked first: a save that its check file vouches for is never held in memory here.
  SaveBytes bytes;
  Found found = readSaveBytes(p, bytes, error, false);
  if (found == Found::Unreadable) return false;
  const bool vouched = found == Found::Whole && bytes.checked;
  if (found == Found::Unmatched || (found == Found::Whole && !bytes.checked)) {
    // One that must be read whole to be told apart from a damaged one.
    bytes = SaveBytes();
    found = readSaveBytes(p, bytes, error);
    if (found == Found::Unreadable) return false;
  }
  if (found != Found::Whole && found != Found::Unmatched) return true;  // the backup stays
  if (!vouched) {
    GameState scratch;
    if (!parseSave(p, bytes, game.state.TaskTitle.size(), scratch, nullptr)) return true;
    SaveBytes backup;
    const Found kept = readSaveBytes(b, backup, error, false);
    if (kept == Found::Unreadable) return false;
    if (kept == Found::Whole && backup.checked) return true;
  }
  Check check;
  for (std::size_t f = 0; f < 4; ++f) check[f] = bytes.sums[f];
  out = check;
  return true;
}

}  // namespace

std::optional<std::string> SaveRefusal(const Game& game) {
  if (!game.savingRefused().empty()) return game.savingRefused();
  const GameState& s = game.state;
  if (s.Health < 1 && !s.InBattle) return "幸存者的健康值已经归零，无法保存游戏。";
  return std::nullopt;
}

SaveResult WriteSave(Game& game, std::string* error) {
  if (const auto why = SaveRefusal(game)) {
    if (error) *error = *why;
    return SaveResult::NotSaved;
  }
  const SavePaths p(game, kCurrentFolder), b(game, kBackupFolder);
  // What can be told at once is told before anything on the disk is looked at.
  if (!fitsRecord(game.state.PlayerName) || !bagWhole(game.state)) {
    if (error) *error = unsaveable(game.state).value_or("");
    return SaveResult::NotSaved;
  }

  // The folders and the names of the save must be what they seem before anything changes. What
  // the file layer says names the file and the cause.
  std::string why;
  auto refuse = [&](const std::string& what) {
    if (error) *error = p.told(what) + "。";
    return SaveResult::NotSaved;
  };
  FileLook l;
  if (!look(p, p.folder, l, &why)) return refuse(why);
  if (l.absent()) return refuse("存档文件夹 memories 不存在");
  if (!l.folder) return refuse("memories 不是一个文件夹");
  for (const auto& target : p.file) {
    if (!look(p, target, l, &why)) return refuse(why);
    if (l.present() && !l.regular) return refuse(p.name(target) + " 不是一个文件");
  }
  if (!look(b, b.folder, l, &why)) return refuse(why);
  const bool backupFolder = l.present();
  if (backupFolder && !l.folder) return refuse(b.shown + " 不是一个文件夹");
  // What an earlier save left is finished or cleared first: the move to the backup, then the
  // names of the save, then those of the backup.
  if (backupFolder && !finishBackup(p, b, &why)) return refuse(why);
  if (!settle(p, &why)) return refuse(why);
  if (backupFolder && !settle(b, &why)) return refuse(why);
  // The save on the disk now becomes the backup once the new one has taken its place.
  std::optional<Check> previous;
  if (!backupCandidate(game, p, b, previous, &why)) return refuse(why);

  auto notSaved = [&] {
    if (error) *error = p.told(why) + "。";
    clearWorking(p);
    removeFile(b.checkWorking, nullptr);
    return SaveResult::NotSaved;
  };
  Check check;
  switch (writeSaveFiles(game.state, p.working, check, &why)) {
    case Written::Done:
      break;
    case Written::Failed:
      return notSaved();
    case Written::Unsaveable:
      clearWorking(p);
      if (error) *error = unsaveable(game.state).value_or("背包中有无法保存的文字。");
      return SaveResult::NotSaved;
  }
  if (!writeGbkLines(p.checkWorking, checkLines(check), &why)) return notSaved();
  if (previous) {
    if (!backupFolder && !makeFolders(b.folder, &why)) return notSaved();
    if (!writeGbkLines(b.checkWorking, checkLines(*previous), &why)) return notSaved();
  }
  // Every file of the new save, and the check of the one that moves to the backup, on the disk.
  if (!syncFolder(p.folder, &why)) return notSaved();
  if (previous && !syncFolder(b.folder, &why)) return notSaved();
  // The new save becomes the save here, in one rename.
  if (!renameFile(p.checkWorking, p.check, &why)) return notSaved();

  auto unfinished = [&] {
    if (error) *error = p.told(why) + "。";
    return SaveResult::Unfinished;
  };
  if (!syncFolder(p.folder, &why)) return unfinished();
  if (previous) {
    // The previous save moves to the backup's working names, and becomes the backup in one rename
    // of its check file; until then the backup is the one before, and the next save finishes the
    // move.
    for (int f = 0; f < 4; ++f)
      if (!renameFile(p.file[f], b.working[f], &why)) return unfinished();
    if (!syncFolder(p.folder, &why) || !syncFolder(b.folder, &why)) return unfinished();
    if (!renameFile(b.checkWorking, b.check, &why)) return unfinished();
    if (!syncFolder(b.folder, &why)) return unfinished();
    for (int f = 0; f < 4; ++f)
      if (!renameFile(b.working[f], b.file[f], &why)) return unfinished();
    if (!syncFolder(b.folder, &why)) return unfinished();
  }
  for (int f = 0; f < 4; ++f)
    if (!renameFile(p.working[f], p.file[f], &why)) return unfinished();
  if (!syncFolder(p.folder, &why)) return unfinished();
  return SaveResult::Saved;
}

}  // namespace thl
