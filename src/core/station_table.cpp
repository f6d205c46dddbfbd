#include "core/station_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/error_trap.h"
#include "core/morse.h"
#include "core/prompt.h"
#include "core/text_value.h"
#include "gfx/screen.h"
#include "platform/options.h"
#include "text/text.h"

namespace kivo {

static_assert(kMinStationCapacity == kStationsOptionMin &&
                  kMaxStationCapacity == kStationsOptionMax,
              "--stations offers what the table can be sized to");

namespace {

// TrackHistoryFull turns true at this count, and ExtendTrack drops the oldest row from the same
// count on.
constexpr int kTrackSaveAt = kTrackRows - 2;  // 98

// The count may stand at the capacity while AddStation makes room, so loops take their last row
// from here. A result of 0 means there are no rows beyond row 0.
int MaxStationRow(const Tables& t) {
  return std::clamp(t.stationCount, 0, t.StationCapacity() - 1);
}
int MaxStatusRow(const Tables& t) {
  return std::clamp(t.statusCount, 0, kStatusCapacity - 1);
}

// All five per-station arrays have to be copied here and gathered in SortStationRows, or a station
// would end up with another one's data.
void CopyStationRow(Tables& t, int to, int from) {
  t.stationRecord[to] = t.stationRecord[from];
  t.stationPath[to] = t.stationPath[from];
  t.stationHeard[to] = t.stationHeard[from];
  t.stationDueTime[to] = t.stationDueTime[from];
  t.stationTxStep[to] = t.stationTxStep[from];
}

// The key as the call column holds it: nine characters, space padded,
// without building a string.
std::string_view PaddedKey(std::string_view key, StationIndex::Key& buf) {
  // The view returned points into buf, so buf has to outlive it. Longer keys are cut to nine
  // characters.
  buf.fill(' ');
  std::copy_n(key.begin(), std::min(key.size(), buf.size()), buf.begin());
  return std::string_view(buf.data(), buf.size());
}

// A row pointer after rows first..first+count-1 went: it dies with its row,
// or moves down with the rows behind it.
void FollowDelete(int& row, int first, int count) {
  // With rows 5 and 6 gone, a pointer to 4 stays, 6 becomes -1 and 9 becomes 7. A pointer that is
  // already -1 stays so.
  if (row < first) return;
  row = (row < first + count) ? -1 : row - count;
}

void FollowSwap(int& row, int a, int b) {
  // The second test has to be an else: with two separate ifs, a row just moved from a to b would
  // be moved straight back.
  if (row == a) {
    row = b;
  } else if (row == b) {
    row = a;
  }
}

int DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An unreadable month counts as 31 days, which also keeps the table index in range.
  if (month < 1 || month > 12) return 31;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return (month == 2 && leap) ? 29 : kDays[month - 1];
}

// The clamp keeps each stamp field exactly two characters wide, so the columns behind it never
// shift: 7 gives "07" and 120 gives "99".
std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", std::clamp(n, 0, 99));
  return buf;
}

void PrintLine(CoreParts& st, Platform& p, std::string_view line) {
  const int code = p.printer.PrintLine(text::TrimRight(line));
  if (code != 0) ErrorTrap(st, p, code);
}

// Every traffic line goes to the printer when its kind is chosen there, and
// a word marked " %" is sounded in Morse.
void PrintAndSound(CoreParts& st, Platform& p, std::string_view line) {
  const char type = text::At(line, 18);
  const int flags = st.settings.printFlags;
  if ((type == '>' || type == '@' || type == '/') && (flags & 8) != 0) {
    PrintLine(st, p, line);
  } else if (type == ':' && text::InStr(5, line, "BLN") == 0 && (flags & 2) != 0) {
    PrintLine(st, p, line);
  }
  const int mark = text::InStr(17, line, " %");
  if (mark > 0) {
    const std::string_view rest = text::From(line, mark + 2);
    const int blank = text::InStr(rest, " ");
    const std::string_view word = blank > 0 ? text::Left(rest, blank - 1) : rest;
    if (!word.empty()) SendCw(st, p, word);
  }
}

// Rows 1..n in order of their DDHHMM stamps (equal times keep their order),
// the row pointers following their stations.
void SortStationRows(CoreParts& st, int n) {
  Tables& t = st.tables;
  if (n < 2) return;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return t.stationRecord[a].Get(12, 6) < t.stationRecord[b].Get(12, 6);
  });
  bool moved = false;
  for (int i = 0; i < n && !moved; ++i) moved = order[static_cast<std::size_t>(i)] != i + 1;
  if (!moved) return;
  auto gather = [&](auto& rows) {
    using Row = typename std::decay_t<decltype(rows)>::value_type;
    std::vector<Row> copy(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) copy[static_cast<std::size_t>(i)] = rows[order[i]];
    for (int i = 0; i < n; ++i) rows[i + 1] = copy[static_cast<std::size_t>(i)];
  };
  gather(t.stationRecord);
  gather(t.stationPath);
  gather(t.stationHeard);
  gather(t.stationDueTime);
  gather(t.stationTxStep);
  std::vector<int> newRow(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i < n; ++i) newRow[static_cast<std::size_t>(order[i])] = i + 1;
  auto follow = [&](int& row) {
    if (row >= 1 && row <= n) row = newRow[static_cast<std::size_t>(row)];
  };
  follow(t.wxWatchRow);
  follow(t.selectedStation);
  follow(t.alarmStation);
  follow(t.pendingGpsRow);
  follow(t.currentStation);
  follow(st.loop.deferredGpsRow);
  RebuildStationIndex(t);
}

}  // namespace

bool InFastAddWindow(const CoreParts& st, const Clock& clock) {
  const Tables& t = st.tables;
  return t.fastAddSet && std::fabs(clock.Seconds() - t.fastAddStart) < 100;
}

void FindStation(CoreParts& st, Platform& p, std::string_view key) {
  Tables& t = st.tables;
  StationIndex::Key buf;
  const std::string_view k = PaddedKey(key, buf);
  // Row 0 is asked first, as the walk over the table did; the index holds
  // the rows after it, whose calls only the table operations write.
  if (t.stationRecord[0].Get(rec::kCall) == k) {
    t.currentStation = 0;
    return;
  }
  // The hashed lookup costs next to nothing, so even the server's connect-time
  // burst finds a call heard twice in its own row instead of adding it again.
  t.currentStation = FindStationRow(t, k);
  if (t.currentStation >= 0 || !InFastAddWindow(st, p.clock)) return;
  // The burst is mostly new stations: they go in quickly.
  const int wrap = t.StationCapacity() - 2;
  if (++t.fastAddNext > wrap) t.fastAddNext = 1;
  t.currentStation = (t.stationCount < wrap) ? -1 : t.fastAddNext;
}

// Searches rows 1 and up and leaves currentStation alone. Row 0 is not covered; FindStation asks
// it separately.
int FindStationRow(Tables& t, std::string_view key) {
  SyncStationIndex(t);
  StationIndex::Key buf;
  return t.stationIndex.Find(PaddedKey(key, buf));
}

// Compares row counts alone: rows beyond the last are unfiled from the top and new ones filed
// upward. A call rewritten within the range goes unnoticed here.
void SyncStationIndex(Tables& t) {
  StationIndex& ix = t.stationIndex;
  const int last = MaxStationRow(t);
  while (ix.filedLast > last) ix.Unfile(ix.filedLast--);
  while (ix.filedLast < last) {
    ++ix.filedLast;
    ix.File(ix.filedLast, t.stationRecord[ix.filedLast].Get(rec::kCall));
  }
}

void RebuildStationIndex(Tables& t) {
  // Clear sets filedLast to 0, so the sync that follows files every row again.
  t.stationIndex.Clear();
  SyncStationIndex(t);
}

void ReindexStationRow(Tables& t, int row) {
  SyncStationIndex(t);
  // If the sync has just filed this row, File finds the same key and returns at once.
  if (row >= 1 && row <= t.stationIndex.filedLast)
    t.stationIndex.File(row, t.stationRecord[row].Get(rec::kCall));
}

// Checks the index against a plain walk over the table. The sync first levels the row count, so
// what can still differ is a call changed in place without ReindexStationRow or a fault in the
// index's own bookkeeping. why may be null.
bool StationIndexAgrees(Tables& t, std::string* why) {
  SyncStationIndex(t);
  const StationIndex& ix = t.stationIndex;
  const int last = MaxStationRow(t);
  auto fail = [&](const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
  };
  if (ix.filedLast != last || ix.filedRows() != last) {
    return fail("index holds " + std::to_string(ix.filedRows()) + " rows up to " +
                std::to_string(ix.filedLast) + ", table " + std::to_string(last));
  }
  if (ix.Filed(0)) return fail("row 0 is in the index");
  std::unordered_map<std::string_view, int> first;
  first.reserve(static_cast<std::size_t>(last) + 1);
  for (int r = 1; r <= last; ++r) {
    const std::string_view call = t.stationRecord[r].Get(rec::kCall);
    if (!ix.Filed(r) || ix.CallOf(r) != call) {
      return fail("row " + std::to_string(r) + " \"" + std::string(call) + "\" filed as \"" +
                  std::string(ix.CallOf(r)) + "\"");
    }
    // emplace keeps the first row seen for a call, which is the lowest, as Find has to return.
    first.emplace(call, r);
  }
  for (const auto& [call, row] : first) {
    if (ix.Find(call) != row) {
      return fail("\"" + std::string(call) + "\" found in row " + std::to_string(ix.Find(call)) +
                  ", first in row " + std::to_string(row));
    }
  }
  return true;
}

void AddStation(CoreParts& st, Platform& /*p*/, std::string_view key) {
  Tables& t = st.tables;
  st.handover.dispositionTag = "Add:";
  t.stationCount = std::max(t.stationCount, 0) + 1;
  if (t.stationCount >= t.StationCapacity()) {
    t.stationCount = t.StationCapacity();
    DeleteStations(st, 1, 10);
  }
  const int row = t.stationCount;
  t.currentStation = row;
  t.stationRecord[row].Set(PadKey(key) + " @" + t.zuluStamp + "0000.00N/00000.00W/000/000");
  t.stationDueTime[row] = 0;
  t.stationTxStep[row] = 8;
  t.stationHeard[row].Set("!");
  t.stationPath[row].Set(" ");
  ReindexStationRow(t, row);
}

void DeleteStations(CoreParts& st, int first, int count) {
  Tables& t = st.tables;
  // While AddStation makes room the count may stand at the capacity itself.
  const int have = std::clamp(t.stationCount, 0, t.StationCapacity());
  if (first < 1 || first > have || count < 1) return;
  count = std::min(count, have - first + 1);
  SyncStationIndex(t);
  t.stationCount = have - count;
  if (first == 1) {
    // The oldest rows: the ring turns, nothing moves.
    t.DropOldestStationRows(count);
    t.stationIndex.DropOldest(count);
  } else {
    for (int r = first; r <= t.stationCount; ++r) CopyStationRow(t, r, r + count);
    t.stationIndex.RemoveRows(first, count);
  }
  SyncStationIndex(t);
  FollowDelete(t.wxWatchRow, first, count);
  FollowDelete(t.pendingGpsRow, first, count);
  FollowDelete(t.alarmStation, first, count);
  FollowDelete(st.loop.deferredGpsRow, first, count);
  t.selectedStation = -1;
}

void KillStation(CoreParts& st, Platform& p, int row) {
  Tables& t = st.tables;
  if (row < 1 || row > std::min(t.stationCount, t.StationCapacity() - 1)) return;
  std::string answer;
  if (row != 1 && t.stationRecord[row].At(11) == '+') {
    answer = PromptKey(st, p, "KILL from everyone elses screen too (Y/N) [N]");
  }
  if (answer == "Y") {
    t.stationRecord[row].SetAt(11, '_');
    t.stationTxStep[row] = 8;
    t.stationDueTime[row] = static_cast<float>(p.clock.Seconds());
  } else {
    DeleteStations(st, row, 1);
  }
}

int PositionRow(CoreParts& st, std::string_view newText) {
  const Tables& t = st.tables;
  st.handover.positReady = false;
  const int row = t.currentStation;
  if (row < 0 || row > std::min(t.stationCount, t.StationCapacity() - 1)) return -1;
  const Record80 text(newText);
  for (int c = 11; c <= 36; ++c) {
    if (text.At(c) == '%' || text.At(c) == '&') return -1;
  }
  return row;
}

void MarkPosition(CoreParts& st, int row, std::string_view newText) {
  Tables& t = st.tables;
  if (row < 0 || row >= t.StationRows()) return;
  const RecordPosition pos = ReadRecordPosition(newText);
  if (row != 0) {
    const double radius = st.settings.alarmRadius;
    if (radius != 0 && std::fabs(pos.lat - t.ownLat) < radius &&
        std::fabs(pos.lon - t.ownLon) < radius) {
      t.alarmStation = row;
      t.stationRecord[row].SetAt(10, 'A');
    }
  } else {
    t.ownLat = pos.lat;
    t.ownLon = pos.lon;
  }
}

void PutPosition(CoreParts& st, int row, std::string_view newText) {
  if (row < 0 || row >= st.tables.StationRows()) return;
  const Record80 text(newText);
  Record80& r = st.tables.stationRecord[row];
  const char storedType = r.At(11);
  if (st.settings.stationMode != 0 && (storedType == '+' || storedType == '_')) return;
  const bool renamed = r.Get(rec::kCall) != text.Get(rec::kCall);
  r.Put(rec::kCall, text.Get(rec::kCall));
  if (renamed) ReindexStationRow(st.tables, row);
  if (text.At(10) != '%') {
    const std::string_view kept = text.Trimmed();
    if (kept.size() > 10) r.Put(11, kept.substr(10));
    // A report without course or comment keeps the old ones; one that
    // brings its own comment replaces the old comment whole, so a shorter
    // comment never ends in the tail of the last one ("Test000").
    if (kept.size() >= static_cast<std::size_t>(rec::kCourse.col)) {
      r.Put(static_cast<int>(kept.size()) + 1, std::string(80, ' '));
    }
  } else {
    r.Put(11, text.From(11));
  }
}

bool TrackHistoryFull(const CoreParts& st) {
  return st.tables.trackCount >= kTrackSaveAt;
}

void ExtendTrack(CoreParts& st, int row) {
  Tables& t = st.tables;
  if (row < 0 || row >= t.StationRows()) return;
  // A save that could not write (no directory) kept the rows; the oldest
  // then goes so that the history never runs past its table.
  if (t.trackCount >= kTrackSaveAt) {
    const int n = std::min(t.trackCount, kTrackRows - 1);
    for (int i = 1; i < n; ++i) t.trackHistory[i] = t.trackHistory[i + 1];
    t.trackCount = n - 1;
  }
  t.trackCount = std::max(t.trackCount, 0) + 1;
  t.trackHistory[t.trackCount] = t.stationRecord[row];
}

void SortByTime(CoreParts& st, Platform& p) {
  Tables& t = st.tables;
  const bool stations = t.sortStationsNext;
  t.sortStationsNext = !t.sortStationsNext;
  ClearForText(st, p);
  const int colour = st.settings.foreColour;
  if (stations) {
    p.screen.Print("Ordering POSITS list with latest last...", colour);
    const int n = MaxStationRow(t);
    // One dot a step for the table of old; a larger table still prints at
    // most that many.
    const int dots = std::min(n, kDefaultStationCapacity - 1);
    for (int i = 0; i < dots; ++i) p.screen.Print(".", colour);
    SortStationRows(st, n);
  } else {
    p.screen.Print("Ordering LATEST STATUS with latest last.", colour);
    const int n = MaxStatusRow(t);
    for (int i = 1; i <= n; ++i) {
      for (int j = i + 1; j <= n; ++j) {
        if (t.statusTable[j].Get(11, 6) < t.statusTable[i].Get(11, 6)) {
          std::swap(t.statusTable[i], t.statusTable[j]);
          FollowSwap(t.statusIndex, i, j);
        }
      }
    }
  }
}

void AddStatus(CoreParts& st, Platform& /*p*/, std::string_view key) {
  Tables& t = st.tables;
  t.statusCount = std::max(t.statusCount, 0) + 1;
  if (t.statusCount >= kStatusCapacity) {
    t.statusCount = kStatusCapacity - 1;
    for (int r = 1; r < kStatusCapacity; ++r) t.statusTable[r] = t.statusTable[r + 1];
  }
  t.statusIndex = t.statusCount;
  t.statusTable[t.statusCount].Set(PadKey(key) + " " + t.localStampSp + "NEW");
}

void AddTraffic(CoreParts& st, Platform& p, std::string_view line) {
  Tables& t = st.tables;
  t.trafficCount = std::max(t.trafficCount, 0) + 1;
  if (t.trafficCount >= kStatusCapacity) {
    t.logSaveRequest = true;
    t.trafficCount = kStatusCapacity - 1;
    for (int r = 1; r < t.trafficCount; ++r) t.trafficLog[r] = t.trafficLog[r + 1];
  }
  t.trafficLog[t.trafficCount].Set(line);
  PrintAndSound(st, p, line);
}

void ClearAll(CoreParts& st) {
  Tables& t = st.tables;
  for (int r = 1; r <= MaxStatusRow(t); ++r) t.statusTable[r].Clear();
  for (int r = 1; r <= MaxStationRow(t); ++r) {
    t.stationRecord[r].Clear();
    t.stationHeard[r].Clear();
  }
  const int mailRows = std::clamp(st.screen.textRows - 2, 0, kMailRows - 1);
  for (int r = 1; r <= mailRows; ++r) t.mailRing[r].Clear();
  t.mailRingPos = 0;
  st.screen.lastCommand = "L";
  t.trafficCount = 0;
  t.stationCount = 0;
  t.statusCount = 0;
  RebuildStationIndex(t);
}

void DeleteStatus(CoreParts& st) {
  Tables& t = st.tables;
  const int have = MaxStatusRow(t);
  if (t.statusIndex < 1 || t.statusIndex > have) return;
  t.statusCount = have - 1;
  for (int r = t.statusIndex; r <= t.statusCount; ++r) t.statusTable[r] = t.statusTable[r + 1];
  t.statusTable[have].Clear();
}

void ShiftHourSlots(CoreParts& st) {
  Tables& t = st.tables;
  t.idBeaconCount = 0;
  const int hour = static_cast<int>(Val(std::string_view(t.localStamp).substr(2, 2)));
  const std::string label(1, static_cast<char>(32 + std::clamp(hour, 0, 23)));
  t.stationHeard[0].Set(label + std::string(t.stationHeard[0].view()));
  for (int r = 1; r < t.HeardRows(); ++r) {
    HeardRow& h = t.stationHeard[r];
    for (int c = HeardRow::kWidth; c > 1; --c) h.SetAt(c, h.At(c - 1));
    h.SetAt(1, ' ');
  }
}

void CountHeard(CoreParts& st, int row) {
  if (row < 0 || row >= st.tables.HeardRows()) return;
  HeardRow& h = st.tables.stationHeard[row];
  const int code = static_cast<unsigned char>(h.At(1));
  h.SetAt(1, static_cast<char>(std::clamp(code + 1, 33, 127)));
}

void MakeStamps(CoreParts& st, const Clock& clock) {
  Tables& t = st.tables;
  const std::string date = clock.DateText();  // MM-DD-YYYY
  const std::string time = clock.TimeText();  // HH:MM:SS
  auto part = [](const std::string& s, std::size_t at, std::size_t n) {
    return at < s.size() ? s.substr(at, n) : std::string();
  };
  int day = static_cast<int>(Val(part(date, 3, 2)));
  const int month = static_cast<int>(Val(part(date, 0, 2)));
  const int year = static_cast<int>(Val(part(date, 6, 4)));
  int hour = static_cast<int>(Val(part(time, 0, 2)));
  int minute = static_cast<int>(Val(part(time, 3, 2)));
  t.localStamp = TwoDigits(day) + TwoDigits(hour) + TwoDigits(minute);

  if (st.settings.clockIsZulu == 0) {
    // Worked in minutes so that half-hour zones come out right too.
    int total = hour * 60 + minute - static_cast<int>(std::lround(st.settings.timeZone * 60));
    int dayShift = 0;
    while (total < 0) {
      total += 24 * 60;
      --dayShift;
    }
    while (total >= 24 * 60) {
      total -= 24 * 60;
      ++dayShift;
    }
    hour = total / 60;
    minute = total % 60;
    day += dayShift;
    if (day < 1) {
      const int prevMonth = month <= 1 ? 12 : month - 1;
      day = DaysInMonth(prevMonth, month <= 1 ? year - 1 : year);
    } else if (day > DaysInMonth(month, year)) {
      day = 1;
    }
  }
  t.zuluStamp = TwoDigits(day) + TwoDigits(hour) + TwoDigits(minute) + "z";
  t.localStampSp = t.localStamp + " ";
}

RecordPosition ReadRecordPosition(std::string_view record) {
  const Record80 r(record);
  RecordPosition pos;
  pos.state = r.At(11);
  pos.symbol = {r.At(27), r.At(37)};
  // Degrees and minutes become decimal degrees: "3930.00N" gives 39 + 30 / 60 = 39.5, and
  // "07645.00W" gives 76.75.
  pos.lat = Val(r.Get(19, 2)) + Val(r.Get(21, 5)) / 60;
  if (r.At(26) == 'S' || r.At(26) == 's') pos.lat = -pos.lat;
  pos.lon = Val(r.Get(28, 3)) + Val(r.Get(31, 5)) / 60;
  // West counts as positive here and east as negative, so mapOffset or other longitudes compared
  // with this one need the same sign.
  if (r.At(36) == 'E' || r.At(36) == 'e') pos.lon = -pos.lon;
  return pos;
}

}  // namespace kivo
