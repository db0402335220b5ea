// The shop panel of the camp: opening from camp level 2, the twelve rows and the catalogue entry
// behind each, choosing a row, buying (not chosen yet, too little gold, the bag full) and what a
// purchase changes, shows and plays.
#include <gtest/gtest.h>

#include "camp_fixture.h"
#include "player/bag.h"

namespace thl::test {
namespace {

constexpr const char* kGet = "\\date\\backmusic\\get1.wav";

// The twelve rows: the prop each shows, its catalogue index and its price.
struct Goods {
  const char* name;
  std::size_t index;
  int price;
};
constexpr Goods kGoods[] = {
    {"医疗包", 0, 20},     {"幸运草", 1, 28},      {"强化药剂", 2, 30},     {"改名卡", 3, 188},
    {"幸存者广播", 4, 56}, {"超时空名片", 5, 99},  {"经验卡(小)", 6, 18},   {"经验卡(中)", 7, 28},
    {"经验卡(大)", 8, 38}, {"1级食品箱子", 13, 8}, {"2级食品箱子", 14, 14}, {"建筑材料包", 16, 20},
};

class ShopTest : public CampFixture {
 protected:
  void SetUp() override {
    CampFixture::SetUp();
    s().CampLevel = 2;
    s().Gold = 1234;
    // One prop already carried, so that a purchase must go after it.
    s().BagItemName = {"怪物结晶"};
    s().BagItemInfo = {"收藏"};
    s().BagItemCount = 1;
    camp().Label5.click();
    host.boxes.clear();
    host.media.clear();
  }
  // Chooses row r (0 is the first) and clicks 购买.
  void buyRow(int r) {
    camp().List1.clickRow(r);
    camp().Command4.click();
  }
  static std::string thanks(int price, const std::string& name) {
    return "你花了" + num(price) + "金币\r\n购买了*" + name + "*一个\r\n         谢谢惠顾";
  }
};

TEST_F(ShopTest, OpensFromCampLevel2Only) {
  reenter();
  s().CampLevel = 1;
  // A closed shop leaves whichever panel is shown as it was.
  const std::pair<const char*, const char*> panels[] = {
      {"Label6", "Frame1"}, {"Label8", "Frame3"}, {"Label9", "Frame4"}, {"Label6", "Frame1"}};
  for (const auto& [label, panel] : panels) {
    control("营地", label).click();
    host.boxes.clear();
    camp().Label5.click();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "营地到达2级即可开启商店！");
    EXPECT_EQ(lastBox().title, "提示");
    EXPECT_EQ(visiblePanel(), panel);
  }
  EXPECT_TRUE(camp().List1.rows().empty());
  s().CampLevel = 2;
  camp().Label5.click();
  EXPECT_EQ(visiblePanel(), "Frame2");
  EXPECT_EQ(host.boxes.size(), 1u);
  s().CampLevel = 1;  // the shop itself too, when the level falls below 2 (the console)
  camp().Label5.click();
  EXPECT_EQ(visiblePanel(), "Frame2");
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(ShopTest, TwelveRowsNumberedWithNameAndPrice) {
  s().Gold = 35;
  camp().Label6.click();
  camp().Label5.click();  // rows are written by position, not added again
  EXPECT_EQ(visiblePanel(), "Frame2");
  std::vector<std::string> expected;
  for (std::size_t r = 0; r < std::size(kGoods); ++r)
    expected.push_back(num(static_cast<long long>(r + 1)) + "     " + kGoods[r].name +
                       "    售价：" + num(kGoods[r].price) + "金币");
  EXPECT_EQ(camp().List1.rows(), expected);
  EXPECT_EQ(camp().List1.rows()[9], "10     1级食品箱子    售价：8金币");
  EXPECT_EQ(camp().Label12.caption(), "我的金币：35");
}

// Each row shows and sells the catalogue entry behind it (from the tenth row on, not the entry
// of the row's own number), and exactly its price is enough.
TEST_F(ShopTest, EachRowShowsAndSellsItsOwnProp) {
  for (int r = 0; r < static_cast<int>(std::size(kGoods)); ++r) {
    const Goods& g = kGoods[r];
    SCOPED_TRACE(g.name);
    s().Gold = g.price;
    host.boxes.clear();
    host.media.clear();
    // What the thanks box finds when it opens: paid, counted, shown and played.
    std::string seenWhenThanked;
    host.whileBoxOpen = [&](const HeadlessHost::Box&) {
      seenWhenThanked = num(s().Gold) + " " + num(s().BagItemCount) + " " +
                        camp().Label12.caption() + " " +
                        num(static_cast<long long>(sounds().size()));
    };
    camp().List1.clickRow(r);
    EXPECT_EQ(camp().SelectedRow, r);
    EXPECT_EQ(camp().Text2.text(), g.name);
    EXPECT_EQ(camp().Text3.text(), s().ItemInfo[g.index]);
    camp().Command4.click();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, thanks(g.price, g.name));
    EXPECT_EQ(lastBox().title, "商店");
    EXPECT_EQ(lastBox().buttons, Buttons::Ok);
    EXPECT_EQ(s().Gold, 0);
    EXPECT_EQ(camp().Label12.caption(), "我的金币：0");
    ASSERT_EQ(s().BagItemCount, r + 2);
    EXPECT_EQ(s().BagItemName[r + 1], g.name);
    EXPECT_EQ(s().BagItemInfo[r + 1], s().ItemInfo[g.index]);
    EXPECT_EQ(sounds(), std::vector<std::string>{game->path(kGet)});
    EXPECT_EQ(seenWhenThanked, "0 " + num(r + 2) + " 我的金币：0 1");
    host.whileBoxOpen = nullptr;
  }
  EXPECT_EQ(s().BagItemName[0], "怪物结晶");
}

TEST_F(ShopTest, OneGoldShortIsRefused) {
  struct Case {
    int row;
    long long gold;
  } cases[] = {{0, 19}, {11, 19}, {3, 187}, {9, 7}, {0, 0}, {0, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    s().Gold = c.gold;
    host.boxes.clear();
    buyRow(c.row);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(lastBox().text, "你身上还没有带够这么多钱呢。");
    EXPECT_EQ(lastBox().title, "商店");
    EXPECT_EQ(s().Gold, c.gold);
    EXPECT_EQ(s().BagItemCount, 1);
  }
  EXPECT_EQ(s().BagItemName, std::vector<std::string>{"怪物结晶"});
  EXPECT_EQ(camp().Label12.caption(), "我的金币：1234");
  EXPECT_TRUE(host.media.empty());
}

TEST_F(ShopTest, BuyingBeforeChoosingAsksToChooseFirst) {
  camp().Command4.click();
  camp().List1.click();  // a click that chose no row
  EXPECT_EQ(camp().Text2.text(), "未选择");
  EXPECT_EQ(camp().Text3.text(), "点击道具查看信息\r\n");
  EXPECT_EQ(camp().SelectedRow, 0);
  camp().Command4.click();
  EXPECT_EQ(boxTexts(), (std::vector<std::string>(2, "不要急，选好了再来买吧。")));
  EXPECT_EQ(lastBox().title, "商店");
  EXPECT_EQ(s().Gold, 1234);
  EXPECT_EQ(s().BagItemCount, 1);
  EXPECT_TRUE(host.media.empty());
}

// Nothing is stacked: each purchase is an entry of its own. The choice outlives reopening the
// shop, and the gold display follows every purchase.
TEST_F(ShopTest, TwoPurchasesGiveTwoEntries) {
  buyRow(6);
  EXPECT_EQ(camp().Label12.caption(), "我的金币：1216");
  camp().Label9.click();
  camp().Label5.click();
  EXPECT_EQ(camp().Text2.text(), "经验卡(小)");
  camp().Command4.click();
  EXPECT_EQ(camp().Label12.caption(), "我的金币：1198");
  EXPECT_EQ(s().Gold, 1198);
  EXPECT_EQ(s().BagItemCount, 3);
  EXPECT_EQ(s().BagItemName, (std::vector<std::string>{"怪物结晶", "经验卡(小)", "经验卡(小)"}));
  EXPECT_EQ(s().BagItemInfo,
            (std::vector<std::string>{"收藏", "集成了少量经验的卡片。---增加10点经验",
                                      "集成了少量经验的卡片。---增加10点经验"}));
  EXPECT_EQ(boxTexts(), (std::vector<std::string>(2, thanks(18, "经验卡(小)"))));
  EXPECT_EQ(sounds(), (std::vector<std::string>(2, game->path(kGet))));
}

TEST_F(ShopTest, WithSoundOffAPurchasePlaysNothing) {
  s().SoundOff = true;
  buyRow(10);
  EXPECT_TRUE(host.media.empty());
  EXPECT_EQ(s().Gold, 1220);
  EXPECT_EQ(s().BagItemName.back(), "2级食品箱子");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{thanks(14, "2级食品箱子")});
}

// The bag holds at most 32,767 props: the last place can be bought, past it nothing is taken.
TEST_F(ShopTest, AFullBagRefusesThePurchase) {
  s().BagItemName.assign(32766, "医疗包");
  s().BagItemInfo.assign(32766, "急救");
  s().BagItemCount = 32766;
  s().Gold = 40;
  buyRow(11);
  EXPECT_EQ(s().BagItemCount, 32767);
  EXPECT_EQ(s().BagItemName.back(), "建筑材料包");
  EXPECT_EQ(s().Gold, 20);
  host.boxes.clear();
  host.media.clear();
  camp().Command4.click();
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(lastBox().text, kPropBagFull);
  EXPECT_EQ(lastBox().title, "商店");
  EXPECT_EQ(s().BagItemCount, 32767);
  EXPECT_EQ(s().BagItemName.size(), 32767u);
  EXPECT_EQ(s().Gold, 20);
  EXPECT_EQ(camp().Label12.caption(), "我的金币：20");
  EXPECT_TRUE(host.media.empty());
}

}  // namespace
}  // namespace thl::test
