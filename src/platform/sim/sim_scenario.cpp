#include "platform/sim/sim_scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/text.h"

namespace kivo::sim {
namespace {

struct Token {
  std::string text;
  // Offset of the word in its line, so Rest can cut the packet or message text out of the line
  // itself.
  size_t start;
};

std::vector<Token> Tokens(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    out.push_back({std::string(line.substr(start, i - start)), start});
  }
  return out;
}

bool Number(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole word has to be used up: 12x stops at the x and fails. strtod also reads inf and nan,
  // which isfinite turns away. value is overwritten even when the answer is false.
  return *end == '\0' && std::isfinite(value);
}

// "38.90N" or "77.03W" (or a signed number): degrees north or east positive.
bool Degrees(const std::string& text, char pos, char neg, double limit, double& value) {
  if (text.empty()) return false;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  double sign = 1;
  std::string digits = text;
  // The letter sets the sign and is dropped before the number is read: 77.03W gives 77.03 and then
  // -77.03. A lone W leaves an empty text, which Number refuses.
  if (last == pos || last == neg) {
    sign = last == neg ? -1 : 1;
    digits.pop_back();
  }
  if (!Number(digits, value)) return false;
  value *= sign;
  return std::fabs(value) <= limit;
}

// A call as a TNC would show it: letters, digits and one SSID.
bool GoodCall(const std::string& call) {
  if (call.size() < 3 || call.size() > 9) return false;
  for (char c : call) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

// "DEST,PATH:payload": a header that gives the decoder a destination.
bool GoodPacket(std::string_view packet) {
  const size_t colon = packet.find(':');
  return colon != std::string_view::npos && colon > 0 && colon + 1 < packet.size();
}

std::string Rest(std::string_view line, const std::vector<Token>& t, size_t from) {
  if (from >= t.size()) return {};
  // Cut from the line and not joined from the words, so runs of blanks inside a payload survive;
  // only the trailing white space goes.
  std::string rest(line.substr(t[from].start));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  return rest;
}

// Fills the digits from the right, each 0..90 moved up to the characters ! to {. With three digits
// 100 is 0, 1, 9 and becomes !"*. The value must lie in 0..91^digits - 1, since higher digits
// would be lost; the caller clamps for that.
std::string Base91(long value, int digits) {
  std::string out(static_cast<size_t>(digits), '!');
  for (int i = digits - 1; i >= 0; --i) {
    out[static_cast<size_t>(i)] = static_cast<char>(33 + value % 91);
    value /= 91;
  }
  return out;
}

}  // namespace

bool ParseScenario(const std::vector<std::string>& lines, Scenario& out, std::string& whyNot) {
  out = Scenario{};
  ScenarioStation* station = nullptr;
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    // Blank is any white space: a line ending CR CR LF leaves a lone CR.
    const std::vector<Token> t = Tokens(line);
    if (t.empty() || t[0].text[0] == '#') continue;
    const std::string word = text::UpperText(t[0].text);
    auto fail = [&](const std::string& why) {
      whyNot = "line " + std::to_string(n + 1) + ": " + why;
      return false;
    };
    auto needStation = [&] { return station != nullptr; };
    double a = 0, b = 0, c = 0;

    if (word == "CENTER" || word == "CENTRE") {
      if (t.size() != 3 || !Degrees(t[1].text, 'N', 'S', 90, a) ||
          !Degrees(t[2].text, 'E', 'W', 180, b)) {
        return fail("CENTER wants a latitude and a longitude, e.g. CENTER 38.90N 77.03W");
      }
      out.centreLat = a;
      out.centreLon = b;
    } else if (word == "UTC") {
      if (t.size() != 2 || !Number(t[1].text, a) || std::fabs(a) > 14) {
        return fail("UTC wants the hours from local time to zulu time");
      }
      // Older scenarios named the zone; the computer's own clock knows it.
    } else if (word == "DIGI") {
      if (t.size() != 2 || !GoodCall(text::UpperText(t[1].text))) return fail("DIGI wants a call");
      out.digi = text::UpperText(t[1].text);
    } else if (word == "ECHO") {
      if (t.size() != 2 || !Number(t[1].text, a) || a < 0 || a > 600) {
        return fail("ECHO wants seconds");
      }
      out.echoDelaySec = a;
    } else if (word == "ROUTE") {
      Route r;
      if (t.size() < 4) return fail("ROUTE wants a name and at least two points east,north");
      r.name = text::UpperText(t[1].text);
      for (size_t i = 2; i < t.size(); ++i) {
        const size_t comma = t[i].text.find(',');
        if (comma == std::string::npos || !Number(t[i].text.substr(0, comma), a) ||
            !Number(t[i].text.substr(comma + 1), b) || std::fabs(a) > 500 || std::fabs(b) > 500) {
          return fail("bad route point " + t[i].text + " (miles east,north of the centre)");
        }
        r.points.emplace_back(a, b);
      }
      out.routes.push_back(std::move(r));
    } else if (word == "STATION") {
      ScenarioStation s;
      if (t.size() < 3 || !GoodCall(text::UpperText(t[1].text)))
        return fail("STATION wants a call");
      s.call = text::UpperText(t[1].text);
      const std::string how = text::UpperText(t[2].text);
      if (how == "AT" && t.size() == 5 && Number(t[3].text, a) && Number(t[4].text, b) &&
          std::fabs(a) <= 500 && std::fabs(b) <= 500) {
        s.at.eastMi = a;
        s.at.northMi = b;
      } else if (how == "ROUTE" && (t.size() == 5 || t.size() == 6) && Number(t[4].text, a) &&
                 a >= 0 && a < 1000) {
        s.at.moving = true;
        s.at.mph = a;
        if (t.size() == 6 && (!Number(t[5].text, c) || c < 0 || c > 1)) {
          return fail("a route's starting point is a fraction 0..1");
        }
        s.at.phase = c;
        const std::string name = text::UpperText(t[3].text);
        for (size_t i = 0; i < out.routes.size(); ++i) {
          if (out.routes[i].name == name) s.at.route = static_cast<int>(i);
        }
        if (s.at.route < 0) return fail("no route " + name + " above this line");
      } else {
        return fail("STATION CALL AT EAST NORTH, or STATION CALL ROUTE NAME MPH [START]");
      }
      out.stations.push_back(std::move(s));
      station = &out.stations.back();
    } else if (word == "EVERY" || word == "ONCE") {
      if (!needStation()) return fail(word + " before any STATION");
      Beacon bc;
      size_t i = 1;
      std::vector<double> nums;
      while (i < t.size() && nums.size() < 3 && Number(t[i].text, a)) {
        nums.push_back(a);
        ++i;
      }
      if (word == "ONCE") {
        if (nums.size() != 1 || nums[0] < 0) return fail("ONCE SECONDS DEST,PATH:PAYLOAD");
        bc.firstSec = nums[0];
      } else {
        if (nums.size() < 2 || nums[0] < 1 || nums[1] < 0) {
          return fail("EVERY PERIOD FIRST [LAST] DEST,PATH:PAYLOAD");
        }
        bc.periodSec = nums[0];
        bc.firstSec = nums[1];
        if (nums.size() == 3) bc.lastSec = nums[2];
      }
      bc.packet = Rest(line, t, i);
      if (!GoodPacket(bc.packet)) return fail("a packet is DEST,PATH:PAYLOAD");
      station->beacons.push_back(std::move(bc));
    } else if (word == "TALK") {
      if (!needStation()) return fail("TALK before any STATION");
      station->talks = true;
    } else if (word == "MESSAGE") {
      if (!needStation() || !station->talks) return fail("MESSAGE outside a TALK station");
      if (t.size() < 3 || !Number(t[1].text, a) || a < 0) return fail("MESSAGE SECONDS TEXT");
      station->talker.messages.emplace_back(a, Rest(line, t, 2).substr(0, 67));
    } else if (word == "ACK") {
      if (!needStation() || !station->talks) return fail("ACK outside a TALK station");
      if (t.size() != 2 || !Number(t[1].text, a) || a < 0) return fail("ACK SECONDS");
      station->talker.ackDelaySec = a;
    } else if (word == "REPLYACKS") {
      if (!needStation() || !station->talks) return fail("REPLYACKS outside a TALK station");
      if (t.size() != 1) return fail("REPLYACKS takes nothing");
      station->talker.replyAcks = true;
    } else if (word == "REPLY") {
      if (!needStation() || !station->talks) return fail("REPLY outside a TALK station");
      if (t.size() < 3 || !Number(t[1].text, a) || a < 0) return fail("REPLY SECONDS TEXT");
      station->talker.replyDelaySec = a;
      station->talker.reply = Rest(line, t, 2).substr(0, 67);
    } else if (word == "RETRY") {
      if (!needStation() || !station->talks) return fail("RETRY outside a TALK station");
      if (t.size() != 3 || !Number(t[1].text, a) || !Number(t[2].text, b) || a < 5 || b < 0 ||
          b > 20) {
        return fail("RETRY SECONDS COUNT");
      }
      station->talker.retrySec = a;
      station->talker.retries = static_cast<int>(b);
    } else if (word == "PATH") {
      if (!needStation() || !station->talks) return fail("PATH outside a TALK station");
      if (t.size() != 2) return fail("PATH DEST,DIGIS");
      station->talker.path = t[1].text;
    } else {
      return fail("unknown word " + t[0].text);
    }
  }
  return true;
}

std::string PlainLat(double lat) {
  const char hemi = lat < 0 ? 'S' : 'N';
  // Rounding comes before the split, so a carry reaches the degrees: 38.99999 gives 234000 and
  // 3900.00N, not 60 minutes. 38.902 gives 233412, which is 38 degrees, 54 minutes and 12
  // hundredths.
  long hundredths = std::lround(std::fabs(lat) * 6000);  // minutes x 100
  if (hundredths > 90L * 6000) hundredths = 90L * 6000;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld%02ld.%02ld%c", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100, hemi);
  return buf;
}

std::string PlainLon(double lon) {
  const char hemi = lon < 0 ? 'W' : 'E';
  long hundredths = std::lround(std::fabs(lon) * 6000);
  if (hundredths > 180L * 6000) hundredths = 180L * 6000;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03ld%02ld.%02ld%c", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100, hemi);
  return buf;
}

std::string CompressedPosition(double lat, double lon, char table, char code) {
  // Longitude travels west positive in this form.
  const long a = std::clamp(std::lround((90 + lat) * 4186), 0L, 91L * 91 * 91 - 1);
  // Both scales fill three base-91 digits: 180 x 4186 and 360 x 2093 are each 753480, just under
  // 91^3 = 753571. The clamp keeps Base91 within its range when the degrees are out of theirs.
  const long o = std::clamp(std::lround((180 - lon) * 2093), 0L, 91L * 91 * 91 - 1);
  std::string out = Base91(a, 3) + Base91(o, 3);
  out += ' ';
  out += table;
  out += code;
  return out;
}

// Each of the six characters carries one latitude digit and, by counting from P or from 0, one
// yes-or-no bit. 38.902 north, 77 west has the digits 3 8 5 4 1 2 and comes out as SX5T1R.
std::string MicEDestination(double lat, double lon) {
  long hundredths = std::lround(std::fabs(lat) * 6000);
  if (hundredths > 90L * 6000 - 1) hundredths = 90L * 6000 - 1;
  const int d[6] = {
      static_cast<int>(hundredths / 60000),    static_cast<int>(hundredths / 6000 % 10),
      static_cast<int>(hundredths / 1000 % 6), static_cast<int>(hundredths / 100 % 10),
      static_cast<int>(hundredths / 10 % 10),  static_cast<int>(hundredths % 10)};
  const double deg = std::fabs(lon);
  // MicEInfo packs the degrees differently below 10 and from 100 up, and a receiver needs this bit
  // to undo that.
  const bool offset = deg < 10 || deg >= 100;
  // Message bits 1 1 0, "En Route"; then north, the +100 offset, west.
  const bool high[6] = {true, true, false, lat >= 0, offset, lon < 0};
  std::string out;
  for (int i = 0; i < 6; ++i) out += static_cast<char>((high[i] ? 'P' : '0') + d[i]);
  return out;
}

std::string MicEInfo(double lon, int courseDeg, int speedKnots) {
  long hundredths = std::lround(std::fabs(lon) * 6000);
  if (hundredths > 180L * 6000 - 1) hundredths = 180L * 6000 - 1;
  const int deg = static_cast<int>(hundredths / 6000);
  const int min = static_cast<int>(hundredths / 100 % 60);
  // Hundredths below 4 would be control characters on the air; 0.04' is 70 m.
  const int hun = std::max(4, static_cast<int>(hundredths % 100));
  // Folds the degrees 0..179 into one byte, 38..127. Values repeat between the ranges (10 and 110
  // both give 38), and the offset bit from MicEDestination tells them apart.
  int d;
  if (deg < 10) {
    d = deg + 118;
  } else if (deg < 100) {
    d = deg + 28;
  } else if (deg < 110) {
    d = deg + 8;
  } else {
    d = deg - 72;
  }
  std::string out;
  out += static_cast<char>(std::min(d, 126));
  out += static_cast<char>(min < 10 ? min + 88 : min + 28);
  out += static_cast<char>(hun + 28);
  const int speed = std::clamp(speedKnots, 0, 799);
  // The second remainder brings negative courses into 0..359: -90 becomes 270.
  int course = ((courseDeg % 360) + 360) % 360;
  // The course's last two digits travel alone; keep them printable.
  if (course % 100 < 4) course += 4 - course % 100;
  if (course % 100 == 99) course -= 1;
  // Offsets of 800 knots and 400 degrees keep the other two bytes printable.
  const int sp = speed < 200 ? speed + 800 : speed;
  out += static_cast<char>(sp / 10 + 28);
  // This byte holds the units of the speed and the hundreds of the course. 36 knots on 88 degrees:
  // sp is 836, so the three bytes are 83 + 28, 60 + 4 + 28 and 88 + 28.
  out += static_cast<char>((sp % 10) * 10 + (course + 400) / 100 + 28);
  out += static_cast<char>(course % 100 + 28);
  return out;
}

}  // namespace kivo::sim
