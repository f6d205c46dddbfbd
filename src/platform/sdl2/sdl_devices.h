#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "gfx/screen.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl2/sdl_keys.h"
#include "platform/speaker.h"

namespace kivo {

inline constexpr int kAspectHeight = 480;  // the 640-wide page is shown 4:3

// The window: shows the visible page, collects keys and the mouse.
class SdlWindow : public Display, public Keyboard, public Mouse {
 public:
  ~SdlWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool Open(int scale, std::string& whyNot) {
    if (scale <= 0) {
      scale = 2;
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        while (scale > 1 && (640 * scale > usable.w || kAspectHeight * scale > usable.h)) --scale;
      }
    }
    // A 640-wide picture scaled by whole pixels needs no graphics card: the
    // software renderer spares the OpenGL stack (tens of megabytes, and on a
    // computer without a card a busy software GL). SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("KIVO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                               kAspectHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      whyNot = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: sharp pixels, no blur
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      whyNot = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, 640, kAspectHeight);
    SDL_StartTextInput();
    // SDL sleeps on these window systems until an event comes; on the others
    // (dummy, offscreen, ...) it would look every millisecond, and a plain
    // sleep is cheaper.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    canWait_ = driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa";
    return true;
  }

  // Display
  void Present(const gfx::Screen& screen) override {
    const int h = screen.height();
    if (!texture_ || textureHeight_ != h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   640, h);
      textureHeight_ = h;
      if (!texture_) return;
    }
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = 0xFF000000u | screen.Rgb(i);
    const uint8_t* src = screen.page(screen.visiblePage());
    const size_t count = static_cast<size_t>(640 * h);
    // The same picture again is not sent: an idle station leaves the window be.
    if (!stale_ && shown_.size() == count && std::equal(lut, lut + 16, shownLut_) &&
        std::equal(src, src + count, shown_.begin())) {
      lastPresent_ = std::chrono::steady_clock::now();
      return;
    }
    shown_.assign(src, src + count);
    std::copy(lut, lut + 16, shownLut_);
    stale_ = false;
    pixels_.resize(count);
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = lut[src[i] & 15];
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), 640 * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dest{0, 0, 640, kAspectHeight};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    lastPresent_ = std::chrono::steady_clock::now();
  }

  bool TakeCloseRequest() override {
    const bool r = closeRequests_ > 0;
    closeRequests_ = 0;
    return r;
  }

  // Keyboard
  std::optional<Key> Poll() override {
    PumpEvents();
    if (keys_.empty()) return std::nullopt;
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void Flush() override {
    PumpEvents();
    keys_.clear();
  }

  // Mouse
  bool Reset() override { return true; }
  MouseState Read() override {
    PumpEvents();
    return mouse_;
  }
  void SetPosition(int x, int y) override {
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x),
                              static_cast<float>(y) * kAspectHeight / screenHeight_, &wx, &wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
    mouse_.x = x;
    mouse_.y = y;
  }

  // Takes what came in. Every poll of the keyboard and the mouse ends
  // here, several a pass, so the window system itself is asked for news
  // only every few milliseconds; events already queued are taken at once.
  void PumpEvents() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ >= std::chrono::milliseconds(kPumpSpacingMs)) {
      SDL_PumpEvents();
      lastPump_ = now;
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
  }

  // Sleeps until something comes in, at most ms milliseconds.
  void WaitForEvents(int ms) {
    if (canWait_) {
      SDL_WaitEventTimeout(nullptr, ms);  // asks the window system, as a pump does
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      SDL_PumpEvents();
    }
    lastPump_ = std::chrono::steady_clock::now();
  }
  // Keys taken from the window and not yet read by the station.
  bool keysWaiting() const { return !keys_.empty(); }

  void PresentIfDue(const gfx::Screen& screen) {
    screenHeight_ = screen.height();
    if (std::chrono::steady_clock::now() - lastPresent_ > std::chrono::milliseconds(33)) {
      Present(screen);
    }
  }

  // The operator closed the window three times and the station did not ask:
  // let it go anyway rather than trap the operator.
  bool closedForGood() const { return closeRequests_ >= 3; }
  SDL_Renderer* renderer() { return renderer_; }

 private:
  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        ++closeRequests_;
        break;
      case SDL_WINDOWEVENT:
        // Uncovered, resized or restored: the window wants its picture again.
        stale_ = true;
        break;
      case SDL_KEYDOWN: {
        suppressText_ = false;
        const KeyMods mods = KeyModsFromSdl(e.key.keysym.mod);
        if (auto k = TranslateKey(KeyIdFromSdl(e.key.keysym.sym), mods)) {
          keys_.push_back(*k);
          // The same press may also arrive as text; the key already stands for it.
          suppressText_ = true;
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (suppressText_) break;
        for (const char* p = e.text.text; *p; ++p) {
          const auto c = static_cast<unsigned char>(*p);
          if (c >= 32 && c < 127) keys_.push_back(PrintableKey(static_cast<char>(c)));
        }
        break;
      case SDL_MOUSEMOTION:
        mouse_.x = std::clamp(e.motion.x, 0, 639);
        mouse_.y = std::clamp(e.motion.y * screenHeight_ / kAspectHeight, 0, screenHeight_ - 1);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                        : e.button.button == SDL_BUTTON_RIGHT  ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                               : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          mouse_.buttons |= bit;
        } else {
          mouse_.buttons &= ~bit;
        }
        break;
      }
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureHeight_ = 0;
  int screenHeight_ = 350;
  std::vector<uint32_t> pixels_;
  std::vector<uint8_t> shown_;  // the page and colours last sent to the window
  uint32_t shownLut_[16] = {};
  bool stale_ = true;
  std::deque<Key> keys_;
  MouseState mouse_;
  int closeRequests_ = 0;
  bool suppressText_ = false;
  std::chrono::steady_clock::time_point lastPresent_{};
  bool canWait_ = false;
  static constexpr int kPumpSpacingMs = 4;
  std::chrono::steady_clock::time_point lastPump_{};
};

// Square-wave tones played from a queue by SDL's audio thread. Without a
// sound device the tones are silent but take their time all the same.
class SdlSpeaker : public Speaker {
 public:
  explicit SdlSpeaker(const Clock& clock) : clock_(clock) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "kivo: no sound device (%s); tones are silent\n", SDL_GetError());
      return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      std::fprintf(stderr, "kivo: no sound device (%s); tones are silent\n", SDL_GetError());
      return;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
  }
  ~SdlSpeaker() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
  }

  void Tone(double frequencyHz, double durationTicks) override {
    const double sec = std::max(0.0, durationTicks) / kTicksPerSecond;
    if (device_ == 0) {
      silentUntil_ = std::max(silentUntil_, clock_.Elapsed()) + sec;
      return;
    }
    SDL_LockAudioDevice(device_);
    queue_.push_back(
        Note{frequencyHz < 37 ? 0 : frequencyHz, static_cast<long>(std::lround(sec * rate_))});
    SDL_UnlockAudioDevice(device_);
  }

  double QueuedSeconds() const override {
    if (device_ == 0) return std::max(0.0, silentUntil_ - clock_.Elapsed());
    SDL_LockAudioDevice(device_);
    long samples = 0;
    for (const Note& n : queue_) samples += n.samples;
    SDL_UnlockAudioDevice(device_);
    return static_cast<double>(samples) / rate_;
  }

 private:
  struct Note {
    double hz;
    long samples;
  };

  static void Callback(void* self, Uint8* stream, int len) {
    static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                         len / static_cast<int>(sizeof(int16_t)));
  }

  void Fill(int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
      while (!queue_.empty() && queue_.front().samples <= 0) queue_.pop_front();
      if (queue_.empty()) {
        out[i] = 0;
        continue;
      }
      Note& n = queue_.front();
      --n.samples;
      if (n.hz <= 0) {
        out[i] = 0;
        continue;
      }
      phase_ += n.hz / rate_;
      phase_ -= std::floor(phase_);
      out[i] = phase_ < 0.5 ? 6000 : -6000;
    }
  }

  const Clock& clock_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 22050;
  std::deque<Note> queue_;
  double phase_ = 0;
  double silentUntil_ = 0;
};

}  // namespace kivo
