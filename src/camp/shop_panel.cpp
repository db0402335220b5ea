// The shop panel of the camp: it opens at camp level 2 and sells, one unit per click, the props
// the catalogue marks as shop goods. A row shows its prop through RowItem, never by its own
// number: from the tenth row on the two differ.
#include <algorithm>

#include "camp/camp_screen.h"
#include "clock/clock_screen.h"
#include "platform/game.h"
#include "platform/text.h"
#include "player/bag.h"

namespace thl {

namespace {

constexpr const char* kTitle = "商店";
constexpr const char* kBuySound = "\\date\\backmusic\\get1.wav";

// The catalogue entries 0..ItemKinds, as far as every list of the catalogue reaches.
std::size_t catalogueSize(const GameState& s) {
  const std::size_t lists =
      std::min({s.ItemName.size(), s.ItemInfo.size(), s.ItemPrice.size(), s.ItemInShop.size()});
  if (s.ItemKinds < 0) return 0;
  return std::min(lists, static_cast<std::size_t>(s.ItemKinds.value()) + 1);
}

std::string goldLine(const GameState& s) {
  return "我的金币：" + num(s.Gold);
}

}  // namespace

void CampScreen::openShop() {
  const GameState& s = game().state;
  if (s.CampLevel < 2) {
    game().msgBox("营地到达2级即可开启商店！", "提示");
    return;
  }
  showPanel(Frame2);
  std::size_t r = 0;
  for (std::size_t i = 0; i < catalogueSize(s); ++i) {
    if (!s.ItemInShop[i]) continue;
    RowItem.resize(r + 1);
    List1.setRow(r, num(static_cast<long long>(r + 1)) + "     " + s.ItemName[i] + "    售价：" +
                        num(s.ItemPrice[i]) + "金币");
    RowItem[r] = i;
    ++r;
  }
  Label12.setCaption(goldLine(s));
}

std::optional<std::size_t> CampScreen::itemOfRow(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= RowItem.size()) return std::nullopt;
  const Integer item = RowItem[static_cast<std::size_t>(row)];
  if (item < 0 || static_cast<std::size_t>(item.value()) >= catalogueSize(game().state))
    return std::nullopt;
  return static_cast<std::size_t>(item.value());
}

void CampScreen::selectGoods() {
  const int row = List1.listIndex();
  const auto item = itemOfRow(row);
  if (!item) return;  // no row chosen
  SelectedRow = row;
  const GameState& s = game().state;
  Text2.setText(s.ItemName[*item]);
  Text3.setText(s.ItemInfo[*item]);
}

void CampScreen::buy() {
  Game& g = game();
  if (Text2.text() == CampScreen::kNothingChosen) {
    g.msgBox("不要急，选好了再来买吧。", kTitle);
    return;
  }
  const auto item = itemOfRow(SelectedRow);
  if (!item) return;
  if (g.state.Gold < g.state.ItemPrice[*item]) {
    g.msgBox("你身上还没有带够这么多钱呢。", kTitle);
    return;
  }
  Purchase();
}

void CampScreen::Purchase() {
  Game& g = game();
  GameState& s = g.state;
  const auto chosen = itemOfRow(SelectedRow);
  if (!chosen) return;
  const std::string name = s.ItemName[*chosen];
  const Integer price = s.ItemPrice[*chosen];
  for (std::size_t i = 0; i < catalogueSize(s); ++i) {
    if (s.ItemName[i] != name) continue;
    if (!AddProp(s, i)) {
      g.msgBox(kPropBagFull, kTitle);
      return;
    }
    s.Gold -= s.ItemPrice[i];
    Label12.setCaption(goldLine(s));
    PlaySound(g, kBuySound);
    g.msgBox("你花了" + num(price) + "金币" + CRLF + "购买了*" + name + "*一个" + CRLF +
                 "         谢谢惠顾",
             kTitle);
  }
}

}  // namespace thl
