#include "decode/message_pages.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/error_trap.h"
#include "core/prompt.h"
#include "decode/message.h"
#include "decode/message_number.h"
#include "decode/outgoing_line.h"
#include "decode/packet_line.h"
#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {

using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::PadTo;
using text::Right;
using text::TrimRight;

namespace {

constexpr std::array<const char*, 17> kReadNotes = {
    " You may have a max of 10 outgoing  or 23 incoming lines until the screen fills.",
    " Then msgs will be REJected.   Use S to send, E to erase your lines or K to kill",
    " old msgs.  Use F2 to reply to last message.   Use /XX after TO call to indicate",
    " which of your OPS-DIGI paths to use. To copy a msg, enter a single digit line#.",
    " Send immediate Bulletins to BLN# and  Announcements to BLNA, or to  BLN#GRP for",
    " bulletins to only one Group. All msgs are saved on the ALL page and to the LOGS",
    " directory if LOG is on.   Msgs to LOG are also saved there but not transmitted.",
    " If first message is to REPLY  then it will be sent in response  to all incoming",
    " messages (like when U are gone for a long time).",
    "",
    " DELIVERY: SEQUENTIAL (next line only after the ACK) or PARALLEL (all at once).",
    " RETRIES:  PERSIST (growing schedule until ACKed) or RESEND-ON-HEARD (when hrd).",
    "",
    " PARALLEL msg delivery often jumbles sequence on receipt.  Read carefully...",
    " PERSISTENCE is for guaranteed delivery, such as HF or othr stn has wrong path.",
    "",
    " To reduce QRM, please use the minimum UNPROTO/OPS-DIGI path for realtime chats.",
};

// The lists are read from index 1, so kMessageRows - 1 is the highest count whose last line still
// has an index below kMessageRows.
int Clamp(int count) {
  return std::clamp(count, 0, kMessageRows - 1);
}

// A line cut before its number, in either form ("{12", "{AB}CD").
std::string WithoutNumber(std::string_view line, int longerThan) {
  if (Len(line) <= longerThan) return std::string(line);
  const MessageNumber n = ParseMessageNumber(line);
  return std::string(n.number.empty() ? line : n.text);
}

// Bulletins, announcements and the REPLY line are never acknowledged.
bool ExpectsAck(std::string_view line) {
  const std::string_view to = text::Mid(line, 4, 9);
  return !to.starts_with("BLN") && !to.starts_with("MSG") && !to.starts_with("REPLY");
}

// Text pages go on the text page, so a map kept on the other display page survives them.
void ClearForPage(DecodeParts& st, Platform& p) {
  ClearForText(st, p);
}

}  // namespace

int MessageEntryRow(const DecodeParts& st) {
  return std::max(1, st.screen.textRows - 3 - Clamp(st.tables.incomingCount));
}

void FrameTextRow(DecodeParts& st, Platform& p, int row, int colour) {
  if (row < 1) return;
  const int h = static_cast<int>(st.screen.rowHeight);
  p.screen.Box(0, (row - 1) * h, 639, row * h - 1, colour);
}

void ShowReadPage(DecodeParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  const Tables& t = st.tables;
  const int in = Clamp(t.incomingCount);
  const int out = Clamp(t.outgoingCount);
  const int h = static_cast<int>(sc.rowHeight);
  if (sc.currentPage != "READ" && sc.screenMode > 2) {
    sc.textScreen = false;
    sc.currentPage = "READ";
    ClearForPage(st, p);
    const int bottom = static_cast<int>(2.3 * sc.rowHeight);
    p.screen.FillBox(0, 0, 639, bottom, 13);
    p.screen.FillBox(5, 5, 634, bottom - 5, 5);
    p.screen.PrintAt(2, 4, " ALL MESSAGES TO/FROM YOU ", 15);
    int row = 4;
    for (const char* note : kReadNotes) p.screen.PrintAt(row++, 1, note, 15);
    p.screen.Locate(row, 1);
  }
  const int first = sc.textRows - 2 - in - out;
  for (int i = 1; i <= out; ++i) {
    const std::string& line = t.outgoingMessages[static_cast<std::size_t>(i)];
    const std::string text = WithoutNumber(line, 14);
    const int row = first + i - 1;
    if (row < 1) continue;
    // The whole width, so no word of a line drawn here before is left over.
    p.screen.PrintAt(row, 1, Left(PadTo(text, 80), 80), 14);
    // How the line stands, in words at the right, where its text leaves room.
    if (Len(line) <= 13 || !ExpectsAck(line)) continue;
    const LineState state = OutgoingState(line);
    const std::string_view word = StateWord(state);
    if (Len(text) + 1 + Len(word) > 80) continue;
    const int colour = state == LineState::kAcked ? 10 : state == LineState::kGivenUp ? 12 : 7;
    p.screen.PrintAt(row, 81 - Len(word), word, colour);
  }
  if (sc.currentPage == "VIEW") {
    FrameTextRow(st, p, sc.textRows - 2, 13);
    return;
  }
  for (int i = 1; i <= in; ++i) {
    const std::string text =
        "Fm " + WithoutNumber(t.incomingMessages[static_cast<std::size_t>(i)], 10);
    const int row = sc.textRows - 2 - in + i - 1;
    if (row >= 1) p.screen.PrintAt(row, 1, Left(PadTo(text, std::max(67, Len(text))), 77), 15);
  }
  const int top = std::max(1, sc.textRows - 3 - in - out);
  p.screen.Box(0, (top - 1) * h, 639, (sc.textRows - 3) * h, 13);
  FrameTextRow(st, p, MessageEntryRow(st), 13);
}

void ShowMailPage(DecodeParts& st, Platform& p) {
  ScreenState& sc = st.screen;
  const Tables& t = st.tables;
  sc.currentPage = "MAIL";
  ClearForPage(st, p);
  const int rows = std::clamp(sc.textRows - 2, 1, kMailRows - 1);
  int r = std::clamp(t.mailRingPos, 0, rows);
  for (int row = 1; row <= rows; ++row) {
    if (++r > rows) r = 1;
    p.screen.PrintAt(row, 1, t.mailRing[static_cast<std::size_t>(r)].Trimmed(), 15);
  }
  ShowPromptLine(st, p, " You may also use the MAPS-PLOTS-TRAFFIC command to see QSO's", 14);
}

void PrintMessageLine(DecodeParts& st, Platform& p, std::string_view line) {
  const int code = p.printer.PrintLine(TrimRight(line));
  if (code != 0) ErrorTrap(st, p, code);
}

void TrafficFollowUps(DecodeParts& st, Platform& p, std::string_view line) {
  const char type = text::At(line, 18);
  const int flags = st.settings.printFlags;
  if ((type == '>' || type == '@' || type == '/') && (flags & 8) != 0) {
    PrintMessageLine(st, p, line);
  } else if (type == ':' && InStr(5, line, "BLN") == 0 && (flags & 2) != 0) {
    PrintMessageLine(st, p, line);
  }
  const int mark = InStr(17, line, " %");
  if (mark > 0) {
    const std::string_view rest = From(line, mark + 2);
    const int blank = InStr(rest, " ");
    const std::string_view word = blank > 0 ? Left(rest, blank - 1) : rest;
    if (!word.empty()) MessageMorse(st, p, word);
  }
}

void AnnounceNewestTraffic(DecodeParts& st, Platform& p) {
  if (st.settings.cwAlerts == 0) return;
  Tables& t = st.tables;
  if (t.trafficCount < 1 || t.trafficCount >= kTrafficRows) return;
  Record80& row = t.trafficLog[static_cast<std::size_t>(t.trafficCount)];
  ShowPacketLine(st, p, 6, row.Trimmed());
  if (st.settings.junkFilter != 0) {
    for (char c : row.view()) {
      if (text::Code(c) < ' ') {
        row.Set("Embedded Ctrl-Chars.  Packet not displayed");
        break;
      }
    }
  }
  MessageMorse(st, p, "de " + std::string(row.Get(1, 9)) + std::string(TrimRight(row.From(25))));
}

}  // namespace kivo
