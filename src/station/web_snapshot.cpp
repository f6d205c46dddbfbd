#include "station/web_snapshot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/record_report.h"
#include "core/station_table.h"
#include "gfx/font.h"

namespace kivo {
namespace {

// Encodes one code point in one to three bytes: U+00E9 becomes C3 A9 and U+2591 becomes E2 96 91.
// Three bytes reach no further than U+FFFF, so callers must stay within that range.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// Seven decimals of a degree is about a centimetre, finer than any report.
std::string Degrees(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7f", v);
  return buf;
}

// The station rows in use: row 0 (the own station) to the count.
int LastRow(const State& st) {
  // A negative count still gives row 0 and a count beyond the table gives its last row, which the
  // callers' inclusive loops rely on.
  return std::clamp(st.tables.stationCount, 0, st.tables.StationCapacity() - 1);
}

struct Station {
  std::string call;
  bool hasPosition = false;
  double lat = 0;
  double lon = 0;  // east positive
  // Points at the record that was read, so a Station must not outlive it.
  const Record80* record = nullptr;
};

// e.g. "N0CALL   **251230z4903.50N/07201.75W>090/010Test"
bool ReadStation(const Record80& r, Station& s) {
  s.call = Trim(r.Get(rec::kCall));
  if (s.call.empty()) return false;
  s.record = &r;
  s.hasPosition = RecordLatLon(r, s.lat, s.lon);
  return true;
}

// The fields every record carries, without braces.
std::string Properties(const Station& s) {
  const Record80& r = *s.record;
  // A report without course and speed has its comment (or PHG) where they would stand.
  const std::optional<CourseSpeed> moving = RecordCourseSpeed(r);
  return "\"call\":" + JsonString(s.call) +
         ",\"symbol\":" + JsonString(std::string{r.At(27), r.At(37)}) +
         ",\"course\":" + (moving ? std::to_string(moving->course) : "null") +
         ",\"speed\":" + (moving ? std::to_string(moving->knots) : "null") +
         ",\"comment\":" + JsonString(Trim(RecordComment(r))) +
         ",\"heard\":" + JsonString(Trim(r.Get(rec::kStamp))) +
         ",\"satellite\":" + (SatelliteRecord(r) ? "true" : "false");
}

const char* LinkName(NetLink link) {
  // There is no default label, so a compiler can warn when NetLink gains a value; the final return
  // covers a value outside the enumeration.
  switch (link) {
    case NetLink::kUnknown:
      return "unknown";
    case NetLink::kDown:
      return "down";
    case NetLink::kDialling:
      return "dialling";
    case NetLink::kConnected:
      return "connected";
    case NetLink::kLoggedIn:
      return "logged in";
    case NetLink::kVerified:
      return "verified";
    case NetLink::kUnverified:
      return "unverified";
    case NetLink::kRefused:
      return "refused";
  }
  return "unknown";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // As a signed char, a byte above 0x7F would be negative and would index the code page table
    // before its start.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c >= 0x80) {
      AppendUtf8(out, gfx::kCp437ToUnicode[c]);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string StationsJson(const State& st) {
  std::string out = "[";
  const int last = LastRow(st);
  for (int row = 0; row <= last; ++row) {
    Station s;
    if (!ReadStation(st.tables.stationRecord[static_cast<std::size_t>(row)], s)) continue;
    // The opening bracket alone has size 1, so the comma waits for a first station. The row number
    // cannot decide this, because rows without a call are skipped.
    if (out.size() > 1) out += ",\n";
    out += "{\"row\":" + std::to_string(row) + "," + Properties(s) + ",\"position\":";
    out += s.hasPosition ? "{\"lat\":" + Degrees(s.lat) + ",\"lon\":" + Degrees(s.lon) + "}"
                         : std::string("null");
    out += "}";
  }
  return out + "]\n";
}

bool RecordLatLon(const Record80& r, double& lat, double& lonEast) {
  const char ns = r.At(26), ew = r.At(36);
  const bool digits = std::isdigit(static_cast<unsigned char>(r.At(19))) &&
                      std::isdigit(static_cast<unsigned char>(r.At(28)));
  if (!digits || !(ns == 'N' || ns == 'S' || ns == 'n' || ns == 's') ||
      !(ew == 'E' || ew == 'W' || ew == 'e' || ew == 'w'))
    return false;
  const RecordPosition pos = ReadRecordPosition(r.view());
  if (std::abs(pos.lat) > 90 || std::abs(pos.lon) > 180) return false;
  lat = pos.lat;
  lonEast = -pos.lon;
  return true;
}

std::string StationFeature(const Record80& record) {
  Station s;
  if (!ReadStation(record, s) || !s.hasPosition) return {};
  return "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[" +
         Degrees(s.lon) + "," + Degrees(s.lat) + "]},\"properties\":{" + Properties(s) + "}}";
}

std::string StationsGeoJson(const State& st) {
  std::string out = "{\"type\":\"FeatureCollection\",\"features\":[";
  bool first = true;
  const int last = LastRow(st);
  for (int row = 0; row <= last; ++row) {
    const std::string feature =
        StationFeature(st.tables.stationRecord[static_cast<std::size_t>(row)]);
    if (feature.empty()) continue;
    out += first ? "\n" : ",\n";
    first = false;
    out += feature;
  }
  return out + "]}\n";
}

namespace {

// e.g. {"toNet":12,"notToNetPath":1}: counters by the keys that name them.
template <typename Keys, typename Counts>
std::string CountsJson(const Keys& keys, const Counts& counts) {
  std::string out = "{";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out += ",";
    out += "\"" + std::string(keys[i]) + "\":" + std::to_string(counts[i]);
  }
  return out + "}";
}

// Lines read, decoded, and not stored by reason.
std::string LineCounts(const LoopState& l) {
  return "{\"read\":" + std::to_string(l.rxLines) + ",\"decoded\":" + std::to_string(l.rxDecoded) +
         ",\"dropped\":" + CountsJson(kDropReasonKeys, l.drops.counts) + "}";
}

}  // namespace

std::string StatusJson(const State& st, const Serial& serial) {
  const Settings& s = st.settings;
  const Tables& t = st.tables;
  auto port = [&](const char* role, int channel, int present, const std::string& name) {
    const bool used = present != 0;
    return std::string("{\"role\":\"") + role + "\",\"channel\":" + std::to_string(channel) +
           ",\"name\":" + JsonString(Trim(name)) + ",\"used\":" + (used ? "true" : "false") +
           ",\"open\":" + (used && serial.IsOpen(channel) ? "true" : "false") + "}";
  };
  auto count = [](int n, int capacity) { return std::to_string(std::clamp(n, 0, capacity)); };
  return "{\"call\":" + JsonString(Trim(s.myCall)) + ",\"ports\":[" +
         port("tnc", 1, s.tncPresent, s.tncPortName) + "," +
         port("internet", 2, s.telnetPresent, s.telnetPortName) + "],\"internet\":" +
         JsonString(s.telnetPresent != 0 ? LinkName(st.transmit.netLink) : "off") +
         ",\"counts\":{\"stations\":" + count(t.stationCount, t.StationCapacity()) +
         ",\"statuses\":" + count(t.statusCount, kStatusCapacity) +
         ",\"traffic\":" + count(t.trafficCount, kTrafficRows) +
         ",\"bulletins\":" + count(t.bulletinCount, kBulletinRows) +
         ",\"messagesIn\":" + count(t.incomingCount, kMessageRows) +
         ",\"messagesOut\":" + count(t.outgoingCount, kMessageRows) +
         "},\"lines\":" + LineCounts(st.loop) +
         ",\"gates\":" + CountsJson(kGateReasonKeys, st.gate.counts.counts) +
         ",\"aprsServer\":{\"logins\":" + std::to_string(st.gate.server.logins) +
         ",\"cutOff\":" + std::to_string(st.gate.server.cutOff) +
         ",\"unverified\":" + std::to_string(st.gate.server.unverified) +
         ",\"filtered\":" + std::to_string(st.gate.server.filtered) + "}" +
         ",\"page\":" + JsonString(st.screen.currentPage) +
         ",\"cursor\":{\"lat\":" + Degrees(st.view.cursorLat) +
         ",\"lon\":" + Degrees(-st.view.cursorLon) + "},\"view\":{\"lat\":" + Degrees(s.centerLat) +
         ",\"lon\":" + Degrees(-s.centerLon) + ",\"range\":" + Degrees(s.mapRange) + "}}\n";
}

}  // namespace kivo
