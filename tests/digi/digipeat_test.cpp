#include "digi/digipeat.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(Digipeat, NewNPathsAsTheModeAndLimitAllow) {
  const struct {
    const char* heard;
    DigiMode mode;
    const char* sent;    // "" when not repeated
    const char* reason;  // "" when no decision at all
  } kCases[] = {
      {"N0CALL>APRS,WIDE1-1,WIDE2-1:>Hi", DigiMode::kOn, "N0CALL>APRS,K3DIG,WIDE1*,WIDE2-1:>Hi",
       "digipeated"},
      {"N0CALL>APRS,W1DIG,WIDE1*,WIDE2-1:>Hi", DigiMode::kOn,
       "N0CALL>APRS,W1DIG,WIDE1,K3DIG,WIDE2*:>Hi", "digipeated"},
      {"N0CALL>APRS,WIDE2-2:>Hi", DigiMode::kOn, "N0CALL>APRS,K3DIG*,WIDE2-1:>Hi", "digipeated"},
      {"N0CALL>APRS,WIDE3-3:>Hi", DigiMode::kOn, "", "not digipeated: WIDE3-3 beyond WIDE2"},
      {"N0CALL>APRS,WIDE2-5:>Hi", DigiMode::kOn, "", "not digipeated: WIDE2-5 beyond WIDE2"},
      {"N0CALL>APRS,K3DIG:>Hi", DigiMode::kOn, "N0CALL>APRS,K3DIG*:>Hi", "digipeated"},
      {"N0CALL>APRS,k3dig,WIDE2-1:>Hi", DigiMode::kFillIn, "N0CALL>APRS,K3DIG*,WIDE2-1:>Hi",
       "digipeated"},
      {"N0CALL>APRS,HILL:>Hi", DigiMode::kOn, "N0CALL>APRS,K3DIG*:>Hi", "digipeated"},
      {"N0CALL>APRS,WIDE1-1:>Hi", DigiMode::kFillIn, "N0CALL>APRS,K3DIG,WIDE1*:>Hi", "digipeated"},
      {"N0CALL>APRS,WIDE2-1:>Hi", DigiMode::kFillIn, "", "not digipeated: WIDE2-1 beyond WIDE1-1"},
      {"N0CALL>APRS,WIDE1-1:>Hi", DigiMode::kIsDown, "N0CALL>APRS,K3DIG,WIDE1*:>Hi", "digipeated"},
      // Nothing for a digipeater here: no decision to log.
      {"N0CALL>APRS,RELAY,WIDE:>Hi", DigiMode::kOn, "", ""},
      {"N0CALL>APRS,W1DIG*,WIDE1:>Hi", DigiMode::kOn, "", ""},
      {"N0CALL>APRS:>Hi", DigiMode::kOn, "", ""},
      {"N0CALL>APRS,W1DIG,WIDE2-1:>Hi", DigiMode::kOn, "", ""},
      {"N0CALL>APRS,WIDE1-1:>Hi", DigiMode::kOff, "", ""},
      {"not a packet", DigiMode::kOn, "", ""},
      // Never our own, never twice.
      {"K3DIG>APRS,WIDE1-1:>Hi", DigiMode::kOn, "", "not digipeated: own packet"},
      {"N0CALL>APRS,K3DIG,WIDE1*,WIDE2-1:>Hi", DigiMode::kOn, "",
       "not digipeated: already repeated here"},
      {"N0CALL>APRS,WIDE1-1,WIDE2-1,WIDE3-1,WIDE4-1,WIDE5-1,WIDE6-1,WIDE7-1,WIDE1-1:>Hi",
       DigiMode::kOn, "", "not digipeated: path full"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.heard);
    DigiInput in;
    in.ownCall = "K3DIG";
    in.alias = "HILL";
    in.mode = c.mode;
    in.canTransmit = true;
    in.now = 100;
    const GateDecision d = DecideDigipeat(c.heard, in);
    EXPECT_EQ(d.candidate, *c.reason != '\0');
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(d.pass, *c.sent != '\0');
    EXPECT_EQ(d.line, c.sent);
    // A fill-in digipeater's many refusals stay off the traffic page.
    if (c.mode == DigiMode::kFillIn && d.candidate) {
      EXPECT_EQ(d.show, d.pass);
    }
  }
}

TEST(Digipeat, DupesTheInternetAndTheTransmitterHoldItBack) {
  const struct {
    const char* name;
    DigiMode mode;
    double sameSentAt;
    bool internetUp, canTransmit;
    const char* reason;
    GateReason why;
  } kCases[] = {
      {"dupe", DigiMode::kOn, 88, false, true, "not digipeated: dupe 12 s ago",
       GateReason::kNotDigiDupe},
      {"dupe long ago", DigiMode::kOn, 69, false, true, "digipeated", GateReason::kDigipeated},
      {"link up", DigiMode::kIsDown, -1, true, true, "not digipeated: internet link is up",
       GateReason::kNotDigiNetUp},
      {"link down", DigiMode::kIsDown, -1, false, true, "digipeated", GateReason::kDigipeated},
      {"link up, always on", DigiMode::kOn, -1, true, true, "digipeated", GateReason::kDigipeated},
      {"no transmitter", DigiMode::kOn, -1, false, false, "not digipeated: transmitter off",
       GateReason::kNotDigiNoTx},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    DigiInput in;
    in.ownCall = "K3DIG";
    in.mode = c.mode;
    in.now = 100;
    in.sameSentAt = c.sameSentAt;
    in.internetUp = c.internetUp;
    in.canTransmit = c.canTransmit;
    const GateDecision d = DecideDigipeat("N0CALL>APRS,WIDE1-1:>Hi", in);
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(d.why, c.why);
  }
}

}  // namespace
}  // namespace kivo
