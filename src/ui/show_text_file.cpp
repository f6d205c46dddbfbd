#include <deque>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "core/text_page.h"
#include "platform/key_codes.h"
#include "ui/help.h"
#include "ui/ui_util.h"

namespace kivo {

namespace {

constexpr int kPageLines = 23;
constexpr double kIdleCloseSec = 75;

enum class PagerKey { kPage, kLine, kQuit, kOther, kTimeOut };

// Waits for a key; more than 75 seconds without one closes the pager.
PagerKey WaitKey(Platform& p) {
  const double since = p.clock.Elapsed();
  while (p.clock.Elapsed() - since <= kIdleCloseSec) {
    // A host that wants to stop counts as a time-out, so ShowTextFile leaves its loop at once.
    if (p.host.ShouldStop()) return PagerKey::kTimeOut;
    if (const std::optional<Key> k = p.keyboard.Poll()) {
      // With ascii 0 the key is told by its scan code.
      if (k->ascii == 0) {
        if (k->scan == scan::kPgDn) return PagerKey::kPage;
        if (k->scan == scan::kDown) return PagerKey::kLine;
        return PagerKey::kOther;
      }
      if (k->ascii == 13 || k->ascii == ' ') return PagerKey::kPage;
      if (k->ascii == 'q' || k->ascii == 'Q') return PagerKey::kQuit;
      return PagerKey::kOther;
    }
    p.display.Present(p.screen);
    p.host.Yield();
  }
  return PagerKey::kTimeOut;
}

// The text window of rows 1..23: new lines come in at the bottom and push
// the oldest out at the top.
void PaintWindow(UiParts& st, Platform& p, const std::deque<std::string>& window) {
  int row = 1;
  const int colour = st.settings.foreColour;
  for (const std::string& line : window) {
    std::string text = line.substr(0, 80);
    text.resize(80, ' ');
    p.screen.PrintAt(row++, 1, text, colour);
  }
}

}  // namespace

std::string HelpFileName(std::string_view name, int mode) {
  std::string out(name);
  const std::size_t len = out.size();
  // 1-based search start: length - 4, or 1 for short names.
  const std::size_t from = len <= 5 ? 0 : len - 5;
  // The dot is looked for in the last five characters: README.TXT is searched from index 5 and has
  // it at 6, but V1.2NOTES is searched from 4, misses the dot at 2 and becomes V1.2NOTES.TXT.
  if (out.find('.', from) == std::string::npos) out += ".TXT";
  if (mode == kHelpSystem) return "SYSTEM\\" + out;
  if (mode == kHelpReadme) return "README\\" + out;
  return out;
}

PagerStats ShowTextFile(UiParts& st, Platform& p, std::string_view name, int mode) {
  PagerStats stats;
  const std::string fileName = HelpFileName(name, mode);
  ClearTextPage(st, p);
  p.screen.PrintAt(1, 1, "Loading " + fileName + "...", st.settings.foreColour);
  std::vector<std::string> lines;
  const int code = p.files.ReadLines(fileName, lines);
  if (code != 0) {
    st.error.fileName = fileName;
    ErrorTrap(st, p, code);
    lines.clear();
  } else {
    stats.found = true;
  }
  ShowBottomLine(
      st, p, " F1(HELP)-FILES:   Use Down arrow key and PgDN to scroll.  Q to QUIT.          ", 11);
  st.loop.lastKeyTime = p.clock.Seconds();

  std::deque<std::string> window;
  std::size_t next = 0;
  int onPage = 0;
  while (next < lines.size()) {
    while (onPage < kPageLines && next < lines.size()) {
      const std::string& line = lines[next++];
      st.error.traceText = "Last line read:" + line;
      window.push_back(line);
      if (static_cast<int>(window.size()) > kPageLines) window.pop_front();
      ++onPage;
    }
    PaintWindow(st, p, window);
    stats.pageLines.push_back(onPage);
    const PagerKey key = WaitKey(p);
    if (key != PagerKey::kTimeOut) st.loop.lastKeyTime = p.clock.Seconds();
    if (key == PagerKey::kTimeOut) {
      stats.timedOut = true;
      break;
    }
    if (key == PagerKey::kQuit) break;
    if (key == PagerKey::kPage) onPage = 0;
    if (key == PagerKey::kLine) onPage = kPageLines - 1;
  }
  ShowBottomLine(st, p, "", 0);
  return stats;
}

}  // namespace kivo
