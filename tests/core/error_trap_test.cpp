#include "core/error_trap.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/morse.h"
#include "core/station_table.h"
#include "gfx/screen.h"
#include "platform/errors.h"
#include "station/main_loop.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// True when the text shows at a row and column of the active page, as the
// same text printed on a fresh screen looks.
bool Shows(const gfx::Screen& screen, int row, int col, const std::string& text, int colour = 15) {
  gfx::Screen expected;
  expected.PrintAt(row, col, text, colour);
  // The cell height comes from the fresh screen, so the tested screen must have the same one to
  // match. Row 1, column 56 starts at x = 440, as characters are 8 pixels wide. Pixels after the
  // last character are not compared.
  const int cell = expected.cellHeight();
  for (int y = (row - 1) * cell; y < row * cell; ++y) {
    for (int x = (col - 1) * 8; x < (col - 1 + static_cast<int>(text.size())) * 8; ++x) {
      if (screen.Point(x, y) != expected.Point(x, y)) return false;
    }
  }
  return true;
}

// The tones a text makes in Morse at the station's speed.
std::vector<ToneRecord> MorseOf(const State& st, std::string_view text) {
  std::vector<ToneRecord> tones;
  for (const CwTone& t : CwTones(text, st.settings.cwSpeed)) tones.push_back({t.hz, t.ticks});
  return tones;
}

// File errors put the file name before the reason. A missing path and the three device codes show
// a fixed text instead, although fileName is set in each case.
TEST(ErrorTrap, FileFailuresAreNamedOnTheTopLine) {
  const struct {
    int code;
    const char* shown;
  } kCases[] = {
      {err::kFileNotFound, "BAKS\\NOPE.BK-NotFound"},
      {err::kBadFileNumber, "BAKS\\NOPE.BK-Bad#"},
      {err::kBadFileName, "BAKS\\NOPE.BK-BadName"},
      {err::kPathNotFound, "ERROR! Check your KIVO SUBDIRECTORIES"},
      {err::kDeviceTimeout, "*DEVICE FAULT* "},
      {err::kDeviceFault, "*DEVICE FAULT* "},
      {err::kOutOfPaper, "*DEVICE FAULT* "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    // A new station per case, so that tones and screen text of the case before can't satisfy the
    // checks.
    test::TestStation t;
    t.state.error.fileName = "BAKS\\NOPE.BK";
    EXPECT_EQ(ErrorTrap(t.state, t.platform, c.code), Continuation::kResumeNext);
    EXPECT_EQ(t.state.error.errorCode, c.code);
    EXPECT_EQ(t.speaker.tones(), MorseOf(t.state, "EH"));
    EXPECT_TRUE(Shows(t.screen, 1, 56, c.shown));
  }
}

TEST(ErrorTrap, AMissingFileResumesAfterTheRead) {
  test::TestStation t;
  t.state.error.fileName = "BAKS\\NOPE.BK";
  std::vector<std::string> lines;
  // Trapped hands the code back after the trap has reported it, so the caller still learns that
  // the read failed.
  const int code =
      Trapped(t.state, t.platform, [&] { return t.files.ReadLines("BAKS\\NOPE.BK", lines); });
  EXPECT_EQ(code, err::kFileNotFound);
  EXPECT_EQ(t.state.error.errorCode, err::kFileNotFound);
  EXPECT_TRUE(Shows(t.screen, 1, 56, "BAKS\\NOPE.BK-NotFound"));
}

TEST(ErrorTrap, ADeviceFaultFromThePrinterResumes) {
  test::TestStation t;
  t.printer.SetFailure(err::kOutOfPaper);
  const int code = Trapped(t.state, t.platform, [&] { return t.printer.PrintLine("x"); });
  EXPECT_EQ(code, err::kOutOfPaper);
  EXPECT_TRUE(Shows(t.screen, 1, 56, "*DEVICE FAULT* "));
}

TEST(ErrorTrap, InputOutputErrorsAreRetriedABoundedNumberOfTimes) {
  test::TestStation t;
  int calls = 0;
  // Calls 1 to 3 fail and the fourth returns 0, so three retries end in success and the caller
  // sees no error.
  EXPECT_EQ(Trapped(t.state, t.platform, [&] { return ++calls < 4 ? err::kDeviceIo : 0; }), 0);
  EXPECT_EQ(calls, 4);
  calls = 0;
  EXPECT_EQ(Trapped(t.state, t.platform,
                    [&] {
                      ++calls;
                      return err::kDeviceIo;
                    }),
            err::kDeviceIo);
  // The first try comes on top of the retries; after the last one the error code is returned
  // instead of trying for ever.
  EXPECT_EQ(calls, kMaxDeviceRetries + 1);
}

TEST(ErrorTrap, OverflowIsQuiet) {
  test::TestStation t;
  t.state.error.traceText = "TNCcomms";
  EXPECT_EQ(ErrorTrap(t.state, t.platform, err::kCommOverflow), Continuation::kResumeNext);
  EXPECT_EQ(t.state.error.traceText, "");
  EXPECT_TRUE(t.speaker.tones().empty());
  EXPECT_TRUE(Shows(t.screen, 1, 56, "Comm-buffer-overflow"));
  test::TestStation u;
  // With the internet link present the same code leaves the trace text alone and shows no message;
  // without it, the trace is cleared and the top line tells of the overflow.
  u.state.settings.telnetPresent = -1;
  u.state.error.traceText = "DoRcvPkt";
  ErrorTrap(u.state, u.platform, err::kCommOverflow);
  EXPECT_EQ(u.state.error.traceText, "DoRcvPkt");
  EXPECT_FALSE(Shows(u.screen, 1, 56, "Comm-buffer-overflow"));
}

// While a probe mode is set, code 5 is the answer "not supported" and lowers one thing: the screen
// mode to 8 or to 2, the rows to 25, or two pages to one. The error code stays 0. Code 53 in the
// last case is no such answer, so the probe's setting stays and the code is recorded as in general
// mode.
TEST(ErrorTrap, ProbesAnswerOnlyIllegalFunction) {
  const struct {
    TrapMode mode;
    int code;
    int screenMode, maxRows;
    bool twoPages;
    bool general;
  } kCases[] = {
      {TrapMode::kMode9Probe, 5, 8, 43, true, false},
      {TrapMode::kMode8Probe, 5, 2, 43, true, false},
      {TrapMode::kRowsProbe, 5, 9, 25, true, false},
      {TrapMode::kPagesProbe, 5, 9, 43, false, false},
      {TrapMode::kMode9Probe, 53, 9, 43, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    test::TestStation t;
    t.state.screen.maxTextRows = 43;
    t.state.screen.twoPages = true;
    SetTrap(t.state, c.mode);
    EXPECT_EQ(ErrorTrap(t.state, t.platform, c.code), Continuation::kResumeNext);
    EXPECT_EQ(t.state.screen.screenMode, c.screenMode);
    EXPECT_EQ(t.state.screen.maxTextRows, c.maxRows);
    EXPECT_EQ(t.state.screen.twoPages, c.twoPages);
    EXPECT_EQ(t.state.error.errorCode, c.general ? c.code : 0);
  }
}

TEST(ErrorTrap, UnexpectedFailureShowsTheRedReport) {
  const struct {
    const char* keys;
    bool quits;
  } kCases[] = {{"{Enter}", false}, {"q{Enter}", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TestStation t;
    t.state.tables.statusIndex = 5;
    t.state.tables.currentStation = 3;
    t.state.error.traceText = "Parsepak";
    // Typed beforehand, because ErrorTrap itself waits for the answer before it throws.
    t.keys.Type(c.keys);
    // Both answers throw; Q differs by setting quitRequested, which the loop finds afterwards.
    EXPECT_THROW(ErrorTrap(t.state, t.platform, err::kIllegalFunction), RestartLoop);
    EXPECT_EQ(t.state.loop.quitRequested, c.quits);
    EXPECT_EQ(t.state.error.errorCode, 0);
    // y = 156 lies in the twelfth row of 14 pixels, one row above the first report line checked.
    EXPECT_EQ(t.screen.Point(5, 11 * 14 + 2), 12) << "the red box";
    EXPECT_TRUE(Shows(t.screen, 13, 1, "LM,PM: 5  3 "));
    EXPECT_TRUE(Shows(t.screen, 16, 1, "ES$Parsepak"));
    EXPECT_TRUE(Shows(t.screen, 17, 1, "OOOPS! ERR number 5  Hit ENTER to resume or Q to Quit"));
  }
}

// No keys are typed here: this code goes back to the loop without an answer from the operator.
TEST(ErrorTrap, OutOfStringSpaceRestartsTheLoop) {
  test::TestStation t;
  EXPECT_THROW(ErrorTrap(t.state, t.platform, err::kOutOfStringSpace), RestartLoop);
  EXPECT_EQ(t.state.error.errorCode, 0);
  EXPECT_FALSE(t.state.loop.quitRequested);
}

// A TNC port that hands out one line at a time and fails once, while the
// line after a number of lines is read, with an error code.
class FailingSerial : public Serial {
 public:
  FailingSerial(std::vector<std::string> lines, int failAt, int code)
      : lines_(lines.begin(), lines.end()), failAt_(failAt), code_(code) {}
  int Open(int, std::string_view, int) override { return 0; }
  void Close(int) override {}
  bool IsOpen(int) const override { return true; }
  int Waiting(int channel) override {
    return channel == 1 && !lines_.empty() ? static_cast<int>(lines_.front().size()) : 0;
  }
  std::string Read(int channel, int) override {
    if (channel != 1 || lines_.empty()) return {};
    std::string line = lines_.front();
    lines_.pop_front();
    ++read_;
    return line;
  }
  int Write(int, std::string_view) override { return 0; }
  int SetModemLines(int, bool, bool) override { return 0; }
  int TakeError(int channel) override {
    if (channel != 1 || read_ != failAt_) return 0;
    return std::exchange(code_, 0);
  }
  std::string WhyNotOpen() const override { return {}; }
  bool InputWaits(int) const override { return false; }
  bool TakeCut(int) override { return false; }
  void Begin(int) override {}
  void Report(int, std::string) override {}
  bool TakeNews(PortNews&) override { return false; }
  void InputDescriptors(std::vector<int>&) const override {}

 private:
  std::deque<std::string> lines_;
  int failAt_;
  int code_;
  int read_ = 0;
};

TEST(ErrorTrap, TheLoopGoesOnAfterARestart) {
  test::TestStation t;
  FailingSerial serial(
      {"AAAAAA>APRS:!4903.50N/07201.75W-one\r", "BBBBBB>APRS:!4904.50N/07202.75W-two\r",
       "CCCCCC>APRS:!4905.50N/07203.75W-three\r"},
      2, err::kOutOfStringSpace);
  // The same devices as the test station's own platform, with just the serial port replaced.
  Platform p{t.screen, t.display, t.keys,    t.mouse, serial, t.speaker,
             t.clock,  t.files,   t.printer, t.shell, t.host};
  t.state.settings.tncPresent = -1;
  // Nobody quits in this test, so the run limit is what ends MainLoop.
  t.host.SetRunSeconds(5);
  MainLoop(t.state, p);
  EXPECT_FALSE(t.state.loop.quitRequested);
  EXPECT_EQ(t.state.error.errorCode, 0);
  // The line being read when the trap hit is handed on in the next pass.
  for (const char* call : {"AAAAAA", "BBBBBB", "CCCCCC"}) {
    FindStation(t.state, p, call);
    // Row 0 is the own station, so a heard one must be at row 1 or later.
    EXPECT_GE(t.state.tables.currentStation, 1) << call;
  }
}

TEST(ErrorTrap, TheQuitAnswerEndsTheLoop) {
  test::TestStation t;
  FailingSerial serial({"AAAAAA>APRS:!4903.50N/07201.75W-one\r"}, 1, err::kOutOfMemory);
  Platform p{t.screen, t.display, t.keys,    t.mouse, serial, t.speaker,
             t.clock,  t.files,   t.printer, t.shell, t.host};
  t.state.settings.tncPresent = -1;
  t.keys.Type("{Wait 1}Q{Enter}");
  t.host.SetRunSeconds(30);
  MainLoop(t.state, p);
  EXPECT_TRUE(t.state.loop.quitRequested);
  EXPECT_EQ(t.state.loop.exitStatus, 1);
  // Well under the 30 seconds allowed, so it was the answer that ended the loop and not the run
  // limit.
  EXPECT_LT(t.clock.Elapsed(), 10);
  EXPECT_TRUE(Shows(t.screen, 13, 1, "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's..."));
}

}  // namespace
}  // namespace kivo
