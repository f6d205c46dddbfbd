#include "decode/store_report.h"

#include "core/station_table.h"

namespace kivo {

namespace {

bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

// Looks the key up, adds it when new (never for a kill, type "-") and hands
// the record over.
void FinishPosition(DecodeParts& st, Platform& p, std::string_view key, char type) {
  st.error.traceText = "finish";
  Tables& t = st.tables;
  // The row just looked up for this key stands: nothing changed the table since.
  const int found = t.currentStation;
  if (!(IsRow(t, found) && text::Len(key) == rec::kCall.len &&
        t.stationRecord[static_cast<std::size_t>(found)].Get(rec::kCall) == key)) {
    FindStation(st, p, key);
  }
  if (t.currentStation < 0 && type == '-') {
    st.handover.dispositionTag = "Kll:";
    return;
  }
  st.handover.positReady = true;
  st.handover.dispositionTag = "Pos:";
  if (t.currentStation < 0) AddStation(st, p, key);
  if (text::StartsWith(st.handover.destKey, "SPCL") && IsRow(st.tables, t.currentStation)) {
    t.stationRecord[static_cast<std::size_t>(t.currentStation)].SetAt(10, 'S');
  }
}

}  // namespace

void StoreHeader(DecodeParts& st, Platform& p, const HeaderResult& header, int headerEnd) {
  Handover& h = st.handover;
  h.dispositionTag = header.tag;
  if (!header.senderKey.empty()) h.senderKey = header.senderKey;
  if (!header.destKey.empty()) h.destKey = header.destKey;
  h.headerEnd = headerEnd;
  if (header.ownEcho) st.decode.ownEchoTime = p.clock.Seconds();
}

void FindSender(DecodeParts& st, Platform& p, std::string_view key) {
  FindStation(st, p, key);
  st.decode.micEText.clear();  // it was the line before's
}

void CountSender(DecodeParts& st, RcvPacket& pkt, bool internet) {
  Tables& t = st.tables;
  if (t.currentStation > 0) CountHeard(st, t.currentStation);
  if (internet && t.currentStation > 0 && IsRow(t, t.currentStation)) {
    // Internet stations are looked up again by the store; their count goes with them.
    pkt.heardSetAside = true;
    pkt.setAsideHeard = t.stationHeard[static_cast<std::size_t>(t.currentStation)];
    t.currentStation = -1;
  }
}

void FileObject(DecodeParts& st, Platform& p, const ObjectFound& o, int headerEnd) {
  if (!o.object) return;
  st.handover.senderKey = o.key;
  FindStation(st, p, o.key);
  st.handover.headerEnd = headerEnd;
}

void FilePosition(DecodeParts& st, Platform& p, const RcvPacket& pkt, const PositionFound& f) {
  if (!f.position) return;
  Tables& t = st.tables;
  Handover& h = st.handover;
  if (f.weatherBeacon && t.currentStation >= 1) {
    h.newPositText.assign(text::Left(f.record, 37));
  } else {
    h.newPositText = f.record;
  }
  FinishPosition(st, p, h.senderKey, f.type);
  const int row = t.currentStation;
  if (f.restoreHeard && pkt.heardSetAside && IsRow(t, row))
    t.stationHeard[static_cast<std::size_t>(row)] = pkt.setAsideHeard;
}

void FileMicE(DecodeParts& st, const MicEFound& found) {
  Tables& t = st.tables;
  st.decode.micEText = found.telemetry;
  const int row = t.currentStation;
  if (found.emergency && IsRow(t, row)) {
    t.stationRecord[static_cast<std::size_t>(row)].SetAt(10, 'A');
    t.alarmStation = row;
  }
}

}  // namespace kivo
