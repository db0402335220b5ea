// thl_artgen OUTPUT_DIR [--lame PATH]
// Paints every picture and synthesises every sound of the game into OUTPUT_DIR/date/..., then
// checks that each file is there with the right size. Exits non-zero on any failure.
// Every picture of a screen is painted twice: at the screen's own size, and at twice it beside it
// ("name@2x.jpg") for displays at twice the scale.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "layout.h"
#include "paint_util.h"
#include "scenes.h"
#include "sounds.h"

namespace {

using namespace art;

// Starting the Qt GUI leaves the upper halves of the AVX registers dirty on x86-64. Plain SSE
// code (our synthesis and per-pixel shading) then pays a transition penalty on every
// instruction and runs many times slower. Clearing the state once per thread avoids that.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx"))) void clearAvxUpperState() {
  _mm256_zeroupper();
}
#else
void clearAvxUpperState() {}
#endif

const QString kIconSvg = QStringLiteral("date/ui/icon.svg");

// A picture, its size in the screen's pixels and how it is painted at a scale.
struct Picture {
  QString path;
  QSize size;
  std::function<QImage(int scale)> paint;
  bool atTwice = true;  // also painted at twice the scale (not the icons, which come in sizes)
};

// The scales every picture of a screen is painted at.
constexpr int kScales[] = {1, 2};

// Where the picture at a scale is written: "name@2x.jpg" beside "name.jpg".
QString pathAt(const QString& path, int scale) {
  if (scale == 1) return path;
  const qsizetype dot = path.lastIndexOf('.');
  return path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

// A scene painted once at each scale and shared by the pictures cut from it, whichever painting
// thread asks for it first.
class SharedScene {
 public:
  explicit SharedScene(std::function<QImage(int scale)> paint) : paint_(std::move(paint)) {}
  QImage at(int scale) {
    const std::lock_guard lock(mutex_);
    QImage& painted = painted_[scale];
    if (painted.isNull()) painted = paint_(scale);
    return painted;
  }

 private:
  std::function<QImage(int scale)> paint_;
  std::mutex mutex_;
  std::map<int, QImage> painted_;
};

struct SoundFile {
  QString path;
  double minSeconds, maxSeconds;
};

QString fileOf(const ControlBox& c) {
  return QString::fromStdString(c.picture);
}

// Every picture, those behind the screens painted from the screens' own layouts.
std::vector<Picture> pictures() {
  const auto title = std::make_shared<const ScreenLayout>("登录");
  const auto camp = std::make_shared<const ScreenLayout>("营地");
  const auto player = std::make_shared<const ScreenLayout>("玩家");
  const auto settings = std::make_shared<const ScreenLayout>("设置");
  const auto sleep = std::make_shared<const ScreenLayout>("睡觉");
  const auto map = std::make_shared<const ScreenLayout>("地图");
  // The map is painted once at each scale: its background and every place's picture are cut
  // from it. The title too: the title screen's two pictures and the eyes' ground are the same.
  const auto mapScene =
      std::make_shared<SharedScene>([map](int scale) { return paintMapScene(*map, scale); });
  const auto scene = [mapScene](int scale) { return mapScene->at(scale); };
  const auto titleScene =
      std::make_shared<SharedScene>([title](int scale) { return paintTitle(*title, 0.25, scale); });
  const auto titlePicture = [titleScene](int scale) { return titleScene->at(scale); };
  const auto monster = [](Monster m) { return [m](int scale) { return paintMonster(m, scale); }; };
  const auto flicker = [title](double storm) {
    return [title, storm](int scale) { return paintTitleFlicker(*title, storm, scale); };
  };
  const QSize flickerSize = title->at("Image2").rect.size().toSize();
  const ControlBox& eyes = title->at("Image1");
  std::vector<Picture> all = {
      {"date/backpicture/大背景.jpg", {900, 600}, titlePicture},
      {"date/backpicture/背景20.jpg", flickerSize, flicker(0.2)},
      {"date/backpicture/背景40.jpg", flickerSize, flicker(0.4)},
      {"date/backpicture/背景60.jpg", flickerSize, flicker(0.6)},
      {"date/backpicture/背景80.jpg", flickerSize, flicker(0.8)},
      {"date/backpicture/杀怪.jpg", {672, 535}, paintCombatBackground},
      {"date/game/monster/僵尸1.jpg", {80, 76}, monster(Monster::Zombie)},
      {"date/game/monster/动物1.jpg", {80, 76}, monster(Monster::Wolf)},
      {"date/game/monster/怪1.jpg", {80, 76}, monster(Monster::Blob)},
      {"date/game/monster/怪2.jpg", {80, 76}, monster(Monster::Brute)},
      {"date/game/monster/鬼1.jpg", {80, 76}, monster(Monster::PaleGhost)},
      {"date/game/monster/鬼2.jpg", {80, 76}, monster(Monster::RedGhost)},
      {"date/ui/title_design.jpg", {900, 600}, titlePicture},
      {fileOf(eyes), eyes.rect.size().toSize(),
       [title, titleScene](int scale) { return paintEyes(*title, titleScene->at(scale), scale); }},
      {"date/ui/sleep.jpg", {450, 317}, [sleep](int scale) { return paintSleep(*sleep, scale); }},
      {"date/ui/camp_bg.jpg",
       {900, 600},
       [camp](int scale) { return paintCampBackground(*camp, scale); }},
      {"date/ui/map_bg.jpg", {900, 600}, scene},
      {"date/ui/player_bg.jpg",
       {900, 600},
       [player](int scale) { return paintPlayerBackground(*player, scale); }},
      {"date/ui/settings_bg.jpg",
       {318, 201},
       [settings](int scale) { return paintSettingsBackground(*settings, scale); }},
  };
  for (const ControlBox& c : map->controls()) {
    if (c.kind != thl::ControlKind::Image || c.picture.empty()) continue;
    const QRect at = c.rect.toRect();
    all.push_back({fileOf(c), at.size(),
                   [scene, at](int scale) { return scene(scale).copy(atScale(at, scale)); }});
  }
  for (int size : {THL_ICON_SIZES})
    all.push_back({QStringLiteral("date/ui/icon-%1.png").arg(size),
                   {size, size},
                   [size](int) { return paintAppIcon(size); },
                   false});
  return all;
}

// Reads a WAV header and returns its length in seconds, or -1 when it is not 16-bit PCM.
double wavSeconds(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray h = f.read(44);
  if (h.size() < 44 || !h.startsWith("RIFF") || h.mid(8, 8) != "WAVEfmt ") return -1;
  auto u16 = [&](int at) {
    return static_cast<uint8_t>(h[at]) | static_cast<uint8_t>(h[at + 1]) << 8;
  };
  auto u32 = [&](int at) {
    return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
  };
  if (u16(20) != 1 || u16(34) != 16 || h.mid(36, 4) != "data") return -1;
  const uint32_t byteRate = u32(28);
  return byteRate ? static_cast<double>(u32(40)) / byteRate : -1;
}

class Generator {
 public:
  Generator(QString outDir, QString lame) : out_(std::move(outDir)), lame_(std::move(lame)) {}

  bool run() {
    QElapsedTimer timer;
    timer.start();
    if (!tmp_.isValid()) return fail("cannot make a temporary folder");
    for (const char* dir : {"date/backpicture", "date/game/monster", "date/ui", "date/backmusic"})
      if (!QDir(out_).mkpath(dir)) return fail(QStringLiteral("cannot make folder %1").arg(dir));

    // Sounds are synthesised on a second thread while the pictures are painted.
    struct Pending {
      QString wav, path;
      double seconds;
    };
    std::vector<Pending> mp3s;
    std::thread synthesis([&] {
      clearAvxUpperState();
      auto toMp3 = [&](const auto& sound, const QString& path, double seconds) {
        const QString wav = tmp_.filePath(QFileInfo(path).completeBaseName() + ".wav");
        synth::writeWav(wav, sound);
        mp3s.push_back({wav, path, seconds});
      };
      toMp3(titleMusic(), "date/backmusic/InBGM.mp3", kTitleMusicSeconds);
      toMp3(campMusic(), "date/backmusic/AllBGM.mp3", kCampMusicSeconds);
      toMp3(victorySound(), "date/backmusic/win.mp3", 1.5);
      toMp3(defeatSound(), "date/backmusic/fail.mp3", 1.5);
      toMp3(levelUpSound(), "date/backmusic/upgrade.mp3", 1.0);
      toMp3(taskDoneSound(), "date/backmusic/fintask.mp3", 1.5);
      for (int k = 1; k <= 4; ++k)
        writeWav(attackSound(k), QStringLiteral("date/backmusic/attack%1.wav").arg(k), 0.15, 0.4);
      writeWav(coinSound(), "date/backmusic/get1.wav", 0.3, 0.5);
    });

    // The pictures are painted on this thread and one more, each taking the next one not yet
    // taken, the larger scale first so that neither is left with a long one at the end; every
    // picture comes out the same whichever thread paints it.
    const std::vector<Picture> all = pictures();
    std::vector<std::pair<const Picture*, int>> jobs;
    for (auto scale = std::rbegin(kScales); scale != std::rend(kScales); ++scale)
      for (const Picture& pic : all)
        if (*scale == 1 || pic.atTwice) jobs.emplace_back(&pic, *scale);
    std::atomic<size_t> next = 0;
    std::atomic<bool> painted = true;
    const auto paintSome = [&] {
      clearAvxUpperState();
      for (size_t i = next++; i < jobs.size(); i = next++) {
        const auto [pic, scale] = jobs[i];
        const QImage img = pic->paint(scale);
        const QString file = pathAt(pic->path, scale);
        const QString path = out_ + "/" + file;
        if (img.size() != pic->size * scale) {
          painted = fail(file + ": painted at the wrong size");
        } else if (!(file.endsWith(".png") ? img.save(path, "PNG") : saveJpeg(img, path))) {
          painted = fail("cannot write " + path);
        }
      }
    };
    std::thread painting(paintSome);
    paintSome();
    painting.join();
    // The icon for any size, as the desktops' icon themes also take it.
    QFile svg(out_ + "/" + kIconSvg);
    const QByteArray drawing = appIconSvg();
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(drawing) != drawing.size() || !svg.flush())
      painted = fail("cannot write " + svg.fileName());
    std::printf("thl_artgen: pictures painted in %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    synthesis.join();
    std::printf("thl_artgen: sounds synthesised by %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    if (!painted) return false;

    for (const Pending& m : mp3s) {
      auto process = std::make_unique<QProcess>();
      process->start(lame_, {"--quiet", "-b", "128", m.wav, out_ + "/" + m.path});
      encodes_.push_back({{m.path, m.seconds * 0.97, m.seconds * 1.06}, std::move(process)});
    }
    for (auto& job : encodes_) {
      if (!job.process->waitForFinished(120000) ||
          job.process->exitStatus() != QProcess::NormalExit || job.process->exitCode() != 0)
        return fail("lame failed on " + job.file.path + ": " +
                    QString::fromLocal8Bit(job.process->readAllStandardError()));
    }
    const bool ok = verify();
    std::printf("thl_artgen: done in %lld ms\n", static_cast<long long>(timer.elapsed()));
    return ok;
  }

 private:
  struct Encode {
    SoundFile file;
    std::unique_ptr<QProcess> process;
  };

  bool fail(const QString& why) {
    std::fprintf(stderr, "thl_artgen: %s\n", qPrintable(why));
    return false;
  }

  void writeWav(const synth::Mono& sound, const QString& path, double minS, double maxS) {
    synth::writeWav(out_ + "/" + path, sound);
    wavs_.push_back({path, minS, maxS});
  }

  // Every file must exist: pictures at their exact size, WAVs with a sane length, MP3s with
  // frames and a size that fits their length at 128 kbit/s.
  bool verify() {
    bool ok = true;
    for (const Picture& pic : pictures()) {
      for (const int scale : kScales) {
        if (scale != 1 && !pic.atTwice) continue;
        const QString file = pathAt(pic.path, scale);
        QImageReader reader(out_ + "/" + file);
        const QImage img = reader.read();
        if (img.isNull() || img.size() != pic.size * scale) {
          ok = fail(QStringLiteral("%1: unreadable or not %2x%3")
                        .arg(file)
                        .arg(pic.size.width() * scale)
                        .arg(pic.size.height() * scale));
        }
      }
    }
    for (const SoundFile& s : wavs_) {
      const double secs = wavSeconds(out_ + "/" + s.path);
      if (secs < s.minSeconds || secs > s.maxSeconds)
        ok = fail(QStringLiteral("%1: length %2 s is outside %3..%4 s")
                      .arg(s.path)
                      .arg(secs)
                      .arg(s.minSeconds)
                      .arg(s.maxSeconds));
    }
    for (const auto& job : encodes_) {
      QFile f(out_ + "/" + job.file.path);
      if (!f.open(QIODevice::ReadOnly)) {
        ok = fail(job.file.path + ": missing");
        continue;
      }
      const QByteArray head = f.read(3);
      const bool frames =
          head.startsWith("ID3") || (head.size() >= 2 && static_cast<uint8_t>(head[0]) == 0xFF &&
                                     (static_cast<uint8_t>(head[1]) & 0xE0) == 0xE0);
      const double bytesPerSecond = 128000.0 / 8;
      const double secs = static_cast<double>(f.size()) / bytesPerSecond;
      if (!frames || secs < job.file.minSeconds - 0.1 || secs > job.file.maxSeconds + 0.1)
        ok = fail(QStringLiteral("%1: not an MP3 of about %2 s")
                      .arg(job.file.path)
                      .arg(job.file.minSeconds));
    }
    return ok;
  }

  QString out_, lame_;
  QTemporaryDir tmp_;
  std::vector<SoundFile> wavs_;
  std::vector<Encode> encodes_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  clearAvxUpperState();
  QStringList args = QCoreApplication::arguments().mid(1);
  QString lame = QStandardPaths::findExecutable("lame");
  const qsizetype lameAt = args.indexOf("--lame");
  if (lameAt >= 0 && lameAt + 1 < args.size()) {
    lame = args[lameAt + 1];
    args.remove(lameAt, 2);
  }
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: thl_artgen OUTPUT_DIR [--lame PATH]\n");
    return 2;
  }
  if (lame.isEmpty()) {
    std::fprintf(stderr, "thl_artgen: the lame MP3 encoder is needed but was not found\n");
    return 1;
  }
  if (!QFontDatabase::families().contains(QStringLiteral("AR PL UKai CN")))
    std::fprintf(
        stderr,
        "thl_artgen: warning: font \"AR PL UKai CN\" is missing; text will use a fallback\n");
  const QString outDir = QDir(args.at(0)).absolutePath();
  Generator gen(outDir, lame);
  return gen.run() ? 0 : 1;
}
