// Sound through SDL2_mixer: files that cannot play stay silent, sounds play side by side and
// end, a sound still being decoded counts as playing, and without a sound device the game runs
// on SDL's dummy driver.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "fixture.h"
#include "sdl_audio.h"

namespace thl::test {
namespace {

// A mono 16-bit sine tone.
void writeWav(const std::string& path, double seconds) {
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
}

// Sound plays on its own thread: poll until it is done, for up to a minute on a loaded machine.
bool waitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class AudioTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  QTemporaryDir dir;
};

TEST_F(AudioTest, FilesThatCannotPlayOpenAsSilence) {
  auto engine = AudioEngine::acquire();
  auto device = engine->createDevice();
  {
    std::ofstream(path("text.mp3")) << "no sound in here";
    std::ofstream(path("empty.wav"));
  }
  for (const char* name : {"missing.mp3", "text.mp3", "empty.wav", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(device->open(path(name)));
    device->play();
    EXPECT_TRUE(device->stopped());
  }
  EXPECT_FALSE(device->open(dir.path().toStdString()));  // a folder
}

// The music lasts far longer than the effect, so that it is surely still playing when the effect
// ends, however slow the machine.
TEST_F(AudioTest, SoundsPlaySideBySideAndEnd) {
  writeWav(path("short.wav"), 1.0);
  writeWav(path("long.wav"), 30);
  auto engine = AudioEngine::acquire();
  auto music = engine->createDevice();
  auto effect = engine->createDevice();
  ASSERT_TRUE(music->open(path("long.wav")));
  ASSERT_TRUE(effect->open(path("short.wav")));
  EXPECT_TRUE(music->stopped());  // open, not yet playing
  music->play();
  effect->play();
  // Playing from the moment play was asked for, also while the file is still being decoded.
  EXPECT_FALSE(music->stopped());
  EXPECT_FALSE(effect->stopped());
  EXPECT_TRUE(waitUntil([&] { return effect->stopped(); }));
  EXPECT_FALSE(music->stopped());

  // Played again after its end.
  effect->play();
  EXPECT_FALSE(effect->stopped());
  effect->stop();
  EXPECT_TRUE(effect->stopped());
  // Stopped and resumed; closed.
  music->stop();
  EXPECT_TRUE(music->stopped());
  music->play();
  EXPECT_FALSE(music->stopped());
  music->close();
  EXPECT_TRUE(music->stopped());
  music->play();  // closed: nothing to play
  EXPECT_TRUE(music->stopped());
}

// A silent game keeps no sound device open (its audio thread would wake the game many times a
// second): the device opens when a sound is to play and closes a moment after the last one ends.
TEST_F(AudioTest, TheDeviceIsOpenOnlyWhileSomethingPlays) {
  writeWav(path("blip.wav"), 0.3);
  auto engine = AudioEngine::acquire();
  ASSERT_TRUE(engine->waitReady(30000));
  EXPECT_TRUE(waitUntil([&] { return !engine->outputOpen(); }));
  auto device = engine->createDevice();
  ASSERT_TRUE(device->open(path("blip.wav")));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    device->play();
    EXPECT_FALSE(device->stopped());
    EXPECT_TRUE(waitUntil([&] { return engine->outputOpen(); }));
    EXPECT_TRUE(waitUntil([&] { return device->stopped(); }));
    EXPECT_TRUE(waitUntil([&] { return !engine->outputOpen(); }));
  }
}

// Stopped music and effects are paused where they were, to go on from there: nothing is heard, so
// the device sleeps (the settings' pause with the sound switched off), and it wakes when they
// play again.
TEST_F(AudioTest, PausedSoundsLetTheDeviceSleep) {
  writeWav(path("music.wav"), 60);
  writeWav(path("effect.wav"), 30);
  auto engine = AudioEngine::acquire();
  ASSERT_TRUE(engine->waitReady(30000));
  auto music = engine->createDevice();
  auto effect = engine->createDevice();
  ASSERT_TRUE(music->open(path("music.wav")));
  ASSERT_TRUE(effect->open(path("effect.wav")));
  music->play();
  effect->play();
  EXPECT_TRUE(waitUntil([&] { return engine->outputOpen(); }));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    music->stop();
    effect->stop();
    EXPECT_TRUE(waitUntil([&] { return !engine->outputOpen(); }));
    music->play();
    EXPECT_TRUE(waitUntil([&] { return engine->outputOpen(); }));
    effect->play();
  }
  // The music alone paused, the effect still heard: the device stays awake for it.
  music->stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(engine->outputOpen());
  EXPECT_FALSE(effect->stopped());
}

// Music (a long file) is streamed, one music at a time: music started on another player ends
// the one playing, and effects play beside it.
TEST_F(AudioTest, OneMusicAtATimeWithEffectsBesideIt) {
  writeWav(path("first.wav"), 30);
  writeWav(path("second.wav"), 30);
  writeWav(path("effect.wav"), 0.5);
  auto engine = AudioEngine::acquire();
  auto first = engine->createDevice(), second = engine->createDevice();
  auto effect = engine->createDevice();
  ASSERT_TRUE(first->open(path("first.wav")));
  ASSERT_TRUE(second->open(path("second.wav")));
  ASSERT_TRUE(effect->open(path("effect.wav")));
  first->play();
  effect->play();
  EXPECT_TRUE(waitUntil([&] { return effect->stopped(); }));
  EXPECT_FALSE(first->stopped());
  second->play();
  EXPECT_TRUE(waitUntil([&] { return first->stopped(); }));
  EXPECT_FALSE(second->stopped());
}

TEST_F(AudioTest, Mp3FilesPlay) {
  const QString lame = QStandardPaths::findExecutable("lame");
  if (lame.isEmpty()) GTEST_SKIP() << "lame is not installed";
  writeWav(path("tone.wav"), 1.0);
  ASSERT_EQ(QProcess::execute(lame, {"--quiet", QString::fromStdString(path("tone.wav")),
                                     QString::fromStdString(path("曲.mp3"))}),
            0);
  auto engine = AudioEngine::acquire();
  auto device = engine->createDevice();
  ASSERT_TRUE(device->open(path("曲.mp3")));
  device->play();
  EXPECT_FALSE(device->stopped());
  EXPECT_TRUE(waitUntil([&] { return device->stopped(); }));
}

// This machine has no sound card: with no driver named, or with one that cannot work, SDL's
// dummy driver takes over and sounds still play and end.
TEST_F(AudioTest, WithoutASoundDeviceTheDummyDriverTakesOver) {
  writeWav(path("beep.wav"), 1.0);
  for (const char* driver : {"", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    if (*driver == 0)
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", driver, 1);
    auto engine = AudioEngine::acquire();
    ASSERT_TRUE(engine->waitReady(30000));
    EXPECT_FALSE(engine->driver().empty());
    std::cout << "SDL audio driver in use: " << engine->driver() << "\n";
    if (*driver != 0) {
      EXPECT_EQ(engine->driver(), "dummy");
    }
    auto device = engine->createDevice();
    ASSERT_TRUE(device->open(path("beep.wav")));
    device->play();
    EXPECT_FALSE(device->stopped());
    EXPECT_TRUE(waitUntil([&] { return device->stopped(); }));
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Through the game's media player: not open, stopped, playing, and stopped at the end.
using MediaTest = QtHostTest;

TEST_F(MediaTest, APlayersModeFollowsItsSound) {
  writeWav(file("t.wav"), 1.0);
  MediaPlayer* player = nullptr;
  show("声", 3000, 3000, [&](Sandbox& s) { player = &s.addPlayer("M"); });
  EXPECT_EQ(player->mode(), MediaPlayer::ModeNotOpen);
  player->setFileName(file("t.wav"));
  player->command("open");
  EXPECT_EQ(player->mode(), MediaPlayer::ModeStopped);
  player->command("play");
  EXPECT_EQ(player->mode(), MediaPlayer::ModePlaying);
  EXPECT_TRUE(waitUntil([&] { return player->mode() == MediaPlayer::ModeStopped; }));
  player->setFileName(file("没有.mp3"));
  player->command("open");
  EXPECT_EQ(player->mode(), MediaPlayer::ModeNotOpen);
}

}  // namespace
}  // namespace thl::test
