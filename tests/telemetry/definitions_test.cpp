#include "telemetry/definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "telemetry/summary.h"

namespace kivo {
namespace {

TelemetryNames Filed(const std::vector<std::string>& messages) {
  TelemetryNames n;
  for (const std::string& m : messages) EXPECT_TRUE(ApplyDefinition(m, n)) << m;
  return n;
}

TEST(TelemetryDefinitions, NamesUnitsAndScalesInAnyOrder) {
  const TelemetryReport r = *ParseTelemetryReport("T#005,132,090,200,000,001,10100000");
  const struct {
    const char* name;
    std::vector<std::string> messages;
    const char* channel1;
    const char* channel2;
    const char* bit1;
    const char* bit3;
    const char* title;
  } kCases[] = {
      {"none", {}, "A1 132", "A2 90", "B1=on", "B3=on", ""},
      {"all four",
       {"PARM.Battery,Temp,Solar,Spare,Load,Door,Fan,Heat", "UNIT.V,C,W,,A,open,on,on",
        "EQNS.0,0.1,0,0,0.5,-40,0,1,0,0,1,0,0,1,0", "BITS.10111111,Digi power"},
       "Battery 13.2 V",
       "Temp 5 C",
       "Door=on (open)",
       "Heat=on (on)",
       "Digi power"},
      {"out of order",
       {"BITS.10111111,Digi power", "EQNS.0,0.1,0,0,0.5,-40", "UNIT.V,C", "PARM.Battery,Temp"},
       "Battery 13.2 V",
       "Temp 5 C",
       "B1=on",
       "B3=on",
       "Digi power"},
      {"partial: names only", {"PARM.Battery"}, "Battery 132", "A2 90", "B1=on", "B3=on", ""},
      {"partial equations keep the default",
       {"EQNS.0,0.1,0"},
       "A1 13.2",
       "A2 90",
       "B1=on",
       "B3=on",
       ""},
      {"redefined names replace all",
       {"PARM.Battery,Temp", "UNIT.V,C", "PARM.Volts"},
       "Volts 132 V",
       "A2 90 C",
       "B1=on",
       "B3=on",
       ""},
      {"quadratic", {"EQNS.0.01,0,1"}, "A1 175.24", "A2 90", "B1=on", "B3=on", ""},
      {"sense: 0 means on", {"BITS.00000000,Site"}, "A1 132", "A2 90", "B1=off", "B3=off", "Site"},
      {"message number",
       {"PARM.Battery,Temp{12", "BITS.11111111,Title{AB}CD"},
       "Battery 132",
       "Temp 90",
       "B1=on",
       "B3=on",
       "Title"},
      {"bad numbers keep the defaults",
       {"EQNS.x,0.1,zz,,,"},
       "A1 13.2",
       "A2 90",
       "B1=on",
       "B3=on",
       ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TelemetryNames n = Filed(c.messages);
    EXPECT_EQ(AnalogText(n, 0, r), c.channel1);
    EXPECT_EQ(AnalogText(n, 1, r), c.channel2);
    EXPECT_EQ(BitText(n, 0, r), c.bit1);
    EXPECT_EQ(BitText(n, 2, r), c.bit3);
    EXPECT_EQ(n.title, c.title);
  }
}

TEST(TelemetryDefinitions, OnlyTheFourWordsAreDefinitions) {
  TelemetryNames n;
  for (const char* text : {"PARM", "parm.Battery", "Hello", "", "UNITS.V", "EQNS"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DefinitionKind(text), 0);
    EXPECT_FALSE(ApplyDefinition(text, n));
  }
  EXPECT_EQ(n.have, 0);
  // Names are cut and kept printable.
  ASSERT_TRUE(ApplyDefinition("PARM.A very long channel name indeed,\x01\x02", n));
  EXPECT_EQ(n.names[0], "A very long channel");  // cut to the width, then trimmed
  EXPECT_EQ(n.names[1], "??");
  EXPECT_EQ(n.have, TelemetryNames::kParm);
}

}  // namespace
}  // namespace kivo
