#include "core/prompt.h"
#include "setup/status_rows.h"
#include "ui/menus.h"

namespace kivo {

void DosShell(UiParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  st.ui.shellTextRows = sc.textRows;
  st.ui.shellRowHeight = sc.rowHeight;
  p.screen.SetTextRows(25);
  p.screen.SetPages(0, 0);
  p.screen.Clear();
  p.screen.PrintAt(25, 1, "To return to KIVO, be sure you are in KIVO directory and type EXIT...",
                   st.settings.foreColour);
  p.display.Present(p.screen);
  std::string whyNot;
  const bool ran = p.shell.Run(whyNot);
  p.screen.SetMode(sc.screenMode);
  // Mode 9 gets the start-up palette change back (attribute 6 as colour 6).
  if (sc.screenMode == 9) p.screen.SetPalette(6, 6);
  sc.visiblePage = 0;
  sc.textRows = st.ui.shellTextRows;
  sc.rowHeight = st.ui.shellRowHeight;
  RowGeometry(st, p);
  ModeCorner(st, p);
  if (!ran) {
    std::string prompt = whyNot;
    std::string answer = "X";
    float value = 0;
    PromptText(st, p, prompt, answer, value);
  }
}

}  // namespace kivo
