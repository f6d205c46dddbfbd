/*
 * Turns the header of a received line into the call keys and the accept-or-skip result that the
 * rest of the decode runs on. Parsepak first peels off relayed headers in a loop that rewrites the
 * line itself, then drops echoes of the own station, then cuts the destination into a key and puts
 * it through a chain of filters. Columns are 1-based and 0 means not found. Dispatch calls
 * Parsepak before it looks up the station, and stops when the result is 0.
 */
#include "decode/header.h"

#include "core/prompt.h"

namespace kivo {

using text::At;
using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;
using text::PadTo;
using text::StartsWith;

namespace {

constexpr std::string_view kAprsDestinations =
    "JA,AN,AP,BE,MA,MI,ID,CQ,DF,DR,DX,SK,QS,GP,WI,"
    "WX,SA,SP,TC,TE,DR,QT,TR,RA,NE,NA,SY,PH";

// The ">" before the destination: the last one before the header colon.
int LastHeaderArrow(std::string_view line, int from, int headerEnd) {
  int g = InStr(from, line, ">");
  if (g == 0 || g >= headerEnd) return 0;
  for (;;) {
    const int next = InStr(g + 2, line, ">");
    if (next == 0 || next >= headerEnd) return g;
    g = next;
  }
}

}  // namespace

// The cut drops an SSID or the path: in N0CALL>APRS,WIDE2-1: the arrow is column 7 and the comma,
// which sorts below "0", column 12, so the key is "APRS" and five blanks. Without an arrow the key
// is nine blanks.
std::string DestinationKey(std::string_view line, int destCol, int headerEnd) {
  if (destCol <= 0) return PadTo("", 9);
  int end = 0;
  for (int c = destCol + 3; c <= destCol + 7 && c < headerEnd; ++c) {
    if (text::Code(At(line, c)) < '0') {
      end = c;
      break;
    }
  }
  if (end == 0) end = std::min(destCol + 7, headerEnd);
  return PadTo(Mid(line, destCol + 1, end - destCol - 1), 9);
}

// e.g. N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test
//  or  SRC>APRS:}SRC2>APRS,WIDE:!4903.50N/07201.75W-  (decoded as from SRC2)
void Parsepak(State& st, Platform& p, RcvPacket& pkt) {
  Handover& h = st.handover;
  h.parseResult = 0;
  h.dispositionTag = "To?";
  std::string& line = pkt.line;

  const int colon = InStr(6, line, ":");
  // At least three characters must follow the colon.
  if (colon == 0 || colon < 7 || colon > Len(line) - 3) {
    h.dispositionTag = "Hdr?";
    return;
  }

  std::string source;
  int firstStar = 0;
  for (;;) {
    pkt.callLen = InStr(4, line, ">") - 1;
    pkt.headerEnd = InStr(7, line, ":");
    // A ">" that only turns up in the payload is no header either.
    if (pkt.callLen < 3 || pkt.callLen > 10 || pkt.headerEnd == 0 ||
        pkt.callLen + 1 > pkt.headerEnd) {
      h.dispositionTag = "No>:";
      return;
    }
    source = std::string(Left(line, pkt.callLen));
    firstStar = InStr(line, "*");
    if (firstStar == pkt.callLen) source.pop_back();
    if (firstStar > pkt.callLen && st.settings.directOnly != 0) {
      h.dispositionTag = "Via?";
      return;
    }
    if (pkt.P(1) != '}') break;
    const int e = InStr(pkt.headerEnd + 9, line, ":");
    if (e == 0) break;
    // SRC>APRS:}SRC2>APRS,WIDE:!... becomes SRC2>APRS,WIDE,SRC*:!..., so the next pass reads SRC2
    // as the source, and directOnly refuses the line for its new "*". Each pass shortens the line,
    // which ends the loop.
    line = std::string(Mid(line, pkt.headerEnd + 2, e - pkt.headerEnd - 2)) + "," + source + "*" +
           std::string(From(line, e));
    pkt.relayed = true;
  }

  h.senderKey = PadTo(source, 9);
  if (h.senderKey == st.tables.stationRecord[0].Get(rec::kCall) && st.settings.stationMode == 0) {
    h.dispositionTag = "My:";
    st.decode.ownEchoTime = p.clock.Seconds();
    return;
  }

  pkt.destCol = LastHeaderArrow(line, pkt.callLen + 1, pkt.headerEnd);
  // With several arrows the source stays the text before the first, while callLen now reaches up
  // to the last.
  if (pkt.destCol > 0) pkt.callLen = pkt.destCol - 1;
  h.destKey = DestinationKey(line, pkt.destCol, pkt.headerEnd);
  const std::string_view rawDest =
      pkt.destCol > 0 ? From(line, pkt.destCol + 1) : std::string_view{};

  if (h.destKey == "DGPS     ") {
    h.dispositionTag = "DGPS";
    ShowCorner(st, p, "DGPS ACTIVE ON FREQ", 11);
    if (st.settings.dgpsRelay != 0) p.serial.Write(2, pkt.Payload());
    if (pkt.P(20) == '.') h.parseResult = 1;
  }
  if (kAprsDestinations.find(Left(h.destKey, 2)) != std::string_view::npos) h.parseResult = 1;
  // Our own destination ("KIV" + version): other stations of this program must hear us.
  if (StartsWith(h.destKey, "KIV")) h.parseResult = 1;
  // Order matters from here: special mode and then the net destination replace the result found so
  // far, while the test after them can only accept.
  if (st.settings.specialMode != 0) {
    h.parseResult = 0;
    if (StartsWith(rawDest, "SPCL") || text::UpperText(Mid(pkt.Payload(), 10, 4)) == ":ACK") {
      h.parseResult = 1;
    }
  }
  // Compared with the uncut text, because the key has lost the SSID and whatever follows six
  // characters.
  if (!st.settings.altNetDest.empty()) {
    h.parseResult = StartsWith(rawDest, st.settings.altNetDest) ? 1 : 0;
  }
  if (st.settings.otherFilter == 0 || pkt.P(1) == ']') h.parseResult = 1;
  if (h.parseResult != 0) h.dispositionTag = "APR";

  st.error.traceText = "a1 k+1";
  // These four payload types set 99 whatever the filters decided, and Dispatch then calls
  // DecodeMicE.
  switch (text::Code(pkt.P(1))) {
    case 29:
      h.dispositionTag = "Mic-b";
      h.parseResult = 99;
      break;
    case 96:
      h.dispositionTag = "Mic-E";
      h.parseResult = 99;
      break;
    case 28:
      h.dispositionTag = "Old-b";
      h.parseResult = 99;
      break;
    case 39:
      h.dispositionTag = "Old-E";
      h.parseResult = 99;
      break;
    default:
      break;
  }
  // A Mic-E payload inside a relayed header is not Mic-E decoded.
  if (pkt.relayed) h.parseResult = 1;
  h.headerEnd = pkt.headerEnd;
  st.error.traceText = "x Parsepak";
}

}  // namespace kivo
