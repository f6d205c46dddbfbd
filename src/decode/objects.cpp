/*
 * Turns received object reports into lines that read as if the object had sent them, and builds
 * the record for an object the operator adds. Both rely on fixed columns, so names are padded to
 * nine characters before anything is joined to them.
 */
#include "decode/objects.h"

#include "core/prompt.h"
#include "core/station_table.h"
#include "decode/compressed.h"
#include "transmit/own_reports.h"

namespace kivo {

using text::From;
using text::Mid;
using text::PadTo;

// e.g. N0CALL>APRS:;LEADER   *092345z4903.50N/07201.75W>
//  or  N0CALL>APRS:LEADER   _092345z4903.50N/07201.75W>   (older form, killed)
void ConvertObject(State& st, Platform& p, RcvPacket& pkt) {
  Handover& h = st.handover;
  // Kept before senderKey is overwritten; the tag at the end needs the reporting station.
  const std::string originator = h.senderKey;
  // A compressed object (or item) is taken as its plain report.
  if (const std::string_view at = From(pkt.Payload(), 18); IsCompressedPosition(at)) {
    // The first 17 characters are name, marker and time, which stay.
    pkt.SetPayload(std::string(text::Left(pkt.Payload(), 17)) + ExpandCompressed(at));
  }
  const char hemisphere = pkt.P(25);
  if (hemisphere != 'N' && hemisphere != 'S') return;

  pkt.isObject = true;
  h.senderKey = PadTo(Mid(pkt.Payload(), 1, 9), 9);
  FindStation(st, p, h.senderKey);
  const std::string header(Mid(pkt.line, pkt.callLen + 1, pkt.headerEnd - pkt.callLen));
  std::string rest(From(pkt.Payload(), 10));
  // A killed object becomes type '-', which FinishPosition never adds as a new station.
  if (pkt.marker == '_' && !rest.empty()) rest[0] = '-';
  // The 80 blanks guarantee that the tag columns below exist even for a short report.
  pkt.line = h.senderKey + " " + header + rest + std::string(80, ' ');
  pkt.headerEnd = text::Len(h.senderKey) + text::Len(header) + 1;
  h.headerEnd = pkt.headerEnd;

  // Who reported it: "<" + the last four characters of the originator + ">".
  const std::string by = "<" + std::string(text::Right(text::TrimRight(originator), 4)) + ">";
  for (int i = 0; i < text::Len(by); ++i) {
    // Payload column k becomes record column k + 10, so a six-character tag fills 75 to 80, the
    // end of the record.
    const int col = pkt.headerEnd + 65 + i;
    if (col <= text::Len(pkt.line))
      pkt.line[static_cast<std::size_t>(col - 1)] = by[static_cast<std::size_t>(i)];
  }
}

std::string OwnObjectRecord(std::string_view name, std::string_view position18,
                            std::string_view zuluStamp) {
  // With a seven-character stamp the position starts at column 19 and the "/" lands on symbol
  // column 37.
  return PadTo(name, 9) + " +" + std::string(zuluStamp) + PadTo(position18, 18) + "/object" +
         std::string(30, ' ');
}

bool AddOwnObject(State& st, Platform& p, std::string& text18, std::string& recordText) {
  if (st.screen.currentPage != "MAP") return false;
  if (!PositionEntry(st, p, text18)) return false;
  std::string prompt = "Enter callsign or object name to add";
  std::string answer;
  float value = 0;
  PromptText(st, p, prompt, answer, value);
  if (answer.empty()) return false;
  const std::string name = PadTo(answer, 9);
  recordText = OwnObjectRecord(name, text18, st.tables.zuluStamp);
  st.tables.currentStation = -1;
  // TODO(own objects): run the course-and-speed entry on the record once it exists.
  AddStation(st, p, name);
  return true;
}

}  // namespace kivo
