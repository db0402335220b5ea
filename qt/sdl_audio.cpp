#include "sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace thl {

namespace {

constexpr int kChannels = 64;
// Files at least this long are music: streamed while they play, never decoded whole. Shorter ones
// are effects, decoded once and kept.
constexpr unsigned long long kStreamBytes = 256u << 10;
// Decoded effects kept for replaying, in bytes of samples.
constexpr std::size_t kCacheBytes = 8u << 20;
// The sound device is closed once nothing has played for this long: while it is open, SDL's audio
// thread wakes every few dozen milliseconds, even when all it plays is silence.
constexpr auto kLinger = std::chrono::milliseconds(1000);

using ChunkPtr = std::shared_ptr<Mix_Chunk>;

// While SDL looks for a sound device, ALSA reports every card it does not find on the terminal;
// that is no error for the game, which then plays through the dummy driver.
class QuietAlsa {
 public:
  QuietAlsa() {
    lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib_ != nullptr)
      set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_ != nullptr) set_(&quiet);
  }
  ~QuietAlsa() {
    if (set_ != nullptr) set_(nullptr);  // ALSA's own reporting again
    if (lib_ != nullptr) dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void quiet(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  SetHandler set_ = nullptr;
};

// SDL and its many libraries are loaded by the sound thread when the first sound is to play, not
// linked into the program: the game's window does not wait for them at start-up, and a game with
// the sound switch off never loads them.
struct SdlApi {
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
  decltype(&::SDL_ResetHint) ResetHint = nullptr;
  decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
  decltype(&::SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Paused) Paused = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_PausedMusic) PausedMusic = nullptr;
  decltype(&::Mix_HookMusicFinished) HookMusicFinished = nullptr;
  decltype(&::Mix_SetMusicPosition) SetMusicPosition = nullptr;
  // Newer mixers only: where paused music was, so that it resumes there after the device closed.
  double (*GetMusicPosition)(Mix_Music*) = nullptr;

  // True when both libraries and every function but the optional ones were found.
  bool load() {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (sdl == nullptr || mixer == nullptr) return false;
    bool ok = true;
    auto get = [&ok](void* lib, auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      ok = ok && fn != nullptr;
    };
    get(sdl, InitSubSystem, "SDL_InitSubSystem");
    get(sdl, QuitSubSystem, "SDL_QuitSubSystem");
    get(sdl, SetHint, "SDL_SetHint");
    get(sdl, SetHintWithPriority, "SDL_SetHintWithPriority");
    get(sdl, ResetHint, "SDL_ResetHint");
    get(sdl, GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
    get(sdl, RWFromFile, "SDL_RWFromFile");
    get(mixer, OpenAudio, "Mix_OpenAudio");
    get(mixer, CloseAudio, "Mix_CloseAudio");
    get(mixer, QuerySpec, "Mix_QuerySpec");
    get(mixer, Init, "Mix_Init");
    get(mixer, Quit, "Mix_Quit");
    get(mixer, AllocateChannels, "Mix_AllocateChannels");
    get(mixer, LoadWAV_RW, "Mix_LoadWAV_RW");
    get(mixer, FreeChunk, "Mix_FreeChunk");
    get(mixer, PlayChannelTimed, "Mix_PlayChannelTimed");
    get(mixer, Playing, "Mix_Playing");
    get(mixer, Paused, "Mix_Paused");
    get(mixer, Pause, "Mix_Pause");
    get(mixer, Resume, "Mix_Resume");
    get(mixer, HaltChannel, "Mix_HaltChannel");
    get(mixer, ChannelFinished, "Mix_ChannelFinished");
    get(mixer, LoadMUS, "Mix_LoadMUS");
    get(mixer, FreeMusic, "Mix_FreeMusic");
    get(mixer, PlayMusic, "Mix_PlayMusic");
    get(mixer, HaltMusic, "Mix_HaltMusic");
    get(mixer, PauseMusic, "Mix_PauseMusic");
    get(mixer, ResumeMusic, "Mix_ResumeMusic");
    get(mixer, PlayingMusic, "Mix_PlayingMusic");
    get(mixer, PausedMusic, "Mix_PausedMusic");
    get(mixer, HookMusicFinished, "Mix_HookMusicFinished");
    get(mixer, SetMusicPosition, "Mix_SetMusicPosition");
    GetMusicPosition =
        reinterpret_cast<double (*)(Mix_Music*)>(dlsym(mixer, "Mix_GetMusicPosition"));
    return ok;
  }
};

SdlApi sdl;  // written by the sound thread before it opens the device

// What a device shares with the sound thread. The device writes only these; everything SDL holds
// for it belongs to the sound thread.
struct Slot {
  explicit Slot(int ch) : channel(ch) {}
  std::mutex m;  // never held while calling SDL
  const int channel;
  unsigned generation = 0;  // raised by every open and close: older work is dropped
  bool open = false;
  bool playing = false;  // asked to play (maybe still being decoded), not stopped since
  unsigned serial = 0;   // counts the requests to play
};

}  // namespace

struct AudioEngine::Impl {
  mutable std::mutex m;  // guards the queue and the flags below; never held while calling SDL
  mutable std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  bool begun = false;  // sound work may start now
  std::vector<bool> channelUsed = std::vector<bool>(kChannels, false);
  std::string driver;

  std::atomic<int> state{0};  // 0 not tried yet, 1 sound works, -1 no sound at all
  std::atomic<bool> silenced{false};
  std::atomic<bool> outputOpen{false};  // deviceOpen, for other threads to look at
  // Per channel: the play request last started, and the last one that has ended. A device plays
  // while its request has not ended.
  std::atomic<unsigned> started[kChannels] = {};
  std::atomic<unsigned> ended[kChannels] = {};
  std::thread worker;

  // The sound thread's own: whether SDL is loaded and the device open, what each channel holds.
  bool loaded = false;
  bool deviceOpen = false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  std::atomic<int> musicOwner{-1};  // the channel whose music the streaming player plays
  struct Held {
    unsigned generation = 0;
    std::string path;
    bool music = false;
    ChunkPtr chunk;
    std::shared_ptr<Mix_Music> stream;
    bool paused = false;
    double pausedAt = 0;  // where paused music was
    bool decoded = false;
  };
  Held held[kChannels];
  struct Cached {
    std::string path;
    ChunkPtr chunk;
    std::size_t bytes;
  };
  std::list<Cached> cache;  // most recently used first
  std::size_t cacheBytes = 0;

  static Impl* current;  // the engine whose device is open, for the mixer's callbacks

  void run() {
    {
      // Nothing of sound before the first window is on the screen: the program's start does
      // not wait for it.
      std::unique_lock lock(m);
      wake.wait_for(lock, std::chrono::milliseconds(1500), [this] { return begun || stopping; });
      if (stopping) return;
    }
    // Since when nothing has played, while the device is open and silent.
    bool idle = false;
    auto idleSince = std::chrono::steady_clock::now();
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m);
        const auto ready = [this] { return stopping || !jobs.empty(); };
        if (idle)
          wake.wait_until(lock, idleSince + kLinger, ready);
        else
          wake.wait(lock, ready);  // the mixer tells when a sound ends
        if (stopping) return;
        if (!jobs.empty()) {
          job = std::move(jobs.front());
          jobs.pop_front();
        }
      }
      if (job) job();
      if (!deviceOpen || anythingPlays()) {
        idle = false;
        continue;
      }
      const auto now = std::chrono::steady_clock::now();
      if (!idle) {
        idle = true;
        idleSince = now;
      }
      if (now - idleSince >= kLinger) {
        closeDevice();
        idle = false;
      }
    }
  }

  bool anythingPlays() const {
    const int channelsPlaying = sdl.Playing(-1) - sdl.Paused(-1);
    return channelsPlaying > 0 || (sdl.PlayingMusic() != 0 && sdl.PausedMusic() == 0);
  }

  static void channelDone(int channel) {
    Impl* impl = current;
    if (impl == nullptr || channel < 0 || channel >= kChannels) return;
    impl->ended[channel] = impl->started[channel].load();
    impl->poke();
  }

  static void musicDone() {
    Impl* impl = current;
    const int owner = impl != nullptr ? impl->musicOwner.load() : -1;
    if (owner < 0) return;
    impl->ended[owner] = impl->started[owner].load();
    impl->poke();
  }

  // Wakes the sound thread to look at what still plays.
  void poke() {
    post([] {});
  }

  static bool openAudio() {
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (sdl.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      sdl.QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  }

  // Opens the sound device if it is not open; false when there is no sound at all.
  bool ensureDevice() {
    if (deviceOpen) return true;
    if (state == -1) return false;
    if (!loaded) {
      loaded = true;
      if (!sdl.load()) {
        state = -1;  // no SDL: the game runs silently
        wake.notify_all();
        return false;
      }
      sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    const QuietAlsa quiet;
    bool ok = openAudio();
    if (!ok) {
      // No sound device: play into the void, in real time.
      sdl.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      ok = openAudio();
      sdl.ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (ok) {
      int frequency2 = 0, channels2 = 0;
      Uint16 format2 = 0;
      sdl.QuerySpec(&frequency2, &format2, &channels2);
      if (state == 1 && (frequency2 != frequency || format2 != format || channels2 != channels)) {
        // Decoded for another format: decode again when played. Chunks are freed outside the
        // lock, as freeing one waits for the mixer.
        std::list<Cached> old;
        {
          std::lock_guard lock(m);
          old.swap(cache);
          cacheBytes = 0;
        }
        for (Held& h : held) {
          h.chunk.reset();
          h.stream.reset();
          h.decoded = false;
        }
      }
      frequency = frequency2;
      format = format2;
      channels = channels2;
      if (state != 1) sdl.Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
      sdl.AllocateChannels(kChannels);
      current = this;
      sdl.ChannelFinished(&channelDone);
      sdl.HookMusicFinished(&musicDone);
      deviceOpen = true;
      outputOpen = true;
    }
    {
      std::lock_guard lock(m);
      if (ok && driver.empty()) {
        const char* name = sdl.GetCurrentAudioDriver();
        driver = name != nullptr ? name : "";
      }
      state = ok ? 1 : -1;
    }
    wake.notify_all();
    return ok;
  }

  void closeDevice() {
    if (!deviceOpen) return;
    for (int ch = 0; ch < kChannels; ++ch) {
      Held& h = held[ch];
      if (h.paused && h.music && musicOwner == ch && sdl.GetMusicPosition != nullptr && h.stream)
        h.pausedAt = sdl.GetMusicPosition(h.stream.get());
    }
    sdl.ChannelFinished(nullptr);
    sdl.HookMusicFinished(nullptr);
    sdl.HaltChannel(-1);
    sdl.HaltMusic();
    musicOwner = -1;
    sdl.CloseAudio();
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    current = nullptr;
    deviceOpen = false;
    outputOpen = false;
  }

  void post(std::function<void()> job) {
    {
      std::lock_guard lock(m);
      if (stopping) return;
      jobs.push_back(std::move(job));
    }
    wake.notify_all();
  }

  ChunkPtr cached(const std::string& path) {
    std::lock_guard lock(m);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->path == path) {
        cache.splice(cache.begin(), cache, it);
        return it->chunk;
      }
    }
    return nullptr;
  }

  void remember(const std::string& path, const ChunkPtr& chunk) {
    std::list<Cached> dropped;  // freed outside the lock: freeing a chunk waits for the mixer
    std::lock_guard lock(m);
    cache.push_front({path, chunk, chunk->alen});
    cacheBytes += chunk->alen;
    while (cacheBytes > kCacheBytes && cache.size() > 1) {
      cacheBytes -= cache.back().bytes;
      // A channel still holding it keeps its own reference.
      dropped.splice(dropped.begin(), cache, std::prev(cache.end()));
    }
  }

  // The file of a channel made ready to play: an effect decoded, music opened for streaming.
  bool decode(Held& h) {
    if (h.decoded) return h.chunk || h.stream;
    h.decoded = true;
    if (h.music) {
      Mix_Music* music = sdl.LoadMUS(h.path.c_str());
      if (music != nullptr) h.stream = std::shared_ptr<Mix_Music>(music, sdl.FreeMusic);
      return music != nullptr;
    }
    h.chunk = cached(h.path);
    if (!h.chunk) {
      Mix_Chunk* raw = sdl.LoadWAV_RW(sdl.RWFromFile(h.path.c_str(), "rb"), 1);
      if (raw != nullptr) {
        h.chunk = ChunkPtr(raw, sdl.FreeChunk);
        remember(h.path, h.chunk);
      }
    }
    return h.chunk != nullptr;
  }

  // Jobs of a device, run on the sound thread in the order they were asked for.
  void open(int ch, unsigned generation, const std::string& path, bool music) {
    close(ch);
    Held& h = held[ch];
    h.generation = generation;
    h.path = path;
    h.music = music;
    // An effect is decoded at once, so that it starts without delay when played.
    if (!music && ensureDevice()) decode(h);
  }

  void play(int ch, unsigned generation, unsigned serial) {
    Held& h = held[ch];
    if (h.generation != generation || silenced) return;
    if (!ensureDevice() || !decode(h)) {
      ended[ch] = serial;  // nothing to play: it is over at once
      return;
    }
    started[ch] = serial;
    if (h.music) {
      if (h.paused && musicOwner == ch && sdl.PausedMusic() != 0) {
        sdl.ResumeMusic();
      } else {
        if (musicOwner >= 0 && musicOwner != ch) sdl.HaltMusic();  // one music at a time
        musicOwner = ch;
        if (sdl.PlayMusic(h.stream.get(), 1) != 0) {
          ended[ch] = serial;
        } else if (h.paused && h.pausedAt > 0) {
          sdl.SetMusicPosition(h.pausedAt);
        }
      }
    } else if (h.paused && sdl.Paused(ch) != 0) {
      sdl.Resume(ch);
    } else if (sdl.PlayChannelTimed(ch, h.chunk.get(), 0, -1) < 0) {
      ended[ch] = serial;
    }
    h.paused = false;
    h.pausedAt = 0;
  }

  void stop(int ch, unsigned generation) {
    Held& h = held[ch];
    if (h.generation != generation || !deviceOpen) return;
    if (h.music) {
      if (musicOwner == ch && sdl.PlayingMusic() != 0 && sdl.PausedMusic() == 0) {
        sdl.PauseMusic();
        h.paused = true;
      }
    } else if (sdl.Playing(ch) != 0 && sdl.Paused(ch) == 0) {
      sdl.Pause(ch);
      h.paused = true;
    }
  }

  void close(int ch) {
    Held& h = held[ch];
    if (deviceOpen) {
      if (h.music && musicOwner == ch) {
        sdl.HaltMusic();
        musicOwner = -1;
      } else if (!h.music && h.chunk) {
        sdl.HaltChannel(ch);
      }
    }
    h = Held{};
  }

  void silenceAll() {
    if (!deviceOpen) return;
    sdl.HaltChannel(-1);
    sdl.HaltMusic();
    musicOwner = -1;
  }
};

AudioEngine::Impl* AudioEngine::Impl::current = nullptr;

namespace {

class SdlDevice : public MediaDevice {
 public:
  SdlDevice(std::shared_ptr<AudioEngine> engine, AudioEngine::Impl& impl, int channel)
      : engine_(std::move(engine)), impl_(impl), slot_(std::make_shared<Slot>(channel)) {}

  ~SdlDevice() override {
    close();
    if (slot_->channel >= 0) {
      std::lock_guard lock(impl_.m);
      impl_.channelUsed[slot_->channel] = false;
    }
  }

  bool open(const std::string& path) override {
    close();
    if (slot_->channel < 0 || impl_.state == -1 || !looksLikeSound(path)) return false;
    const bool music = lookAtSize(path) >= kStreamBytes;
    unsigned generation = 0;
    {
      std::lock_guard lock(slot_->m);
      slot_->open = true;
      generation = ++slot_->generation;
    }
    AudioEngine::Impl* impl = &impl_;
    const int ch = slot_->channel;
    impl_.post([impl, ch, generation, path, music] { impl->open(ch, generation, path, music); });
    return true;
  }

  void play() override {
    if (impl_.silenced) return;
    unsigned generation = 0, serial = 0;
    {
      std::lock_guard lock(slot_->m);
      if (!slot_->open) return;
      slot_->playing = true;
      generation = slot_->generation;
      serial = ++slot_->serial;
    }
    AudioEngine::Impl* impl = &impl_;
    const int ch = slot_->channel;
    impl_.post([impl, ch, generation, serial] { impl->play(ch, generation, serial); });
  }

  void stop() override {
    unsigned generation = 0;
    {
      std::lock_guard lock(slot_->m);
      if (!slot_->open || !slot_->playing) return;
      slot_->playing = false;
      generation = slot_->generation;
    }
    AudioEngine::Impl* impl = &impl_;
    const int ch = slot_->channel;
    impl_.post([impl, ch, generation] { impl->stop(ch, generation); });
  }

  void close() override {
    {
      std::lock_guard lock(slot_->m);
      if (!slot_->open) return;
      slot_->open = slot_->playing = false;
      ++slot_->generation;
    }
    AudioEngine::Impl* impl = &impl_;
    const int ch = slot_->channel;
    impl_.post([impl, ch] { impl->close(ch); });
  }

  bool stopped() const override {
    std::lock_guard lock(slot_->m);
    if (!slot_->open || !slot_->playing) return true;
    return impl_.ended[slot_->channel] == slot_->serial;
  }

 private:
  static unsigned long long lookAtSize(const std::string& path) {
    std::error_code e;
    const auto size = std::filesystem::file_size(path, e);
    return e ? 0 : size;
  }

  std::shared_ptr<AudioEngine> engine_;
  AudioEngine::Impl& impl_;
  std::shared_ptr<Slot> slot_;
};

std::mutex instanceMutex;
std::weak_ptr<AudioEngine> instance;

}  // namespace

bool looksLikeSound(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  unsigned char h[12] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  const auto n = in.gcount();
  if (n >= 12 && std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0) return true;
  if (n >= 4 && (std::memcmp(h, "OggS", 4) == 0 || std::memcmp(h, "fLaC", 4) == 0)) return true;
  if (n >= 3 && std::memcmp(h, "ID3", 3) == 0) return true;
  return n >= 2 && h[0] == 0xFF && (h[1] & 0xE0) == 0xE0;  // an MPEG audio frame
}

AudioEngine::AudioEngine(Private) : impl_(std::make_unique<Impl>()) {
  impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

AudioEngine::~AudioEngine() {
  {
    std::lock_guard lock(impl_->m);
    impl_->stopping = true;
    impl_->jobs.clear();
  }
  impl_->wake.notify_all();
  impl_->worker.join();
  impl_->closeDevice();
  for (auto& h : impl_->held) h = Impl::Held{};
  impl_->cache.clear();
  if (impl_->state == 1) sdl.Quit();
}

std::shared_ptr<AudioEngine> AudioEngine::acquire() {
  std::lock_guard lock(instanceMutex);
  auto engine = instance.lock();
  if (!engine) {
    engine = std::make_shared<AudioEngine>(Private{});
    instance = engine;
  }
  return engine;
}

std::unique_ptr<MediaDevice> AudioEngine::createDevice() {
  int channel = -1;
  {
    std::lock_guard lock(impl_->m);
    for (int i = 0; i < kChannels; ++i) {
      if (!impl_->channelUsed[i]) {
        impl_->channelUsed[i] = true;
        channel = i;
        break;
      }
    }
  }
  return std::make_unique<SdlDevice>(shared_from_this(), *impl_, channel);
}

void AudioEngine::silence() {
  impl_->silenced = true;
  Impl* impl = impl_.get();
  impl_->post([impl] { impl->silenceAll(); });
}

void AudioEngine::begin() {
  {
    std::lock_guard lock(impl_->m);
    impl_->begun = true;
  }
  impl_->wake.notify_all();
}

bool AudioEngine::waitReady(int ms) {
  begin();
  Impl* impl = impl_.get();
  impl_->post([impl] { impl->ensureDevice(); });
  std::unique_lock lock(impl_->m);
  impl_->wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return impl_->state != 0; });
  return impl_->state == 1;
}

bool AudioEngine::outputOpen() const {
  return impl_->outputOpen;
}

std::string AudioEngine::driver() const {
  std::lock_guard lock(impl_->m);
  return impl_->driver;
}

}  // namespace thl
