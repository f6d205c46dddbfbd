#include "setup/first_run.h"

#include <algorithm>
#include <cstring>

#include "core/prompt.h"
#include "core/station_table.h"
#include "gfx/screen.h"
#include "setup/config_items.h"
#include "setup/number_prompts.h"
#include "setup/status_rows.h"
#include "symbols/cursor.h"
#include "text/text.h"
#include "transmit/own_reports.h"

namespace kivo {
namespace {

// The digipeater path a new station beacons on.
constexpr std::string_view kNewStationPath = " VIA WIDE1-1,WIDE2-1";

// Gives exactly n characters, cutting a longer text and filling a shorter one with blanks:
// "NOCALL" padded to 9 ends in three blanks.
std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

// Waits for Enter (other keys are ignored) while the run goes on.
void WaitForEnter(Platform& p) {
  while (!p.host.ShouldStop()) {
    const auto key = p.keyboard.Poll();
    if (key && key->ascii == 13) return;
    p.host.Yield();
  }
}

// Prints the first-run text line by line, scrolling the page up like a
// terminal when the text runs past the last row.
class TextPrinter {
 public:
  TextPrinter(SetupParts& st, Platform& p) : st_(st), p_(p) {}

  // Scrolls before printing rather than after, so a page filled to its last row stays unmoved
  // until another line comes. Text beyond 80 characters is cut.
  void Line(std::string_view text) {
    if (row_ > rows()) Scroll();
    p_.screen.PrintAt(row_, 1, text.substr(0, std::min<std::size_t>(80, text.size())), colour());
    ++row_;
  }
  void At(int row, int col, std::string_view text) { p_.screen.PrintAt(row, col, text, colour()); }
  // The clamp lets the pictures name rows a shorter page lacks: with 25 text rows, MoveTo(26)
  // continues on row 25.
  void MoveTo(int row) { row_ = std::clamp(row, 1, rows()); }
  int rows() const { return std::max(1, st_.screen.textRows); }
  int colour() const { return st_.settings.foreColour; }
  int cellHeight() const { return std::max(1, static_cast<int>(st_.screen.rowHeight)); }
  // Pixel box around text columns c1..c2 of rows r1..r2.
  void Frame(int r1, int c1, int r2, int c2, int colour) {
    // Text columns are 8 pixels wide and count from 1. With rows 8 pixels high, row 12 and columns
    // 7 to 12 give a box from (46, 87) to (97, 96), slightly wider than the characters.
    const int h = cellHeight();
    p_.screen.Box((c1 - 1) * 8 - 2, (r1 - 1) * h - 1, c2 * 8 + 1, r2 * h, colour);
  }

 private:
  // Moves the page up by one text row in the active pixel buffer, one byte a pixel, and blanks the
  // row freed at the bottom. The source and target overlap, hence memmove. Without a buffer, or
  // with a page no higher than one row, only row_ changes and the next line overprints the last
  // row.
  void Scroll() {
    const int h = cellHeight();
    const int height = p_.screen.height();
    uint8_t* pixels = p_.screen.activePixels();
    if (pixels != nullptr && height > h) {
      const std::size_t moved =
          static_cast<std::size_t>(gfx::kWidth) * static_cast<std::size_t>(height - h);
      std::memmove(pixels,
                   pixels + static_cast<std::size_t>(gfx::kWidth) * static_cast<std::size_t>(h),
                   moved);
      std::memset(pixels + moved, 0,
                  static_cast<std::size_t>(gfx::kWidth) * static_cast<std::size_t>(h));
    }
    row_ = rows();
  }

  SetupParts& st_;
  Platform& p_;
  int row_ = 1;
};

// The station as an internet server: radio on COM-1, the internet on COM2.
void ServerDiagram(TextPrinter& out, Platform& p) {
  out.At(9, 7, "145.79");
  out.At(9, 26, "KIVOnet local channel");
  out.At(10, 9, "\\|/");
  out.At(10, 35, "\\|/");
  out.At(11, 10, "|");
  out.At(11, 36, "|");
  out.At(12, 7, " RCVR ");
  out.At(12, 13, "----->");
  out.At(12, 20, "TN");
  out.At(12, 22, "C ");
  out.At(12, 26, "----->");
  out.At(12, 33, " XMTR ");
  out.At(13, 21, "|");
  out.At(14, 19, "COM-1");
  out.At(16, 12, " KIVOnet PC ");
  out.At(17, 12, "SERVER MODE");
  out.At(16, 36, "COM2");
  out.At(16, 43, "TXD ---->");
  out.At(18, 43, "<---- RXD");
  out.At(16, 54, "TELNET CONNECTION");
  out.At(17, 54, " or dialup MODEM ");
  static constexpr const char* kInternet = "INTERNET";
  // Stacks the word one letter a row, rows 11 to 18 of column 73, which the last frame encloses.
  for (int i = 0; i < 8; ++i) out.At(11 + i, 73, std::string(1, kInternet[i]));
  out.Frame(12, 7, 12, 12, 1);   // receiver
  out.Frame(12, 20, 12, 21, 1);  // TNC, receive half
  out.Frame(12, 22, 12, 23, 4);  // TNC, transmit half
  out.Frame(12, 33, 12, 38, 4);  // transmitter
  out.Frame(15, 4, 18, 41, 2);   // the PC
  out.Frame(15, 53, 18, 71, 3);  // the connection
  out.Frame(11, 73, 18, 73, 5);  // the internet
  (void)p;
  // At does not move the printing row, so it is set here to let the following text continue below
  // the picture.
  out.MoveTo(21);
}

void UserModePicture(TextPrinter& out, Platform& p) {
  out.At(11, 1, "       /|\\ KIVOnet CHANNEL         /|\\ KIVOnet TALKBACK Channel");
  out.At(12, 45, "(or 145.79 for now)");
  out.At(22, 18, " USER MODE ");
  p.screen.FillBox(240, 128, 640, 176, 0);
  out.MoveTo(26);
}

// The port number of a one-key answer "1".."4"; 0 for anything else.
int PortNumber(const std::string& key) {
  return (key.size() == 1 && key[0] >= '1' && key[0] <= '4') ? key[0] - '0' : 0;
}

// A new station has no position, and without one it beacons nothing: asked
// here as I M P asks it. Enter on both halves leaves it for later.
void AskOwnPosition(SetupParts& st, Platform& p) {
  const int row = std::max(1, st.screen.textRows - 4);
  const int colour = st.settings.foreColour;
  p.screen.PrintAt(row, 1, "Your station's position: 3857.00N and 07629.00W, or 38.95 and -76.48",
                   colour);
  p.screen.PrintAt(row + 1, 1, "(Enter twice to leave it for later; I M P enters it on the map)",
                   colour);
  Record80& own = st.tables.stationRecord[0];
  std::string text(own.Get(rec::kLat.col, 18));
  if (PositionEntry(st, p, text)) {
    own.Put(Field{rec::kLat.col, 18}, text);
    const RecordPosition pos = ReadRecordPosition(own.view());
    st.tables.ownLat = pos.lat;
    st.tables.ownLon = pos.lon;
  }
  p.screen.PrintAt(row, 1, std::string(gfx::kColumns, ' '), colour);
  p.screen.PrintAt(row + 1, 1, std::string(gfx::kColumns, ' '), colour);
}

}  // namespace

bool PortsConflict(int telnetPort, int tncPort) {
  // telnetPort must be a real port, 1 to 4; then a tncPort of 0 matches no case. Telnet 4 with TNC
  // 2 conflicts, telnet 3 with TNC 2 does not.
  if (telnetPort == tncPort) return true;
  return (telnetPort == 3 && tncPort == 1) || (telnetPort == 4 && tncPort == 2) ||
         (telnetPort == 1 && tncPort == 3) || (telnetPort == 2 && tncPort == 4);
}

void ShowFirstRunText(SetupParts& st, Platform& p, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  TextPrinter out(st, p);
  out.Line("Ver " + st.loop.versionCode);
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != '+') {
      out.Line(line);
      continue;
    }
    const char kind = line.size() > 1 ? line[1] : ' ';
    switch (kind) {
      case '0':
        p.screen.Clear();
        out.MoveTo(1);
        break;
      case '1':
        ServerDiagram(out, p);
        break;
      case '2': {
        // The prompt's own row exists only with 43 text rows; else the last row.
        const int row = std::min(41, out.rows());
        out.At(row, 1, "Hit ENTER to continue...");
        WaitForEnter(p);
        out.At(row, 1, std::string(24, ' '));
        break;
      }
      case '3':
        p.screen.FillBox(0, 160, gfx::kWidth - 1, 230, 2);
        p.screen.FillBox(0, 260, gfx::kWidth - 1, 316, 4);
        p.screen.FillBox(0, 32, gfx::kWidth - 1, 64, 2);
        break;
      case '5':
        UserModePicture(out, p);
        break;
      case '6':
        p.screen.FillBox(116, 140, 639, 172, 6);
        break;
      default:
        break;
    }
  }
}

void StationSetup(SetupParts& st, Platform& p) {
  Settings& s = st.settings;
  ShowCorner(st, p, "", 0);
  p.screen.Clear();

  // A call the TNC cannot take as MYCALL is said and asked again; a very
  // short answer is taken as none.
  std::string call = text::UpperText(AskCallSign(st, p, "Enter your radio CALLSIGN"));
  if (call.size() < 3) call = "NOCALL";
  s.myCall = Pad(call, 9);
  std::string prompt;

  // Today's digipeaters answer only the numbered WIDEn-N path.
  s.digiPath = std::string(kNewStationPath);
  s.homePath = s.digiPath;
  s.tncBaud = "4800";
  s.telnetBaud = "9600";
  s.tncText = "TNC";

  int tncPort = 0;
  std::string key = AskPort(st, p, "Enter TNC COM port (1,2,3,4 or None) [1]", "1");
  if (key[0] != 'N') {
    tncPort = PortNumber(key);
    s.tncPresent = -1;
    s.tncPortName = "COM" + key + ":";
    s.tncBaud = AskBaud(st, p, "TNC baud rate (" + s.tncBaud + ")", s.tncBaud);
    if (AskKey(st, p, "Band HF or VHF (VHF)", {"HV", "BAND", "Type H for HF or V for VHF"}, "V") ==
        "H") {
      s.hfBand = -1;
      s.digiPath.clear();
    }
    const std::string model =
        PromptKey(st, p, "Type of TNC (AEA, Dual-pico, KANTRONICS, PacComm or OTHER");
    if (model == "A") s.tncType = -1;
    if (model == "K") s.tncType = 3;
    if (model == "D") s.tncType = 9;
    const std::string dual =
        PromptKey(st, p, "Dual band KAM (K),  AEA PK-900/2232 (A) or Neither [N]");
    if (dual == "K") s.dualPortType = 1;
    if (dual == "A") s.dualPortType = 2;
  } else {
    s.tncPresent = 0;
    s.tncPortName = "NONE";
    s.xmtEnabled = 0;
  }

  // The system knows its zone: a UTC machine answers Zulu, any other its own hours.
  const float systemZone = static_cast<float>(p.clock.UtcOffsetSeconds()) / 3600.0F;
  const bool systemUtc = p.clock.UtcOffsetSeconds() == 0;
  s.timeZone = systemZone;
  s.clockIsZulu = systemUtc ? -1 : 0;
  std::string zoneText = setup::PrintNumber(systemZone);
  zoneText.erase(0, std::min(zoneText.size(), zoneText.find_first_not_of(' ')));
  while (!zoneText.empty() && zoneText.back() == ' ') zoneText.pop_back();
  const std::string clockKey = PromptKey(
      st, p,
      systemUtc ? "PC clock in (Z)ulu or (L)ocal? (Z, the system clock is UTC)"
                : "PC clock in (Z)ulu or (L)ocal? (L, the system zone is " + zoneText + ")");
  if (clockKey == "Z") s.clockIsZulu = -1;
  if (clockKey == "L") s.clockIsZulu = 0;
  prompt = "Enter Time Zone (-5 if EST, -8 if PST etc) (" + zoneText + ", the system's)";
  AskNumber(st, p, prompt, s.timeZone, kLeastZone, kMostZone, "TIME ZONE");

  key = AskPort(st, p, "Other COMM port for TELNET access? (1,2 or None) [N]", "N");
  if (PortNumber(key) == 0) {
    s.telnetPortName = "NONE";
  } else {
    s.telnetPortName = "COM" + key + ":";
    const int telnetPort = PortNumber(key);
    const bool conflict = PortsConflict(telnetPort, tncPort);
    if (!conflict) {
      s.telnetPresent = -1;
      s.telnetBaud = AskBaud(st, p, " Enter telnet baudrate (" + s.telnetBaud + ")", s.telnetBaud);
    } else {
      s.telnetPresent = 0;
      ShowPromptLine(st, p, "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!", 12);
    }
    const bool warning = telnetPort > 2 || tncPort > 2;
    if (warning) {
      p.screen.PrintAt(
          std::max(1, st.screen.textRows - 3), 1,
          "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!", 14);
    }
    if (conflict || warning) {
      // Two beeps two seconds apart (the gap a rest in the speaker's queue),
      // and eight seconds to read the warning.
      AlertSound(st, p, 1);
      p.speaker.Tone(0, 2 * kTicksPerSecond);
      AlertSound(st, p, 1);
      PauseSeconds(st, p, 8);
    }
  }

  MakeStamps(st, p.clock);
  st.screen.currentPage = "MAP";
  MoveCursor(st, p);

  auto& own = st.tables.stationRecord[0];
  // Only a station that feeds the internet calls itself an I-gate.
  const bool igate = s.telnetPresent != 0 && s.netFeed != 0;
  own.Set(s.myCall + " @" + st.tables.zuluStamp + "0000.00N/00000.00WI" +
          (igate ? "KIVOnet I-Gate-" : "KIVO station"));
  st.tables.statusTable[0].Set(std::string(own.Get(1, 10)) + st.tables.localStamp + " " + ">" +
                               st.tables.zuluStamp + " Startup.");
  s.centerLat = 0;
  s.centerLon = 0;
  s.mapRange = 8192;
  st.setup.setupJustRan = true;
  AskOwnPosition(st, p);
}

void FirstTimeSetup(SetupParts& st, Platform& p) {
  std::vector<std::string> lines;
  if (p.files.ReadLines(kFirstRunFile, lines) != 0 || lines.empty()) {
    p.screen.PrintAt(1, 1, "Cannot find SYSTEM\\ANETEXT.SYS file!", st.settings.foreColour);
    WaitForEnter(p);
    lines.clear();
  }
  ShowFirstRunText(st, p, lines);
  StationSetup(st, p);
}

}  // namespace kivo
