#include "pages/telemetry_pages.h"

#include <string>

#include "core/prompt.h"
#include "pages/pages.h"
#include "telemetry/graph.h"
#include "telemetry/local_time.h"

namespace kivo {
namespace {

constexpr const char* kMenu = "TELEMETRY: Page, Graphs, Weather graphs, hours 1, 6, 2(4), 4(8)";

std::string RowKey(const PageParts& st, int row) {
  if (row < 0 || row > st.tables.stationCount || row >= st.tables.StationRows()) return {};
  return std::string(st.tables.stationRecord[static_cast<std::size_t>(row)].Get(rec::kCall));
}

void Redraw(PageParts& st, Platform& p) {
  TelemetryState& t = st.telemetry;
  const StationHistory* h = FindHistory(t, t.pageKey);
  const std::string& page = st.screen.currentPage;
  if (page == "TLM") {
    DrawTelemetryPage(p.screen, h, t.pageKey);
  } else {
    DrawGraphPage(p.screen, h, t.pageKey, page == "WXG", t.graphHours, LocalTime(p.clock));
  }
}

}  // namespace

bool IsTelemetryPage(const PageParts& st) {
  const std::string& page = st.screen.currentPage;
  return page == "TLM" || page == "TLMG" || page == "WXG";
}

void ShowTelemetryPage(PageParts& st, Platform& p, std::string_view key, std::string_view page) {
  ClearPage(st, p);
  st.telemetry.pageKey = HistoryKey(key);
  st.screen.currentPage = std::string(page);
  Redraw(st, p);
}

void TelemetryKey(PageParts& st, Platform& p) {
  Tables& t = st.tables;
  if (IsTelemetryPage(st)) {
    const std::string answer = PromptKey(st, p, kMenu);
    ShowBottomLine(st, p, "", 0);
    std::string page = st.screen.currentPage;
    if (answer == "P") page = "TLM";
    if (answer == "G") page = "TLMG";
    if (answer == "W") page = "WXG";
    const int hours = answer == "1"   ? 1
                      : answer == "6" ? 6
                      : answer == "2" ? 24
                      : answer == "4" ? 48
                                      : 0;
    if (hours > 0) {
      st.telemetry.graphHours = hours;
      if (page == "TLM") page = "TLMG";
    }
    ShowTelemetryPage(st, p, st.telemetry.pageKey, page);
    return;
  }
  std::string key;
  if (st.screen.currentPage.rfind("PO", 0) == 0) {
    key = RowKey(st, ListCursorRow(st));
  } else if (st.screen.currentPage == "MAP") {
    key = RowKey(st, t.selectedStation >= 0 ? t.selectedStation : t.wxWatchRow);
  }
  if (key.empty() || key.find_first_not_of(' ') == std::string::npos) {
    ShowPromptLine(
        st, p, " Put the list cursor on a station, or hook one on the map, for its telemetry ", 14);
    return;
  }
  ShowTelemetryPage(st, p, key, "TLM");
}

void RefreshTelemetryPage(PageParts& st, Platform& p, std::string_view key) {
  if (!IsTelemetryPage(st) || key.empty() || HistoryKey(key) != st.telemetry.pageKey) return;
  ShowTelemetryPage(st, p, key, st.screen.currentPage);
}

}  // namespace kivo
