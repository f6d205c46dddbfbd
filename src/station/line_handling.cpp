#include "station/line_handling.h"

#include <algorithm>

#include "core/morse.h"
#include "decode/act_on_decoded.h"
#include "decode/do_rcv_pkt.h"
#include "decode/telemetry_filing.h"
#include "pages/pages.h"
#include "pages/telemetry_pages.h"
#include "station/archive_hook.h"
#include "station/connect_notice.h"
#include "station/gates.h"
#include "ui/stored_position.h"

namespace kivo {

void StoreLine(State& st, Platform& p, const DecodeResult& r) {
  Tables& t = st.tables;
  LoopState& l = st.loop;
  if (l.deferredGpsRow >= 0) {
    t.currentStation = l.deferredGpsRow;
    l.deferredGpsRow = -1;
    StorePosition(st, p, l.deferredGpsText);
  }
  if (l.gpsComplete) {
    t.currentStation = t.pendingGpsRow;
    t.pendingGpsRow = -1;
    st.loop.gpsPairOpen = false;
    l.gpsWaitTime = 0;
    StorePosition(st, p, l.pendingGpsText);
  }
  if (r.row >= 0 && r.positReady) {
    t.currentStation = r.row;
    StorePosition(st, p, r.positText);
    FileWeatherRecord(st.telemetry, p.clock, r.positText);
  }
  FileTelemetryFound(st.telemetry, p.clock, r.telemetry);
}

void ActOnLine(State& st, Platform& p, const DecodeResult& r) {
  LoopState& l = st.loop;
  if (r.decoded) ++l.rxDecoded;
  if (r.drop) l.drops.Count(*r.drop);
  ActOnDecoded(st, p, r);
  if (!r.position.morse.empty() && st.settings.cwAlerts != 0) SendCw(st, p, r.position.morse);
  ServeConnectNotice(st, p);
  ShowNewStatusLine(st, p);
  RefreshTelemetryPage(st, p, r.stationKey);
}

void HandLineOn(State& st, Platform& p, std::string& line) {
  Tables& t = st.tables;
  LoopState& l = st.loop;
  if (line.size() > 2) {
    t.viewBuffer[static_cast<std::size_t>(std::clamp(t.viewPos, 0, kViewRing - 1))] = line;
    t.viewPos = (std::clamp(t.viewPos, 0, kViewRing - 1) + 1) % kViewRing;
  }
  l.deferredGpsRow = -1;
  ++l.rxLines;
  const DecodeResult r = DoRcvPkt(st, p, line);
  StoreLine(st, p, r);
  ActOnLine(st, p, r);
  ArchiveHeard(st, p, line, r);
  GateHeardLine(st, p, line, r, l.pollPort);  // the igate both ways, the digipeater
}

}  // namespace kivo
