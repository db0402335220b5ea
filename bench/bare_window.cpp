// The floors of the game's windows: bare Qt windows that show what the game shows the barest way
// Qt allows. Reports "shown" on its standard output once the first window has been painted,
// with the processor time used by then ("startcpu SECONDS").
//   --window WIDTH HEIGHT PICTURE   a window of that client size with the picture at its
//                                   top-left (repeatable; the first is shown last, on top)
//   --timer MS [DUE]                a timer with an empty handler (repeatable); with DUE, it first
//                                   fires DUE ms after the start, so that the timers keep the
//                                   phases the game's have
//   --list WINDOW X Y WIDTH HEIGHT FILE   a QListView over a QStringListModel of the file's lines
//   --text WINDOW X Y WIDTH HEIGHT PIXELS FACE TEXT CHANGES   a QLabel (face and text in
//                                   hexadecimal UTF-8) whose text changes CHANGES times in the
//                                   SECONDS measured, evenly, as often as the game changed it,
//                                   on the 500 ms timer (or the first); texts that change as
//                                   often change together
//   --animate P1 P2 P3 P4           the title screen's two animations: the 350 ms timer swaps a
//                                   picture among four, the 40 ms timer moves a line of text
//   --music PATH                    plays the file over and over with SDL_mixer's streaming
//                                   music player (thl_bare_window_music only: the floor of a
//                                   silent screen links no sound library)
//   --idle SECONDS                  stays 2 s, then reports what SECONDS cost (cpu_time.h)
// Without --idle it quits once shown.
#ifdef THL_BARE_MUSIC
#include <SDL.h>
#include <SDL_mixer.h>
#endif

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QStringListModel>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "picture_window.h"

namespace {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> done) : done_(std::move(done)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && done_) {
      QTimer::singleShot(0, [d = std::move(done_)] { d(); });
      done_ = nullptr;
    }
    return false;
  }

 private:
  std::function<void()> done_;
};

#ifdef THL_BARE_MUSIC
bool openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Plays the file over and over; null when it cannot.
Mix_Music* playMusic(const std::string& music) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool open = openAudio();
  if (!open) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open = openAudio();
  }
  if (!open) return nullptr;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  Mix_Music* playing = Mix_LoadMUS(music.c_str());
  if (playing != nullptr) Mix_PlayMusic(playing, -1);
  return playing;
}

void stopMusic(Mix_Music* playing) {
  if (playing == nullptr) return;
  Mix_HaltMusic();
  Mix_FreeMusic(playing);
  Mix_CloseAudio();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::unique_ptr<QWidget>> windows;
  std::vector<std::unique_ptr<QTimer>> timers;
  std::vector<QPixmap> pictures;
  std::string music;
  std::vector<std::pair<QLabel*, int>> changing;  // a text and the times it changes
  std::vector<int> dues;  // per timer: when it first fires, or -1 for one interval
  int seconds = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--window") {
      const int w = std::atoi(next()), h = std::atoi(next());
      windows.push_back(
          std::make_unique<thl::bench::PictureWindow>(w, h, QString::fromUtf8(next())));
    } else if (a == "--timer") {
      auto t = std::make_unique<QTimer>();
      t->setTimerType(Qt::PreciseTimer);  // as the game's timers are
      t->setInterval(std::atoi(next()));
      const bool due = i + 1 < argc && argv[i + 1][0] != '-';
      dues.push_back(due ? std::atoi(next()) : -1);
      timers.push_back(std::move(t));
    } else if (a == "--list") {
      const auto w = static_cast<std::size_t>(std::atoi(next()));
      const int x = std::atoi(next()), y = std::atoi(next());
      const int width = std::atoi(next()), height = std::atoi(next());
      QFile file(QString::fromUtf8(next()));
      QStringList rows;
      if (file.open(QIODevice::ReadOnly)) {
        rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!rows.isEmpty() && rows.back().isEmpty()) rows.removeLast();
      }
      auto* view = new QListView(windows.at(w).get());
      view->setUniformItemSizes(true);
      view->setModel(new QStringListModel(rows, view));
      view->setGeometry(x, y, width, height);
    } else if (a == "--text") {
      const auto w = static_cast<std::size_t>(std::atoi(next()));
      const int x = std::atoi(next()), y = std::atoi(next());
      const int width = std::atoi(next()), height = std::atoi(next());
      const int pixels = std::atoi(next());
      QFont font(QString::fromUtf8(QByteArray::fromHex(next())));
      font.setPixelSize(pixels);
      auto* label = new QLabel(QString::fromUtf8(QByteArray::fromHex(next())), windows.at(w).get());
      label->setFont(font);
      label->setGeometry(x, y, width, height);
      if (const int changes = std::atoi(next()); changes > 0) changing.emplace_back(label, changes);
    } else if (a == "--animate") {
      for (int k = 0; k < 4; ++k) pictures.emplace_back(QString::fromUtf8(next()));
    } else if (a == "--music") {
      music = next();
    } else if (a == "--idle") {
      seconds = std::atoi(next());
    }
  }
  if (windows.empty()) return 2;

  QWidget& first = *windows.front();
  if (!pictures.empty()) {
    auto* flicker = new QLabel(&first);
    flicker->move(380, 0);
    auto* line = new QLabel(QStringLiteral("欢迎来到拓荒录！"), &first);
    QPalette yellow = line->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    line->setPalette(yellow);
    line->setGeometry(888, 560, 273, 17);
    auto twips = std::make_shared<int>(13320);
    for (auto& t : timers) {
      if (t->interval() == 350) {
        QObject::connect(t.get(), &QTimer::timeout, [&pictures, flicker] {
          flicker->setPixmap(pictures[static_cast<std::size_t>(std::rand()) % pictures.size()]);
          flicker->adjustSize();
        });
      } else if (t->interval() == 40) {
        QObject::connect(t.get(), &QTimer::timeout, [twips, line] {
          *twips = *twips - 40 < -4000 ? 14000 : *twips - 40;
          line->move(*twips / 15, 560);
        });
      }
    }
  }
  QTimer* minute = nullptr;
  for (auto& t : timers)
    if (minute == nullptr || t->interval() == 500) minute = t.get();
  for (auto& t : timers) {
    if (t.get() == minute && !changing.empty() && seconds > 0) {
      // Each text changes every `period` firings.
      std::vector<std::pair<QLabel*, int>> periods;
      for (const auto& [label, changes] : changing)
        periods.emplace_back(
            label,
            std::max(1, static_cast<int>(std::lround(seconds * 1000.0 / changes / t->interval()))));
      auto firings = std::make_shared<int>(0);
      QObject::connect(t.get(), &QTimer::timeout, [firings, periods] {
        ++*firings;
        for (const auto& [label, period] : periods) {
          if (*firings % period != 0) continue;
          QString text = label->text();
          text.back() = text.back() == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
          label->setText(text);
        }
      });
    } else {
      QObject::connect(t.get(), &QTimer::timeout, [] {});
    }
  }
  for (std::size_t k = 0; k < timers.size(); ++k) {
    QTimer* t = timers[k].get();
    if (dues[k] < 0) {
      t->start();
      continue;
    }
    // Started DUE ms from now: it keeps the phase of the game's timer.
    QTimer::singleShot(dues[k], Qt::PreciseTimer, t, [t] { t->start(); });
  }

#ifdef THL_BARE_MUSIC
  Mix_Music* playing = music.empty() ? nullptr : playMusic(music);
  if (!music.empty() && playing == nullptr) {
    std::fprintf(stderr, "thl_bare_window_music: cannot play %s\n", music.c_str());
    return 1;
  }
#else
  if (!music.empty()) {
    std::fprintf(stderr, "thl_bare_window: plays no music (thl_bare_window_music does)\n");
    return 2;
  }
#endif

  thl::bench::IdleMeter meter;
  FirstPaint watch([seconds, &meter] {
    std::printf("shown\nstartcpu %.6f\n", thl::bench::cpuSeconds());
    std::fflush(stdout);
    if (seconds < 0) {
      QCoreApplication::exit(0);
      return;
    }
    QTimer::singleShot(2000, [seconds, &meter] {
      meter.start();
      QTimer::singleShot(seconds * 1000, [&meter] {
        meter.report();
        QCoreApplication::exit(0);
      });
    });
  });
  first.installEventFilter(&watch);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->show();
  const int code = QApplication::exec();
#ifdef THL_BARE_MUSIC
  stopMusic(playing);
#endif
  return code;
}
