#include "transmit/next_tx_time.h"
#include "station/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivo {
namespace {

// The gaps NextTxTime gives from a start interval, one per call.
std::vector<float> Gaps(const State& st, float interval, float factor, int n) {
  // The interval is a copy that each call overwrites and the next one reads; the current time
  // stays at 1000, so due shows just the latest gap.
  std::vector<float> out;
  double due = 0;
  for (int i = 0; i < n; ++i) {
    NextTxTime(st, 1000, interval, factor, 1, 1, due);
    EXPECT_DOUBLE_EQ(due, 1000 + static_cast<double>(interval));
    out.push_back(interval);
  }
  return out;
}

TEST(NextTxTime, PositionBackOffWithTwoHops) {
  State st;  // " VIA RELAY,WIDE", at most 1800 s: the ceiling is 1200 s
  const std::vector<float> want = {9.6f,   20.2f,  40.5f,   78.9f, 151.8f,
                                   290.5f, 554.0f, 1054.5f, 1200,  1200};
  // 4 x 1.9 + 2 = 9.6, then 9.6 x 1.9 + 2 = 20.24. After 1054.5 the next step would be about 2005
  // and is held at 1200. The tolerance covers the wanted values being rounded to one decimal.
  const std::vector<float> got = Gaps(st, 4, 1.9f, 10);
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i], want[i], 0.06);
  }
}

TEST(NextTxTime, StatusAndObjectFactors) {
  State st;
  // A new status starts at 8 s, an object at step 8.
  const std::vector<float> status = Gaps(st, 8, 2.1f, 7);
  const float wantStatus[] = {18.8f, 41.48f, 89.108f, 189.13f, 399.17f, 840.25f, 1200};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(status[i], wantStatus[i], 0.01) << i;
  const std::vector<float> object = Gaps(st, 8, 1.7f, 3);
  EXPECT_NEAR(object[0], 15.6, 1e-4);
  EXPECT_NEAR(object[1], 28.52, 1e-3);
  EXPECT_NEAR(object[2], 50.484, 1e-3);
}

TEST(NextTxTime, CeilingFollowsHopsAndMaximum) {
  const struct {
    const char* path;
    float maxTx;
    float ceiling;
  } kCases[] = {
      {" VIA RELAY,WIDE", 1800, 1200},
      {"", 1800, 600},
      {" VIA WIDE", 1800, 600},
      {" VIA RELAY,WIDE,WIDE", 1800, 1800},
      {" VIA RELAY,WIDE/N0CALL,X,Y", 1800, 1200},  // hops count up to the "/"
      {" VIA RELAY,WIDE", 300, 300},
  };
  // 5000 grows to 9502, above every ceiling here, so the result is the ceiling itself: 600 s per
  // hop, with an empty path counting as one hop, but no more than the maximum. Three hops give
  // 1800, and a maximum of 300 wins over two hops.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    State st;
    st.settings.digiPath = c.path;
    st.settings.maxTxInterval = c.maxTx;
    float interval = 5000;
    double due = 0;
    NextTxTime(st, 0, interval, 1.9f, 1, 1, due);
    EXPECT_FLOAT_EQ(interval, c.ceiling);
  }
  EXPECT_EQ(HopCount(" VIA RELAY,WIDE"), 2);
  EXPECT_EQ(HopCount(""), 1);
}

TEST(NextTxTime, NoCapWithoutTheSwitch) {
  State st;
  float interval = 1000;
  double due = 0;
  // The 0 turns the limit off: 1000 x 2 + 2 = 2002 stays, and 50 + 2002 gives the due time 2052.
  NextTxTime(st, 50, interval, 2, 1, 0, due);
  EXPECT_FLOAT_EQ(interval, 2002);
  EXPECT_DOUBLE_EQ(due, 2052);
}

}  // namespace
}  // namespace kivo
