#include "df/edit_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/objects.h"
#include "df/phg_entry.h"
#include "symbols/symbol_pages.h"
#include "transmit/own_reports.h"

namespace kivo {

namespace {

std::string Digits3(double v) {
  // The clamp keeps the text at three digits, so the columns after it cannot shift; 1200 gives
  // "999".
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(std::clamp(std::floor(v), 0.0, 999.0)));
  return buf;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The five plain shape digits plus the filled 5, 8 and 9.
bool IsAreaType(char c) {
  return c != '\0' && std::string_view("01345689").find(c) != std::string_view::npos;
}

struct Typed {
  std::string text;  // as typed, case kept
  std::string upper;
  float value = 0;
  bool empty() const { return upper.empty(); }
};
Typed Ask(DfParts& st, Platform& p, std::string_view question) {
  Typed a;
  std::string prompt(question);
  PromptText(st, p, prompt, a.upper, a.value);
  if (!a.upper.empty()) a.text = prompt;
  return a;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

void CourseAndSpeed(DfParts& st, Platform& p, Record80& copy, int row) {
  // Columns 38-44 hold course and speed only in the "ddd/ddd" form; anything
  // else there is the comment, and the questions show what the record means.
  const bool given = IsDigits(copy.Get(38, 3)) && copy.At(41) == '/' && IsDigits(copy.Get(42, 3));
  const std::string shownCourse =
      given ? std::string(copy.Get(38, 3)) : Digits3(row == 0 ? st.loop.ownCourse : 0);
  const std::string shownSpeed = given ? std::string(copy.Get(42, 3)) : "000";
  const Typed course = Ask(st, p, "Enter new COURSE (" + shownCourse + ")");
  const Typed speed = Ask(st, p, "Enter new SPEED  (" + shownSpeed + ")");
  if (course.empty() && speed.empty()) return;
  if (!given) copy.Put(38, shownCourse + "/" + shownSpeed);
  if (!course.empty()) {
    const double c = Within360(course.value);
    copy.Put(38, Digits3(c) + "/");
    if (row == 0) st.loop.ownCourse = static_cast<float>(std::floor(c));
  }
  if (!speed.empty()) copy.Put(41, "/" + Digits3(speed.value) + "/");
}

// The area questions; returns the line's half-width prefix ("" when none).
std::string AreaShape(DfParts& st, Platform& p, Record80& copy) {
  const RecordPosition pos = ReadRecordPosition(copy.view());
  const Settings& s = st.settings;
  const int yy = AreaExtent(std::fabs(s.centerLat - pos.lat));
  const int xx = AreaExtent(std::fabs(s.centerLon - pos.lon));
  if (yy >= 99 || xx >= 99) {
    ShowPromptLine(st, p, "WARNING:  Size truncated to 400 miles. ", 12);
    AlertSound(st, p, 1);
  }

  const std::string shape = PromptKey(st, p, "Type of AREA:  Box, Circle, Line, or Triangle");
  const bool typeGiven = shape == "B" || shape == "C" || shape == "L" || shape == "T";
  char type = shape == "B"   ? kAreaBox
              : shape == "C" ? kAreaCircle
              : shape == "L" ? kAreaLine
              : shape == "T" ? kAreaTriangle
                             : ' ';
  std::string prefix;
  if (type != ' ' && type != kAreaLine) {
    if (PromptKey(st, p, "Fill it with color [N]") == "Y") type = static_cast<char>(type + 5);
  } else if (type == kAreaLine) {
    const Typed width = Ask(st, p, "Enter half-width if box either-side-of-line or ENTER if none");
    if (!width.empty()) prefix = "{" + Digits3(width.value) + "}";
    if (s.centerLon - pos.lon < 0) type = kAreaLineEast;
  }
  const Typed colourAnswer = Ask(st, p, "Select color.  (0 to 8 are dim, 9 to 15 are bright)");
  int colour = 5;
  if (!colourAnswer.empty() && colourAnswer.value >= 0 && colourAnswer.value <= 15) {
    colour = static_cast<int>(colourAnswer.value);
  }
  // Re-editing an area without naming a shape keeps the shape it has.
  if (type == ' ' && IsAreaType(copy.At(38))) type = copy.At(38);
  if (type != ' ' && (typeGiven || !colourAnswer.empty())) {
    const std::string ext = AreaExtension(type, yy, colour, xx);
    copy.Put(38, ext);
    st.df.lastArea = ext;
  }
  return prefix;
}

std::string CommentText(DfParts& st, Platform& p, Record80& copy, int& commentCol,
                        const std::string& prefix, bool finder, int row) {
  std::string question = "Enter new/modified  comments ";
  if (finder) {
    question += "for  this Direction Finder";
  } else {
    question += commentCol != 38 ? "(or ENTER if same)" : "(or ENTER)";
  }
  const Typed answer = Ask(st, p, question);
  if (answer.empty()) {
    std::string kept = Trim(copy.From(commentCol));
    // A new half-width replaces the one the line had.
    if (!prefix.empty() && kept.size() >= 5 && kept[0] == '{' && kept[4] == '}') {
      kept.erase(0, 5);
    }
    return prefix + kept;
  }
  if (answer.text.rfind("PHG", 0) == 0) commentCol = 38;
  std::string text = prefix + answer.text;
  if (row == 0) text += "-" + st.loop.versionCode + "-";
  return text;
}

void TimeStamp(DfParts& st, Platform& p, Record80& copy) {
  const Typed answer =
      Ask(st, p, "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (End with z if ZULU)");
  if (answer.upper == "S") return;
  std::string digits = answer.upper;
  const bool zulu = !digits.empty() && digits.back() == 'Z';
  if (zulu) digits.pop_back();
  const bool valid =
      !digits.empty() && digits.size() <= 6 &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!valid) {
    // Nothing, or nothing that reads as a time: now.
    copy.Put(rec::kStamp, st.tables.zuluStamp);
    return;
  }
  digits.insert(0, 6 - digits.size(), '0');
  // A time without "z" is local time, which the stamp marks with "/".
  copy.Put(rec::kStamp, digits + (zulu ? "z" : "/"));
}

}  // namespace

int AreaExtent(double degrees) {
  const double v = std::floor(std::sqrt(std::fabs(degrees) * 1500 + 1));
  // One degree gives sqrt(1501) = 38.7, so 38; the cap is reached at about 6.53 degrees. The
  // negated test also catches NaN, which must not reach the cast.
  if (!(v < 99)) return 99;
  return static_cast<int>(v);
}

std::string AreaColour(int colour) {
  colour = std::clamp(colour, 0, 15);
  // The slash keeps the colour two characters wide, so the extension stays at seven.
  if (colour <= 9) return "/" + std::to_string(colour);
  return std::to_string(colour);
}

std::string AreaExtension(char type, int yy, int colour, int xx) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", std::clamp(yy, 0, 99));
  std::string out = std::string(1, type) + buf + AreaColour(colour);
  // buf can be reused because out already holds a copy of yy. Type 4, yy 38, colour 5 and xx 10
  // give "438/510".
  std::snprintf(buf, sizeof buf, "%02d", std::clamp(xx, 0, 99));
  return out + buf;
}

void ShowPosLine(DfParts& st, Platform& p, std::string_view record) {
  ShowPromptLine(st, p, " POS: " + std::string(record.substr(0, 74)), 11);
}

bool EditObject(DfParts& st, Platform& p, std::string& record, int row) {
  Record80 copy(record);
  ShowPosLine(st, p, copy.view());

  std::string symbol{copy.At(27), copy.At(37)};
  ChooseSymbol(st, p, symbol);
  if (symbol.size() == 2) {
    copy.SetAt(27, symbol[0]);
    copy.SetAt(37, symbol[1]);
  }

  const char code = copy.At(37);
  int commentCol = 46;
  std::string prefix;
  if (code != 'l') {
    CourseAndSpeed(st, p, copy, row);
  } else {
    prefix = AreaShape(st, p, copy);
  }
  const bool finder = code == '\\';
  if (finder) {
    DfEntry(st, p, copy);
    commentCol = 54;
  }

  ShowPosLine(st, p, copy.view());
  const std::string comment = CommentText(st, p, copy, commentCol, prefix, finder, row);
  copy.Put(commentCol, comment + std::string(42, ' '));

  ShowPosLine(st, p, copy.view());
  copy.SetAt(rec::kMark.col, '%');
  TimeStamp(st, p, copy);

  ShowPosLine(st, p, copy.view());
  st.loop.lineBuffer.clear();
  for (int i = 0; i < 99 && !p.host.ShouldStop(); ++i) {
    const std::string key = PromptKey(st, p, "New position report correct and accurate (y/n)");
    if (key == "Y" || key == "N") {
      st.loop.lineBuffer = key;
      if (key == "N") return false;
      record = copy.str();
      return true;
    }
    AlertSound(st, p, 1);
  }
  return false;
}

bool ObjectEntry(DfParts& st, Platform& p, std::string_view cursorText, std::string& stored) {
  if (st.screen.currentPage != "MAP") return false;
  Tables& t = st.tables;
  std::string text18(cursorText);
  if (text18.size() != 18) text18 = std::string(t.stationRecord[0].Get(rec::kLat.col, 18));
  // An object whose position was never entered would go on the air at
  // whatever the text held.
  if (!PositionEntry(st, p, text18)) return false;
  const Typed name = Ask(st, p, "Enter callsign or object name to add");
  if (name.empty()) return false;
  const std::string key = PadKey(name.upper);
  std::string record = OwnObjectRecord(key, text18, t.zuluStamp);
  t.currentStation = -1;
  if (!EditObject(st, p, record, -1)) return false;
  AddStation(st, p, key);
  if (t.currentStation < 1) return false;
  stored = record;
  return true;
}

}  // namespace kivo
