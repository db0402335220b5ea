// Sound output over SDL2_mixer for the media players of the game. Every player has its own mixer
// channel, so that the sound effects play side by side with the music; music (a long file) is
// streamed by the mixer's music player while it plays, one music at a time, and only the short
// effects are decoded whole and kept.
//
// All sound work happens on a worker thread: the user interface never waits for it, and a sound
// asked to play while its file is still being decoded starts as soon as it is ready. Nothing of
// sound starts before the first window is on the screen, or 1.5 s after the start if no window
// has drawn by then. The sound device is open only while something plays (and a moment after): a
// silent game, or one with the sound switch off, has no audio thread waking it. When no sound
// device can be opened, SDL's "dummy" driver takes its place: the game runs silently and sounds
// still take their time and end.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace thl {

class AudioEngine : public std::enable_shared_from_this<AudioEngine> {
 public:
  // The engine of the program: started by the first holder, shut down when the last lets go.
  static std::shared_ptr<AudioEngine> acquire();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // A new playback channel.
  std::unique_ptr<MediaDevice> createDevice();
  // Stops every sound for good (the program is ending).
  void silence();
  // Lets the sound thread start its work now (it does by itself 1.5 s after starting).
  void begin();
  // Opens the device now and waits up to ms for it; true when sound output works (maybe
  // through the dummy driver).
  bool waitReady(int ms);
  // True while the sound device is open: while something plays, and a moment after.
  bool outputOpen() const;
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...); empty when none could be
  // opened or the device is not open yet.
  std::string driver() const;

  struct Impl;

 private:
  struct Private {};

 public:
  explicit AudioEngine(Private);

 private:
  std::unique_ptr<Impl> impl_;
};

// True when the file exists and starts like a sound file the mixer can decode (WAV, MP3, Ogg,
// FLAC).
bool looksLikeSound(const std::string& path);

}  // namespace thl
