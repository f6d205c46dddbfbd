#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/headless/fake_clock.h"
#include "platform/sdl2/sdl_devices.h"

namespace kivo {
namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that is already named in the environment, so dummy is
    // only the default.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A skip ends SetUp here with window_ still null. TearDown runs all the same and copes with
    // that.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    window_ = std::make_unique<SdlWindow>();
    std::string why;
    ASSERT_TRUE(window_->Open(1, why)) << why;
    // Opening a window can queue events of its own; they are taken out here so that a test finds
    // only what it pushed.
    window_->PumpEvents();
  }
  void TearDown() override {
    // The window gives its SDL objects back in its destructor, which needs SDL still running.
    window_.reset();
    SDL_Quit();
  }

  // Queues the key-down event alone. The typed text is a separate event in SDL, so a test that
  // wants it calls Text as well. The modifiers travel in the event and the keyboard state of SDL
  // stays as it was.
  void Press(SDL_Keycode code, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array; the copy is cut to fit and always ends with a zero.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, KeysArriveAsPcKeyTexts) {
  Press(SDLK_a);
  Text("a");
  Press(SDLK_F1);
  Press(SDLK_c, KMOD_LCTRL);
  Text("c");  // some systems also send the text of a Ctrl or Alt press: not a second key
  Press(SDLK_x, KMOD_LALT);
  Press(SDLK_RETURN);
  Press(SDLK_KP_ENTER);
  Press(SDLK_ESCAPE);
  Press(SDLK_BACKSPACE);
  Press(SDLK_TAB);
  Press(SDLK_PAGEUP, KMOD_RCTRL);
  Press(SDLK_F12);
  Press(SDLK_LEFT);
  Press(SDLK_DELETE);
  Press(SDLK_q, KMOD_RALT);  // AltGr types text, it is no Alt key
  Text("@");
  // Seventeen events make fourteen keys. The press of a, the text after Ctrl-C and the press of q
  // with the right Alt give none, since each of these characters must arrive exactly once or not
  // at all.
  const Key want[] = {{'a', 0}, {0, 59}, {3, 46},  {0, 45},  {13, 28}, {13, 28}, {27, 1},
                      {8, 14},  {9, 15}, {0, 132}, {0, 134}, {0, 75},  {0, 83},  {'@', 0}};
  for (const Key& k : want) {
    // Shown as numbers, because many of these codes are control characters that would not print.
    SCOPED_TRACE(testing::Message() << int(k.ascii) << "/" << int(k.scan));
    EXPECT_EQ(window_->Poll(), k);
  }
  EXPECT_FALSE(window_->Poll().has_value());
}

TEST_F(SdlWindowTest, MouseIsInScreenCoordinatesAndCloseAsksOnce) {
  gfx::Screen screen;
  window_->PresentIfDue(screen);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 320;
  e.motion.y = 240;  // the middle of the 4:3 picture
  SDL_PushEvent(&e);
  // Cleared before reuse: the event is a union, and the motion's fields would otherwise show
  // through as button fields.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  // The window is 640 by 480 for a page of 640 by 350, so x stays 320 and y becomes 240 * 350 /
  // 480 = 175. The button event carries 0, 0 as its place, yet the reading keeps the place of the
  // motion.
  const MouseState m = window_->Read();
  EXPECT_EQ(m.x, 320);
  EXPECT_EQ(m.y, 175);
  // The right button is the bit with value 2, not SDL's button number, which is 3.
  EXPECT_EQ(m.buttons, 2);

  EXPECT_FALSE(window_->TakeCloseRequest());
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  window_->PumpEvents();
  // Taking the request clears it, so one click on the close box asks the station once. The window
  // itself stays open.
  EXPECT_TRUE(window_->TakeCloseRequest());
  EXPECT_FALSE(window_->TakeCloseRequest());
  EXPECT_FALSE(window_->closedForGood());
}

TEST_F(SdlWindowTest, TheWheelCountsNotchesUntilRead) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling turns the other way
  SDL_PushEvent(&e);
  EXPECT_EQ(window_->Read().wheel, 1);
  EXPECT_EQ(window_->Read().wheel, 0);
}

TEST_F(SdlWindowTest, F11IsTheWindowsOwnKey) {
  Press(SDLK_F11);
  Press(SDLK_F10);
  EXPECT_EQ(window_->Poll(), (Key{0, 68}));
  EXPECT_FALSE(window_->Poll().has_value());
}

// The window opens at the largest whole multiple of 640 x 480 the screen's
// usable area holds, and a resized or full-screen window shows the picture
// at a whole scale, letterboxed; below 640 x 480 it shrinks to fit.
TEST(WindowSize, WholeScalesFitTheScreen) {
  const struct {
    int w, h;
    int opening;
    PictureArea area;
  } kCases[] = {
      {1366, 728, 1, {363, 124, 640, 480}},     // a laptop, less its panel
      {1920, 1040, 2, {320, 40, 1280, 960}},    // a full-HD screen
      {3840, 2120, 4, {640, 100, 2560, 1920}},  // 4K
      {800, 600, 1, {80, 60, 640, 480}},
      {600, 400, 1, {33, 0, 533, 400}},  // too small for 1x: as large as fits
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(OpeningScale(c.w, c.h), c.opening);
    const PictureArea a = FitPicture(c.w, c.h);
    EXPECT_EQ(a.x, c.area.x);
    EXPECT_EQ(a.y, c.area.y);
    EXPECT_EQ(a.w, c.area.w);
    EXPECT_EQ(a.h, c.area.h);
  }
}

// What the window shows, as 0xRRGGBB, row by row.
struct WindowPicture {
  // Sizes of 0 mean that nothing could be read. at() checks no bounds, so callers stay within w
  // and h.
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(w) + size_t(x)]; }
};

// Reads from wherever the window is drawn. With a renderer the pixels come back packed, w * 4
// bytes to a row; without one the window's surface is first converted to the same 32-bit format.
WindowPicture ReadWindow(SdlWindow& window) {
  WindowPicture pic;
  if (SDL_Renderer* r = window.renderer()) {
    SDL_GetRendererOutputSize(r, &pic.w, &pic.h);
    pic.rgb.resize(size_t(pic.w) * size_t(pic.h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, pic.rgb.data(), pic.w * 4);
  } else {
    // The conversion makes a new surface, which has to be freed below; the window's own surface
    // belongs to SDL and must not be.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window.sdlWindow()),
                                              SDL_PIXELFORMAT_RGB888, 0);
    if (!s) return pic;
    pic.w = s->w;
    pic.h = s->h;
    for (int y = 0; y < s->h; ++y) {
      // Rows may be padded at the end, so each start is found by the pitch in bytes and not by the
      // width.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          size_t(y) * size_t(s->pitch));
      pic.rgb.insert(pic.rgb.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
  }
  // The top byte means nothing in this format and may differ between the two ways of reading, so
  // it is cleared before colours are compared.
  for (uint32_t& px : pic.rgb) px &= 0xFFFFFF;
  return pic;
}

// The screen's visible page as the window should show it: the largest 4:3
// picture that fits, centred on black, each pixel the page pixel nearest its centre.
WindowPicture Scaled(const gfx::Screen& screen, int w, int h) {
  // Everything starts black. The loops write only inside the picture area, which leaves the
  // borders as they should look.
  WindowPicture pic{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0)};
  const PictureArea a = FitPicture(w, h);
  const uint8_t* page = screen.page(screen.visiblePage());
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const int sx = NearestSource(x, a.w, gfx::kWidth),
                sy = NearestSource(y, a.h, screen.height());
      pic.rgb[size_t(a.y + y) * size_t(w) + size_t(a.x + x)] =
          screen.Rgb(page[size_t(sy) * gfx::kWidth + size_t(sx)]);
    }
  return pic;
}

// Compares the whole window, not only the part just drawn, so a stale pixel left by a partial
// update is found wherever it lies.
testing::AssertionResult ShowsTheScreen(SdlWindow& window, const gfx::Screen& screen) {
  const WindowPicture got = ReadWindow(window);
  const WindowPicture want = Scaled(screen, got.w, got.h);
  // Must come before the loops: with unequal sizes the lookups would run past the end of a
  // picture.
  if (got.w == 0 || got.rgb.size() != want.rgb.size()) {
    return testing::AssertionFailure() << "no picture read back: " << SDL_GetError();
  }
  // The count goes up only at a pixel that differs, and the place is noted while the count is
  // still 0, so fx and fy keep the first difference in row order.
  size_t wrong = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < got.h; ++y)
    for (int x = 0; x < got.w; ++x)
      if (got.at(x, y) != want.at(x, y) && wrong++ == 0) {
        fx = x;
        fy = y;
      }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << wrong << " of " << got.rgb.size() << " pixels differ in " << got.w << "x" << got.h
         << ", first at " << fx << "," << fy << ": " << std::hex << got.at(fx, fy) << " for "
         << want.at(fx, fy);
}

TEST_F(SdlWindowTest, TheVisiblePageFillsTheWindowAtFourToThree) {
  gfx::Screen screen;
  // The marks sit in two opposite corners and in the middle. The last page row, 349, must reach
  // the last window line, 479.
  screen.Pset(0, 0, 15);
  screen.Pset(639, 349, 14);
  screen.Pset(320, 175, 12);
  window_->Present(screen);
  const WindowPicture pic = ReadWindow(*window_);
  ASSERT_EQ(pic.w, 640);
  ASSERT_EQ(pic.h, kAspectHeight);
  EXPECT_EQ(pic.at(0, 0), screen.Rgb(15));
  EXPECT_EQ(pic.at(639, 479), screen.Rgb(14));
  EXPECT_EQ(pic.at(320, 240), screen.Rgb(12));
  // At 640 columns each page pixel is one window pixel wide, so the neighbour stays background.
  EXPECT_EQ(pic.at(321, 240), screen.Rgb(0));
}

TEST_F(SdlWindowTest, AnUnchangedPictureIsSkippedButEveryChangeIsShown) {
  gfx::Screen screen;
  screen.Pset(100, 100, 9);
  window_->Present(screen);
  // A mark of our own in the window stays while nothing new is drawn.
  SDL_Surface* s = SDL_GetWindowSurface(window_->sdlWindow());
  ASSERT_NE(s, nullptr);
  SDL_Rect mark{600, 400, 4, 4};
  SDL_FillRect(s, &mark, SDL_MapRGB(s->format, 1, 2, 3));
  screen.PrintAt(2, 1, std::string(80, ' '), 7);  // drawn over, left as it was
  window_->Present(screen);
  EXPECT_EQ(ReadWindow(*window_).at(601, 401), 0x010203u);
  const int y = 100 * kAspectHeight / 350;
  EXPECT_EQ(ReadWindow(*window_).at(100, y), screen.Rgb(9));
  screen.Pset(100, 100, 4);
  window_->Present(screen);
  EXPECT_EQ(ReadWindow(*window_).at(100, y), screen.Rgb(4));
  // The mark lies far below the changed row, so it survives only if the update is limited to the
  // rows that changed.
  EXPECT_EQ(ReadWindow(*window_).at(601, 401), 0x010203u);
  screen.SetPalette(4, 63);  // the same pixels in another colour
  window_->Present(screen);
  EXPECT_EQ(ReadWindow(*window_).at(100, y), 0xFFFFFFu);
  // The comparison covers the mark as well. It can only succeed if the palette change drew the
  // whole window again and wiped the mark out.
  EXPECT_TRUE(ShowsTheScreen(*window_, screen));
}

// Straight into the window's pixels, or through a renderer named in SDL_RENDER_DRIVER.
class SdlWindowPicture : public SdlWindowTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // Has to be set before the window opens, because the window chooses its way of drawing then.
    if (GetParam()) setenv("SDL_RENDER_DRIVER", "software", 1);
    SdlWindowTest::SetUp();
    unsetenv("SDL_RENDER_DRIVER");
    // A skip in the base class returns from its SetUp only, not from this one, so the null window
    // has to be caught here.
    if (!window_) return;
    ASSERT_EQ(window_->renderer() != nullptr, GetParam());
  }
};

// One window lives through all the steps, and each Present has to bring it from the previous
// picture to the next. The order therefore matters: a step inserted or moved changes what the
// later ones start from.
TEST_P(SdlWindowPicture, EveryPartialChangeShowsThePagePixelForPixel) {
  gfx::Screen screen;
  // Background colour 1 fills the text cells of page 0, which gives the palette change of colour 1
  // further down something to alter.
  screen.SetTextBackground(1);
  // Rows 1 to 25 carry the letters B to Z, one letter to a row, so a row drawn in the wrong place
  // cannot pass for its neighbour.
  for (int row = 1; row <= 25; ++row) screen.PrintAt(row, 1, std::string(80, char('A' + row)), 14);
  screen.Circle(320, 175, 100, 12);
  screen.Line(0, 0, 639, 349, 10);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "first picture";

  // A received line's worth at a time: one text row, then a little more.
  screen.PrintAt(7, 3, "N0CALL>APRS:!5118.00N/00030.00E-", 15);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "one row";
  // Three changes far apart, at the bottom edge, the top edge and in between, before a single
  // Present: none may be lost when the changed rows are put together.
  screen.Pset(5, 349, 13);
  screen.FillBox(600, 0, 639, 3, 4);
  screen.PrintAt(20, 70, "x", 2);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "rows apart";
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "nothing new";

  // Drawn on the hidden page, then shown.
  ASSERT_EQ(screen.SetPages(1, 0), 0);
  // The first page number is the one drawn on, the second the one shown. Page 1 is cleared here
  // while the window must go on showing page 0.
  screen.Clear(2);
  screen.PrintAt(3, 3, "the other page", 15);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "hidden page drawn";
  ASSERT_EQ(screen.SetPages(1, 1), 0);
  // Nothing was drawn since the last Present; the switch of pages alone has to bring a new
  // picture.
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "page flip";
  ASSERT_EQ(screen.SetPages(0, 0), 0);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "flip back";

  screen.SetPalette(1, 36);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "palette";

  ASSERT_EQ(screen.SetTextRows(43), 0);
  screen.Clear();
  // Steps of 6 from row 1 end exactly on row 43, the last one.
  for (int row = 1; row <= 43; row += 6) screen.PrintAt(row, row, "43 rows", 11);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "43 rows";
  screen.PrintAt(43, 1, "last", 15);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "43rd row";

  ASSERT_EQ(screen.SetMode(8), 0);  // 200 rows high
  screen.Circle(320, 100, 90, 3);
  screen.PrintAt(25, 1, "bottom", 15);
  // The same 480 window lines now show 200 page rows, so any scaling worked out for 350 rows has
  // to be renewed.
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "640x200";
  ASSERT_EQ(screen.SetMode(9), 0);
  screen.PrintAt(1, 1, "back", 15);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "640x350 again";

  // A wider, taller window: the picture fills its height, centred.
  SDL_SetWindowSize(window_->sdlWindow(), 1000, 700);
  // The new size reaches the window as an event. At 700 lines the 4:3 picture is about 933 wide,
  // with black strips to the left and right.
  window_->PumpEvents();
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "resized";
  EXPECT_EQ(ReadWindow(*window_).w, 1000);
  // A partial update has to use the new scale and the offset of the centred picture, not those of
  // the old size.
  screen.PrintAt(12, 40, "after", 9);
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "resized, one row";
  SDL_SetWindowSize(window_->sdlWindow(), 500, 500);
  // In a square of 500 the width is the limit: the picture is 500 by 375, with black above and
  // below.
  window_->PumpEvents();
  screen.Line(639, 0, 0, 349, 14);
  window_->Present(screen);
  // Shrunk, SDL's renderer rounds its own way between neighbouring pixels.
  if (!GetParam()) {
    EXPECT_TRUE(ShowsTheScreen(*window_, screen)) << "narrow";
  }
}

TEST_P(SdlWindowPicture, AWindowEventBringsThePictureBackWhole) {
  gfx::Screen screen;
  screen.PrintAt(1, 1, "KIVO", 15);
  window_->Present(screen);
  // Only the direct way has a surface to spoil, since SDL does not allow a window surface and a
  // renderer on the same window.
  if (SDL_Surface* s = window_->renderer() ? nullptr : SDL_GetWindowSurface(window_->sdlWindow())) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 9, 9, 9));  // covered by another window
  }
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  window_->PumpEvents();
  // The page has not changed since the last Present, which would normally be skipped. The event
  // has to force a full redraw all the same.
  window_->Present(screen);
  EXPECT_TRUE(ShowsTheScreen(*window_, screen));
}

// Each test of the class runs once with false and once with true. The lambda turns these into
// names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Window, SdlWindowPicture, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "ThroughARenderer" : "StraightIn";
                         });

TEST(SdlSpeaker, TonesQueueAndDrainOnTheSoundDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Never advanced in this test: with a sound device the queue empties in real time as the device
  // plays.
  FakeClock clock;
  {
    SdlSpeaker speaker(clock);
    // Lengths count ticks of 18.2 to the second: 3.64 / 18.2 is 0.2 s and 1.82 / 18.2 is 0.1 s. A
    // frequency of 0 is a rest that still takes its time.
    speaker.Tone(800, 3.64);  // 0.2 s
    speaker.Tone(0, 1.82);    // a 0.1 s rest
    EXPECT_GT(speaker.QueuedSeconds(), 0.2);
    // At most the full 0.3 s, because the device may have begun to play between the calls.
    EXPECT_LE(speaker.QueuedSeconds(), 0.3 + 1e-9);
    // Gives up after some 1.5 s, five times the length of the sound, so a stuck device fails the
    // test and does not hang it.
    for (int i = 0; i < 300 && speaker.QueuedSeconds() > 0; ++i) SDL_Delay(5);
    EXPECT_EQ(speaker.QueuedSeconds(), 0);
  }
  // Comes after the inner block, when the speaker is already gone. Stopping the subsystem also
  // makes the next test's choice of driver count, since SDL reads it when audio starts.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SdlSpeaker, WithoutASoundDeviceTonesAreSilentButTakeTheirTime) {
  setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
  FakeClock clock;
  testing::internal::CaptureStderr();
  {
    SdlSpeaker speaker(clock);
    speaker.Tone(800, 18.2);
    // 18.2 ticks are one second. Without a device the time is taken from the FakeClock, so
    // advancing it by 0.75 leaves 0.25 s.
    EXPECT_NEAR(speaker.QueuedSeconds(), 1.0, 1e-9);
    clock.Advance(0.75);
    EXPECT_NEAR(speaker.QueuedSeconds(), 0.25, 1e-9);
  }
  const std::string notice = testing::internal::GetCapturedStderr();
  EXPECT_NE(notice.find("no sound device"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), notice.size() - 1);  // one line
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The window tests do not overwrite a driver name they find, so the bad one must not stay
  // behind.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlKeys, KeyCodesBecomeNeutralKeys) {
  // The last row is Shift by itself: a modifier gives no key and counts only together with
  // another.
  const struct {
    SDL_Keycode code;
    KeyId id;
  } kCases[] = {
      {SDLK_a, KeyId::kA},         {SDLK_z, KeyId::kZ},         {SDLK_0, KeyId::k0},
      {SDLK_9, KeyId::k9},         {SDLK_F1, KeyId::kF1},       {SDLK_F12, KeyId::kF12},
      {SDLK_HOME, KeyId::kHome},   {SDLK_END, KeyId::kEnd},     {SDLK_PAGEDOWN, KeyId::kPgDn},
      {SDLK_INSERT, KeyId::kIns},  {SDLK_UP, KeyId::kUp},       {SDLK_DOWN, KeyId::kDown},
      {SDLK_RIGHT, KeyId::kRight}, {SDLK_SPACE, KeyId::kSpace}, {SDLK_LSHIFT, KeyId::kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(SDL_GetKeyName(c.code));
    EXPECT_EQ(KeyIdFromSdl(c.code), c.id);
  }
  EXPECT_TRUE(KeyModsFromSdl(KMOD_LCTRL).ctrl);
  EXPECT_TRUE(KeyModsFromSdl(KMOD_LALT).alt);
  // The right Alt is AltGr, which types characters on many keyboards, so only the left one counts
  // as Alt. Shift counts on the right side too.
  EXPECT_FALSE(KeyModsFromSdl(KMOD_RALT).alt);
  EXPECT_TRUE(KeyModsFromSdl(KMOD_RSHIFT).shift);
}

}  // namespace
}  // namespace kivo
