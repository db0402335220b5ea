#include "data_bench.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "camp/tasks.h"
#include "cpu_time.h"
#include "platform/files.h"
#include "platform/game.h"
#include "platform/headless_host.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "player/items.h"
#include "state/food_table.h"
#include "state/saves.h"

namespace thl::bench {

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The file calls of one piece of the game's work, recorded through the file hook, with the bytes
// of every file it wrote; replayed with the bare system calls.
class Calls {
 public:
  template <class Work>
  void record(Work&& work) {
    calls_.clear();
    written_.clear();
    std::string writing;
    setFileHook([this, &writing](FileOp op, const std::string& path) {
      calls_.push_back({op, path});
      if (op == FileOp::Write) {
        // Where this write starts: what the writes before it put in the file.
        writing = path;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
          calls_.back().from = static_cast<std::size_t>(st.st_size);
      }
      // Written and flushed by now: keep what the replay is to write.
      if (op == FileOp::Close && writing == path) written_[path] = contents(path);
      return 0;
    });
    work();
    setFileHook(nullptr);
    // Each write ends where the next one of its file starts, the last at the file's end.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      if (calls_[i].op != FileOp::Write) continue;
      calls_[i].to = written_.at(calls_[i].path).size();
      for (std::size_t j = i + 1; j < calls_.size() && calls_[j].op != FileOp::Close; ++j)
        if (calls_[j].op == FileOp::Write && calls_[j].path == calls_[i].path) {
          calls_[i].to = calls_[j].from;
          break;
        }
    }
  }

  // Every file that was read, whole, in the order read; with `keep` false, what is read is let go
  // at once (as the save does with the files it only checks).
  std::vector<std::string> replay(bool keep = true) const {
    std::vector<std::string> read;
    int fd = -1;
    std::string path;
    static char buffer[1 << 16];
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      const auto& [op, p, from, to] = calls_[i];
      switch (op) {
        case FileOp::Open: {
          const bool writes = i + 1 < calls_.size() && calls_[i + 1].op == FileOp::Write;
          fd = writes ? ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                      : ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
          path = p;
          if (!writes && keep) read.emplace_back();
          break;
        }
        case FileOp::Stat: {
          struct stat st {};
          if (fd >= 0 && path == p) {
            // A file being read is read into room for all of it.
            if (::fstat(fd, &st) == 0 && keep && !read.empty())
              read.back().reserve(static_cast<std::size_t>(st.st_size));
          } else
            ::stat(p.c_str(), &st);
          break;
        }
        case FileOp::Read: {
          const ssize_t n = ::read(fd, buffer, sizeof buffer);
          if (n > 0 && keep) read.back().append(buffer, static_cast<std::size_t>(n));
          break;
        }
        case FileOp::Write: {
          const std::string& bytes = written_.at(p);
          if (::write(fd, bytes.data() + from, to - from) != static_cast<ssize_t>(to - from))
            throw std::runtime_error("floor: write failed");
          break;
        }
        case FileOp::Sync:
          ::fsync(fd);
          break;
        case FileOp::Close:
          ::close(fd);
          fd = -1;
          break;
        case FileOp::Rename:
          if (std::rename(p.c_str(), renamedTo(p).c_str()) != 0)
            throw std::runtime_error("floor: rename failed: " + p);
          break;
        case FileOp::Remove:
          ::unlink(p.c_str());
          break;
        case FileOp::OpenFolder:
          fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          break;
        case FileOp::SyncFolder:
          ::fsync(fd);
          ::close(fd);
          fd = -1;
          break;
        case FileOp::MakeFolder:
          ::mkdir(p.c_str(), 0700);
          break;
        case FileOp::Lock:
          break;
      }
    }
    return read;
  }

  std::size_t count(FileOp op) const {
    std::size_t n = 0;
    for (const auto& c : calls_) n += c.op == op;
    return n;
  }

 private:
  // Where the save renames a file to: a working name (".txt") to its own name, a file of the
  // current save to the backup's working name.
  static std::string renamedTo(const std::string& from) {
    const std::string txt = ".txt";
    if (from.size() > txt.size() && from.compare(from.size() - txt.size(), txt.size(), txt) == 0) {
      const std::string base = from.substr(0, from.size() - txt.size());
      if (base.size() > 4 && base.compare(base.size() - 4, 4, ".sum") == 0) return base;
      return base + ".qrsv";
    }
    const std::size_t slash = from.rfind('/');
    const std::string name = from.substr(slash + 1);
    return from.substr(0, slash) + "/backup/" + name.substr(0, name.rfind('.')) + txt;
  }

  struct Call {
    FileOp op;
    std::string path;
    std::size_t from = 0, to = 0;  // of a write: the bytes of the file it writes
  };
  std::vector<Call> calls_;
  std::map<std::string, std::string> written_;
};

// GBK text to UTF-8 through the system's converter, one call for the whole text, and its lines
// found: the barest reading of a GBK text file.
std::size_t decodeAndSplit(const std::string& gbk, std::string& utf8) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  utf8.resize(gbk.size() * 3 / 2 + 16);
  char* src = const_cast<char*>(gbk.data());
  char* dst = utf8.data();
  std::size_t srcLeft = gbk.size(), dstLeft = utf8.size();
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
    throw std::runtime_error("floor: not GBK");
  iconv_close(cd);
  utf8.resize(utf8.size() - dstLeft);
  std::vector<std::string_view> lines;
  std::string_view all = utf8;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t nl = all.find('\n', start);
    if (nl == std::string_view::npos) nl = all.size();
    lines.push_back(all.substr(start, nl - start - (nl > start && all[nl - 1] == '\r')));
    start = nl + 1;
  }
  return lines.size();
}

template <class Work>
double cpuMs(Work&& work) {
  const double t0 = cpuSeconds();
  work();
  return (cpuSeconds() - t0) * 1000;
}

// A screen with the given timers, each with an empty handler: the floor of a game day. The camp's
// sleep dot blinks (350 ms) from 21:00 to 06:59: the floor's night timer runs then too, counted
// by its 500 ms timer (the clock's tick, ten to a game minute) from 08:00.
class TimersOnly : public Screen {
 public:
  TimersOnly(Game& game, const std::vector<int>& intervals)
      : Screen(game, "计时", "计时", 100, 100), night_(addTimer("Night", 350, false)) {
    night_.onTimer = [this] { ++fired; };
    for (std::size_t i = 0; i < intervals.size(); ++i) {
      Timer& t = addTimer("Timer" + std::to_string(i + 1), intervals[i], true);
      if (intervals[i] == 500) {
        t.onTimer = [this] {
          ++fired;
          ticks_ = (ticks_ + 1) % kDayTicks;
          if (ticks_ == kNightFrom) night_.setEnabled(true);
          if (ticks_ == kNightTo) night_.setEnabled(false);
        };
      } else {
        t.onTimer = [this] { ++fired; };
      }
    }
  }
  long long fired = 0;

 private:
  static constexpr int kHourTicks = 600;
  static constexpr int kDayTicks = 24 * kHourTicks;
  static constexpr int kNightFrom = 13 * kHourTicks;  // 21:00
  static constexpr int kNightTo = 23 * kHourTicks;    // 07:00
  Timer& night_;
  int ticks_ = 0;
};

// The barest save that keeps a save whole through a power cut: each file of it written whole under
// a working name, flushed and renamed over its own name, then the folder flushed.
class DurableSave {
 public:
  // The files as the game last wrote them, and a folder of the floor's own to write them to.
  DurableSave(const fs::path& from, const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder);
    for (const char* name : {"ID.qrsv", "IDL.qrsv", "IDF.qrsv", "IDT.qrsv", "ID.sum"})
      files_.emplace_back(name, contents((from / name).string()));
  }
  void write() const {
    for (const auto& [name, bytes] : files_) {
      const std::string path = (folder_ / name).string(), working = path + ".txt";
      const int fd = ::open(working.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
          ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(working.c_str(), path.c_str()) != 0)
        throw std::runtime_error("floor: the save failed");
    }
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0)
      throw std::runtime_error("floor: the save folder could not be flushed");
  }

 private:
  fs::path folder_;
  std::vector<std::pair<std::string, std::string>> files_;
};

// The floors run in a process of their own, whose allocator has seen none of the game's work, and
// take their turns with the game's rounds: the parent asks for one floor by a letter on a pipe and
// reads back its processor time.
class FloorProcess {
 public:
  enum Floor : char { Save = 's', Load = 'l', FoodTable = 'f', Quit = 'q' };

  // Forks the floors' process; it records the game's file calls in `dir` (whose game has a bag of
  // `bag` foods and props) on its own.
  FloorProcess(const fs::path& dir, int bag, int foodRows) {
    int ask[2], answer[2];
    if (::pipe(ask) != 0 || ::pipe(answer) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::close(ask[1]);
      ::close(answer[0]);
      int code = 0;
      try {
        serve(dir, bag, foodRows, ask[0], answer[1]);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "floors: %s\n", e.what());
        code = 1;
      }
      std::_Exit(code);
    }
    ::close(ask[0]);
    ::close(answer[1]);
    ask_ = ask[1];
    answer_ = answer[0];
    run(Save);  // the process is ready once it answers
  }
  ~FloorProcess() {
    const char quit = Quit;
    (void)!::write(ask_, &quit, 1);
    ::close(ask_);
    ::close(answer_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  FloorProcess(const FloorProcess&) = delete;
  FloorProcess& operator=(const FloorProcess&) = delete;

  // The processor time of one floor, in milliseconds.
  double run(Floor floor) const {
    const char c = floor;
    double ms = -1;
    if (::write(ask_, &c, 1) != 1 || ::read(answer_, &ms, sizeof ms) != sizeof ms || ms < 0)
      throw std::runtime_error("the floors' process failed");
    return ms;
  }

 private:
  static void serve(const fs::path& dir, int bag, int foodRows, int ask, int answer) {
    HeadlessHost host;
    Game game(host, dir);
    fillBag(game.state, bag);
    std::string error;
    Calls loading, table;
    GameState loaded;
    loading.record([&] { ReadSave(game, loaded, &error); });
    FoodRows rows;
    table.record([&] { ReadFoodTable(game.path(kFoodTablePath), rows, &error); });
    const DurableSave save(dir / "memories", dir / "floor");
    for (char c = 0; ::read(ask, &c, 1) == 1 && c != Quit;) {
      double ms = -1;
      switch (c) {
        case Save:
          ms = cpuMs([&] { save.write(); });
          break;
        case Load:
          ms = cpuMs([&] {
            std::string utf8;
            for (const std::string& bytes : loading.replay()) decodeAndSplit(bytes, utf8);
          });
          break;
        case FoodTable: {
          std::size_t lines = 0;
          ms = cpuMs([&] {
            std::string utf8;
            for (const std::string& bytes : table.replay()) lines += decodeAndSplit(bytes, utf8);
          });
          if (lines != static_cast<std::size_t>(foodRows)) ms = -1;
          break;
        }
        default:
          break;
      }
      if (::write(answer, &ms, sizeof ms) != sizeof ms) return;
    }
  }

  pid_t pid_ = -1;
  int ask_ = -1, answer_ = -1;
};

}  // namespace

void fillBag(GameState& s, int count) {
  BuildItems(s);
  BuildTasks(s);
  Empet(s);
  s.PlayerName = "林小雨";
  for (int i = 0; i < count; ++i) {
    const auto item = static_cast<std::size_t>(i % 17);
    s.BagItemName.push_back(s.ItemName[item]);
    s.BagItemInfo.push_back(s.ItemInfo[item]);
    s.BagFoodName.push_back(i % 2 ? "精*牛肉罐头    " : "良*矿泉水      ");
    s.BagFoodHunger.push_back(120 + i % 7);
    s.BagFoodThirst.push_back(-5 + i % 11);
  }
  s.BagItemCount = count;
  s.BagFoodCount = count;
}

DataTimings measureData(const fs::path& folder, int bag, int foodRows, int rounds) {
  const fs::path dir = folder / ("thl-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "memories");
  fs::create_directories(dir / "date/game");
  {
    std::ofstream table(dir / "date/game/eatting.qrsv", std::ios::binary);
    for (int r = 0; r < foodRows; ++r) {
      table << *utf8ToGbk(r % 2 ? "红烧牛肉罐头      " : "矿泉水         ")
            << (r % 3 ? "  80" : " -15") << (r % 5 ? "  20" : " 100") << "\r\n";
    }
  }

  DataTimings out;
  HeadlessHost host;
  {
    Game game(host, dir);
    fillBag(game.state, bag);
    std::string error;
    // Two saves first: the folder then holds a save and its backup, as it does from then on.
    for (int i = 0; i < 2; ++i)
      if (WriteSave(game, &error) != SaveResult::Saved)
        throw std::runtime_error("save failed: " + error);
    const FloorProcess floors(dir, bag, foodRows);
    for (int i = 0; i < rounds; ++i) {
      SaveResult saved = SaveResult::NotSaved;
      out.save.game.push_back(cpuMs([&] { saved = WriteSave(game, &error); }));
      if (saved != SaveResult::Saved) throw std::runtime_error("save failed: " + error);
      out.save.floor.push_back(floors.run(FloorProcess::Save));

      GameState into;
      bool read = false;
      out.load.game.push_back(cpuMs([&] { read = ReadSave(game, into, &error); }));
      if (!read) throw std::runtime_error("load failed: " + error);
      if (into.BagItemCount != bag || into.BagFoodCount != bag)
        throw std::runtime_error("the saved bag did not come back whole");
      out.load.floor.push_back(floors.run(FloorProcess::Load));

      FoodRows food;
      out.foodTable.game.push_back(
          cpuMs([&] { read = ReadFoodTable(game.path(kFoodTablePath), food, &error); }));
      if (!read || food.name.size() != static_cast<std::size_t>(foodRows) + 1)
        throw std::runtime_error("food table: " + error);
      out.foodTable.floor.push_back(floors.run(FloorProcess::FoodTable));
    }
  }

  // A game day at the camp: 2 real hours of the camp's and the clock's timers, against the same
  // timers with empty handlers, each on a host of its own.
  constexpr long long kDayMs = 2LL * 60 * 60 * 1000;
  {
    HeadlessHost gameHost, bareHost;
    Game game(gameHost, dir);
    registerScreens(game);
    fillBag(game.state, 0);
    GameState& s = game.state;
    s.SoundOff = true;
    game.show("营地");
    game.load("时间");
    std::vector<int> intervals;
    for (const char* name : {"营地", "时间"})
      for (const auto& t : game.find(name)->timers())
        if (t->running()) intervals.push_back(t->interval());
    Game bare(bareHost, dir);
    bare.registerScreen(
        "计时", [&intervals](Game& g) { return std::make_shared<TimersOnly>(g, intervals); });
    auto* timers = static_cast<TimersOnly*>(bare.show("计时"));
    for (int i = 0; i < rounds; ++i) {
      s.Hunger = s.Thirst = 30000;  // no death in the middle of the day
      s.Health = 1000;
      out.day.game.push_back(cpuMs([&] { gameHost.advance(kDayMs); }));
      if (game.find("营地") == nullptr)
        throw std::runtime_error("the day did not stay at the camp");
      const long long before = timers->fired;
      out.day.floor.push_back(cpuMs([&] { bareHost.advance(kDayMs); }));
      out.dayFirings = timers->fired - before;
    }
  }
  fs::remove_all(dir);
  return out;
}

}  // namespace thl::bench
