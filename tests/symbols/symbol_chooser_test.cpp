#include <gtest/gtest.h>

#include <string>

#include "support/test_station.h"
#include "symbols/symbol_pages.h"

namespace kivo {
namespace {

TEST(SymbolChooser, PicksByFirstLetterAndOverlay) {
  const struct {
    const char* keys;
    const char* result;
  } kCases[] = {
      {"c1", "/>"},   // "c" is upper-cased: the first C name is the car
      {"d6", "\\#"},  // the sixth D name: the overlay digipeater; no overlay key
      {"d6{Enter}", "\\#"}, {"d65", "5#"},  // an overlay character replaces the table
      {"d6x", "X#"},                        // keys are upper-cased
      {"d6!", "\\#"},                       // not an overlay character: kept
      {"{Enter}", "/-"},                    // Enter leaves the symbol unchanged
      {"cd6", "\\#"},                       // a new letter lists again
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TestStation t;
    t.keys.Type(c.keys);
    std::string symbol = "/-";
    ChooseSymbol(t.state, t.platform, symbol);
    EXPECT_EQ(symbol, c.result);
    EXPECT_EQ(t.state.symbols.symbolNames[0], "//None");
  }
}

TEST(SymbolChooser, NamesFileKeepsItsLimits) {
  test::TestStation t;
  ASSERT_EQ(LoadSymbolNames(t.state, t.platform), 0);
  const SymbolState& ss = t.state.symbols;
  EXPECT_LE(ss.symbolNameCount, 135);
  int perLetter[256] = {};
  for (int i = 1; i <= ss.symbolNameCount; ++i) {
    const std::string& n = ss.symbolNames[static_cast<size_t>(i)];
    ASSERT_GE(n.size(), 3u);
    EXPECT_TRUE(n[0] == '/' || n[0] == '\\') << n;
    EXPECT_LE(++perLetter[static_cast<unsigned char>(n[2])], 9) << n;
  }
}

TEST(SymbolChooser, MissingFileLeavesTheSymbol) {
  test::TestStation t("", false);
  std::string symbol = "/-";
  t.keys.Type("c1");
  ChooseSymbol(t.state, t.platform, symbol);
  EXPECT_EQ(symbol, "/-");
  EXPECT_NE(t.state.error.errorCode, 0);
  EXPECT_EQ(t.state.error.traceText, "Cant find SYSTEM\\SYMBOLS.SYS");
}

}  // namespace
}  // namespace kivo
