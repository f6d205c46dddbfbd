#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/screen.h"
#include "platform/headless/fake_clock.h"
#include "platform/sdl2/sdl_devices.h"

namespace kivo {
namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    window_ = std::make_unique<SdlWindow>();
    std::string why;
    ASSERT_TRUE(window_->Open(1, why)) << why;
    window_->PumpEvents();
  }
  void TearDown() override {
    window_.reset();
    SDL_Quit();
  }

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
  const Key want[] = {{'a', 0}, {0, 59}, {3, 46},  {0, 45},  {13, 28}, {13, 28}, {27, 1},
                      {8, 14},  {9, 15}, {0, 132}, {0, 134}, {0, 75},  {0, 83},  {'@', 0}};
  for (const Key& k : want) {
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
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  const MouseState m = window_->Read();
  EXPECT_EQ(m.x, 320);
  EXPECT_EQ(m.y, 175);
  EXPECT_EQ(m.buttons, 2);

  EXPECT_FALSE(window_->TakeCloseRequest());
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  window_->PumpEvents();
  EXPECT_TRUE(window_->TakeCloseRequest());
  EXPECT_FALSE(window_->TakeCloseRequest());
  EXPECT_FALSE(window_->closedForGood());
}

TEST_F(SdlWindowTest, TheVisiblePageFillsTheWindowAtFourToThree) {
  gfx::Screen screen;
  screen.Pset(0, 0, 15);
  screen.Pset(639, 349, 14);
  screen.Pset(320, 175, 12);
  window_->Present(screen);
  SDL_Renderer* r = window_->renderer();
  auto at = [&](int x, int y) {
    uint32_t px = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGB888, &px, 4);
    return px & 0xFFFFFF;
  };
  EXPECT_EQ(at(0, 0), screen.Rgb(15));
  EXPECT_EQ(at(639, 479), screen.Rgb(14));
  EXPECT_EQ(at(320, 240), screen.Rgb(12));
  EXPECT_EQ(at(321, 240), screen.Rgb(0));
}

TEST_F(SdlWindowTest, AnUnchangedPictureIsSkippedButEveryChangeIsShown) {
  gfx::Screen screen;
  SDL_Renderer* r = window_->renderer();
  auto at = [&](int x, int y) {
    uint32_t px = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGB888, &px, 4);
    return px & 0xFFFFFF;
  };
  screen.Pset(100, 100, 9);
  window_->Present(screen);
  window_->Present(screen);  // nothing new: the window keeps its picture
  const int y = 100 * kAspectHeight / 350;
  EXPECT_EQ(at(100, y), screen.Rgb(9));
  screen.Pset(100, 100, 4);
  window_->Present(screen);
  EXPECT_EQ(at(100, y), screen.Rgb(4));
  screen.SetPalette(4, 63);  // the same pixels in another colour
  window_->Present(screen);
  EXPECT_EQ(at(100, y), 0xFFFFFFu);
}

TEST(SdlSpeaker, TonesQueueAndDrainOnTheSoundDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  FakeClock clock;
  {
    SdlSpeaker speaker(clock);
    speaker.Tone(800, 3.64);  // 0.2 s
    speaker.Tone(0, 1.82);    // a 0.1 s rest
    EXPECT_GT(speaker.QueuedSeconds(), 0.2);
    EXPECT_LE(speaker.QueuedSeconds(), 0.3 + 1e-9);
    for (int i = 0; i < 300 && speaker.QueuedSeconds() > 0; ++i) SDL_Delay(5);
    EXPECT_EQ(speaker.QueuedSeconds(), 0);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SdlSpeaker, WithoutASoundDeviceTonesAreSilentButTakeTheirTime) {
  setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
  FakeClock clock;
  testing::internal::CaptureStderr();
  {
    SdlSpeaker speaker(clock);
    speaker.Tone(800, 18.2);
    EXPECT_NEAR(speaker.QueuedSeconds(), 1.0, 1e-9);
    clock.Advance(0.75);
    EXPECT_NEAR(speaker.QueuedSeconds(), 0.25, 1e-9);
  }
  const std::string notice = testing::internal::GetCapturedStderr();
  EXPECT_NE(notice.find("no sound device"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), notice.size() - 1);  // one line
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlKeys, KeyCodesBecomeNeutralKeys) {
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
  EXPECT_FALSE(KeyModsFromSdl(KMOD_RALT).alt);
  EXPECT_TRUE(KeyModsFromSdl(KMOD_RSHIFT).shift);
}

}  // namespace
}  // namespace kivo
