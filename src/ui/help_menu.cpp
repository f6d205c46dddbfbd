#include "core/prompt.h"
#include "core/text_page.h"
#include "core/text_value.h"
#include "setup/status_rows.h"
#include "symbols/symbol_pages.h"
#include "text/text.h"
#include "ui/dispatch_key.h"
#include "ui/help.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

void FilesChoice(UiParts& st, Platform& p) {
  const int colour = st.settings.foreColour;
  ClearTextPage(st, p);
  static constexpr const char* kIntro[] = {
      "The following TXT files are available in the KIVO\\README directory.  You may",
      "select any of these files to review and use the PageDOWN and the DOWN arrow",
      "keys to scan through the file.  Although you can scan forward at will, you",
      "cannot scan backward but one full page.",
      "",
  };
  int row = 1;
  for (const char* line : kIntro) p.screen.PrintAt(row++, 1, line, colour);
  row = ListFilesAt(st, p, "README\\*.*", row);
  ++row;
  p.screen.PrintAt(row, 1, "Enter filename (or END)? ", colour);
  const std::string answer = text::UpperText(ReadKeyLine(st, p, row, 26));
  if (answer.empty() || answer == "END") return;
  ShowTextFile(st, p, answer, answer[0] == '\\' ? kHelpAsGiven : kHelpReadme);
}

}  // namespace

void HelpMenu(UiParts& st, Platform& p) {
  const std::string key = PromptKey(st, p, "HELPs:  Digi, Files, Help, Symbols, TELNET");
  if (key == "D") {
    st.screen.currentPage = "VIA";
    ShowTextFile(st, p, "UNPROTO.sys", kHelpSystem);
    StatusRows(st, p);
  } else if (key == "H") {
    MainHelp(st, p);
  } else if (key == "T") {
    st.screen.currentPage = "HELP";
    ShowTextFile(st, p, "\\SYSTEM\\ANETEXT.SYS", kHelpAsGiven);
  } else if (key == "S") {
    SymbolTablePage(st, p);
  } else if (key == "F") {
    st.screen.currentPage = "HELP";
    FilesChoice(st, p);
  }
}

void MainHelp(UiParts& st, Platform& p) {
  st.screen.currentPage = "HELP";
  ShowTextFile(st, p, "KIVOHLP.sys", kHelpSystem);
  const float h = st.screen.rowHeight;
  auto y = [h](double rows) { return gfx::ToPixel(h * rows); };
  gfx::Screen& s = p.screen;
  s.Box(0, 0, 639, y(1.3), 14);
  s.FillBox(120, 0, 639, y(1.3), 14);
  s.Line(0, y(10), 639, y(10), 15);
  s.Line(0, y(17), 639, y(17), 15);
  s.Line(330, y(1), 330, y(17), 15);
  // The free rows of the two big tables stand for the free memory figures.
  const Tables& t = st.tables;
  s.PrintAt(
      1, 52,
      " Memory:" + NumberText(static_cast<double>(st.tables.StationCapacity() - t.stationCount)) +
          NumberText(static_cast<double>(kStatusCapacity - t.statusCount)),
      st.settings.foreColour);
  s.Box(0, 0, 639, y(23), 15);
  static constexpr const char* kNetLines[] = {
      "UNIQUE KIVOnet COMMANDS:",
      "",
      " F1-TELNET    - Shows you the TELNET description U saw at startup",
      " JUST-TELNET  - On DIGIpath screen, will list other stations logged on to APRServe",
      " alt-S-NET    - This command sets up the hot keys for easy TELNET access",
      " OPS-DIGI-LIST- Displays DIGIpaths AND Hot Key definitions",
  };
  int row = 26;
  for (const char* line : kNetLines) s.PrintAt(row++, 2, line, st.settings.foreColour);
}

}  // namespace kivo
