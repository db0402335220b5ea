// The game idle on one of its screens, reached as a player reaches it: the title screen, or a
// saved game loaded from the title and then the camp, the map, the player screen or the settings
// (the game paused), or the title screen again after a game ("title-again": the settings' way
// back, with the sound switch as the save has it). Counted from 2 s after the screen is up, for
// SECONDS. Prints what it cost
// ("cpu", "wakeups", "rss", see cpu_time.h) and what a bare window needs to do the same: each
// visible window ("window WIDTH HEIGHT PICTURE"), each running timer ("timer MS DUE", with the
// milliseconds until it fires next, all taken at one moment: their phases), each list
// ("list WINDOW X Y WIDTH HEIGHT FILE", its rows written to FILE), each text shown ("text WINDOW
// X Y WIDTH HEIGHT PIXELS FACE TEXT CHANGES", face and text in hexadecimal UTF-8, CHANGES the
// times a new text was painted there while it was measured) and the music that plays ("music
// PATH").
//   thl_idle_probe PROGRAM_FOLDER title|title-again|camp|map|player|settings SECONDS SCRATCH
// PROGRAM_FOLDER holds date/ and memories/ with the save to load.
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "cpu_time.h"
#include "platform/game.h"
#include "platform/screen.h"
#include "program.h"
#include "qt_host.h"
#include "screen_window.h"
#include "title_shown.h"

namespace {

using thl::bench::IdleMeter;

// The text a widget shows, empty for none.
QString shownText(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(w)) return frame->title();
  return {};
}

// Counts the new texts painted by each text widget of the loaded screens while the measure runs:
// as often as the game changes a text, its floor changes one.
class TextChanges : public QObject {
 public:
  void watch(thl::QtHost& host, thl::Game& game) {
    for (const char* name : {"登录", "营地", "地图", "玩家", "设置"})
      if (thl::Screen* screen = game.find(name))
        for (const auto& c : screen->controls())
          if (QWidget* w = host.widget(*c)) {
            shown_[w] = {shownText(w), 0};
            w->installEventFilter(this);
          }
  }
  int changes(const QWidget* w) const {
    const auto it = shown_.find(w);
    return it == shown_.end() ? 0 : it->second.changes;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* w = static_cast<QWidget*>(watched);
    Shown& s = shown_[w];
    if (const QString now = shownText(w); now != s.text) {
      s.text = now;
      ++s.changes;
    }
    return false;
  }

 private:
  struct Shown {
    QString text;
    int changes = 0;
  };
  std::map<const QWidget*, Shown> shown_;
};

TextChanges textChanges;

// Every screen that can be loaded while the game runs.
constexpr const char* kScreens[] = {"登录", "营地", "时间", "地图", "玩家", "设置"};

void describe(thl::QtHost& host, thl::Game& game, const std::string& scratch) {
  int windows = 0, lists = 0;
  for (const char* name : kScreens) {
    thl::Screen* screen = game.find(name);
    if (screen == nullptr) continue;
    for (const auto& t : screen->timers()) {
      const QTimer* q = host.qtimer(*t);
      if (q != nullptr && q->isActive())
        std::printf("timer %d %d\n", q->interval(), q->remainingTime());
    }
    for (const auto& p : screen->players())
      if (p->mode() == thl::MediaPlayer::ModePlaying)
        std::printf("music %s\n", p->fileName().c_str());
    QWidget* window = host.window(*screen);
    if (window == nullptr || !window->isVisible()) continue;
    std::printf("window %d %d %s\n", window->width(), window->height(), screen->picture().c_str());
    for (const auto& c : screen->controls()) {
      QWidget* w = host.widget(*c);
      if (w == nullptr || !w->isVisible()) continue;
      const QPoint at = w->mapTo(window, QPoint(0, 0));
      // A text as the window shows it, in the face that really draws it.
      const QString text = shownText(w);
      if (!text.isEmpty()) {
        const QFontInfo face(w->font());
        std::printf("text %d %d %d %d %d %d %s %s %d\n", windows, at.x(), at.y(), w->width(),
                    w->height(), face.pixelSize(), face.family().toUtf8().toHex().constData(),
                    text.toUtf8().toHex().constData(), textChanges.changes(w));
      }
      if (c->kind() != thl::ControlKind::ListBox) continue;
      const std::string file = scratch + "/list" + std::to_string(lists++) + ".txt";
      std::ofstream out(file, std::ios::binary);
      for (const std::string& row : c->rows()) out << row << '\n';
      std::printf("list %d %d %d %d %d %s\n", windows, at.x(), at.y(), w->width(), w->height(),
                  file.c_str());
    }
    ++windows;
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: thl_idle_probe PROGRAM_FOLDER SCREEN SECONDS SCRATCH\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::string where = argv[2], scratch = argv[4];
  const int seconds = std::atoi(argv[3]);
  int qtArgc = 1;
  static IdleMeter meter;
  thl::whenTitleShown([where, seconds, scratch](thl::QtHost& host, QWidget* titleWindow) {
    auto* window = static_cast<thl::ScreenWindow*>(titleWindow);
    thl::Game& game = window->screen()->game();
    auto measure = [&host, &game, seconds, scratch] {
      QTimer::singleShot(2000, &host, [&host, &game, seconds, scratch] {
        textChanges.watch(host, game);
        meter.start();
        QTimer::singleShot(seconds * 1000, &host, [&host, &game, scratch] {
          meter.report();
          describe(host, game, scratch);
          host.quit();
        });
      });
    };
    if (where == "title") {
      measure();
      return;
    }
    host.run([&game] { game.find("登录")->control("Label2")->click(); });
    // The title screen hands over to the camp 0.8 s after the save is loaded.
    auto* poll = new QTimer(&host);
    QObject::connect(poll, &QTimer::timeout, &host, [poll, &host, &game, where, measure] {
      thl::Screen* camp = game.find("营地");
      if (camp == nullptr || game.find("时间") == nullptr) return;
      poll->stop();
      poll->deleteLater();
      const char* control = where == "map"        ? "Label4"
                            : where == "player"   ? "Label1"
                            : where == "settings" ? "Command1"
                                                  : nullptr;
      if (where == "title-again") {
        host.run([camp] { camp->control("Command1")->click(); });
        // Yes to the question whether to leave the game, once the box is up.
        auto* yes = new QTimer(&host);
        QObject::connect(yes, &QTimer::timeout, yes, [yes] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          if (box == nullptr) return;
          for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("是")) b->click();
          yes->stop();
          yes->deleteLater();
        });
        yes->start(20);
        host.run([&game] { game.find("设置")->control("Command2")->click(); });
      } else if (control != nullptr) {
        host.run([camp, control] { camp->control(control)->click(); });
      }
      measure();
    });
    poll->start(20);
  });
  return thl::runProgram(qtArgc, argv, folder);
}
