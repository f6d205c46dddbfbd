#include "files/replay.h"

#include <algorithm>
#include <cctype>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "core/text_page.h"
#include "files/backup.h"
#include "files/file_names.h"
#include "gfx/screen.h"
#include "maps/map_index.h"
#include "maps/plot.h"
#include "platform/key_codes.h"
#include "symbols/cursor.h"
#include "symbols/station_drawing.h"

namespace kivo {
namespace {

// Where the lines come from: the file's lines or the track history.
class LineSource {
 public:
  explicit LineSource(const std::vector<std::string>* lines, int mode)
      : lines_(lines), mode_(mode) {}
  // The next record line; false when the replay has no more.
  bool Next(const FilesParts& st, std::string& line) {
    if (!lines_) {
      // Every row of the history, the last one included.
      if (++pos_ > std::min(st.tables.trackCount, kTrackRows - 1)) return false;
      line = std::string(st.tables.trackHistory[pos_].Trimmed());
      return true;
    }
    for (;;) {
      if (static_cast<std::size_t>(pos_) >= lines_->size()) return false;
      std::string_view raw = (*lines_)[static_cast<std::size_t>(pos_++)];
      if (mode_ == -1) {
        if (raw.substr(0, 2) != "p,") return false;
        raw.remove_prefix(2);
      }
      if (!SoundText(raw)) {
        ++skipped;  // binary junk is no record
        continue;
      }
      if (mode_ == 13 && !raw.empty() && raw[0] == '$') {
        line = NmeaRecord(raw);
        if (line.empty()) continue;  // no fix, or a sentence without a position
      } else {
        line = ConvertOldRecord(raw);
      }
      return true;
    }
  }

  // Lines refused by SoundText; Replay copies the count into st.files.skippedLines when it ends.
  int skipped = 0;

 private:
  const std::vector<std::string>* lines_;
  int mode_;
  int pos_ = 0;
};

void Banner(FilesParts& st, Platform& p) {
  p.screen.PrintAt(1, 51, " **** REPLAYING TRACKS *** ", st.settings.foreColour);
  const int top = 0;
  const int bottom = static_cast<int>(st.screen.rowHeight) - 1;
  p.screen.Box(50 * 8 - 1, top, 77 * 8, bottom, 11);
  ShowPromptLine(
      st, p, " REPLAY CMDS: PgUp/Dn, HOME, Dots, Calls, Grid, Fast, Med, Slow, Pause, Quit ", 14);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

void Recentre(FilesParts& st, Platform& p, double lat, double lon) {
  st.settings.centerLat = static_cast<float>(lat);
  st.settings.centerLon = static_cast<float>(lon);
  SelectMap(st, p);
}

// One typed key; true when it ends the replay.
bool ReplayKey(FilesParts& st, Platform& p, const std::string& key, const RecordPosition& pos) {
  FilesState& f = st.files;
  MoveCursorTo(st, p, static_cast<float>(pos.lat), static_cast<float>(pos.lon));
  if (key.size() == 2 && key[0] == '\0') {
    const auto code = static_cast<uint8_t>(key[1]);
    if (code == scan::kPgUp || code == scan::kPgDn) {
      const float factor = code == scan::kPgUp ? 2.0f : 0.5f;
      st.settings.mapRange *= factor;
      st.map.borderRange *= factor;
      Recentre(st, p, pos.lat, pos.lon);
    } else if (code == scan::kHome) {
      Recentre(st, p, pos.lat, pos.lon);
    }
    return false;
  }
  const char c =
      key.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  switch (c) {
    case 'Q':
      return true;
    case 'C':
      f.replayCalls = !f.replayCalls;
      break;
    case 'F':
      f.replayDelay = 0.1;
      break;
    case 'M':
      f.replayDelay = 0.4;
      break;
    case 'S':
      f.replayDelay = 1.6;
      break;
    case 'P':
      f.replayPaused = !f.replayPaused;
      break;
    case 'D':
      st.symbols.replayDots = st.symbols.replayDots != 0 ? 0 : -1;
      break;
    case ' ':
      RedrawMap(st, p);
      break;
    default:
      return false;
  }
  Banner(st, p);
  return false;
}

void Replay(FilesParts& st, Platform& p, LineSource source) {
  FilesState& f = st.files;
  const int deadReckoning = st.settings.deadReckoning;
  st.settings.deadReckoning = 0;

  std::string prompt = "Enter one callsign to AUTOTRACK, or hit ENTER to see all";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  f.replayFilter = answer;

  // A load or a shell leaves the map page empty or stale: draw it before
  // the tracks go on it.
  if (st.screen.twoPages && !st.screen.mapStale) {
    st.screen.visiblePage = 1;
    p.screen.SetPages(1, 1);
  } else {
    SelectMap(st, p);
    st.screen.mapStale = false;
  }
  st.screen.currentPage = "MAP";

  f.replayDelay = 0.4;
  f.replayPaused = false;
  f.replayLines = 0;
  Banner(st, p);
  RecordPosition last;
  while (!p.host.ShouldStop()) {
    while (st.error.errorCode != 0 && !p.host.ShouldStop()) {
      p.screen.PrintAt(st.screen.textRows - 10, 40, "MAP not FOUND!", st.settings.foreColour);
      st.error.errorCode = 0;
    }
    if (f.replayPaused) {
      p.screen.PrintAt(1, 51, " PAUSE!  Hit (P) to continue ", st.settings.foreColour);
      p.display.Present(p.screen);
      const std::string key = NextKey(st, p);
      if (!key.empty() && ReplayKey(st, p, key, last)) break;
      PauseSeconds(st, p, f.replayDelay);
      continue;
    }
    std::string line;
    if (!source.Next(st, line)) break;
    if (!StartsWithNoCase(line, f.replayFilter)) continue;

    std::string shown = line.substr(0, 79);
    shown.resize(79, ' ');
    p.screen.PrintAt(st.screen.textRows, 1, shown, st.settings.foreColour);
    last = ReadRecordPosition(Record80(line).view());
    st.tables.stationRecord[st.tables.SpareStationRow()].Set(line);
    if (f.replayFilter.size() > 1 && TrackLeftView(st, st.tables.SpareStationRow())) {
      SelectMap(st, p);
      Banner(st, p);
    }
    DrawStationRow(st, p, st.tables.SpareStationRow(), 1);
    ++f.replayLines;
    p.display.Present(p.screen);

    const std::string key = NextKey(st, p);
    if (!key.empty() && ReplayKey(st, p, key, last)) break;
    PauseSeconds(st, p, f.replayDelay);
  }

  f.skippedLines = source.skipped;
  ShowPromptLine(st, p, "", 0);
  CentreCursor(st, p);
  st.settings.deadReckoning = deadReckoning;
  st.symbols.replayDots = 0;
  // The clock ran on while the replay held the loop: the stamps now, and the
  // periodic pass at the loop's next turn.
  MakeStamps(st, p.clock);
  st.loop.periodicDue = p.clock.Seconds() - 100;
}

void ListFiles(FilesParts& st, Platform& p, std::string_view pattern) {
  std::vector<std::string> names;
  if (p.files.List(pattern, names) != 0) return;
  std::string row;
  for (const std::string& name : names) {
    std::string cell = name.substr(0, 15);
    cell.resize(16, ' ');
    row += cell;
    if (row.size() >= 80) {
      p.screen.Print(row.substr(0, 80), st.settings.foreColour);
      row.clear();
    }
  }
  if (!row.empty()) p.screen.Print(row + "\n", st.settings.foreColour);
}

}  // namespace

void ReplayFile(FilesParts& st, Platform& p, const std::vector<std::string>& lines) {
  std::size_t first = 0;
  if (st.files.replayMode == -1) {
    while (first < lines.size() && lines[first].compare(0, 2, "p,") != 0) ++first;
  }
  const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                      lines.end());
  Replay(st, p, LineSource(&rest, st.files.replayMode));
}

void ReplayMemory(FilesParts& st, Platform& p) {
  st.files.replaySource.clear();
  st.files.replayMode = 0;
  Replay(st, p, LineSource(nullptr, 0));
}

void ChooseReplayFile(FilesParts& st, Platform& p) {
  FilesState& f = st.files;
  const int colour = st.settings.foreColour;
  ClearTextPage(st, p);  // the map on the other page survives to be replayed on
  st.screen.currentPage = "OTHR";
  static constexpr const char* kHelp[] = {
      "History files are saved when you do a FILES-SAVE,  or automatically  when 100",
      "posit's have been logged and LOG is ON.  .HST filenames include the day, hour",
      "and minute when saved.  Join files together with an editor if needed.",
      "",
      "You may REPLAY backup files from the  BAKS  directory by adding the extension",
      ".BK or raw NMEA text files by adding .DOS.   Otherwise .HST is assumed.",
      "",
      "",
  };
  for (const char* text : kHelp) p.screen.Print(std::string(text) + "\n", colour);
  ListFiles(st, p, "HSTS\\*.*");

  std::string prompt = "Enter Track File, or .BK or .DOS (" + f.lastReplayName + ")";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (!answer.empty()) f.lastReplayName = answer;
  const std::string name = f.lastReplayName;

  std::string dir = "HSTS", ext = "HST";
  f.replayMode = 0;
  if (EndsWithNoCase(name, "BK")) {
    dir = "BAKS", ext = "BK";
    f.replayMode = -1;
  } else if (EndsWithNoCase(name, "DOS")) {
    dir.clear(), ext = "DOS";
    f.replayMode = 13;
  }
  std::string& fileName = st.error.fileName;
  // A raw file has no folder of its own: it sits in the home's root.
  fileName = BuildPath(name, dir, ext);

  st.error.errorCode = 0;
  f.replaySource = "F";
  st.symbols.phgPlotMode = 0;
  st.symbols.dfPlotOn = 0;
  if (st.decode.nmeaLog) {
    std::string note = "Close NMEA LOG first.";
    std::string show = "X";
    PromptText(st, p, note, show, value);
    return;
  }
  std::vector<std::string> lines;
  const std::string source = fileName;
  st.screen.currentPage = "none";
  if (name.empty() || Trapped(st, p, [&] { return p.files.ReadLines(source, lines); })) {
    std::string note = "FILE ERROR!";
    std::string show = "X";
    PromptText(st, p, note, show, value);
    return;
  }
  ReplayFile(st, p, lines);
}

}  // namespace kivo
