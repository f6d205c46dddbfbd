#include "platform/redial_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivo {
namespace {

// The pause before each call of a run of failures: the doubling's step, at
// most a tenth shorter.
TEST(RedialSchedule, PausesDoubleToHalfAMinuteEachALittleShort) {
  const double kBase[] = {1, 2, 4, 8, 16, 30, 30, 30};
  for (std::uint32_t seed : {1U, 7U, 0xdeadbeefU}) {
    SCOPED_TRACE(seed);
    RedialSchedule r(seed);
    for (double base : kBase) {
      SCOPED_TRACE(base);
      const double pause = r.NextPause();
      EXPECT_LE(pause, base);
      EXPECT_GT(pause, base * 0.9 - 1e-9);
    }
    for (int i = 0; i < 200; ++i) EXPECT_LE(r.NextPause(), RedialSchedule::kLongestSec);
  }
}

TEST(RedialSchedule, AWorkingLinkStartsTheNextLossFromTheFirstPause) {
  RedialSchedule r(3);
  for (int i = 0; i < 6; ++i) r.NextPause();
  r.Reset();
  EXPECT_EQ(r.failures(), 0);
  EXPECT_LE(r.NextPause(), RedialSchedule::kFirstSec);
  EXPECT_GT(r.NextPause(), RedialSchedule::kFirstSec);
}

TEST(RedialSchedule, TheSameSeedGivesTheSamePausesAndOthersDiffer) {
  RedialSchedule a(42), b(42), c(43);
  std::vector<double> pa, pb, pc;
  for (int i = 0; i < 8; ++i) {
    pa.push_back(a.NextPause());
    pb.push_back(b.NextPause());
    pc.push_back(c.NextPause());
  }
  EXPECT_EQ(pa, pb);
  EXPECT_NE(pa, pc);
}

}  // namespace
}  // namespace kivo
