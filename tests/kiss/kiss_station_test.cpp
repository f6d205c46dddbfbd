#include <gtest/gtest.h>

#include "kiss_station.h"
#include "pages/pages.h"
#include "platform/kiss/kiss_tnc_port.h"
#include "support/golden.h"
#include "transmit/paths.h"
#include "transmit/tnc.h"

namespace kivo {
namespace {

using test::KissLines;
using test::KissOf;

// The KISS side of the line, in memory.
struct KissWire {
  std::string pending, sent;
};
class WireBackend : public SerialBackend {
 public:
  explicit WireBackend(std::shared_ptr<KissWire> w) : w_(std::move(w)) {}
  int Pump(std::string& in) override {
    in += w_->pending;
    w_->pending.clear();
    return 0;
  }
  int Write(std::string_view bytes) override {
    w_->sent += bytes;
    return 0;
  }
  int SetModemLines(bool, bool) override { return 0; }
  bool HungUp() const override { return false; }
  std::string WhyHungUp() const override { return "hung up"; }
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return -1; }
  bool InputWaits() const override { return false; }
  void Begin() override {}

 private:
  std::shared_ptr<KissWire> w_;
};

struct MemoryKissStation : test::KissStation {
  std::shared_ptr<KissWire> wire;
  kiss::KissTncPort* port = nullptr;
  // The opener captures `w`, not the member `wire`, which is not yet built when the base
  // constructor takes the lambda. It also keeps `this`, so a copied station would still set the
  // `port` of the first one.
  explicit MemoryKissStation(std::shared_ptr<KissWire> w = std::make_shared<KissWire>())
      : test::KissStation([this, w](int, std::string_view, int, std::unique_ptr<SerialBackend>& out,
                                    std::string&) {
          auto kissPort = std::make_unique<kiss::KissTncPort>(std::make_unique<WireBackend>(w));
          // Taken before the move, since the station owns the port from then on; the pointer is
          // good only while the station keeps that port.
          port = kissPort.get();
          out = std::move(kissPort);
          return 0;
        }),
        wire(w) {}
};

TEST(KissStation, BeaconsGoOutAsUiFramesWithTheTncsSettings) {
  MemoryKissStation s;
  s.Start();
  ASSERT_NE(s.port, nullptr);
  s.t.state.settings.xmtEnabled = -1;  // the operator switches transmission on
  ASSERT_TRUE(s.RunUntil([&] { return !s.wire->sent.empty(); }, 120));
  EXPECT_EQ(s.port->tnc().UnprotoText(), "KIVK01 VIA RELAY,WIDE");
  EXPECT_EQ(kiss::AddressText(s.port->tnc().myCall()), "K1KIS");
  EXPECT_TRUE(s.port->tnc().conversing());

  // Every frame carries one converse line; no command text went on the air.
  const std::vector<std::string> lines = s.ConverseLines();
  const std::vector<std::string> frames = KissLines(s.wire->sent);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(frames.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(frames[i], "K1KIS>KIVK01,RELAY,WIDE:" + lines[i]);
  }
}

TEST(KissStation, HeardFramesReachTheTablesAndJunkDoesNot) {
  MemoryKissStation s;
  s.Start();
  // The explicit lengths matter where a string holds a zero byte, which would otherwise end it
  // early. Good frames stand both before and after the junk, so K2XYZ-9 in the table shows that
  // decoding recovers after damage.
  s.wire->pending = std::string("torn tail of an earlier frame\xC0", 30) +
                    KissOf("W1AW>APRS,WIDE1-1*,WIDE2-1:!4903.50N/07201.75W-Test") +
                    std::string("\xC0\x00\xDBxbad escape\xC0", 15) +
                    kiss::KissWrap(std::string("\x82\xA0\xA4\xA6\x40\x40\xE0", 7)) +  // no source
                    KissOf("N0CALL-9>APRS:>not APRS").substr(0, 12) +
                    "\xC0" +  // torn in the address
                    KissOf("K2XYZ-9>APRS,WIDE2-2:=4100.00N/07400.00W>Mobile");
  // Lines that arrive together wait in the station's partial line until
  // more characters come, so a later packet brings the last ones in.
  s.RunUntil([] { return false; }, 5);
  s.wire->pending = KissOf("K3END>APRS:>later");
  ASSERT_TRUE(s.RunUntil([&] { return s.Row("W1AW") > 0 && s.Row("K2XYZ-9") > 0; }, 60));
  EXPECT_EQ(s.Row("N0CALL-9"), -1);
  EXPECT_GE(s.port->droppedFrames(), 3);
  const Tables& tb = s.t.state.tables;
  EXPECT_LE(tb.stationCount, tb.StationCapacity());
  // Row 0 is the station itself, which is why heard stations are looked for above 0 and an absent
  // call gives -1.
  EXPECT_EQ(tb.stationRecord[0].Get(rec::kCall), "K1KIS    ");
  // The path as heard: W1AW's header with the star after the repeating digipeater.
  EXPECT_NE(
      tb.stationPath[static_cast<size_t>(s.Row("W1AW"))].view().find("W1AW>APRS,WIDE1-1*,WIDE2-1:"),
      std::string::npos);
  EXPECT_FALSE(s.t.state.loop.quitRequested);
}

TEST(KissStation, PathQueryReadsTheUnprotoAnswer) {
  MemoryKissStation s;
  s.Start();
  // Cleared first, so the path found below can only come from the TNC's answer.
  s.t.state.settings.digiPath.clear();
  // Ctrl-C brings the TNC back to its command prompt; in converse mode the query would be sent as
  // a frame of text.
  WriteTnc(s.t.state, s.p, "\x03");
  QueryPath(s.t.state, s.p);
  EXPECT_EQ(s.t.state.settings.digiPath, " VIA RELAY,WIDE");
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

// A KISS TNC does not digipeat by itself: with "digipeat=on" the station
// repeats New-N paths once, never a dupe within 30 s, never past WIDE2.
TEST(KissDigipeater, RepeatsNewNPathsOnceAndWithinTheLimit) {
  MemoryKissStation s;
  s.t.files.WriteLines("SYSTEM\\KIVO.INI", {"digipeat=on", "digipeat_max=2"},
                       Files::Write::kReplace);
  s.Start();
  s.t.state.settings.xmtEnabled = -1;
  s.t.state.settings.logEnabled = -1;
  s.wire->pending = KissOf("N0CALL>APRS,WIDE1-1,WIDE2-1:!4903.50N/07201.75W-Mobile") +
                    KissOf("N0CALL>APRS,W1DIG*,WIDE2-1:!4903.50N/07201.75W-Mobile") +
                    KissOf("N1FAR>APRS,WIDE3-3:>Too far") + KissOf("K1KIS>APRS,WIDE1-1:>Own") +
                    KissOf("N9END>APRS,WIDE2-2:!4904.00N/07202.00W-Last");
  const std::string last = "N9END>APRS,K1KIS*,WIDE2-1:!4904.00N/07202.00W-Last";
  auto repeated = [&] {
    std::vector<std::string> out;
    for (const std::string& l : KissLines(s.wire->sent)) {
      if (l.rfind("K1KIS>", 0) != 0) out.push_back(l);  // not the station's own beacons
    }
    return out;
  };
  ASSERT_TRUE(s.RunUntil(
      [&] {
        const auto r = repeated();
        return std::find(r.begin(), r.end(), last) != r.end();
      },
      60));
  EXPECT_EQ(repeated(), (std::vector<std::string>{
                            "N0CALL>APRS,K1KIS,WIDE1*,WIDE2-1:!4903.50N/07201.75W-Mobile", last}));
  const GateCounts& c = s.t.state.gate.counts;
  EXPECT_EQ(c.Of(GateReason::kDigipeated), 2);
  EXPECT_EQ(c.Of(GateReason::kNotDigiDupe), 1);
  EXPECT_EQ(c.Of(GateReason::kNotDigiLimit), 1);
  EXPECT_EQ(c.Of(GateReason::kNotDigiOwn), 1);
  // The traffic page says why.
  bool saysDupe = false;
  for (int r = 1; r <= s.t.state.tables.trafficCount; ++r) {
    saysDupe |= s.t.state.tables.trafficLog[static_cast<std::size_t>(r)].Trimmed().find(
                    "not digipeated: dupe 0 s ago") != std::string::npos;
  }
  EXPECT_TRUE(saysDupe);
  // With the log on, every decision is in LOGS\GATE.LOG with the packet's header.
  std::vector<std::string> log;
  ASSERT_EQ(s.t.files.ReadLines("LOGS\\GATE.LOG", log), 0);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_NE(log[0].find(" N0CALL>APRS,WIDE1-1,WIDE2-1 digipeated"), std::string::npos) << log[0];
  EXPECT_NE(log[3].find(" K1KIS>APRS,WIDE1-1 not digipeated: own packet"), std::string::npos)
      << log[3];
  // As the operator sees it on the traffic page.
  ShowAllTrafficPage(s.t.state, s.p);
  EXPECT_TRUE(test::MatchesGolden(s.t.screen, "kiss/traffic_reasons"));
  // The station still decoded every one of them.
  EXPECT_GT(s.Row("N0CALL"), 0);
  EXPECT_GT(s.Row("N9END"), 0);
}

TEST(KissDigipeater, OffUnlessTheStartSettingsSayOn) {
  MemoryKissStation s;
  s.Start();
  s.t.state.settings.xmtEnabled = -1;
  s.wire->pending =
      KissOf("N0CALL>APRS,WIDE1-1,WIDE2-1:>Hi") + KissOf("N9END>APRS:!4904.00N/07202.00W-Last");
  ASSERT_TRUE(s.RunUntil([&] { return s.Row("N9END") > 0; }, 60));
  for (const std::string& l : KissLines(s.wire->sent))
    EXPECT_EQ(l.rfind("N0CALL>", 0), std::string::npos);
  EXPECT_EQ(s.t.state.gate.counts.Of(GateReason::kDigipeated), 0);
}

}  // namespace
}  // namespace kivo
