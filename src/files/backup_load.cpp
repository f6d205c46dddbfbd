#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_value.h"
#include "decode/outgoing_line.h"
#include "files/backup.h"
#include "files/file_names.h"
#include "gfx/screen.h"
#include "maps/map_index.h"
#include "pages/pages.h"
#include "telemetry/backup_lines.h"

namespace kivo {
namespace {

constexpr int kStatusLast = kStatusCapacity - 1;  // 189
constexpr int kRestoredTraffic = 48;
constexpr int kRestoredOutgoing = 9;
constexpr int kRestoredIncoming = 22;
constexpr std::size_t kMessageWidth = 80;

// e.g. "c, 38.95 ,-76.5 , 64 ": three numbers, a view that can be drawn.
bool ReadView(std::string_view text, Settings& s) {
  double v[3];
  for (double& x : v) {
    const std::size_t comma = text.find(',');
    std::string_view field = text.substr(0, comma);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (field.empty() || !(std::isdigit(static_cast<unsigned char>(field[0])) || field[0] == '-' ||
                           field[0] == '.' || field[0] == '+'))
      return false;
    x = Val(field);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) return false;
  if (std::fabs(v[0]) > 90 || std::fabs(v[1]) > 180 || !(v[2] > 0) || v[2] > 1e6) return false;
  s.centerLat = static_cast<float>(v[0]);
  s.centerLon = static_cast<float>(v[1]);
  s.mapRange = static_cast<float>(v[2]);
  return true;
}

// Heard counts are characters 32..127; anything else reads as no packets.
HeardRow HeardText(std::string_view text) {
  HeardRow row(text);
  for (int k = 1; k <= HeardRow::kWidth; ++k) {
    const unsigned char c = static_cast<unsigned char>(row.At(k));
    if (c < 32 || c > 127) row.SetAt(k, ' ');
  }
  return row;
}

// The row among 1..count whose call (columns 1-9) is key; 0 when none.
template <typename Rows>
int FindKey(const Rows& rows, int count, std::string_view key) {
  for (int r = 1; r <= count; ++r) {
    if (rows[static_cast<std::size_t>(r)].Get(rec::kCall) == key) return r;
  }
  return 0;
}

// The row among 1..count that holds the line as stored; 0 when none.
int FindLine(const std::array<Record80, kTrafficRows>& rows, int count, std::string_view line) {
  const Record80 stored(line);
  for (int r = 1; r <= count; ++r) {
    if (rows[static_cast<std::size_t>(r)] == stored) return r;
  }
  return 0;
}

// True when a's DDHHMM stamp at a column is not older than b's (text order,
// as the time sort compares them).
bool Later(const Record80& a, const Record80& b, int col) {
  return a.Get(col, 6) >= b.Get(col, 6);
}

}  // namespace

bool SoundText(std::string_view line) {
  for (char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return false;
  }
  return true;
}

std::string ConvertOldRecord(std::string_view line) {
  if (line.size() < 30 || line[29] != '.') return std::string(line);
  std::string out(line.substr(0, 10));
  if (line.size() > 17) out += line.substr(17);
  return out;
}

void ReadBackupLines(FilesParts& st, Platform& p, const std::vector<std::string>& lines,
                     LoadMode mode) {
  Tables& t = st.tables;
  if (t.stationCount < 1 || t.statusCount < 1) mode = LoadMode::kLoad;
  const bool load = mode == LoadMode::kLoad;
  const int kStationLast = t.StationCapacity() - 1;  // 339 unless chosen otherwise
  // A file of more stations than the table holds gives it its newest, the
  // last in the file (the table is saved oldest first); the paths and heard
  // rows that go with the older ones are passed over with them.
  int oldStations = 0;
  if (load) {
    int records = 0;
    for (const std::string& line : lines) {
      if (line.size() > 1 && line[0] == 'p' && line[1] == ',' && SoundText(line)) ++records;
    }
    oldStations = std::max(records - kStationLast, 0);
  }
  int fileRecord = 0;
  int filePath = 0;
  int fileHeard = 0;
  int leftOut = oldStations;
  // Bad counts from elsewhere must not send the rows below out of their tables.
  t.stationCount = std::clamp(t.stationCount, 0, kStationLast);
  t.statusCount = std::clamp(t.statusCount, 0, kStatusLast);
  t.trafficCount = std::clamp(t.trafficCount, 0, kStatusLast);
  if (load) {
    for (int r = 1; r <= t.stationCount; ++r) t.stationPath[r].Set(" ");
    t.statusCount = t.stationCount = t.trafficCount = 0;
    t.outgoingCount = t.incomingCount = 0;
    ClearHistory(st.telemetry);  // a file of before the history restores none
  }
  int pathRow = 0;
  std::vector<std::string> filePaths;  // Append: the file's paths, in file order
  struct PathTarget {
    int fileStation;
    int row;
  };
  std::vector<PathTarget> pathFor;  // Append: the row each taken record went to
  int fileStation = 0;
  int mailRow = 0;
  int heardRow = 0;
  bool ownFile = false;
  // A restored log holds at most 48 rows of the file; appended ones go after
  // the rows already there and never past the table.
  const int trafficLimit = std::min(t.trafficCount + kRestoredTraffic, kStatusLast);
  const int mailRows = std::clamp(st.screen.textRows - 2, 0, kMailRows - 1);
  int skipped = 0;

  for (const std::string& line : lines) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || !SoundText(line)) {
      if (!line.empty()) ++skipped;
      continue;
    }
    const std::string_view key(line.data(), comma);
    const std::string_view text = std::string_view(line).substr(comma + 1);
    if (key.size() != 1) {
      ++skipped;
      continue;
    }
    switch (key[0]) {
      case 'c':
        if (!ReadView(text, st.settings)) ++skipped;
        break;
      case 'l': {
        const Record80 incoming(text);
        if (!load) {
          const int row = FindKey(t.statusTable, t.statusCount, incoming.Get(rec::kCall));
          if (row > 0) {
            if (Later(incoming, t.statusTable[row], 11)) t.statusTable[row] = incoming;
            break;
          }
        }
        if (++t.statusCount >= kStatusCapacity) t.statusCount = kStatusLast;
        t.statusTable[t.statusCount] = incoming;
        if (t.statusCount == 1 &&
            t.statusTable[1].Get(rec::kCall) == t.statusTable[0].Get(rec::kCall)) {
          ownFile = true;  // the station's own file: its own status row stays as it is now
          t.statusCount = 0;
        }
        break;
      }
      case 'd':
        if (!load) {
          // Appended paths go with their records once these have found their rows.
          if (filePaths.size() < static_cast<std::size_t>(kStationLast))
            filePaths.emplace_back(text);
          break;
        }
        if (++filePath <= oldStations) break;
        // Paths stay beside their records: both stop at the table's last row.
        if (++pathRow > kStationLast) pathRow = kStationLast;
        t.stationPath[pathRow].Set(text);
        break;
      case 'p': {
        if (load && ++fileRecord <= oldStations) break;
        const Record80 incoming(ConvertOldRecord(text));
        int row = load ? 0 : std::max(FindStationRow(t, incoming.Get(rec::kCall)), 0);
        bool take = true;
        if (row > 0) {
          // A station both pictures hold keeps one row, with the later report.
          take = Later(incoming, t.stationRecord[row], rec::kStamp.col);
        } else {
          if (++t.stationCount >= t.StationCapacity()) {
            // A full table: the record takes the last row from its station.
            t.stationCount = kStationLast;
            ++leftOut;
          }
          row = t.stationCount;
        }
        if (!load) {
          ++fileStation;
          if (take) pathFor.push_back({fileStation, row});
        }
        if (!take) break;
        Record80& r = t.stationRecord[row];
        r = incoming;
        if (r.At(11) == '+') r.SetAt(11, '*');
        t.stationDueTime[row] = 0;
        t.stationTxStep[row] = 8;
        ReindexStationRow(t, row);
        break;
      }
      case 'a':
        if (!load && FindLine(t.trafficLog, t.trafficCount, text) > 0) break;  // already there
        if (++t.trafficCount > trafficLimit) t.trafficCount = trafficLimit;
        t.trafficLog[t.trafficCount].Set(text);
        break;
      case 'r':
        if (!load || mailRows < 1) break;
        if (++mailRow > mailRows) mailRow = mailRows;
        t.mailRing[mailRow].Set(text);
        break;
      case 's':
        if (!load || !ownFile) break;
        if (++t.outgoingCount > kRestoredOutgoing) t.outgoingCount = kRestoredOutgoing;
        t.outgoingMessages[t.outgoingCount] = std::string(text.substr(0, kOutgoingLineMax));
        t.outgoingSends[t.outgoingCount] = 0;
        t.outgoingDueTime[t.outgoingCount] =
            static_cast<float>(p.clock.Seconds() + 60 * p.host.Random());
        t.outgoingInterval[t.outgoingCount] = 120;
        break;
      case 't':
        if (!load || !ownFile) break;
        if (++t.incomingCount > kRestoredIncoming) t.incomingCount = kRestoredIncoming;
        t.incomingMessages[t.incomingCount] = std::string(text.substr(0, kMessageWidth));
        break;
      case 'n':
        if (!load) break;
        if (fileHeard++ > 0 && fileHeard - 1 <= oldStations) break;
        t.stationHeard[heardRow] = HeardText(text.size() > 9 ? text.substr(9) : std::string_view{});
        if (heardRow < kStationLast) ++heardRow;
        break;
      case 'e':  // telemetry definitions, telemetry and weather points
      case 'm':
      case 'w':
        if (load && !ReadHistoryBackupLine(st.telemetry, key[0], text)) ++skipped;
        break;
      default:
        ++skipped;
        break;
    }
  }
  if (load) t.mailRingPos = mailRow;
  RebuildStationIndex(t);
  for (const PathTarget& target : pathFor) {
    const std::size_t i = static_cast<std::size_t>(target.fileStation - 1);
    t.stationPath[target.row].Set(i < filePaths.size() ? std::string_view(filePaths[i]) : " ");
  }
  st.files.skippedLines = skipped;
  st.files.leftOutStations = leftOut;
}

void LoadBackup(FilesParts& st, Platform& p) {
  std::string& name = st.error.fileName;
  name = BuildPath(name, "BAKS", "BK");
  const bool shared = !st.settings.sharedBackupDir.empty();
  if (shared) ShowCorner(st, p, "Getting " + name, 10);

  std::vector<std::string> lines;
  const std::string source = name;
  if (Trapped(st, p, [&] { return p.files.ReadLines(source, lines); })) return;

  if (!EqualsNoCase(name, "BAKS\\BACKUP.BK")) {
    // Loaded stations keep their colours for a while, however old they are.
    st.settings.fadeGray = 0;
    st.symbols.ageGreying = 0;
    st.settings.fadeSince = p.clock.Seconds();
  }
  ReadBackupLines(st, p, lines, st.screen.lastCommand == "L" ? LoadMode::kLoad : LoadMode::kAppend);
  if (st.files.skippedLines > 0) {
    ShowTopLine(st, p, NumberText(st.files.skippedLines) + "bad lines skipped in " + source, 12);
  }

  if (st.screen.twoPages) {
    const int active = p.screen.activePage();
    p.screen.SetPages(1, 0);
    p.screen.Clear();
    p.screen.SetPages(active, 0);
    st.screen.visiblePage = 0;
    st.screen.mapStale = true;  // the map page is empty now: showing it means drawing it
  }
  if (shared) {
    SelectMap(st, p);
  } else {
    ShowStatusPage(st, p);
  }
  // Over the page's title, so that the operator sees it whichever page came.
  if (st.files.leftOutStations > 0) {
    ShowTopLine(st, p, NumberText(st.files.leftOutStations) + "older stations left out", 12);
  }
}

}  // namespace kivo
