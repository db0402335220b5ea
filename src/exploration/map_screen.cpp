/*
 * Builds the map screen, where each place is a picture paired with a caption label; two small
 * helpers set their ink colour and return the control so it can initialise a reference member. The
 * constructor wires the four explorable pictures to ExplorePlace with their Place, the camp
 * picture to backToCamp, the cabin picture to cabin and the settings button to settings. A 200 ms
 * timer rewrites the status line from the game state through status_. load records this screen as
 * the one to return to, and relabels the mountains once Level reaches 3.
 */
#include "exploration/map_screen.h"

#include "clock/clock_screen.h"
#include "exploration/explore.h"
#include "platform/game.h"
#include "platform/text.h"

namespace thl {

namespace {

// Dark ink on the parchment of the map.
constexpr Color kInk{52, 34, 18};

// Returns the same control so the call can sit inside the constructor's initialiser list; the
// camp, cabin, gate and unknown pictures pass no tip and get none.
Control& placePicture(Control& c, const Game& game, const char* file, const char* tip = nullptr) {
  c.setPicture(game.path(file));
  if (tip != nullptr) c.setToolTip(tip);
  c.setForeColor(kInk);  // the keyboard's focus is marked around the place in the map's ink
  return c;
}

// Transparent so the parchment background shows through behind the caption text.
Control& placeCaption(Control& c) {
  c.setForeColor(kInk);
  c.setTransparent(true);
  return c;
}

}  // namespace

// C++ initialises these members in their declaration order in the header, so the add calls create
// the controls in that order, whatever order the list is written in.
MapScreen::MapScreen(Game& game)
    : Screen(game, kName, "地图", 13470, 8910),
      Image4(placePicture(addImage("Image4", {7680, 3600, 1800, 1395}), game,
                          "/date/ui/map_city.jpg", "危险较低，在这里可以找到生存所需要的食物")),
      Label4(placeCaption(addLabel("Label4", "市中心      ★", {8280, 5040, 855, 375}))),
      Image6(placePicture(addImage("Image6", {10440, 4560, 1800, 1575}), game,
                          "/date/ui/map_forest.jpg", "森林里面容易迷路，还可能遇上稀有怪*幽灵*")),
      Label6(placeCaption(addLabel("Label6", "森林  ★★", {11160, 6200, 495, 375}))),
      Image5(
          placePicture(addImage("Image5", {3840, 4920, 1110, 855}), game, "/date/ui/map_town.jpg",
                       "原来是个繁华的地方，灾难发生后就没落了。在这里可以找到幸存者和建筑材料")),
      Label5(placeCaption(addLabel("Label5", "没落的小镇    ★★", {3960, 5760, 975, 375}))),
      Image9(placePicture(
          addImage("Image9", {9960, 7560, 1680, 1230}), game, "/date/ui/map_mountains.jpg",
          "不知道越过这个山脉之后的世界是什么样子的...山脉聚集的强大的怪物，击败它们可以获得"
          "很好的奖励。")),
      Label9(placeCaption(addLabel("Label9", "尽头山脉     (3级解锁)", {10320, 7200, 1095, 375}))),
      Image2(placePicture(addImage("Image2", {9840, 1680, 1290, 1170}), game,
                          "/date/ui/map_camp.jpg")),
      Label2(placeCaption(addLabel("Label2", "营地", {10200, 2880, 615, 255}))),
      Image8(placePicture(addImage("Image8", {7440, 6000, 1335, 1440}), game,
                          "/date/ui/map_cabin.jpg")),
      Label8(placeCaption(
          addLabel("Label8", "  林间小屋   （探索森林30次解锁解锁）", {7440, 7440, 1335, 615}))),
      Image1(placePicture(addImage("Image1", {4200, 1320, 1350, 1545}), game,
                          "/date/ui/map_gate.jpg")),
      Label1(placeCaption(addLabel("Label1", "地狱之门 （未开放）", {4440, 2880, 975, 375}))),
      Image3(placePicture(addImage("Image3", {1440, 2880, 1500, 1125}), game,
                          "/date/ui/map_unknown1.jpg")),
      Label3(placeCaption(addLabel("Label3", "？？？", {1920, 4080, 855, 255}))),
      Image7(placePicture(addImage("Image7", {1440, 6840, 1035, 1545}), game,
                          "/date/ui/map_unknown2.jpg")),
      Label7(placeCaption(addLabel("Label7", "？？？", {1440, 8400, 1215, 255}))),
      Label10(placeCaption(addLabel("Label10", "Label1", {7005, 195, 5475, 255}))),
      Command1(addButton("Command1", "设置", {12500, 200, 615, 300})),
      Timer1(addTimer("Timer1", 200, true)) {
  // The background is set after the child controls exist, from the path that game.path builds out
  // of kBackground.
  setPicture(game.path(kBackground));
  // A screen reader names each place after its caption, and reads its tooltip as its description.
  for (auto [picture, caption] : {std::pair{&Image4, &Label4},
                                  {&Image6, &Label6},
                                  {&Image5, &Label5},
                                  {&Image9, &Label9},
                                  {&Image2, &Label2},
                                  {&Image8, &Label8},
                                  {&Image1, &Label1},
                                  {&Image3, &Label3},
                                  {&Image7, &Label7}})
    picture->setLabelledBy(*caption);
  // Only the status line gets this fixed font; the other captions keep whatever font the label
  // starts with.
  Label10.setFont({"宋体", 12, false});
  // The question marks' thin strokes are drawn too faint on the parchment.
  for (Control* unknown : {&Label3, &Label7}) unknown->setFont({"", 9, true});
  // Keeps the status line on a single line across the top instead of wrapping it.
  Label10.setWordWrap(false);

  // Each explorable picture passes its own Place. The mountain picture is clickable at any level,
  // because ExplorePlace itself refuses below level 3.
  Image4.onClick = [this] { ExplorePlace(this->game(), Place::CityCentre); };
  Image6.onClick = [this] { ExplorePlace(this->game(), Place::Forest); };
  Image5.onClick = [this] { ExplorePlace(this->game(), Place::Town); };
  Image9.onClick = [this] { ExplorePlace(this->game(), Place::Mountains); };
  Image2.onClick = [this] { backToCamp(); };
  Image8.onClick = [this] { cabin(); };
  Command1.onClick = [this] { settings(); };
  // Fires five times a second and sets the caption each time; setCaption only tells the front end
  // when the text differs.
  Timer1.onTimer = [this] { Label10.setCaption(status_.of(this->game().state)); };
}

// ReturnScreen = "地图" lets the settings screen's 返回游戏 bring the player back here, as backToGame
// accepts that name.
void MapScreen::load() {
  GameState& s = game().state;
  s.ReturnScreen = kName;
  // Only ever upgrades the caption; below level 3 the design's "(3级解锁)" text stays.
  if (s.Level >= 3) Label9.setCaption("尽头山脉      ★★★");
}

// CurrentPlace is set before the camp is shown, so the camp sees the player as already there.
void MapScreen::backToCamp() {
  Game& g = game();
  g.state.CurrentPlace = "营地";
  g.show("营地");
  g.unload(kName);
}

void MapScreen::settings() {
  Game& g = game();
  // Without a settings screen, nothing is shown or unloaded, so the map stays the current screen.
  if (!g.hasScreen("设置")) return;  // not in this build: stay on the map
  g.show("设置");
  g.unload(kName);
}

void MapScreen::cabin() {
  // Index 1 is Place::Forest. With 12 forest explorations the message reads "你已探索森林12次…"; from 30
  // onward the click shows nothing.
  const Integer n = game().state.PlaceExplores[1];
  if (n < 30) game().msgBox("你已探索森林" + num(n) + "次，还未开启本地图。", "提示");
}

}  // namespace thl
