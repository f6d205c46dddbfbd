#include "decode/bulletin.h"

#include <algorithm>

#include "core/station_table.h"
#include "decode/message.h"
#include "decode/message_pages.h"
#include "gfx/screen.h"
#include "text/text.h"

namespace kivo {

using text::From;
using text::InStr;
using text::Left;
using text::Len;
using text::Mid;
using text::PadTo;
using text::Right;
using text::TrimRight;
using text::UpperText;

namespace {

constexpr int kBulletinListRows = 23;
constexpr int kScratchRow = 24;

int MailRingRows(const DecodeParts& st) {
  return std::clamp(st.screen.textRows - 2, 1, kMailRows - 1);
}

std::string TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(TrimRight(s));
}

}  // namespace

std::string BulletinKey(std::string_view sender, std::string_view addressee) {
  const std::string call(Left(TrimRight(sender), 9));
  std::string id;
  if (Len(addressee) > 4) {
    id = std::string(From(addressee, 4));
  } else {
    // Long calls leave less room, so the addressee loses characters from its front and a "B"
    // stands in for them: N0CALL-12 with BLN1 gives "N0CALL-12>B1", exactly 12 columns. A call of
    // up to 6 characters keeps all of BLN1 after a blank.
    id = std::string(Len(call) > 6 ? "B" : " ") + std::string(Right(addressee, 10 - Len(call)));
  }
  return PadTo(call + ">" + id, 12);
}

bool BulletinWanted(const DecodeParts& st, std::string_view addressee) {
  if (Len(addressee) <= 4) return true;
  const std::string& groups = st.settings.groupCalls;
  std::size_t start = 0;
  while (start <= groups.size()) {
    std::size_t comma = groups.find(',', start);
    if (comma == std::string::npos) comma = groups.size();
    // Blank names in the list would otherwise take every group.
    const std::string g =
        text::UpperText(TrimBlanks(std::string_view(groups).substr(start, comma - start)));
    if (!g.empty() && Mid(addressee, 5, Len(g)) == g) return true;
    start = comma + 1;
  }
  return false;
}

// e.g. W1AW>APRS::BLN1     :Field day this weekend
bool StoreBulletin(DecodeParts& st, Platform& p, std::string_view sender,
                   std::string_view addressee, std::string_view text) {
  if (!BulletinWanted(st, addressee)) return false;
  Tables& t = st.tables;
  const std::string key = BulletinKey(sender, addressee);
  const int brace = InStr(text, "{");
  Record80& scratch = t.bulletinLines[kScratchRow];
  scratch.Set(key + std::string(brace > 0 ? Left(text, brace - 1) : text));
  const Record80 line = scratch;

  const int count = std::clamp(t.bulletinCount, 0, kBulletinListRows);
  int insertAt = 1;
  int replaceAt = 0;
  for (int r = 1; r <= count; ++r) {
    const Record80& row = t.bulletinLines[static_cast<std::size_t>(r)];
    if (row == line) return true;
    if (row.view() < line.view()) insertAt = r + 1;
    if (row.Get(1, 12) == key) {
      replaceAt = r;
      break;
    }
  }

  st.messages.newBulletinFlag = true;
  AddTraffic(st, p, key + "     " + std::string(line.From(13)));
  int at = replaceAt;
  if (replaceAt == 0) {
    t.bulletinCount = std::min(count + 1, kBulletinListRows);
    // In a full list the row that sorts last falls off (the new one, if it is last).
    for (int r = t.bulletinCount; r > insertAt; --r) {
      t.bulletinLines[static_cast<std::size_t>(r)] =
          t.bulletinLines[static_cast<std::size_t>(r - 1)];
    }
    MessageMorse(st, p, "B");
    at = insertAt;
  }
  if (at >= 1 && at <= kBulletinListRows) t.bulletinLines[static_cast<std::size_t>(at)] = line;
  if ((st.settings.printFlags & 1) != 0) PrintMessageLine(st, p, line.Trimmed());
  return true;
}

// e.g. W1AW>APRS::KB1XYZ   :See you at the hamfest{3
void StoreMail(DecodeParts& st, Platform& p, std::string_view sender, std::string_view addressee,
               std::string_view text) {
  Tables& t = st.tables;
  if (text::UpperText(Left(text, 4)) == ":ACK") return;
  const int rows = MailRingRows(st);
  const std::string_view wanted = TrimRight(Left(text, 68));
  for (int r = 1; r <= rows; ++r) {
    if (TrimRight(t.mailRing[static_cast<std::size_t>(r)].Get(12, 68)) == wanted) return;
  }
  t.mailRingPos = std::max(t.mailRingPos, 0) + 1;
  if (t.mailRingPos > rows) t.mailRingPos = 1;
  const std::string call(Left(TrimRight(sender), 9));
  Record80& row = t.mailRing[static_cast<std::size_t>(t.mailRingPos)];
  row.Set(PadTo(call + ">" + std::string(Right(addressee, 10 - Len(call))), 11) +
          std::string(Left(text, 71)));
  if (st.screen.currentPage == "MAIL" && !st.screen.textScreen) {
    p.screen.PrintAt(st.screen.textRows - 1, 1, row.view(), 15);
  }
  if ((st.settings.printFlags & 16) != 0) PrintMessageLine(st, p, row.Trimmed());
}

}  // namespace kivo
