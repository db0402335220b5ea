// Food boxes: the level a row must fit, the grade by luck, the exact scaled gains, the bag entry
// and the message; a table without a food of the level and a full bag.
#include <gtest/gtest.h>

#include "fixture.h"
#include "player/food_boxes.h"

namespace thl::test {
namespace {

TEST(FoodGrades, ByRollAndLuck) {
  struct Case {
    int roll;
    long long luck;
    FoodGrade grade;
  } cases[] = {
      {11, 1, FoodGrade::Fine},
      {12, 1, FoodGrade::Excellent},
      {32, 1, FoodGrade::Excellent},
      {33, 1, FoodGrade::Good},
      {100, 1, FoodGrade::Good},
      {1, 1, FoodGrade::Fine},
      {20, 10, FoodGrade::Fine},
      {50, 10, FoodGrade::Excellent},
      {51, 10, FoodGrade::Good},
      {100, 35, FoodGrade::Excellent},
      {100, 90, FoodGrade::Fine},
      {1, -11, FoodGrade::Excellent},
      {1, -16, FoodGrade::Good},
      // Thresholds past 16 bits stop at the limit instead of wrapping negative.
      {100, 40000, FoodGrade::Fine},
      {1, -40000, FoodGrade::Good},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GradeOf(c.roll, c.luck), c.grade) << "roll " << c.roll << ", luck " << c.luck;
}

TEST(FoodGrades, GainsAreExactDecimalProductsFloored) {
  struct Case {
    int gain;
    int fine, excellent, good;
  } cases[] = {
      {15, 22, 18, 15}, {7, 10, 8, 7},
      {20, 30, 24, 20}, {-7, -6, -7, -7},
      {0, 0, 0, 0},     {-5, -4, -5, -5},
      {1, 1, 1, 1},     {-1, -1, -1, -1},
      {10, 15, 12, 10}, {30000, 32767, 32767, 30000},  // past the limit stops there
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaledGain(c.gain, FoodGrade::Fine), c.fine) << c.gain;
    EXPECT_EQ(ScaledGain(c.gain, FoodGrade::Excellent), c.excellent) << c.gain;
    EXPECT_EQ(ScaledGain(c.gain, FoodGrade::Good), c.good) << c.gain;
  }
  EXPECT_STREQ(GradeMark(FoodGrade::Fine), "精*");
  EXPECT_STREQ(GradeMark(FoodGrade::Excellent), "优*");
  EXPECT_STREQ(GradeMark(FoodGrade::Good), "良*");
}

class FoodBoxTest : public GameTest {
 protected:
  FoodBoxTest() {
    // Sums 50, 150, 251, 151, -3, 51 and 250: the edges of the three levels.
    GameState& st = s();
    st.FoodName = {"",
                   "面包          ",
                   "烤鱼          ",
                   "满汉全席      ",
                   "烤全鸡        ",
                   "苦瓜          ",
                   "薯条          ",
                   "火锅          "};
    st.FoodHunger = {0, 45, 100, 200, 131, 2, 50, 200};
    st.FoodThirst = {0, 5, 50, 51, 20, -5, 1, 50};
    st.FoodCount = 7;
    st.Luck = 1;
    st.BagFoodName = {"良*水          ", "精*饼          ", "优*汤          "};
    st.BagFoodHunger = {1, 2, 3};
    st.BagFoodThirst = {4, 5, 6};
    st.BagFoodCount = 3;
  }
  // The random number that draws row r of the table.
  double row(int r) const { return (r - 0.5) / s_FoodCount(); }
  int s_FoodCount() const { return game->state.FoodCount; }
  // The random number that rolls the grade roll (1..100).
  static double roll(int n) { return (n - 0.5) / 100; }
};

TEST_F(FoodBoxTest, RowsAreDrawnUntilOneFitsThenGradedAppendedAndTold) {
  // Level 2: row 1 (sum 50) and row 3 (251) do not fit, row 2 (150) does; roll 11 is fine.
  host.randoms = {row(1), row(3), row(2), roll(11)};
  FoodBox2(*game);
  EXPECT_TRUE(host.randoms.empty());  // three row draws, then one for the grade
  ASSERT_EQ(s().BagFoodCount, 4);
  EXPECT_EQ(s().BagFoodName[3], "精*烤鱼          ");
  EXPECT_EQ(s().BagFoodHunger[3], 150);
  EXPECT_EQ(s().BagFoodThirst[3], 75);
  EXPECT_EQ(s().BagFoodName[2], "优*汤          ");  // the bag before it is kept
  EXPECT_EQ(lastBox().text, "恭喜你获得了：\r\n精*烤鱼          ");
  EXPECT_EQ(lastBox().title, "提示");
  EXPECT_EQ(lastBox().buttons, Buttons::Ok);
}

TEST_F(FoodBoxTest, EachLevelTakesItsSumsOnly) {
  struct Case {
    int level;
    std::vector<double> draws;  // rows tried, the last one fits, then the grade roll
    const char* name;
    int hunger, thirst;
  } cases[] = {
      {1, {row(2), row(1), roll(12)}, "优*面包          ", 54, 6},             // 50 fits level 1
      {1, {row(5), roll(33)}, "良*苦瓜          ", 2, -5},                     // a negative sum too
      {3, {row(2), row(3), row(4), roll(100)}, "良*烤全鸡        ", 131, 20},  // 150, 251 no
      {1, {row(6), row(1), roll(33)}, "良*面包          ", 45, 5},             // 51 is past level 1
      {2, {row(1), row(6), roll(33)}, "良*薯条          ", 50, 1},             // 51 is level 2
      {3, {row(7), roll(33)}, "良*火锅          ", 200, 50},          // 250 is still level 3
      {2, {row(7), row(2), roll(33)}, "良*烤鱼          ", 100, 50},  // but not level 2
  };
  for (const auto& c : cases) {
    host.randoms.assign(c.draws.begin(), c.draws.end());
    const int before = s().BagFoodCount;
    OpenFoodBox(*game, c.level);
    EXPECT_TRUE(host.randoms.empty()) << c.name;
    ASSERT_EQ(s().BagFoodCount, before + 1);
    const auto n = static_cast<std::size_t>(before);
    EXPECT_EQ(s().BagFoodName[n], c.name);
    EXPECT_EQ(s().BagFoodHunger[n], c.hunger) << c.name;
    EXPECT_EQ(s().BagFoodThirst[n], c.thirst) << c.name;
  }
}

TEST_F(FoodBoxTest, ATableWithoutTheLevelOrAFullBagChangesNothing) {
  s().FoodHunger[4] = 0;  // no food of level 3 is left
  s().FoodHunger[7] = 0;
  const auto before = s().BagFoodName;
  host.randoms = {0.1, 0.2};
  FoodBox3(*game);
  EXPECT_EQ(lastBox().text, "食品箱子是空的：食物表里没有3级食物。");
  EXPECT_EQ(s().BagFoodCount, 3);
  EXPECT_EQ(s().BagFoodName, before);
  EXPECT_EQ(host.randoms.size(), 2u);  // nothing drawn
  s().FoodCount = 0;                   // an empty table
  FoodBox1(*game);
  EXPECT_EQ(lastBox().text, "食品箱子是空的：食物表里没有1级食物。");
  s().FoodCount = 7;
  s().BagFoodCount = 32767;
  FoodBox1(*game);
  EXPECT_EQ(lastBox().text, "背包里的食物已经放满了，这个食品箱子里的食物放不下了。");
  EXPECT_EQ(s().BagFoodCount, 32767);
  EXPECT_EQ(s().BagFoodName, before);
}

}  // namespace
}  // namespace thl::test
