// A game on the headless host, in a fresh program folder with a food table and an empty
// memories/ folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/headless_host.h"
#include "platform/text.h"

namespace thl::test {

namespace fs = std::filesystem;

// Writes UTF-8 lines as GBK with CR LF endings.
inline void writeGbk(const fs::path& file, const std::vector<std::string>& lines,
                     bool finalBreak = true) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out << *utf8ToGbk(lines[i]);
    if (finalBreak || i + 1 < lines.size()) out << "\r\n";
  }
}

inline std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A food-table line: the name filled to 12 characters, then two 4-character numbers.
inline std::string foodLine(const std::string& name, const std::string& hunger,
                            const std::string& thirst) {
  return name + std::string(12 - charCount(name), ' ') + hunger + thirst;
}

// A game in the middle of play where every value differs from its new-game value and from every
// other value, so that a swapped or forgotten field shows. Builds the catalogues first.
void fillDistinct(GameState& s);

// The part of the state a save keeps (the main record, both bag lists, the task states), as one
// comparable text.
std::string saved(const GameState& s);

// Thrown to end a test whose next step cannot run (a screen or control it needs is missing): the
// test fails with the cause and the test program goes on with the next test.
struct TestStopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Fails the test at the caller's line and stops it there.
[[noreturn]] inline void stopTest(const std::source_location& where, const std::string& why) {
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << why;
  throw TestStopped(why);
}

// A program folder of a test's own under the temporary folder, with an empty memories/ folder.
inline fs::path freshProgramFolder(const std::string& kind,
                                   const fs::path& base = fs::temp_directory_path()) {
  static int counter = 0;
  const fs::path dir =
      base / ("thl-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir / "memories");
  return dir;
}

class GameTest : public ::testing::Test {
 protected:
  // The program folder goes under base: the system's temporary folder unless a test asks for
  // another (one in memory, where a test flushes thousands of saves to the disk).
  explicit GameTest(const fs::path& base = fs::temp_directory_path()) {
    dir = freshProgramFolder("test", base);
    writeGbk(dir / "date/game/eatting.qrsv",
             {foodLine("面包", "  20", "   5"), foodLine("矿泉水", "   0", " 100"),
              foodLine("烤全鸡", " 160", "  20")});
    game = std::make_unique<Game>(host, dir);
    registerScreens(*game);
  }
  ~GameTest() override {
    game.reset();
    fs::remove_all(dir);
  }

  GameState& s() { return game->state; }
  Screen* screen(const std::string& name) { return game->find(name); }
  // A screen the test needs loaded, as its own class; when it is not, the test stops there.
  template <class T = Screen>
  T& loaded(const std::string& name,
            const std::source_location& where = std::source_location::current()) {
    T* sc = game->find<T>(name);
    if (sc == nullptr) stopTest(where, name + " is not loaded");
    return *sc;
  }
  Control& control(const std::string& screenName, const std::string& name,
                   const std::source_location& where = std::source_location::current()) {
    Control* c = loaded(screenName, where).control(name);
    if (c == nullptr) stopTest(where, screenName + " has no control " + name);
    return *c;
  }
  void click(const std::string& screenName, const std::string& name) {
    control(screenName, name).click();
  }
  const HeadlessHost::Box& lastBox() const {
    static const HeadlessHost::Box none{"(no box)", "", Buttons::Ok, false};
    return host.boxes.empty() ? none : host.boxes.back();
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : host.boxes) out.push_back(b.text);
    return out;
  }
  // The files opened by the media players (sounds and music) since host.media was last cleared.
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& m : host.media)
      if (m.command == "open") out.push_back(m.path);
    return out;
  }
  // Starts the program and a new game named name, and waits until the camp shows.
  void startNewGame(const std::string& name = "小明") {
    game->start();
    host.inputs.push_back(name);
    click("登录", "Label1");
    host.advance(800);
    ASSERT_NE(screen("营地"), nullptr);
  }

  fs::path dir;
  HeadlessHost host;
  std::unique_ptr<Game> game;
};

}  // namespace thl::test
