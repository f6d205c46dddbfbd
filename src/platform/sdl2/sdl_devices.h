#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
inline constexpr int kMaxScale = 8;

// The largest whole multiple of the 4:3 picture (640 x 480) that fits w x h; 0 when none does.
inline int WholeScale(int w, int h) {
  if (w < gfx::kWidth || h < kAspectHeight) return 0;
  return std::min(w / gfx::kWidth, h / kAspectHeight);
}

// The window's first size on a screen whose usable area is w x h: the
// largest whole scale that fits, 1 on a screen too small even for that.
inline int OpeningScale(int w, int h) {
  return std::clamp(WholeScale(w, h), 1, kMaxScale);
}

// Where the 4:3 picture lies in an output of w x h pixels, centred: a whole
// multiple of 640 x 480 so every page column is the same width on the glass,
// or, in an output too small for that, as large as fits.
struct PictureArea {
  int x = 0, y = 0, w = 0, h = 0;
};
inline PictureArea FitPicture(int w, int h) {
  PictureArea a;
  if (w <= 0 || h <= 0) return a;
  if (const int scale = WholeScale(w, h); scale > 0) {
    a.w = gfx::kWidth * scale;
    a.h = kAspectHeight * scale;
  } else if (int64_t(w) * kAspectHeight > int64_t(h) * gfx::kWidth) {
    a.h = h;
    a.w = std::max(1, int(int64_t(h) * gfx::kWidth / kAspectHeight));
  } else {
    a.w = w;
    a.h = std::max(1, int(int64_t(w) * kAspectHeight / gfx::kWidth));
  }
  a.x = (w - a.w) / 2;
  a.y = (h - a.h) / 2;
  return a;
}
// The source pixel nearest to the centre of output pixel i of n showing size source pixels.
inline int NearestSource(int i, int n, int size) {
  return int((2 * int64_t(i) + 1) * size / (2 * int64_t(n)));
}

// The window: shows the visible page, collects keys and the mouse.
class SdlWindow : public Display, public Keyboard, public Mouse {
 public:
  ~SdlWindow() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  // Opens the window at scale times 640 x 480, or (scale 0) at the largest
  // whole scale that fits the screen; full screen when asked.
  bool Open(int scale, std::string& whyNot, bool fullScreen = false) {
    if (scale <= 0) {
      scale = 1;
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = OpeningScale(usable.w, usable.h);
    }
    // The picture is scaled by a lookup straight into the window's own
    // pixels, and only the rows that changed are sent: no graphics card, no
    // OpenGL stack (tens of megabytes, and a busy software GL on a computer
    // without a card). A renderer named in SDL_RENDER_DRIVER is used instead,
    // as is the first SDL finds where the window system gives no pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(
        "KIVO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, kAspectHeight * scale,
        SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
      whyNot = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    const char* chosen = SDL_getenv("SDL_RENDER_DRIVER");
    if ((chosen && *chosen) || SDL_GetWindowSurface(window_) == nullptr) {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: sharp pixels, no blur
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) {
        whyNot = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
      }
    }
    SDL_StartTextInput();
    // SDL sleeps on these window systems until an event comes; on the others
    // (dummy, offscreen, ...) it would look every millisecond, and a plain
    // sleep is cheaper.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    canWait_ = driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa";
    return true;
  }

  // Display. Rows whose stamp stayed are not looked at; rows drawn on but
  // left as they were are not sent.
  void Present(const gfx::Screen& screen) override {
    lastPresent_ = std::chrono::steady_clock::now();
    const int h = screen.height();
    const int page = screen.visiblePage();
    screenHeight_ = h;
    uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = screen.Rgb(i);
    // Every row again when the window lost its picture or the colours or
    // rows moved; every row checked when the page shown may be another.
    bool repaint = stale_ || h != shownHeight_ || !std::equal(rgb, rgb + 16, shownRgb_);
    const bool recheck = repaint || page != shownPage_ || screen.lookStamp() != shownLook_;
    if (!(renderer_ ? BeginTexture(h, repaint) : BeginSurface(h, repaint))) {
      stale_ = true;  // all again once there is somewhere to draw
      return;
    }
    stale_ = false;
    shownHeight_ = h;
    shownPage_ = page;
    shownLook_ = screen.lookStamp();
    std::copy(rgb, rgb + 16, shownRgb_);
    if (renderer_) {
      for (int i = 0; i < 16; ++i) lut_[i] = 0xFF000000u | rgb[i];
    } else {
      for (int i = 0; i < 16; ++i)
        lut_[i] = SDL_MapRGB(surface_->format, uint8_t(rgb[i] >> 16), uint8_t(rgb[i] >> 8),
                             uint8_t(rgb[i]));
    }
    const uint8_t* src = screen.page(page);
    rects_.clear();
    bool sent = false;
    int band = -1;  // first row of the run being collected
    for (int y = 0; y <= h; ++y) {
      bool send = false;
      if (y < h) {
        const uint32_t stamp = screen.rowStamp(page, y);
        const uint8_t* row = src + size_t(y) * gfx::kWidth;
        uint8_t* was = shown_.data() + size_t(y) * gfx::kWidth;
        send = repaint || ((recheck || stamp != shownStamps_[size_t(y)]) &&
                           std::memcmp(row, was, gfx::kWidth) != 0);
        shownStamps_[size_t(y)] = stamp;
        if (send) std::memcpy(was, row, gfx::kWidth);
      }
      if (send && band < 0) band = y;
      if (!send && band >= 0) {
        SendRows(src, band, y);
        sent = true;
        band = -1;
      }
    }
    if (renderer_) {
      if (!sent && !repaint) return;
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const PictureArea a = FitPicture(ow, oh);
      const SDL_Rect dest{a.x, a.y, a.w, a.h};
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
      SDL_RenderPresent(renderer_);
    } else {
      if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
      if (repaint) {
        SDL_UpdateWindowSurface(window_);
      } else if (!rects_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
      }
    }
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
    const MouseState m = mouse_;
    mouse_.wheel = 0;
    return m;
  }
  void SetPosition(int x, int y) override {
    // The middle of the pixel, which the pointer's mapping takes back to it.
    const PictureArea a = WindowArea();
    const int wx = a.x + int((2 * int64_t(std::clamp(x, 0, 639)) + 1) * a.w / (2 * gfx::kWidth));
    const int wy = a.y + int((2 * int64_t(std::clamp(y, 0, screenHeight_ - 1)) + 1) * a.h /
                             (2 * int64_t(screenHeight_)));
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
  bool fullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  // The renderer drawing the window; none when the picture goes straight into the window's pixels.
  SDL_Renderer* renderer() { return renderer_; }
  SDL_Window* sdlWindow() { return window_; }

 private:
  PictureArea WindowArea() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return FitPicture(w, h);
  }

  // The window's pixels, ready to draw in; a new or resized window's surface
  // is painted whole.
  bool BeginSurface(int h, bool& repaint) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0) return false;
    if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_ ||
        s->format->format != surfaceFormat_) {
      surface_ = s;
      surfaceW_ = s->w;
      surfaceH_ = s->h;
      surfaceFormat_ = s->format->format;
      repaint = true;
    }
    if (repaint) Map(FitPicture(s->w, s->h), h);
    if (area_.w <= 0 || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return false;
    if (repaint) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    return true;
  }

  // The page as a texture that the renderer scales.
  bool BeginTexture(int h, bool& repaint) {
    if (!texture_ || textureHeight_ != h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   gfx::kWidth, h);
      textureHeight_ = h;
      repaint = true;
    }
    return texture_ != nullptr;
  }

  // Which page pixel each picture column shows, and the first picture row of each page row.
  void Map(const PictureArea& a, int h) {
    area_ = a;
    columns_.resize(size_t(a.w));
    for (int i = 0; i < a.w; ++i)
      columns_[size_t(i)] = uint16_t(NearestSource(i, a.w, gfx::kWidth));
    firstRow_.assign(size_t(h) + 1, a.h);
    for (int i = a.h - 1; i >= 0; --i) firstRow_[size_t(NearestSource(i, a.h, h))] = i;
    for (int y = h - 1; y >= 0; --y)
      firstRow_[size_t(y)] = std::min(firstRow_[size_t(y)], firstRow_[size_t(y) + 1]);
  }

  // Page rows y0 .. y1 - 1 to the window.
  void SendRows(const uint8_t* src, int y0, int y1) {
    if (renderer_) {
      pixels_.resize(size_t(gfx::kWidth) * size_t(y1 - y0));
      uint32_t* out = pixels_.data();
      for (const uint8_t* p = src + size_t(y0) * gfx::kWidth; p < src + size_t(y1) * gfx::kWidth;)
        *out++ = lut_[*p++ & 15];
      const SDL_Rect rows{0, y0, gfx::kWidth, y1 - y0};
      SDL_UpdateTexture(texture_, &rows, pixels_.data(), gfx::kWidth * 4);
      return;
    }
    const int bpp = surface_->format->BytesPerPixel;
    const int pitch = surface_->pitch;
    auto* base = static_cast<uint8_t*>(surface_->pixels) + size_t(area_.x) * size_t(bpp);
    for (int y = y0; y < y1; ++y) {
      const int from = firstRow_[size_t(y)], to = firstRow_[size_t(y) + 1];
      if (from >= to) continue;
      const uint8_t* row = src + size_t(y) * gfx::kWidth;
      uint8_t* first = base + size_t(area_.y + from) * size_t(pitch);
      if (bpp == 4) {
        auto* out = reinterpret_cast<uint32_t*>(first);
        for (int i = 0; i < area_.w; ++i) out[i] = lut_[row[columns_[size_t(i)]] & 15];
      } else {
        for (int i = 0; i < area_.w; ++i)
          std::memcpy(first + size_t(i) * size_t(bpp), &lut_[row[columns_[size_t(i)]] & 15],
                      size_t(bpp));
      }
      for (int r = from + 1; r < to; ++r)
        std::memcpy(first + size_t(r - from) * size_t(pitch), first, size_t(area_.w) * size_t(bpp));
    }
    const int top = firstRow_[size_t(y0)], bottom = firstRow_[size_t(y1)];
    if (bottom > top) rects_.push_back(SDL_Rect{area_.x, area_.y + top, area_.w, bottom - top});
  }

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
        // F11 belongs to the window, as in every program: the station has no use for it.
        if (e.key.keysym.sym == SDLK_F11 &&
            (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT)) == 0) {
          SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          stale_ = true;
          break;
        }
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
      case SDL_MOUSEMOTION: {
        const PictureArea a = WindowArea();
        if (a.w <= 0 || a.h <= 0) break;
        mouse_.x = std::clamp(int(int64_t(e.motion.x - a.x) * gfx::kWidth / a.w), 0, 639);
        mouse_.y =
            std::clamp(int(int64_t(e.motion.y - a.y) * screenHeight_ / a.h), 0, screenHeight_ - 1);
        break;
      }
      case SDL_MOUSEWHEEL: {
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        mouse_.wheel += notches;
        break;
      }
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
  SDL_Surface* surface_ = nullptr;  // the window's own, drawn into
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t surfaceFormat_ = 0;
  PictureArea area_;
  std::vector<uint16_t> columns_;
  std::vector<int> firstRow_;
  std::vector<SDL_Rect> rects_;
  uint32_t lut_[16] = {};
  int screenHeight_ = 350;
  std::vector<uint32_t> pixels_;
  // The rows, stamps and colours last sent to the window.
  std::vector<uint8_t> shown_ = std::vector<uint8_t>(size_t(gfx::kWidth) * gfx::kMaxHeight);
  std::array<uint32_t, gfx::kMaxHeight> shownStamps_{};
  uint32_t shownRgb_[16] = {};
  uint32_t shownLook_ = 0;
  int shownPage_ = -1;
  int shownHeight_ = 0;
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

// The sound libraries below SDL (ALSA's "Unknown PCM default" and the like)
// write their own complaints to standard error while a device is looked for;
// the station says in one line of its own whether it found one.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Square-wave tones played from a queue by SDL's audio thread. Without a
// sound device the tones are silent but take their time all the same.
class SdlSpeaker : public Speaker {
 public:
  explicit SdlSpeaker(const Clock& clock) : clock_(clock) {
    if (!OpenDevice()) {
      std::fprintf(stderr, "kivo: no sound device (%s); tones are silent\n", SDL_GetError());
      return;
    }
    rate_ = have_.freq;
    SDL_PauseAudioDevice(device_, 0);
  }

 private:
  bool OpenDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
    return device_ != 0;
  }

 public:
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
  SDL_AudioSpec have_{};
  int rate_ = 22050;
  std::deque<Note> queue_;
  double phase_ = 0;
  double silentUntil_ = 0;
};

}  // namespace kivo
