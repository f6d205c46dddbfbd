#include "transmit/smart_beacon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "kiss/kiss_station.h"
#include "platform/kiss/kiss_tnc_port.h"

namespace kivo {
namespace {

TEST(SmartBeacon, IntervalAndCornersFollowThePublishedRule) {
  const Settings s;  // slow 5 MPH / 1800 s, fast 60 MPH / 180 s, 28 deg + 255 / speed, 30 s
  const struct {
    double mph, course, lastCourse, since;
    double interval;
    bool due;
  } kCases[] = {
      {70, 0, 0, 179, 180, false},    {70, 0, 0, 180, 180, true},   // fast: the fast rate
      {30, 0, 0, 359, 360, false},    {30, 0, 0, 360, 360, true},   // between: 180 * 60 / 30
      {3, 0, 0, 1799, 1800, false},   {0, 0, 0, 1800, 1800, true},  // slow or stopped
      {30, 90, 0, 30, 360, true},      // a corner: 90 > 28 + 8.5 after 30 s
      {30, 90, 0, 29, 360, false},     // ... but not within the min turn time
      {30, 35, 0, 100, 360, false},    // 35 deg is under 36.5 at 30 MPH
      {60, 35, 0, 100, 180, true},     // ... and over 32.25 at 60 MPH
      {30, 350, 20, 100, 360, false},  // across north the turn is 30 deg
      {4, 180, 0, 100, 1800, false},   // turning while crawling is no corner
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.mph << " MPH, " << c.lastCourse << "->" << c.course << " after " << c.since);
    EXPECT_DOUBLE_EQ(SmartInterval(s, c.mph), c.interval);
    EXPECT_EQ(SmartBeaconDue(s, c.mph, c.course, c.lastCourse, c.since), c.due);
  }
}

TEST(SmartBeacon, SettingsFileRoundTripsAndIsOffWhenAbsent) {
  test::TempDir home;
  PosixFiles files(home.path());
  Settings s;
  ASSERT_EQ(ReadSmartBeacon(s, files), 0);
  EXPECT_EQ(s.smartBeacon, 0);
  s.smartBeacon = -1;
  s.sbFastRate = 120;
  s.sbSlowSpeed = 2.5F;
  ASSERT_EQ(WriteSmartBeacon(s, files), 0);
  Settings back;
  ASSERT_EQ(ReadSmartBeacon(back, files), 0);
  EXPECT_EQ(back.smartBeacon, -1);
  EXPECT_EQ(back.sbFastRate, 120);
  EXPECT_EQ(back.sbSlowSpeed, 2.5F);
  EXPECT_EQ(back.sbTurnSlope, 255);
}

// The TNC's KISS side in memory, and the GPS sharing the port.
struct Wire {
  std::string sent;  // KISS bytes the station sent
  std::string gps;   // NMEA lines waiting to come in
};
class WireBackend : public SerialBackend {
 public:
  explicit WireBackend(std::shared_ptr<Wire> w) : w_(std::move(w)) {}
  int Pump(std::string&) override { return 0; }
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
  std::shared_ptr<Wire> w_;
};
class GpsAndTnc : public SerialBackend {
 public:
  explicit GpsAndTnc(std::shared_ptr<Wire> w)
      : tnc_(std::make_unique<WireBackend>(w)), w_(std::move(w)) {}
  int Pump(std::string& in) override {
    const int rc = tnc_.Pump(in);
    in += w_->gps;
    w_->gps.clear();
    return rc;
  }
  int Write(std::string_view bytes) override { return tnc_.Write(bytes); }
  int SetModemLines(bool dtr, bool rts) override { return tnc_.SetModemLines(dtr, rts); }
  bool HungUp() const override { return tnc_.HungUp(); }
  std::string WhyHungUp() const override { return tnc_.WhyHungUp(); }
  std::size_t UnsentBytes() const override { return tnc_.UnsentBytes(); }
  std::string TakeNotice() override { return tnc_.TakeNotice(); }
  int InputFd() const override { return tnc_.InputFd(); }
  bool InputWaits() const override { return tnc_.InputWaits(); }
  void Begin() override { tnc_.Begin(); }

 private:
  kiss::KissTncPort tnc_;
  std::shared_ptr<Wire> w_;
};

std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

// A drive: 600 s north at 70 MPH, a right turn, 600 s east at 30 MPH, then parked.
struct Drive {
  double lat = 4903.5, lon = 7201.75;  // minutes of arc: 49 03.5 N, 72 01.75 W
  double course = 0, mph = 0;
  void At(double t) {
    course = t < 600 ? 0 : 90;
    mph = t < 600 ? 70 : t < 1200 ? 30 : 0;
  }
  void Move(double dt) {
    const double miles = mph * dt / 3600;
    if (course == 0) lat += miles / 69 * 60;
    if (course == 90) lon -= miles / 45 * 60;  // west longitude falls going east
  }
  std::string Rmc() const {
    auto deg = [](double minutes, int width) {
      char out[24];
      const int d = static_cast<int>(minutes / 60);
      std::snprintf(out, sizeof out, "%0*d%07.4f", width, d, minutes - d * 60);
      return std::string(out);
    };
    char speed[32];
    std::snprintf(speed, sizeof speed, "%05.1f,%05.1f", mph / 1.151, course);
    return WithChecksum("GPRMC,120000,A," + deg(lat, 2) + ",N," + deg(lon, 3) + ",W," + speed +
                        ",251226,,") +
           "\r\n";
  }
};

// Drive seconds of what the station sent on the drive: own positions, status lines.
struct Sent {
  std::vector<double> posits, statuses;
};

Sent RunDrive(bool smart, double seconds) {
  auto wire = std::make_shared<Wire>();
  test::KissStation s(
      [wire](int, std::string_view, int, std::unique_ptr<SerialBackend>& out, std::string&) {
        out = std::make_unique<GpsAndTnc>(wire);
        return 0;
      });
  // The own GPS drives the position; SmartBeaconing switched on in its file.
  if (smart) s.t.files.WriteLines(kSmartBeaconFile, {"SmartBeacon -1"}, Files::Write::kReplace);
  s.Start();
  s.t.state.settings.xmtEnabled = -1;
  EXPECT_EQ(s.t.state.settings.smartBeacon, smart ? -1 : 0);

  Drive drive;
  const double start = s.t.clock.Elapsed();
  double fed = -1;
  Sent sent;
  size_t seen = 0;
  s.RunUntil(
      [&] {
        const double t = s.t.clock.Elapsed() - start;
        if (t - fed >= 2) {
          drive.At(t);
          drive.Move(fed < 0 ? 0 : t - fed);
          wire->gps += drive.Rmc();
          fed = t;
        }
        const std::vector<std::string> frames = test::KissLines(wire->sent);
        for (; seen < frames.size(); ++seen) {
          const size_t colon = frames[seen].find(':');
          const char type = colon + 1 < frames[seen].size() ? frames[seen][colon + 1] : ' ';
          if (type == '@' || type == '=' || type == '!' || type == '/') sent.posits.push_back(t);
          if (type == '>') sent.statuses.push_back(t);
        }
        return false;
      },
      seconds);
  return sent;
}

TEST(SmartBeacon, ADriveBeaconsByTheRateOfSpeedAndAtTheCorner) {
  const Sent sent = RunDrive(true, 3000);
  const std::vector<double>& beacons = sent.posits;
  // Each beacon after the first, by the time since the one before: the fast
  // rate, then the corner at once (600 s into the drive, 60 s after the last),
  // the rate of 30 MPH (180 * 60 / 30), the slow rate once parked. The station
  // looks every 4.5 s, so a beacon comes up to that late.
  const struct {
    double gap;
    double at;  // drive second, where it matters
  } kWant[] = {{180, -1}, {180, -1}, {180, -1}, {60, 600}, {360, -1}, {1800, -1}};
  std::string got;
  for (double b : beacons) got += std::to_string(static_cast<int>(b)) + " ";
  ASSERT_EQ(beacons.size(), std::size(kWant) + 1) << got;
  EXPECT_LT(beacons[0], 10) << got;
  for (size_t i = 0; i < std::size(kWant); ++i) {
    SCOPED_TRACE(testing::Message() << "beacon " << i + 1 << " of " << got);
    EXPECT_NEAR(beacons[i + 1] - beacons[i], kWant[i].gap, 6);
    if (kWant[i].at >= 0) {
      EXPECT_GE(beacons[i + 1], kWant[i].at);
      EXPECT_LE(beacons[i + 1], kWant[i].at + 6);
    }
  }
}

TEST(SmartBeacon, OffTheBackOffSendsAMovingPositionSoonAndStatusKeepsItsSchedule) {
  const Sent off = RunDrive(false, 600);
  const Sent on = RunDrive(true, 600);
  // A position that changes is sent again within seconds without SmartBeaconing.
  ASSERT_GT(off.posits.size(), 30u);
  EXPECT_EQ(on.posits.size(), 4u);  // at the start, then every 180 s
  // The status line goes by its own schedule either way.
  EXPECT_FALSE(on.statuses.empty());
  EXPECT_EQ(on.statuses, off.statuses);
}

}  // namespace
}  // namespace kivo
