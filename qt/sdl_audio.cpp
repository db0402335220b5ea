#include "sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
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
// Decoded files kept for replaying, in bytes of samples (a minute of CD-quality sound is ~10 MB).
constexpr std::size_t kCacheBytes = 64u << 20;

using ChunkPtr = std::shared_ptr<Mix_Chunk>;

// What a device and the decoding it asked for share.
struct Slot {
  explicit Slot(int ch) : channel(ch) {}
  std::mutex m;
  const int channel;
  unsigned generation = 0;  // raised by every open and close: older decodings are dropped
  ChunkPtr chunk;           // the decoded file, once ready
  bool loading = false;     // a decoding is on its way
  bool wantPlay = false;    // play as soon as the decoding is ready
  bool paused = false;      // stopped in the middle; play resumes
};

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

// SDL and its many libraries are loaded by the sound thread, not linked into the program: the
// game's window does not wait for them to be loaded and linked at start-up.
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
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;

  // True when both libraries and every function were found.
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
    get(mixer, Init, "Mix_Init");
    get(mixer, Quit, "Mix_Quit");
    get(mixer, AllocateChannels, "Mix_AllocateChannels");
    get(mixer, LoadWAV_RW, "Mix_LoadWAV_RW");
    get(mixer, FreeChunk, "Mix_FreeChunk");
    get(mixer, PlayChannelTimed, "Mix_PlayChannelTimed");
    get(mixer, Playing, "Mix_Playing");
    get(mixer, Pause, "Mix_Pause");
    get(mixer, Resume, "Mix_Resume");
    get(mixer, HaltChannel, "Mix_HaltChannel");
    return ok;
  }
};

SdlApi sdl;  // written by the sound thread before it reports the device ready

bool openAudio() {
  if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (sdl.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

struct AudioEngine::Impl {
  mutable std::mutex m;  // guards everything below but the atomics
  mutable std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  bool begun = false;  // the device may be opened now
  std::vector<bool> channelUsed = std::vector<bool>(kChannels, false);
  struct Cached {
    std::string path;
    ChunkPtr chunk;
    std::size_t bytes;
  };
  std::list<Cached> cache;  // most recently used first
  std::size_t cacheBytes = 0;
  std::string driver;

  std::atomic<int> state{0};  // 0 opening the device, 1 ready, -1 no sound at all
  std::atomic<bool> silenced{false};
  std::thread worker;

  void run() {
    {
      // Loading SDL holds the dynamic linker for a while: wait until the first window is on
      // the screen, so that the program's start does not wait for it.
      std::unique_lock lock(m);
      wake.wait_for(lock, std::chrono::milliseconds(1500), [this] { return begun || stopping; });
      if (stopping) return;
    }
    openDevice();
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(m);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job();
    }
  }

  void openDevice() {
    if (!sdl.load()) {
      {
        std::lock_guard lock(m);
        state = -1;  // no SDL: the game runs silently
      }
      wake.notify_all();
      return;
    }
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const QuietAlsa quiet;
    bool ok = openAudio();
    if (!ok) {
      // No sound device: play into the void, in real time.
      sdl.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      ok = openAudio();
      sdl.ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (ok) {
      sdl.Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
      sdl.AllocateChannels(kChannels);
    }
    {
      std::lock_guard lock(m);
      if (ok) {
        const char* name = sdl.GetCurrentAudioDriver();
        driver = name != nullptr ? name : "";
      }
      state = ok ? 1 : -1;
    }
    wake.notify_all();
  }

  void post(std::function<void()> job) {
    {
      std::lock_guard lock(m);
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
    std::lock_guard lock(m);
    cache.push_front({path, chunk, chunk->alen});
    cacheBytes += chunk->alen;
    while (cacheBytes > kCacheBytes && cache.size() > 1) {
      cacheBytes -= cache.back().bytes;
      cache.pop_back();  // a device still playing it keeps its own reference
    }
  }

  // Runs on the worker: decodes the file and hands it to the slot, starting it if asked to.
  void decode(const std::shared_ptr<Slot>& slot, unsigned generation, const std::string& path) {
    ChunkPtr chunk;
    if (state == 1) {
      chunk = cached(path);
      if (!chunk) {
        Mix_Chunk* raw = sdl.LoadWAV_RW(sdl.RWFromFile(path.c_str(), "rb"), 1);
        if (raw != nullptr) {
          chunk = ChunkPtr(raw, sdl.FreeChunk);
          remember(path, chunk);
        }
      }
    }
    std::lock_guard lock(slot->m);
    if (slot->generation != generation) return;  // closed or opened anew meanwhile
    slot->loading = false;
    slot->chunk = chunk;
    if (chunk && slot->wantPlay && !silenced)
      sdl.PlayChannelTimed(slot->channel, chunk.get(), 0, -1);
    slot->wantPlay = false;
  }
};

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
    ChunkPtr ready = impl_.state == 1 ? impl_.cached(path) : nullptr;
    std::lock_guard lock(slot_->m);
    if (ready) {
      slot_->chunk = std::move(ready);
      return true;
    }
    slot_->loading = true;
    const unsigned generation = slot_->generation;
    AudioEngine::Impl* impl = &impl_;
    impl_.post([impl, slot = slot_, generation, path] { impl->decode(slot, generation, path); });
    return true;
  }

  void play() override {
    std::lock_guard lock(slot_->m);
    if (impl_.silenced) return;
    if (slot_->chunk) {
      if (slot_->paused && sdl.Playing(slot_->channel)) {
        sdl.Resume(slot_->channel);
      } else {
        sdl.PlayChannelTimed(slot_->channel, slot_->chunk.get(), 0, -1);
      }
      slot_->paused = false;
    } else if (slot_->loading) {
      slot_->wantPlay = true;
    }
  }

  void stop() override {
    std::lock_guard lock(slot_->m);
    slot_->wantPlay = false;
    if (slot_->chunk && sdl.Playing(slot_->channel) && !slot_->paused) {
      sdl.Pause(slot_->channel);
      slot_->paused = true;
    }
  }

  void close() override {
    ChunkPtr old;
    {
      std::lock_guard lock(slot_->m);
      ++slot_->generation;
      slot_->loading = slot_->wantPlay = slot_->paused = false;
      if (slot_->chunk) {
        sdl.HaltChannel(slot_->channel);
        old = std::move(slot_->chunk);
      }
    }
  }

  bool stopped() const override {
    std::lock_guard lock(slot_->m);
    if (slot_->loading) return !slot_->wantPlay;
    if (!slot_->chunk || slot_->paused) return true;
    return sdl.Playing(slot_->channel) == 0;
  }

 private:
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
  impl_->cache.clear();
  if (impl_->state == 1) {
    sdl.HaltChannel(-1);
    sdl.CloseAudio();
    sdl.Quit();
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
  }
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
  std::lock_guard lock(impl_->m);
  if (impl_->state == 1) sdl.HaltChannel(-1);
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
  std::unique_lock lock(impl_->m);
  impl_->wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return impl_->state != 0; });
  return impl_->state == 1;
}

std::string AudioEngine::driver() const {
  std::lock_guard lock(impl_->m);
  return impl_->driver;
}

}  // namespace thl
