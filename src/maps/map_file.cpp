#include "maps/map_file.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/error_trap.h"
#include "core/projection.h"
#include "core/prompt.h"
#include "maps/map_parts.h"
#include "platform/errors.h"
#include "platform/platform.h"

namespace kivo {
namespace {

// The returned views point into bytes, which must outlive them. Empty lines are dropped only at
// the end, so the line numbers in error messages still match the file.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // A DOS end-of-file mark is not a line of the map.
  while (!lines.empty() && (lines.back().empty() || lines.back() == "\x1a")) lines.pop_back();
  return lines;
}

// Reads the body field by field, as the numbers and label texts follow one
// another across lines: commas and line ends separate fields.
class Fields {
 public:
  explicit Fields(const std::vector<std::string_view>& lines, std::size_t first)
      : lines_(lines), line_(first) {}

  // Moves the cursor past empty lines, so a lineNumber() taken right after it names the line where
  // the next field starts.
  bool AtEnd() {
    SkipBlankLines();
    return line_ >= lines_.size();
  }
  std::size_t lineNumber() const { return line_ + 1; }

  // The next field: leading blanks dropped, up to a comma or the line end
  // (and for numbers, a blank).
  std::string_view Next(bool stopAtBlank) {
    // The comma after a field is consumed with it. With stopAtBlank, "10 -20" gives "10" then
    // "-20"; "a,,b" gives an empty middle field, but a comma that ends the line adds no empty
    // field.
    SkipBlankLines();
    if (line_ >= lines_.size()) return {};
    std::string_view l = lines_[line_];
    while (col_ < l.size() && l[col_] == ' ') ++col_;
    std::size_t start = col_;
    while (col_ < l.size() && l[col_] != ',' && !(stopAtBlank && l[col_] == ' ')) ++col_;
    std::string_view field = l.substr(start, col_ - start);
    while (col_ < l.size() && l[col_] == ' ') ++col_;
    if (col_ < l.size() && l[col_] == ',') ++col_;
    // Stepping on at once keeps col_ at 0 whenever a line is used up. SkipRestOfLine relies on
    // this: without it, a field ending its line would leave nothing to tell a finished line from a
    // half-read one.
    if (col_ >= l.size()) NextLine();
    return field;
  }
  void SkipRestOfLine() {
    if (col_ > 0) NextLine();
  }
  // The line under the cursor as a whole, then on to the next.
  std::string_view WholeLine() {
    if (line_ >= lines_.size()) return {};
    std::string_view l = lines_[line_];
    NextLine();
    return l;
  }

 private:
  void NextLine() {
    ++line_;
    col_ = 0;
  }
  void SkipBlankLines() {
    while (line_ < lines_.size() && col_ >= lines_[line_].size()) NextLine();
  }
  const std::vector<std::string_view>& lines_;
  std::size_t line_;
  std::size_t col_ = 0;
};

// True when the number fills the whole field, apart from trailing blanks. The digit search is for
// fields of blanks only, where LeadingNumber reports an end equal to the size although it read
// nothing.
bool IsNumber(std::string_view s) {
  std::size_t end = 0;
  LeadingNumber(s, &end);
  while (end < s.size() && s[end] == ' ') ++end;
  return end == s.size() && !s.empty() && s.find_first_of("0123456789") != std::string_view::npos;
}

// Rounds halves away from zero (2.5 to 3, -2.5 to -3). The cast does no range check, so callers
// must keep the value within 16 bits.
int16_t Round16(double v) {
  return static_cast<int16_t>(std::lround(v));
}

// Collects the records of one parse. Tables are 1-based: records is raised before storing, so the
// first record lands at index 1. A record with x = 0 is a header whose y is the type code; other
// records are points.
struct Loader {
  MapSlot& slot;
  float yScale;
  MapParse& result;
  int records = 0;
  bool cut = false;

  // Stores the next record; past the table's end it is only counted.
  void Store(int x, int y) {
    // Counting goes on past the limit so that the parse still reaches the labels at the end;
    // ParseMapFile clamps the count later.
    ++records;
    if (records > kMapPoints) {
      cut = true;
      return;
    }
    slot.points[static_cast<std::size_t>(records)] =
        MapPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }
  int16_t ScaledY(double y) const { return Round16(y * yScale); }

  // Returns false so that ParseBody can report and leave in one statement.
  bool Fail(std::string why) {
    result.error = std::move(why);
    return false;
  }

  // Labels: text, latitude, longitude, display range, to the end of the file.
  void ReadLabels(Fields& f) {
    int count = 0;
    bool labelsCut = false;
    // The four fields may spread over several lines, and one without a number reads as 0. A number
    // too big for a double, such as 1E999, becomes infinite and its label is skipped without using
    // a table entry.
    while (!f.AtEnd()) {
      std::string_view text = f.Next(false);
      double lat = LeadingNumber(f.Next(false));
      double lon = LeadingNumber(f.Next(false));
      double range = LeadingNumber(f.Next(false));
      if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(range)) continue;
      if (count >= kMapLabels) {
        labelsCut = true;
        continue;
      }
      MapLabel& l = slot.labels[static_cast<std::size_t>(++count)];
      l.text.Set(text);
      l.lat = static_cast<float>(lat);
      l.lon = static_cast<float>(lon);
      l.range = static_cast<float>(range);
    }
    slot.labelCount = count;
    if (labelsCut) result.notice += " labels cut to 199.";
  }
};

// The records after the header, in the file's format.
bool ParseBody(Loader& ld, Fields& f, const std::string& format) {
  // Each format ends either at the end of the file or at a final header, after which the labels
  // follow. Any format name other than the two tested here is read as plain number pairs.
  if (format == "Compressed") {
    while (!f.AtEnd()) {
      std::size_t lineNo = f.lineNumber();
      std::string_view l = f.WholeLine();
      // Must be tested before decoding, since these header lines are not three characters long and
      // DecodePoint would refuse them.
      if (l == " 0,0" || l == " 0,-1") {
        bool last = l == " 0,-1";
        std::string_view typeLine = f.WholeLine();
        std::size_t typeEnd = 0;
        double type = LeadingNumber(typeLine, &typeEnd);
        if (typeEnd == 0) {
          return ld.Fail("no type code after the header at line " + std::to_string(lineNo));
        }
        if (std::fabs(type) > 32767)
          return ld.Fail("type code out of range at line " + std::to_string(lineNo + 1));
        ld.Store(0, static_cast<int>(type));
        if (last) {
          ld.ReadLabels(f);
          break;
        }
        continue;
      }
      int x = 0, y = 0;
      if (!DecodePoint(l, x, y)) {
        return ld.Fail("line " + std::to_string(lineNo) + " is not a three-character point");
      }
      // An x of 0 is kept for headers, so such a point would turn into a header in the table.
      if (x == 0) return ld.Fail("line " + std::to_string(lineNo) + " encodes X = 0");
      ld.Store(x, ld.ScaledY(y));
    }
  } else if (format == "LineFormat") {
    while (!f.AtEnd()) {
      std::size_t lineNo = f.lineNumber();
      std::string_view l = f.WholeLine();
      // Blanks go first because, when there is no number, LeadingNumber reports the index after
      // them; without them that index is 0, as tested below.
      std::size_t i = 0;
      while (i < l.size() && l[i] == ' ') ++i;
      std::size_t end = 0;
      double type = LeadingNumber(l.substr(i), &end);
      if (end == 0) return ld.Fail("line " + std::to_string(lineNo) + " has no type code");
      if (std::fabs(type) > 32767)
        return ld.Fail("type code out of range at line " + std::to_string(lineNo));
      ld.Store(0, static_cast<int>(type));
      if (static_cast<int>(type) == -1) {
        ld.ReadLabels(f);
        break;
      }
      std::size_t pos = i + end;
      if (pos < l.size() && (l[pos] == ' ' || l[pos] == ',')) ++pos;  // the one separator
      // Further blanks or commas belong to the points, since both are valid packed characters: a
      // blank is 32 - 27 = 5. A type code with no points after it passes, as 0 is a multiple of 3.
      std::string_view groups = l.substr(std::min(pos, l.size()));
      if (groups.size() % 3 != 0) {
        return ld.Fail("line " + std::to_string(lineNo) + " is not whole three-character points");
      }
      for (std::size_t g = 0; g < groups.size(); g += 3) {
        int x = 0, y = 0;
        if (!DecodePoint(groups.substr(g, 3), x, y) || x == 0) {
          return ld.Fail("line " + std::to_string(lineNo) + " holds a bad point");
        }
        ld.Store(x, ld.ScaledY(y));
      }
    }
  } else {
    while (!f.AtEnd()) {
      std::size_t lineNo = f.lineNumber();
      std::string_view xs = f.Next(true);
      if (f.AtEnd()) return ld.Fail("line " + std::to_string(lineNo) + " holds half a point");
      std::string_view ys = f.Next(true);
      if (!IsNumber(xs) || !IsNumber(ys)) {
        return ld.Fail("line " + std::to_string(lineNo) + " holds no number pair");
      }
      double x = LeadingNumber(xs);
      double y = LeadingNumber(ys);
      // Checked before any rounding to 16 bits. With a yScale of 2, a y of 20000 would become
      // 40000 and not fit. Infinite values are refused here too.
      if (std::fabs(x) > 32767 || std::fabs(y * ld.yScale) > 32767 || std::fabs(y) > 32767) {
        return ld.Fail("line " + std::to_string(lineNo) + " holds a number too large for a map");
      }
      // The rounded x decides, so 0.4 also counts as a header.
      int xi = static_cast<int>(std::lround(x));
      if (xi != 0) {
        ld.Store(xi, ld.ScaledY(y));
        continue;
      }
      bool last = std::lround(y) == -1;
      // A header that ends the file needs no type code; it is stored as type 0 and closes the
      // table.
      if (f.AtEnd()) {
        ld.Store(0, 0);
        break;
      }
      std::string_view ts = f.Next(true);
      double type = LeadingNumber(ts);
      if (!IsNumber(ts) || std::fabs(type) > 32767) {
        return ld.Fail("no type code after the header at line " + std::to_string(lineNo));
      }
      ld.Store(0, static_cast<int>(type));
      // Text after the type code is ignored, so the next point or label starts on a fresh line.
      f.SkipRestOfLine();
      if (last) {
        ld.ReadLabels(f);
        break;
      }
    }
  }

  return true;
}

}  // namespace

// Reads the number at the start of s and sets endOut just past it: "1.5D2,7" gives 150 and 5.
// Without digits it returns 0 and sets endOut to the index after the leading blanks, so a caller
// must look at more than the value to tell "0" from no number.
double LeadingNumber(std::string_view s, std::size_t* endOut) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) {
    if (endOut) *endOut = start;
    return 0;
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t expStart = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    // An exponent letter without digits is left unread: "2E" gives 2 with the end at 1.
    if (j > expStart) i = j;
  }
  std::string text(s.substr(start, i - start));
  // strtod knows E but not the D exponent, hence the change on a copy.
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'e';
  }
  if (endOut) *endOut = i;
  return std::strtod(text.c_str(), nullptr);
}

// Unpacks a point from three characters, each offset by 27; the third carries the low parts of
// both coordinates. "012" gives 21, 22 and 23, so x = 16*21 + 23/8 = 338 and y = 8*22 + 23%8 =
// 183. x and y are left alone on failure.
bool DecodePoint(std::string_view g, int& x, int& y) {
  if (g.size() != 3) return false;
  int c1 = static_cast<unsigned char>(g[0]) - 27;
  int c2 = static_cast<unsigned char>(g[1]) - 27;
  int c3 = static_cast<unsigned char>(g[2]) - 27;
  if (c1 < 0 || c2 < 0 || c3 < 0) return false;
  x = 16 * c1 + c3 / 8;
  y = 8 * c2 + c3 % 8;
  return true;
}

// The first three header lines are latitude, longitude and scale, the eighth is the format, and
// the body starts at index 8. On failure out is untouched; on success its name and useCount are
// still the caller's to set.
MapParse ParseMapFile(std::string_view bytes, float screenYScale, MapSlot& out) {
  MapParse result;
  std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.size() < 8) {
    result.error = "header has " + std::to_string(lines.size()) + " of its 8 lines";
    return result;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    std::size_t end = 0;
    LeadingNumber(lines[i], &end);
    // The first digit must lie inside the number read. For "  abc5" the end is 2 and the first
    // digit is at 5, so the line is refused.
    if (end == 0 || lines[i].find_first_of("0123456789") >= end) {
      result.error = "header line " + std::to_string(i + 1) + " holds no number";
      return result;
    }
  }
  double lat = LeadingNumber(lines[0]);
  double lon = LeadingNumber(lines[1]);
  double scale = LeadingNumber(lines[2]);
  if (!std::isfinite(lat) || std::fabs(lat) > 90 || !std::isfinite(lon) || std::fabs(lon) > 360) {
    result.error = "origin out of the world";
    return result;
  }
  if (!std::isfinite(scale) || !(scale > 0) || scale > 1e6) {
    result.error = "scale must be above 0";
    return result;
  }
  result.format = std::string(lines[7]);

  // Parse into a scratch slot so a refused file leaves the old map intact.
  auto scratchSlot = std::make_unique<MapSlot>();
  MapSlot& scratch = *scratchSlot;
  scratch.pointCount = 0;
  scratch.labelCount = 0;
  scratch.originLat = static_cast<float>(lat);
  scratch.originLon = static_cast<float>(lon);
  scratch.scale = static_cast<float>(scale);
  Loader ld{scratch, screenYScale, result};
  Fields f(lines, 8);

  if (!ParseBody(ld, f, result.format)) return result;

  scratch.pointCount = std::min(ld.records, kMapPoints);
  if (ld.cut) result.notice = " map cut to 3000 points." + result.notice;
  // Copy only what was read: the tables are large.
  out.originLat = scratch.originLat;
  out.originLon = scratch.originLon;
  out.scale = scratch.scale;
  out.pointCount = scratch.pointCount;
  // One more than the count, because entries run from 1. Entries past the count keep data of the
  // previous map, so readers must stop at pointCount.
  std::copy_n(scratch.points.begin(), scratch.pointCount + 1, out.points.begin());
  out.labelCount = scratch.labelCount;
  std::copy_n(scratch.labels.begin(), scratch.labelCount + 1, out.labels.begin());
  result.ok = true;
  return result;
}

// Builds the path to read: "UTAH  " becomes MAPS\UTAH.MAP, while "C:\X\UTAH" loses its drive and
// stays outside MAPS as \X\UTAH.MAP.
std::string MapFileName(std::string_view entryName) {
  std::string name(entryName);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // The home is the only disk: a drive letter is dropped rather than followed.
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  // The search starts at index 2 so that the dots of a leading ".." do not pass for an extension.
  if (name.find('.', 2) == std::string::npos) name += ".MAP";
  // Asks the original entry, since name has already lost its drive.
  bool drive = entryName.size() >= 2 && entryName[1] == ':';
  bool rooted =
      drive || (!name.empty() && (name[0] == '\\' || name[0] == '/')) || name.rfind("..", 0) == 0;
  if (!rooted) name = "MAPS\\" + name;
  return name;
}

namespace {

std::string EntryName(const MapParts& st, int entry) {
  if (entry < 1 || entry >= kMapIndexSize) return {};
  return std::string(st.map.mapIndex[static_cast<std::size_t>(entry)].name.Trimmed());
}

}  // namespace

void LoadMap(MapParts& st, Platform& p) {
  MapState& m = st.map;
  if (m.nextSlot > kMapSlots - 1 || m.nextSlot < 0) {
    float least = 9999;
    int pick = 0;
    for (int s = 0; s < kMapSlots; ++s) {
      if (m.mapSlots[static_cast<std::size_t>(s)].useCount < least) {
        least = m.mapSlots[static_cast<std::size_t>(s)].useCount;
        pick = s;
      }
    }
    m.nextSlot = pick;
    for (MapSlot& slot : m.mapSlots) slot.useCount = 1;
  }
  std::string entry = EntryName(st, m.chosenMap);
  std::string fileName = MapFileName(entry);
  ShowPromptLine(st, p, "Spinning up disk...", 12);
  std::string bytes;
  int code = entry.empty() ? 53 : p.files.ReadBytes(fileName, bytes);
  if (code == 53) {
    st.error.errorCode = 0;
    m.currentSlot = 0;
    PauseSeconds(st, p, 1);
    return;
  }
  if (code != 0) {
    st.error.errorCode = code;
    p.screen.Print("Maps or MAPS directory not found!", 15);
    return;
  }
  m.mapFileOpened = true;
  MapSlot& slot = m.mapSlots[static_cast<std::size_t>(m.nextSlot)];
  MapParse parse = ParseMapFile(bytes, st.screen.screenYScale, slot);
  if (!parse.ok) {
    // A broken map is passed over like a missing one; the old slot stays intact.
    ShowPromptLine(st, p, "Bad map file " + fileName + ": " + parse.error, 12);
    m.currentSlot = 0;
    PauseSeconds(st, p, 1);
    return;
  }
  ShowPromptLine(st, p, "***  LOADING (" + entry + ")  INTO RAM.  FORMAT is " + parse.format, 12);
  if (!parse.notice.empty()) ShowPromptLine(st, p, fileName + ":" + parse.notice, 12);
  slot.name = entry;
  m.currentSlot = m.nextSlot;
  m.lastScaleSlot = m.nextSlot;
  m.nextSlot = m.currentSlot + 1;
}

void FindMapSlot(MapParts& st, Platform& p) {
  MapState& m = st.map;
  int last = m.currentSlot;
  m.currentSlot = -1;
  std::string entry = EntryName(st, m.chosenMap);
  for (int s = 0; s < kMapSlots; ++s) {
    if (!entry.empty() && m.mapSlots[static_cast<std::size_t>(s)].name == entry) m.currentSlot = s;
  }
  if (m.currentSlot >= 0 && m.currentSlot == last && st.screen.bordersView == 0) {
    m.borderRange = st.settings.mapRange;
  }
  if (m.currentSlot < 0) LoadMap(st, p);
  if (m.currentSlot >= 0) m.lastScaleSlot = m.currentSlot;
  if (!m.mapFileOpened) {
    const char* why = "Can't find MAPS!  Did you use PKUNZIP -d when you installed KIVO???";
    ShowPromptLine(st, p, why, 12);
    EndWithoutMaps(st, p, why);
  }
}

void EndWithoutMaps(MapParts& st, Platform& p, std::string_view why) {
  st.map.fatalMessage = why;
  st.loop.quitRequested = true;
  st.loop.exitStatus = err::kFileNotFound;
  p.display.Present(p.screen);
  throw RestartLoop{};
}

}  // namespace kivo
