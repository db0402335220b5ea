// The task panel of the camp: the current main task and up to two side tasks, each in its box
// with its own hand-in button, and the dot on "任务" that blinks while a shown task is complete.
// A box's tag holds the index of the task it shows, or nothing; the buttons go by the tag.
#include <cstdlib>
#include <string>

#include "camp/camp_screen.h"
#include "camp/tasks.h"
#include "clock/clock_screen.h"
#include "platform/game.h"
#include "platform/text.h"
#include "player/bag.h"

namespace thl {

namespace {

constexpr const char* kMainPrefix = "[主线任务";
constexpr const char* kSidePrefix = "[支线任务";
constexpr const char* kRewardsDontFit =
    "背包里的道具已经放满了，放不下这个任务的奖励。请先用掉一些道具再来提交。";

void TaskDoneSound(Game& game) {
  PlaySound(game, "\\date\\backmusic\\fintask.mp3");
}

// The task's title, "" for an index the catalogue does not have.
std::string titleOf(const GameState& s, int t) {
  return t >= 0 && static_cast<std::size_t>(t) < s.TaskTitle.size()
             ? s.TaskTitle[static_cast<std::size_t>(t)]
             : std::string();
}

}  // namespace

void CampScreen::tasksPanel() {
  showPanel(Frame3);
}

void CampScreen::RestTask() {
  const GameState& s = game().state;
  Text4.setText(kMainTaskEmpty);
  Text5.setText(kSideTaskEmpty);
  Text6.setText(kSideTaskEmpty);
  for (std::size_t i = 0; i < s.TaskTitle.size(); ++i) {
    if (i >= s.TaskDone.size() || i >= s.TaskOpen.size() || i >= s.TaskText.size()) break;
    if (s.TaskDone[i] || !s.TaskOpen[i]) continue;
    const std::string box = s.TaskTitle[i] + CRLF + s.TaskText[i];
    const std::string index = num(static_cast<long long>(i));
    if (s.TaskTitle[i].starts_with(kMainPrefix)) {
      Text4.setText(box);
      Text4.setTag(index);
    }
    if (s.TaskTitle[i].starts_with(kSidePrefix)) {
      if (Text5.text() == kSideTaskEmpty) {
        Text5.setText(box);
        Text5.setTag(index);
      }
      if (Text6.text() == kSideTaskEmpty) {
        Text6.setText(box);
        Text6.setTag(index);
      }
      if (Text6.text() == Text5.text()) {
        Text6.setText(kSideTaskEmpty);
        Text6.setTag("");
      }
    }
  }
}

void CampScreen::RTask() {
  Timer2.setEnabled(false);
  Shape1.setVisible(false);
  for (Control* box : {&Text4, &Text5, &Text6}) {
    if (!box->tag().empty() && CheckTask(game().state, std::atoi(box->tag().c_str()))) {
      Timer2.setEnabled(true);
      Shape1.setRect({11040, 6840, Shape1.rect().width, Shape1.rect().height});
    }
  }
}

// The message first; once it is closed the task is done, the next one of its kind opens and the
// rewards go into the bag, one entry per prop. Rewards the bag cannot take leave the task open.
void CampScreen::handIn(Control& box) {
  Game& g = game();
  GameState& s = g.state;
  const bool main = &box == &Text4;
  if (box.tag().empty()) {
    g.msgBox(main ? "主线任务为空！" : "支线任务为空！", "提示");
    return;
  }
  const int t = std::atoi(box.tag().c_str());
  if (!CheckTask(s, t) || static_cast<std::size_t>(t) >= s.TaskDone.size()) {
    g.msgBox("任务*" + titleOf(s, t) + "*未完成，请完成后再提交。", "任务");
    return;
  }
  const std::vector<std::size_t> rewards = RewardProps(s, t);
  if (!BagHasRoom(s.BagItemCount, static_cast<long long>(rewards.size()))) {
    g.msgBox(kRewardsDontFit, "任务");
    return;
  }
  g.msgBox("完成了*" + titleOf(s, t) + "*任务，获得了相应的奖励", "任务");
  s.TaskDone[static_cast<std::size_t>(t)] = true;
  TaskDoneSound(g);
  const char* prefix = main ? kMainPrefix : kSidePrefix;
  for (std::size_t k = static_cast<std::size_t>(t) + 1;
       k < s.TaskTitle.size() && k < s.TaskOpen.size(); ++k) {
    if (s.TaskTitle[k].starts_with(prefix) && !s.TaskOpen[k]) {
      s.TaskOpen[k] = true;
      break;
    }
  }
  for (std::size_t prop : rewards) AddProp(s, prop);
  box.setTag("");
  RestTask();
  RTask();
}

}  // namespace thl
