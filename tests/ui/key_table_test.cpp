// Every command key on the map and on each page of a running station: the
// key changes what is shown or what is stored, or it is one that does
// nothing there.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "platform/port_map.h"
#include "platform/serial_driver.h"
#include "setup/config_file.h"
#include "station/dump_state.h"
#include "station/station.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// Heard before the first key: stations, weather, status, bulletins and two
// messages to us. The first line comes during the start-up and is not taken.
const std::vector<std::string> kHeard = {
    "N0PAD>APRS:>heard during the start-up",
    "W1AW>APRS,WIDE2-1:!4145.00N/07243.00W#PHG5360 Newington digipeater",
    "N1XYZ-9>APRS,W1AW*,WIDE2:=4231.20N/07054.00W>090/045 mobile on 1A",
    "KB1WX>APRS,TCPIP*:@011200z4212.70N/07106.90W_180/005g010t045r000p000P000h80b10150",
    "N1XYZ-9>APRS,W1AW*:>On the way home",
    "W1AW>APRS,WIDE2-1::BLN1     :Club meeting Friday 7 pm at the station",
    "KB1WX>APRS::K1KIV    :Hello from the weather desk{01",
    "N1XYZ-9>APRS,W1AW*::KB1WX    :Any rain today?{12",
    "N1XYZ-9>APRS,W1AW*::K1KIV    :See you at the meeting{7",
    "N1SEA-5>APRS,WIDE1-1:=4236.50N/07039.50WY090/004 sailing out of Gloucester",
};
// And enough fixed stations for a second page of the station lists.
constexpr int kCrowd = 40;
std::vector<std::string> Heard() {
  std::vector<std::string> lines = kHeard;
  for (int i = 0; i < kCrowd; ++i) {
    const std::string n = std::to_string(10 + i);
    lines.push_back("W1C" + n + ">APRS:!42" + n + ".00N/071" + n + ".00W-club member " + n);
  }
  return lines;
}
constexpr double kLinesPerSecond = 0.5;
const int kHeardBySec =
    static_cast<int>(static_cast<double>(kHeard.size() + kCrowd) / kLinesPerSecond) + 10;

// The pages, by the key that shows each; a case's outcome string has one
// letter per page in this order.
struct Page {
  const char* name;
  const char* key;
};
const Page kPages[] = {
    {"MAP", " "}, {"POSITS", "P"}, {"POHEARD", "H"}, {"POD", "D"},  {"LSL", "L"},
    {"ALL", "A"}, {"BLTNS", "B"},  {"MAIL", "T"},    {"READ", "R"}, {"VIEW", "V"},
};
constexpr std::size_t kPageCount = std::size(kPages);

// c: the screen or the stored state changes; =: nothing changes there.
struct KeyCase {
  const char* key;
  const char* first;    // typed once the page is shown, before the key
  const char* leave;    // what ends a menu or prompt the key opened
  const char* outcome;  // MAP POSITS POHEARD POD LSL ALL BLTNS MAIL READ VIEW
  const char* why;      // for the = entries
};
const KeyCase kKeys[] = {
    {"{Enter}", "{Down}{Down}", "{Enter}", "ccccc==c==",
     "Enter acts on the map, the station and status lists (and MAIL, named like MAP)"},
    {"A", "", "", "ccccc=cccc", "the ALL page shown again"},
    {"B", "", "", "cccccc=ccc", "the bulletin page shown again"},
    {"C", "", "{Enter}", "cccccccccc", ""},
    {"D", "", "", "ccc=cccccc", "the digipeater page shown again"},
    {"E", "", "",
     "==========", "it erases on the messages page only, and no line of ours is queued"},
    {"F", "", "{Enter}", "cccccccccc", ""},
    {"G", "", "", "cccccccccc", ""},
    {"H", "", "", "cc=ccccccc", "the heard page shown again"},
    {"I", "", "{Enter}", "cccccccccc", ""},
    {"J", "", "{Enter}", "cccccccccc", ""},
    {"K", "", "", "cccccccccc", ""},
    {"L", "", "", "cccc=ccccc", "the status page shown again"},
    {"M", "", "{Enter}", "cccccccccc", ""},
    {"N", "", "", "cccccccccc", ""},
    {"O", "", "{Enter}", "cccccccccc", ""},
    {"P", "", "", "c=cccccccc", "the positions page shown again"},
    {"Q", "", "Z", "cccccccccc", ""},
    {"R", "", "", "cccccccc=c", "the messages page shown again"},
    {"S", "", "{Enter}{Enter}", "cccccccccc", ""},
    {"T", "", "", "ccccccc=cc", "the mail page shown again"},
    {"U", "", "q", "cccccccccc", ""},
    {"V", "", "", "cccccccccc", ""},
    {"W", "", "{Enter}", "cccccccccc", ""},
    {"X", "", "{Enter}", "cccccccccc", ""},
    {"Z", "", "", "c=========", "the hooked station's archived day goes on the map only"},
    {"?", "", "{Enter}", "cccccccccc", ""},
    {" ", "", "", "=ccccccccc", "the same map drawn again"},
    {"+", "", "", "cccccccccc", ""},
    {">", "", "", "cccccccccc", ""},
    {".", "", "", "cccccccccc", ""},
    {"-", "", "", "cccccccccc", ""},
    {"<", "", "", "cccccccccc", ""},
    {",", "", "", "cccccccccc", ""},
    {"]", "", "", "cccccccccc", ""},
    {"[", "", "", "=ccccccccc", "the borders view is off: the same map drawn again"},
    {"0", "", "", "==========", "no view saved under 0"},
    {"2", "", "", "cccccccccc", ""},
    {"3", "", "", "==========", "no view saved under 3"},
    {"4", "", "", "cccccccccc", ""},
    {"5", "", "", "==========", "no view saved under 5"},
    {"6", "", "", "cccccccccc", ""},
    {"7", "", "", "==========", "no view saved under 7"},
    {"8", "", "", "cccccccccc", ""},
    {"9", "", "", "==========", "no view saved under 9"},
    {"{Tab}", "", "", "cccccccccc", ""},
    {"{Esc}", "6", "", "cccccccccc", ""},
    {"{Ins}", "", "", "==========", "no station hooked"},
    {"{Right}", "", "", "c=========", "the cursor moves on the map only"},
    {"{Left}", "", "", "c=========", "the cursor moves on the map only"},
    {"{Up}", "{Down}{Down}", "",
     "ccccc=====", "the map cursor, or the list cursor of a station or status list"},
    {"{Down}", "", "",
     "ccccc=====", "the map cursor, or the list cursor of a station or status list"},
    {"{PgUp}", "{PgDn}", "", "cccc==cccc", "the status and traffic lists fit one page"},
    {"{PgDn}", "", "{PgUp}", "cccc==cccc", "the status and traffic lists fit one page"},
    {"{Ctrl-PgUp}", "", "{Ctrl-PgDn}", "c=====cccc", "a list page is only shown again"},
    {"{Ctrl-PgDn}", "", "{Ctrl-PgUp}", "c=====cccc", "a list page is only shown again"},
    {"{Home}", "6", "", "cccccccccc", ""},
    {"{Alt-E}", "", "", "======c===", "bulletins are erased on their page only"},
    {"{Alt-S}", "", "{Enter}", "cccccccccc", ""},
    {"{F1}", "", "{Enter}", "cccccccccc", ""},
    {"{F2}", "", "{Enter}", "cccccccccc", ""},
    {"{F6}", "", "{F6}", "cccccccccc", ""},
    {"{F7}", "", "{F7}", "cccccccccc", ""},
    {"{F8}", "", "", "cccccccccc", ""},
    {"{F10}", "", "{F10}", "cccccccccc", ""},
    // Last, as they leave the map at another view.
    {"1", "", "", "cccccccccc", ""},
    {"{End}", "", "", "cccccccccc", ""},
    {"{F9}", "", "", "cccccccccc", ""},
};

// What a key may change besides the screen: the dump, and the few values it
// leaves out that keys set.
// The clock stamps move on by themselves, the main loop takes the ports in
// turn and leaves a trace of where it was, and the archive's writer counts
// on its own thread.
bool MovesByItself(const std::string& line) {
  for (const char* name : {"LocalStamp\t", "ZuluStamp\t", "PollPort\t", "TraceText\t",
                           "ArchiveWritten\t", "ArchiveMissed\t", "ArchiveNotice\t"}) {
    if (line.rfind(name, 0) == 0) return true;
  }
  return false;
}

std::string Stored(const State& st) {
  std::ostringstream out;
  std::istringstream dump(DumpState(st));
  for (std::string line; std::getline(dump, line);) {
    if (!MovesByItself(line)) out << line << '\n';
  }
  out << "cursor " << st.view.cursorLat << ' ' << st.view.cursorLon << '\n';
  out << "borders " << st.map.borderRange << ' ' << st.screen.bordersView << '\n';
  out << "qrt " << st.settings.qrtMode << '\n';
  out << "hsp " << st.transmit.hspSwitchTime << '\n';
  out << "list " << st.pages.posFirst << ' ' << st.pages.statusFirst << ' ' << st.pages.trafficFirst
      << ' ' << st.pages.listCursorY << '\n';
  out << "filter " << st.symbols.stationFilter << '\n';
  return out.str();
}

struct Snapshot {
  std::string minute;  // the clock stamp
  std::string page;
  gfx::IndexedImage screen;
  std::string stored;
};

// The mode corner's countdowns (top right) run down by themselves; they are left out.
constexpr int kCornerX = 432;

Snapshot Take(const test::TestStation& t) {
  Snapshot s{t.state.tables.zuluStamp, t.state.screen.currentPage,
             gfx::Capture(t.screen, t.screen.visiblePage()), Stored(t.state)};
  const int rowHeight = static_cast<int>(t.state.screen.rowHeight);
  for (int y = 0; y <= rowHeight && y < s.screen.height; ++y) {
    for (int x = kCornerX; x < s.screen.width; ++x) {
      s.screen.pixels[static_cast<std::size_t>(y * s.screen.width + x)] = 0;
    }
  }
  return s;
}

void WriteHome(test::TestStation& t) {
  ConfigImage image;
  image.settings.myCall = "K1KIV    ";
  image.settings.tncPresent = -1;
  image.settings.tncPortName = "COM1:";
  image.settings.telnetPresent = 0;
  image.settings.centerLat = 42.35f;
  image.settings.centerLon = 71.06f;
  image.settings.mapRange = 64;
  image.ownRecord = "K1KIV     =010000z4221.00N/07103.60W-KIVO key table";
  image.ownStatus = "K1KIV    ";
  ASSERT_EQ(t.files.WriteLines("\\CFIGkeps.KIV", FormatConfig(image), Files::Write::kReplace), 0);
  ASSERT_EQ(t.files.WriteLines("LOGS\\HEARD.TXT", Heard(), Files::Write::kReplace), 0);
  // One satellite without motion: the orbit puts no satellite on the air, so
  // that nothing but the keys changes the station once the capture was heard.
  const std::vector<std::string> parked = {
      "Satellite:      PARKED",    "Catalog number: 00001",       "Epoch time:     17117.87990456",
      "Element set:    1",         "Inclination:    0 deg",       "RA of node:     0 deg",
      "Eccentricity:   0",         "Arg of perigee: 0 deg",       "Mean anomaly:   0 deg",
      "Mean motion:    0 rev/day", "Decay rate:     0 rev/day^2", "Epoch rev:      1",
  };
  ASSERT_EQ(t.files.WriteLines("SYSTEM\\KIVOKEPS.ORB", parked, Files::Write::kReplace), 0);
  const std::string map = "COM1: REPLAY LOGS\\HEARD.TXT " + std::to_string(kLinesPerSecond);
  ASSERT_EQ(t.files.WriteLines(kPortMapName, {map, "COM2: NET"}, Files::Write::kReplace), 0);
}

// The lines of b that a does not have, for the message of a failed case.
std::string Changed(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb, out;
  while (std::getline(ib, lb)) {
    if (!std::getline(ia, la)) la.clear();
    if (la != lb) out += "\n  " + la + "  ->  " + lb;
  }
  return out;
}

// How many pixel rows lie between the first and the last that differ (0 for
// none); first is set to the first.
int ChangedRows(const gfx::IndexedImage& a, const gfx::IndexedImage& b, int* firstRow = nullptr) {
  int first = -1, last = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const auto k = static_cast<std::size_t>(y * a.width + x);
      if (a.pixels[k] != b.pixels[k]) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  if (firstRow) *firstRow = first;
  return first < 0 ? 0 : last - first + 1;
}

// Where two pictures differ, for the message of a failed case.
std::string DiffBox(const gfx::IndexedImage& a, const gfx::IndexedImage& b) {
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const auto k = static_cast<std::size_t>(y * a.width + x);
      if (a.pixels[k] == b.pixels[k]) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  return " (pixels " + std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) +
         "," + std::to_string(y1) + ")";
}

std::size_t Steps(const std::string& part) {
  std::vector<KeyStep> steps;
  std::string why;
  EXPECT_TRUE(ParseKeyScript(part, steps, why)) << part << ": " << why;
  return steps.size();
}

class KeyTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(KeyTable, EveryKeyActsOrIsOneThatDoesNothingHere) {
  const Page& page = kPages[GetParam()];
  test::TestStation t;
  WriteHome(t);
  if (HasFatalFailure()) return;
  SerialDriver serial(MakePortOpener(t.files, t.clock));
  Platform platform{t.screen, t.display, t.keys,    t.mouse, serial, t.speaker,
                    t.clock,  t.files,   t.printer, t.shell, t.host};

  // Each case: the page shown, a quiet second, the key, time for it to act;
  // the pictures are taken at the start of each quiet "{Wait 1}".
  const std::string settle = "{Wait 2}";
  const std::string quiet = "{Wait 1}";
  std::string script = "{Wait " + std::to_string(kHeardBySec) + "}";
  struct Marks {
    std::size_t before, after;  // steps still to come when each picture is due
  };
  std::vector<std::vector<std::string>> parts;
  for (const KeyCase& c : kKeys) {
    parts.push_back({std::string(page.key) + c.first + settle, quiet, std::string(c.key) + settle,
                     quiet, std::string(c.leave)});
  }
  std::vector<Marks> marks(std::size(kKeys));
  std::size_t left = 0;
  for (std::size_t i = std::size(kKeys); i-- > 0;) {
    const auto& p = parts[i];
    left += Steps(p[4]);
    left += Steps(p[3]);
    marks[i].after = left;
    left += Steps(p[2]);
    left += Steps(p[1]);
    marks[i].before = left;
    left += Steps(p[0]);
  }
  for (const auto& p : parts) {
    for (const std::string& s : p) script += s;
  }
  double seconds = kHeardBySec + 10 + 8.0 * static_cast<double>(std::size(kKeys));
  ASSERT_TRUE(t.keys.Type(script));

  std::vector<Snapshot> before, after;
  t.host.SetTickHook([&] {
    const std::size_t pending = t.keys.pending();
    while (before.size() < marks.size() && pending <= marks[before.size()].before &&
           before.size() == after.size()) {
      // The switch timer a shared GPS port would have set, for F8 to clear.
      t.state.transmit.hspSwitchTime = 1234;
      before.push_back(Take(t));
    }
    while (after.size() < before.size() && pending <= marks[after.size()].after) {
      after.push_back(Take(t));
    }
  });
  t.host.SetRunSeconds(seconds);
  RunStation(t.state, platform, {});
  serial.Close(1);

  ASSERT_EQ(after.size(), std::size(kKeys));
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const KeyCase& c = kKeys[i];
    SCOPED_TRACE(std::string(page.name) + " key " + c.key);
    ASSERT_EQ(std::string(c.outcome).size(), kPageCount);
    if (c.first[0] == '\0') {
      EXPECT_EQ(before[i].page, page.name) << "the page is shown before the key";
    }
    bool shown = before[i].screen.pixels != after[i].screen.pixels;
    // A minute turning over rewrites the time in a page's heading: one text
    // row near the top (a prompt on the bottom row is no heading).
    int firstChanged = 0;
    if (shown && before[i].minute != after[i].minute &&
        ChangedRows(before[i].screen, after[i].screen, &firstChanged) <=
            static_cast<int>(t.state.screen.rowHeight) &&
        firstChanged < 3 * static_cast<int>(t.state.screen.rowHeight)) {
      shown = false;
    }
    const bool stored = before[i].stored != after[i].stored;
    if (c.outcome[GetParam()] == 'c') {
      EXPECT_TRUE(shown || stored) << "nothing changed";
    } else {
      EXPECT_FALSE(shown) << "the screen changed, though " << c.why
                          << DiffBox(before[i].screen, after[i].screen);
      EXPECT_FALSE(stored) << "the state changed, though " << c.why
                           << Changed(before[i].stored, after[i].stored);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, KeyTable, ::testing::Range<std::size_t>(0, kPageCount),
                         [](const ::testing::TestParamInfo<std::size_t>& page) {
                           return std::string(kPages[page.param].name);
                         });

}  // namespace
}  // namespace kivo
