#include "decode/mic_e.h"

#include <array>

#include "core/lat_lon_format.h"

namespace kivo {

using text::At;
using text::Code;
using text::From;
using text::Left;

namespace {

// Six characters of 0-9, A-L, P-Z, then the SSID or the end of the call:
// anything else carries no latitude.
bool IsMicEDestination(std::string_view line, int destCol) {
  if (destCol <= 0) return false;
  for (int i = 1; i <= 6; ++i) {
    const char c = At(line, destCol + i);
    if (!(text::IsDigit(c) || (c >= 'A' && c <= 'L') || (c >= 'P' && c <= 'Z'))) return false;
  }
  // Without this check a longer destination would pass on its first six characters alone.
  const char after = At(line, destCol + 7);
  return after == '-' || after == ',' || after == ':' || after == '\0';
}

std::string PadTelemetry(int value) {
  return "," + PadNumber(value, 3);
}

}  // namespace

// e.g. N0CALL>S32U6T,WIDE2-1:`(_fn3Oj/]"4-}Mobile
MicEFound ReadMicE(RcvPacket& pkt, std::string_view dest, std::string_view zuluStamp) {
  MicEFound found;
  // The line stays as it came: no plain position, so it ends as a status.
  if (!IsMicEDestination(pkt.line, pkt.destCol)) return found;
  found.read = true;
  const char form = pkt.P(1);
  const bool eForm = form == '`' || form == '\'';
  std::string_view formName = "Mic-E";
  if (form == 29) formName = "Mic-b";
  if (form == 28) formName = "Old-b";
  if (form == '\'') formName = "Old-E";

  const MicEDestination d = ReadMicEDestination(dest);
  const int h = pkt.headerEnd;
  const std::string& line = pkt.line;

  std::string lon = (d.offset ? "1" : "0") + TwoDigit(line, h + 2) + TwoDigit(line, h + 3) + "." +
                    TwoDigit(line, h + 4) + (d.east ? "E" : "W");
  if (Left(lon, 2) == "18") lon.replace(0, 2, "10");
  if (Left(lon, 2) == "19") lon.replace(0, 2, "00");
  if (lon[3] == '6') lon[3] = '0';
  // An ambiguous latitude digit blanks the same digit of the longitude minutes.
  constexpr std::array<int, 4> kLonDigitOf = {3, 4, 6, 7};
  constexpr std::array<int, 4> kLatDigitOf = {2, 3, 5, 6};
  for (std::size_t i = 0; i < 4; ++i) {
    if (d.latitude[static_cast<std::size_t>(kLatDigitOf[i])] == ' ') {
      lon[static_cast<std::size_t>(kLonDigitOf[i])] = ' ';
    }
  }

  if (Code(pkt.P(5)) > 107) {
    pkt.line[static_cast<std::size_t>(h + 4)] = static_cast<char>(Code(pkt.P(5)) - 80);
  }
  const std::string d6 = TwoDigit(line, h + 6);
  std::string courseSpeed =
      d6.substr(1, 1) + TwoDigit(line, h + 7) + "/" + TwoDigit(line, h + 5) + d6.substr(0, 1);
  if (courseSpeed[0] > '3' && courseSpeed[0] <= '9')
    courseSpeed[0] = static_cast<char>(courseSpeed[0] - 4);

  const char symbol = pkt.P(8) != '\0' ? pkt.P(8) : ' ';
  char table = eForm ? pkt.P(9) : '/';
  if (table == '\0') table = '/';

  const int code = d.messageCode;
  std::string suffix = "/" + std::string(formName);
  if (d.custom) {
    // A custom message is no priority or emergency call.
    suffix += "/C" + std::to_string(code) + "/Custom-" + std::to_string(code) + "..";
  } else {
    suffix += "/M" + std::to_string(code) + "/" + std::string(MicEStatusText(code));
    found.emergency = code >= 6;
  }

  int commentStart = eForm ? 10 : 9;
  std::string telemetry;
  if (Code(pkt.P(9)) == 29) {
    telemetry = "T#MIC";
    for (int k = 10; k <= 14; ++k) telemetry += PadTelemetry(Code(pkt.P(k)));
    commentStart = 15;
  }
  if (pkt.P(10) == '\'') {
    telemetry = "T#MIC";
    for (int k = 11; k <= 19; k += 2) telemetry += PadTelemetry(HexValue(line, h + k, 2));
    commentStart = 21;
  }
  if (pkt.P(10) == '`') {
    telemetry = "T#MIC" + PadTelemetry(HexValue(line, h + 11, 2)) + ",---" +
                PadTelemetry(HexValue(line, h + 13, 2)) + ",---,---";
    commentStart = 15;
  }
  found.telemetry = std::move(telemetry);

  const std::string_view comment = From(pkt.Payload(), commentStart);
  const std::string_view header = Left(pkt.line, h);
  std::string plain;
  plain.reserve(header.size() + 1 + zuluStamp.size() + d.latitude.size() + 1 + lon.size() + 1 +
                courseSpeed.size() + comment.size() + suffix.size() + 24);
  plain.append(header).append(1, '/').append(zuluStamp).append(d.latitude).append(1, table);
  plain.append(lon).append(1, symbol).append(courseSpeed).append(comment).append(suffix);
  plain.append(24, ' ');
  pkt.line = std::move(plain);
  return found;
}

std::string MicETraffic(const Tables& t, std::string_view senderKey, std::string_view text) {
  const int newest = t.trafficCount;
  const bool repeated = newest >= 1 && newest < kTrafficRows &&
                        text::TrimRight(t.trafficLog[static_cast<std::size_t>(newest)].Get(
                            18, 25)) == text::TrimRight(text::Left(text, 25));
  if (text.empty() || repeated) return {};
  return std::string(senderKey) + " " + t.localStamp + " " + std::string(text);
}

}  // namespace kivo
