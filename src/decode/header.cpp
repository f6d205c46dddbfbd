#include "decode/header.h"

#include <array>
#include <cstdint>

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

// Every pair of neighbouring characters of the list, as one bit each: a
// destination's first two characters found anywhere in it count.
class PairSet {
 public:
  constexpr explicit PairSet(std::string_view list) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) Set(list[i], list[i + 1]);
  }
  constexpr bool Has(std::string_view two) const {
    if (two.size() < 2) return two.empty() || Has1(two[0]);
    const unsigned k = Key(two[0], two[1]);
    return (bits_[k / 64] >> (k % 64)) & 1U;
  }

 private:
  static constexpr unsigned Key(char a, char b) {
    return static_cast<unsigned>(static_cast<unsigned char>(a)) << 8 |
           static_cast<unsigned char>(b);
  }
  constexpr void Set(char a, char b) {
    const unsigned k = Key(a, b);
    bits_[k / 64] |= std::uint64_t{1} << (k % 64);
    singles_[static_cast<unsigned char>(a) / 64] |= std::uint64_t{1}
                                                    << (static_cast<unsigned char>(a) % 64);
    singles_[static_cast<unsigned char>(b) / 64] |= std::uint64_t{1}
                                                    << (static_cast<unsigned char>(b) % 64);
  }
  constexpr bool Has1(char a) const {
    const auto c = static_cast<unsigned char>(a);
    return (singles_[c / 64] >> (c % 64)) & 1U;
  }
  std::array<std::uint64_t, 65536 / 64> bits_{};
  std::array<std::uint64_t, 4> singles_{};
};

constexpr PairSet kAprsPairs(kAprsDestinations);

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
HeaderResult Parsepak(RcvPacket& pkt, const HeaderView& view) {
  HeaderResult h;
  std::string& line = pkt.line;

  const int colon = InStr(6, line, ":");
  if (colon == 0 || colon < 7 || colon > Len(line) - 3) {
    h.tag = "Hdr?";
    h.drop = DropReason::kBadHeader;
    return h;
  }

  std::string_view source;  // of line as it stands in the pass
  int firstStar = 0;
  for (;;) {
    pkt.callLen = InStr(4, line, ">") - 1;
    pkt.headerEnd = InStr(7, line, ":");
    // A ">" that only turns up in the payload is no header either.
    if (pkt.callLen < 3 || pkt.callLen > 10 || pkt.headerEnd == 0 ||
        pkt.callLen + 1 > pkt.headerEnd) {
      h.tag = "No>:";
      h.drop = DropReason::kBadHeader;
      return h;
    }
    source = Left(line, pkt.callLen);
    firstStar = InStr(line, "*");
    if (firstStar == pkt.callLen) source.remove_suffix(1);
    if (firstStar > pkt.callLen && view.directOnly != 0) {
      h.tag = "Via?";
      h.drop = DropReason::kFiltered;
      return h;
    }
    if (pkt.P(1) != '}') break;
    const int e = InStr(pkt.headerEnd + 9, line, ":");
    if (e == 0) break;
    const std::string_view inner = Mid(line, pkt.headerEnd + 2, e - pkt.headerEnd - 2);
    const std::string_view rest = From(line, e);
    std::string unwrapped;
    unwrapped.reserve(inner.size() + source.size() + rest.size() + 2);
    unwrapped.append(inner).append(1, ',').append(source).append(1, '*').append(rest);
    line = std::move(unwrapped);
    pkt.relayed = true;
  }

  h.senderKey = PadTo(source, 9);
  if (h.senderKey == view.ownCall && view.stationMode == 0) {
    h.tag = "My:";
    h.ownEcho = true;
    h.drop = DropReason::kOwnEcho;
    return h;
  }

  pkt.destCol = LastHeaderArrow(line, pkt.callLen + 1, pkt.headerEnd);
  if (pkt.destCol > 0) pkt.callLen = pkt.destCol - 1;
  h.destKey = DestinationKey(line, pkt.destCol, pkt.headerEnd);
  const std::string_view rawDest =
      pkt.destCol > 0 ? From(line, pkt.destCol + 1) : std::string_view{};

  bool accepted = false;
  if (h.destKey == "DGPS     ") {
    h.tag = "DGPS";
    h.dgps = true;
    if (pkt.P(20) == '.') accepted = true;
  }
  if (kAprsPairs.Has(Left(h.destKey, 2))) accepted = true;
  // Our own destination ("KIV" + version): other stations of this program must hear us.
  if (StartsWith(h.destKey, "KIV")) accepted = true;
  // A line the operator's special or alternate-net mode refuses is filtered,
  // whatever its destination.
  bool filtered = false;
  if (view.specialMode != 0) {
    accepted = StartsWith(rawDest, "SPCL") || text::UpperText(Mid(pkt.Payload(), 10, 4)) == ":ACK";
    filtered = !accepted;
  }
  if (!view.altNetDest.empty()) {
    accepted = StartsWith(rawDest, view.altNetDest);
    filtered = !accepted;
  }
  if (view.otherFilter == 0 || pkt.P(1) == ']') accepted = true;
  h.accepted = accepted;
  if (accepted) {
    h.tag = "APR";
  } else {
    h.drop = filtered ? DropReason::kFiltered : DropReason::kNotAprs;
  }

  bool micE = true;
  switch (text::Code(pkt.P(1))) {
    case 29:
      h.tag = "Mic-b";
      break;
    case 96:
      h.tag = "Mic-E";
      break;
    case 28:
      h.tag = "Old-b";
      break;
    case 39:
      h.tag = "Old-E";
      break;
    default:
      micE = false;
      break;
  }
  // A Mic-E payload is decoded whatever its destination; a relayed line is
  // decoded too, but as an ordinary report.
  if (micE || pkt.relayed) {
    h.accepted = true;
    h.drop.reset();
  }
  if (micE && !pkt.relayed) h.kind = PacketKind::kMicE;
  return h;
}

}  // namespace kivo
