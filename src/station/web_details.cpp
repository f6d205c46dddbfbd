#include "station/web_details.h"

#include <algorithm>

#include "core/station_table.h"
#include "station/web_snapshot.h"
#include "telemetry/history.h"
#include "text/text.h"

namespace kivo {

int StationRowOf(const Tables& t, std::string_view callText) {
  const std::string call = text::UpperText(callText);
  if (call.empty() || call.size() > static_cast<std::size_t>(rec::kCall.len)) return -1;
  const int last = std::clamp(t.stationCount, 0, t.StationCapacity() - 1);
  for (int r = 0; r <= last; ++r)
    if (text::TrimRight(t.stationRecord[static_cast<std::size_t>(r)].Get(rec::kCall)) == call)
      return r;
  return -1;
}

ConsoleQueue::Reply DetailsAnswer(const State& st, std::string_view callText) {
  const Tables& t = st.tables;
  const std::string call = text::UpperText(callText);
  const int row = StationRowOf(t, call);
  if (row < 0)
    return ConsoleQueue::Reply{404, "text/plain", "no station " + call + " in the table"};
  const Record80& record = t.stationRecord[static_cast<std::size_t>(row)];
  const std::string_view pathRow = t.stationPath[static_cast<std::size_t>(row)].view();
  // The header of its last packet, after the heard-direct mark.
  std::string path(text::TrimRight(pathRow.substr(std::min<std::size_t>(1, pathRow.size()))));
  if (!path.empty() && path.back() == ':') path.pop_back();
  std::string status;
  const int statuses = std::clamp(t.statusCount, -1, kStatusRows - 1);
  for (int i = 0; i <= statuses; ++i) {
    const Record80& s = t.statusTable[static_cast<std::size_t>(i)];
    if (s.Get(rec::kCall) == record.Get(rec::kCall)) {
      status = std::string(text::TrimRight(s.From(18)));
      break;
    }
  }
  const StationHistory* h = FindHistory(st.telemetry, call);
  const std::string out =
      "{\"call\":" + JsonString(call) + ",\"header\":" + JsonString(path) +
      ",\"direct\":" + (!pathRow.empty() && pathRow[0] == '*' ? "true" : "false") +
      ",\"status\":" + JsonString(status) +
      ",\"record\":" + JsonString(text::TrimRight(record.From(11))) +
      ",\"telemetry\":" + (h && !h->telemetry.empty() ? "true" : "false") +
      ",\"weather\":" + (h && !h->weather.empty() ? "true" : "false") + "}\n";
  return ConsoleQueue::Reply{200, "application/json", out};
}

}  // namespace kivo
