#include "decode/status.h"

#include <algorithm>
#include <string>

#include "core/station_table.h"
#include "decode/message_pages.h"
#include "gfx/screen.h"

namespace kivo {

using text::Left;
using text::PadTo;
using text::TrimRight;

int FindStatus(DecodeParts& st, std::string_view key) {
  Tables& t = st.tables;
  const std::string k = PadTo(key, 9);
  t.statusIndex = -1;
  const int last = std::clamp(t.statusCount, 0, kStatusRows - 1);
  for (int r = 0; r <= last; ++r) {
    if (t.statusTable[static_cast<std::size_t>(r)].Get(1, 9) == k) {
      t.statusIndex = r;
      break;
    }
  }
  return t.statusIndex;
}

// e.g. N0CALL>APRS:>Net tonight 8pm on 147.06
bool StoreStatus(DecodeParts& st, Platform& p, const StatusFound& found) {
  st.error.traceText = "doltst";
  Tables& t = st.tables;
  Handover& h = st.handover;
  if (FindStatus(st, h.senderKey) < 0) {
    AddStatus(st, p, h.senderKey);
    h.dispositionTag = "Add:";
  }
  if (t.statusIndex < 0 || t.statusIndex >= kStatusRows) return false;

  if (found.idBeacon) {
    ++t.idBeaconCount;
    return true;
  }

  Record80& row = t.statusTable[static_cast<std::size_t>(t.statusIndex)];
  const std::string& text = found.text;
  // Compared as stored: a text longer than the row matches its own cut copy.
  const bool duplicate = TrimRight(Left(text, Record80::kWidth - 17)) == TrimRight(row.From(18));
  h.dispositionTag = "BCN:";
  row.Set(h.senderKey + " " + t.localStampSp + text);
  char type = text.empty() ? ' ' : text[0];
  if (type == '>') h.dispositionTag = "STA:";
  if (duplicate) return false;

  if (type == '@' || type == ':' || type == 'T') type = '>';
  if (type == '>' || st.settings.otherFilter == 0) {
    AddTraffic(st, p, row.Trimmed());
    AnnounceNewestTraffic(st, p);
  }
  h.dispositionTag = "New:";
  st.decode.newStatusRow = t.statusIndex;
  return false;
}

void ShowIdBeacon(DecodeParts& st, Platform& p) {
  const int row = st.screen.textRows - 2;
  const int rowHeight = static_cast<int>(st.screen.rowHeight);
  p.screen.Box(0, (row - 1) * rowHeight, 639, row * rowHeight - 1, 6);
}

void StoreOwnStatus(DecodeParts& st, Platform& p, std::string_view line) {
  Tables& t = st.tables;
  const Handover heard = st.handover;  // what the last received line left stays
  Handover& h = st.handover;
  h.senderKey = PadTo(line, 9);
  h.destKey = "APRS";
  StatusFound found;
  found.status = true;
  found.text = std::string(TrimRight(text::From(line, 18)));
  // The own row leads the table, so the store finds it first; the old text
  // there is what the new one is compared with.
  t.statusTable[0].Put(Field{1, 9}, h.senderKey);
  if (StoreStatus(st, p, found)) ShowIdBeacon(st, p);
  if (t.statusIndex != 0) t.statusTable[0].Set(line);
  st.handover = heard;
}

}  // namespace kivo
