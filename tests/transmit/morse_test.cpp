#include "core/morse.h"

#include <gtest/gtest.h>

#include "core/prompt.h"
#include "gfx/screen.h"
#include "setup/status_rows.h"
#include "tx_fixture.h"

namespace kivo {
namespace {

constexpr double kUnit20 = 0.75;  // ticks per unit at 20 words per minute

std::vector<CwTone> Expect(std::initializer_list<CwTone> tones) {
  return tones;
}

TEST(Morse, ElementsAndGaps) {
  const double u = kUnit20;
  const struct {
    const char* text;
    std::vector<CwTone> tones;
  } kCases[] = {
      {"E", Expect({{800, u}, {0, u}, {0, 3 * u}})},
      {"e", Expect({{800, u}, {0, u}, {0, 3 * u}})},
      {"0", Expect({{800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {0, 3 * u}})},
      // A blank is three silent elements: a word gap.
      {" ", Expect({{0, 3 * u}, {0, u}, {0, 3 * u}, {0, u}, {0, 3 * u}, {0, u}, {0, 3 * u}})},
      // "." ends at its own elements (.-.-.-), not running into ",".
      {".", Expect({{800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {0, 3 * u}})},
      {"/", Expect({{800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {800, 3 * u},
                    {0, u},
                    {800, u},
                    {0, u},
                    {0, 3 * u}})},
      {"#", {}},  // no code: nothing
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CwTones(c.text, 20), c.tones);
  }
}

TEST(Morse, SpeedBelowFiveCountsAsFive) {
  EXPECT_DOUBLE_EQ(CwTones("E", 1)[0].ticks, 3);
  EXPECT_DOUBLE_EQ(CwTones("E", 5)[0].ticks, 3);
  EXPECT_DOUBLE_EQ(CwTones("E", 10)[0].ticks, 1.5);
}

// A speaker that plays nothing until the test says so: what a sound request
// left in its queue is still there when the request has returned.
class HeldSpeaker : public Speaker {
 public:
  void Tone(double frequencyHz, double durationTicks) override {
    queue_.push_back({frequencyHz, durationTicks});
  }
  double QueuedSeconds() const override {
    double ticks = 0;
    for (const ToneRecord& t : queue_) ticks += t.durationTicks;
    return ticks / kTicksPerSecond;
  }
  const std::vector<ToneRecord>& queue() const { return queue_; }
  void PlayAll() { queue_.clear(); }

 private:
  std::vector<ToneRecord> queue_;
};

struct HeldStation {
  test::TxStation s;
  HeldSpeaker speaker;
  Platform p{s.t.screen, s.t.display, s.t.keys,    s.t.mouse, s.serial, speaker,
             s.t.clock,  s.t.files,   s.t.printer, s.t.shell, s.t.host};
  State& st = s.st;
  long Yields() const { return s.t.host.yields(); }
};

std::vector<ToneRecord> Records(const std::vector<CwTone>& tones) {
  std::vector<ToneRecord> out;
  for (const CwTone& t : tones) out.push_back({t.hz, t.ticks});
  return out;
}

TEST(Morse, SendCwQueuesTheCodeAndReturnsAtOnce) {
  HeldStation h;
  const double start = h.s.t.clock.Elapsed();
  const long yields = h.Yields();
  SendCw(h.st, h.p, "R");  // .-. and the gaps: 11 units
  EXPECT_EQ(h.Yields(), yields) << "nothing waited on the clock";
  EXPECT_EQ(h.s.t.clock.Elapsed(), start);
  ASSERT_EQ(h.speaker.queue().size(), 7u);
  EXPECT_EQ(h.speaker.queue(), Records(CwTones("R", 20)));
  EXPECT_DOUBLE_EQ(h.speaker.QueuedSeconds(), 11 * kUnit20 / kTicksPerSecond);

  // A second text waits behind the first in the queue, in the order asked.
  SendCw(h.st, h.p, "test de N0CALL");
  std::vector<ToneRecord> both = Records(CwTones("R", 20));
  const std::vector<ToneRecord> second = Records(CwTones("test de N0CALL", 20));
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(h.speaker.queue(), both);
  EXPECT_EQ(h.Yields(), yields);
}

TEST(AlertSound, EveryKindQueuesAndReturnsAtOnce) {
  for (int kind : {1, 2, 7, 8, 9, 10, 11, 12, 13, 14}) {
    SCOPED_TRACE(kind);
    HeldStation h;
    const long yields = h.Yields();
    AlertSound(h.st, h.p, kind);
    EXPECT_EQ(h.Yields(), yields);
    EXPECT_FALSE(h.speaker.queue().empty());
  }
}

// The alarm sounds on every pass; rounds that the speaker has not yet begun
// are not piled up behind the one waiting.
TEST(AlertSound, TheAlarmKeepsOneRoundWaiting) {
  HeldStation h;
  for (int pass = 0; pass < 20; ++pass) AlertSound(h.st, h.p, 14);
  EXPECT_EQ(h.speaker.queue().size(), 2u * 15u);  // two rounds of eight beeps and seven rests
  h.speaker.PlayAll();
  AlertSound(h.st, h.p, 14);
  EXPECT_EQ(h.speaker.queue().size(), 15u);
}

// True when the corner (row 1 from column 61) shows the text as printed on a fresh screen.
bool CornerShows(const gfx::Screen& screen, const std::string& text) {
  gfx::Screen expected;
  expected.SetTextRows(screen.textRows());
  std::string padded = text;
  padded.resize(20, ' ');
  expected.PrintAt(1, 61, padded, 15);
  const int h = expected.cellHeight();
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 60 * 8 + 1; x < 80 * 8 - 1; ++x) {
      if (screen.Point(x, y) != expected.Point(x, y)) return false;
    }
  }
  return true;
}

// The corner says the code is being sent while it plays, and gives way to
// the timers once the speaker is done.
TEST(Morse, TheCornerSaysSendingWhileTheCodePlays) {
  HeldStation h;
  SendCw(h.st, h.p, "test de N0CALL");
  EXPECT_TRUE(CornerShows(h.s.t.screen, "Sending CW"));
  ModeCorner(h.st, h.p);
  EXPECT_TRUE(CornerShows(h.s.t.screen, "Sending CW")) << "still playing";
  h.speaker.PlayAll();
  ModeCorner(h.st, h.p);
  EXPECT_FALSE(CornerShows(h.s.t.screen, "Sending CW"));
  EXPECT_TRUE(CornerShows(h.s.t.screen, CornerTimers(h.st, h.s.Now()).text));
}

TEST(Morse, SilentWhenAsked) {
  const struct {
    const char* why;
    void (*set)(State&, double now);
  } kCases[] = {
      {"text screen", [](State& st, double) { st.screen.textScreen = true; }},
      {"quiet beeps", [](State& st, double) { st.settings.quietBeeps = -1; }},
      {"internet just started",
       [](State& st, double now) {
         st.tables.fastAddSet = true;
         st.tables.fastAddStart = now - 99;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    test::TxStation s;
    c.set(s.st, s.Now());
    SendCw(s.st, s.p, "EH");
    EXPECT_TRUE(s.t.speaker.tones().empty());
  }
  test::TxStation s;
  s.st.tables.fastAddSet = true;
  s.st.tables.fastAddStart = s.Now() - 101;
  SendCw(s.st, s.p, "EH");
  EXPECT_FALSE(s.t.speaker.tones().empty());
}

}  // namespace
}  // namespace kivo
