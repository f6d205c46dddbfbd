#include "decode/do_rcv_pkt.h"

#include <string>

#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/header.h"
#include "decode/message.h"
#include "decode/message_read.h"
#include "decode/mic_e.h"
#include "decode/nmea.h"
#include "decode/nmea_read.h"
#include "decode/packet_line.h"
#include "decode/path_read.h"
#include "decode/rcv_packet.h"
#include "decode/report.h"
#include "decode/special.h"
#include "decode/status.h"
#include "decode/store_report.h"
#include "decode/telemetry_filing.h"
#include "decode/weather.h"
#include "gfx/screen.h"

namespace kivo {

using text::At;
using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;
using text::Right;

namespace {

// The longest legal frame: today's paths and comments run well past 150.
constexpr int kLongLine = 512;

bool IsRow(const Tables& t, int row) {
  return row >= 0 && row < t.StationRows();
}

bool SourceStart(char c) {
  return c == '$' || c == '%' || c == '*' || (c >= '@' && c <= 'Z') || text::IsDigit(c);
}

bool IsCallChar(char c) {
  return text::IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A call of either case with an SSID of one or two characters, and its ">":
// internet stations such as g7leu or kd8mey-10 send them.
bool BeginsWithCall(std::string_view line) {
  int n = 0;
  while (n < Len(line) && IsCallChar(line[static_cast<std::size_t>(n)])) ++n;
  if (n < 3 || n > 9) return false;
  if (At(line, n + 1) == '-') {
    int ssid = 0;
    while (IsCallChar(At(line, n + 2 + ssid))) ++ssid;
    if (ssid < 1 || ssid > 2) return false;
    n += 1 + ssid;
  }
  return At(line, n + 1) == '>';
}

// Port prefix of a two-port TNC ("p1 ", "p2 ") and junk before the source call.
void CleanLine(std::string& line) {
  if (At(line, 1) == 'p' && At(line, 3) == ' ' && (At(line, 2) == '1' || At(line, 2) == '2')) {
    line.erase(0, 3);
  }
  if (BeginsWithCall(line)) return;
  const int n = Len(line) - 1;
  int drop = 0;
  while (drop < n && !SourceStart(line[static_cast<std::size_t>(drop)])) ++drop;
  line.erase(0, static_cast<std::size_t>(drop));
}

bool IsMessage(const RcvPacket& pkt) {
  const std::string_view payload = pkt.Payload();
  if (Mid(payload, 7, 3) == "   ") return true;
  const int dash = InStr(4, payload, "-");
  if (dash > 0 && dash < 8) return true;
  return Left(payload, 3) == "BLN";
}

// e.g. N0CALL>APRS:)AID#2!4903.50N/07201.75WA  becomes
//      N0CALL>APRS:;AID#2    *092345z4903.50N/07201.75WA
void ItemToObject(DecodeParts& st, RcvPacket& pkt) {
  const int bang = InStr(pkt.headerEnd + 1, pkt.line, "!");
  if (bang == 0) return;
  // Names longer than the 9-character object name are cut to it.
  const std::string name(Left(Mid(pkt.line, pkt.headerEnd + 2, bang - pkt.headerEnd - 2), 9));
  pkt.line = std::string(Left(pkt.line, pkt.headerEnd)) + ";" + text::PadTo(name, 9) + "*" +
             st.tables.zuluStamp + std::string(From(pkt.line, bang + 1));
}

void RecordPath(DecodeParts& st, const PathFound& found) {
  const int row = st.tables.currentStation;
  if (!found.record || !IsRow(st.tables, row)) return;
  PathRow& path = st.tables.stationPath[static_cast<std::size_t>(row)];
  const char direct = found.heardDirect ? '*' : path.At(1);
  path.Clear();
  path.SetAt(1, direct);
  path.Put(2, found.header);
}

// Sets the kind unless the header named it already (a Mic-E report goes on
// through the position decoder).
void Kind(DecodeResult& r, PacketKind kind) {
  if (r.kind == PacketKind::kNone) r.kind = kind;
}

// Read, store, then answer; the path is recorded last, as the answer found it.
void Message(DecodeParts& st, Platform& p, RcvPacket& pkt, DecodeResult& r) {
  r.message = ReadMessage(pkt, st.handover.senderKey, st.tables.stationRecord[0].Get(rec::kCall));
  if (r.message.form == MessageForm::kDefinition) {
    pkt.telemetry.definition = r.message.definition;
    pkt.telemetry.definitionKey = r.message.definitionKey;
  }
  FileMessage(st, p, pkt, r.message);
  ActOnMessage(st, p, r.message);
  if (st.tables.currentStation > 0) {
    r.path = ReadPath(pkt);
    RecordPath(st, r.path);
  }
}

void Dispatch(DecodeParts& st, Platform& p, RcvPacket& pkt, DecodeResult& r) {
  Handover& h = st.handover;
  Tables& t = st.tables;

  const HeaderResult header =
      Parsepak(pkt, HeaderView::Of(st.settings, t.stationRecord[0].Get(rec::kCall)));
  StoreHeader(st, p, header, pkt.headerEnd);
  r.line = pkt.line;
  r.headerEnd = pkt.headerEnd;
  r.senderKey = header.senderKey;
  r.destKey = header.destKey;
  r.relayed = pkt.relayed;
  r.dgps = header.dgps;
  st.error.traceText = "x Parsepak";
  if (!header.accepted) {
    r.drop = header.drop;
    return;
  }
  r.kind = header.kind;

  FindSender(st, p, h.senderKey);

  if (header.kind == PacketKind::kMicE) {
    r.micE = ReadMicE(pkt, Mid(pkt.line, pkt.destCol + 1, 6), t.zuluStamp);
    FileMicE(st, r.micE);
    if (auto found = ParseTelemetryReport(r.micE.telemetry)) {
      pkt.telemetry.report = found;
      pkt.telemetry.key = h.senderKey;
    }
    r.traffic = MicETraffic(t, h.senderKey, r.micE.telemetry);
    if (!r.traffic.empty()) AddTraffic(st, p, r.traffic);
  }

  r.special = ReadSpecial(pkt.Payload(), SpecialViewOf(st, p.clock.Seconds()));
  StoreSpecial(st, p, r.special);
  const bool answered = r.special.Answered();
  int rawLength = 0;
  const int rawSkip = RawWeatherForm(pkt.Payload(), rawLength);
  if (rawSkip >= 0) {
    r.weather = ReadRawWeather(pkt, rawSkip);
    FileRawWeather(st, p, r.weather);
  }
  if (answered || rawSkip >= 0) {
    Kind(r, rawSkip >= 0 ? PacketKind::kWeather : PacketKind::kQuery);
    return;
  }
  r.decoded = true;

  pkt.marker = pkt.P(10);
  if (pkt.marker == '_') pkt.line[static_cast<std::size_t>(pkt.headerEnd + 9)] = '-';

  const int tcpip = InStr(5, pkt.line, "TCPIP");
  r.internet = tcpip > 0 && tcpip < pkt.headerEnd;
  CountSender(st, pkt, r.internet);

  char first = pkt.P(1);
  char eleventh = pkt.P(11);
  if (first == ':' && eleventh == ':') {
    pkt.marker = ':';
    ++pkt.headerEnd;
    h.headerEnd = pkt.headerEnd;
    Kind(r, PacketKind::kMessage);
    Message(st, p, pkt, r);
    return;
  }
  if (pkt.marker == ':' && IsMessage(pkt)) {
    Kind(r, PacketKind::kMessage);
    Message(st, p, pkt, r);
    return;
  }
  st.error.traceText = "report";

  if (first == ')' && InStr(pkt.headerEnd + 1, pkt.line, "!") > 0) {
    ItemToObject(st, pkt);
    first = ';';
    eleventh = '*';
  }
  if (first == ';' && (eleventh == '*' || eleventh == '_')) {
    pkt.marker = eleventh;
    pkt.line.erase(static_cast<std::size_t>(pkt.headerEnd), 1);
    pkt.line.push_back(' ');
  }
  if (pkt.marker == '*' || pkt.marker == '_') {
    Kind(r, PacketKind::kObject);
    r.object = ReadObject(pkt, h.senderKey);
    FileObject(st, p, r.object, pkt.headerEnd);
    if (pkt.marker == '_' && t.currentStation == -1) {
      r.kind = PacketKind::kKill;
      h.dispositionTag = "Kld:";
      return;
    }
  }

  first = pkt.P(1);
  if (first == '$') {
    Kind(r, PacketKind::kNmea);
    r.nmea = ReadNmea(pkt.line, pkt.headerEnd, t.zuluStamp);
    r.nmeaShown = FileNmea(st, p, pkt, r.nmea);
  } else if (first == '_' && t.currentStation > 0) {
    Kind(r, PacketKind::kWeather);
    r.weather = ReadPositionlessWeather(pkt);
    FilePositionlessWeather(st, r.weather);
  } else {
    Kind(r, PacketKind::kPosition);
    h.dispositionTag = "APR:";
    r.position = ReadPosition(pkt, ReportView{t.zuluStamp, st.settings.gridFromDest, h.senderKey});
    FilePosition(st, p, pkt, r.position);
    if (r.position.telemetry) pkt.telemetry = {r.position.telemetry, h.senderKey, {}, {}};
    if (!r.position.position && !pkt.isObject) {
      // The status keeps the payload as received, before the rewrites.
      r.status = ReadStatus(r.Payload(), h.destKey);
      if (r.status.telemetry) pkt.telemetry = {r.status.telemetry, h.senderKey, {}, {}};
      r.idBeacon = StoreStatus(st, p, r.status);
    } else if (!r.position.position) {
      r.drop = DropReason::kNoPosition;  // an object whose position could not be read
    }
  }

  st.error.traceText = "GR";
  if (pkt.marker != '_' && t.currentStation > 0) {
    r.path = ReadPath(pkt);
    RecordPath(st, r.path);
  }
}

}  // namespace

DecodeResult DoRcvPkt(DecodeParts& st, Platform& p, std::string_view text) {
  Handover& h = st.handover;
  Tables& t = st.tables;
  st.error.traceText = "In DoRcvPkt";
  h.dispositionTag = "Hrd:";
  h.positReady = false;
  h.newPositText.clear();
  h.headerEnd = 0;
  st.decode.connectNotice.clear();  // it belongs to the line just decoded
  st.decode.newStatusRow = -1;

  DecodeResult r;
  RcvPacket pkt;
  pkt.line = std::string(text);
  CleanLine(pkt.line);
  pkt.shownLength = Len(pkt.line);

  const std::string_view tail = Len(pkt.line) > 70 ? Right(pkt.line, 6) : std::string_view();
  bool stop = false;
  if (st.decode.relayMarkLatch) {
    h.dispositionTag = "HRD:";
    if (InStr(tail, "-<") > 0 || InStr(pkt.line, ">KIVOW") > 0) stop = true;
  }
  if (!stop && InStr(tail, "- <") > 0) st.decode.relayMarkLatch = true;

  if (stop) {
    // A line this station relayed, heard back.
    r.drop = DropReason::kOwnEcho;
  } else {
    if (st.screen.currentPage == "VIEW") {
      // TODO(view page): scroll the page by a line once the pages subsystem offers it.
      p.screen.PrintAt(st.screen.textRows - 1, 2, Left(pkt.line, 78), 15);
    }
    // Lines only reach us from the TNC while a shared GPS line is switched to it.
    if (pkt.shownLength > 12) ShowPacketLine(st, p, 6, pkt.line);

    if (Left(pkt.line, 7) == "*** CON" && !st.screen.textScreen) {
      st.decode.connectNotice = pkt.line;
      r.kind = PacketKind::kNotice;
      r.decoded = true;
    } else if (pkt.shownLength > kLongLine) {
      h.dispositionTag = "Long";
      r.drop = DropReason::kTooLong;
    } else if (t.pendingGpsRow >= 0 && IsRow(st.tables, t.pendingGpsRow) &&
               Mid(pkt.line, 4, 4) == "VTG,") {
      h.dispositionTag = "LN2:";
      t.currentStation = t.pendingGpsRow;
      h.senderKey =
          std::string(t.stationRecord[static_cast<std::size_t>(t.pendingGpsRow)].Get(rec::kCall));
      pkt.headerEnd = 0;
      r.kind = PacketKind::kNmea;
      r.decoded = true;
      r.nmea = ReadNmea(pkt.line, pkt.headerEnd, t.zuluStamp);
      r.nmeaShown = FileNmea(st, p, pkt, r.nmea);
    } else if (IsBareNmea(pkt.line)) {
      // A sentence line of the own GPS on the shared port.
      t.currentStation = 0;
      h.senderKey = std::string(t.stationRecord[0].Get(rec::kCall));
      pkt.headerEnd = 0;
      r.kind = PacketKind::kNmea;
      r.decoded = true;
      r.nmea = ReadNmea(pkt.line, pkt.headerEnd, t.zuluStamp);
      r.nmeaShown = FileNmea(st, p, pkt, r.nmea);
    } else {
      Dispatch(st, p, pkt, r);
    }
  }

  h.headerEnd = pkt.headerEnd;
  r.shown = pkt.shownLength > 12;
  if (r.shown) ShowPacketLine(st, p, 2, h.dispositionTag);
  if (t.wxWatchRow >= 0 && t.wxWatchRow == t.currentStation) WxWatchReport(st, p);
  st.error.traceText = "Finished RcvPkt";

  if (r.line.empty()) {
    r.line = std::move(pkt.line);
    r.headerEnd = pkt.headerEnd;
  }
  if (r.kind == PacketKind::kNmea && r.headerEnd == 0) r.senderKey = h.senderKey;
  if (r.decoded) r.stationKey = h.senderKey;
  r.dispositionTag = h.dispositionTag;
  // A message heard again is answered but filed no more.
  if (r.kind == PacketKind::kMessage && text::StartsWith(r.dispositionTag, "DUPE["))
    r.drop = DropReason::kDuplicate;
  r.row = t.currentStation;
  r.positReady = h.positReady;
  r.positText = h.newPositText;
  r.connectNotice = st.decode.connectNotice;
  r.newStatusRow = st.decode.newStatusRow;
  r.telemetry = std::move(pkt.telemetry);
  return r;
}

}  // namespace kivo
