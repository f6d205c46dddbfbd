#include "platform/kiss/ax25.h"

#include <cctype>

namespace kivo::kiss {
namespace {

bool CallChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool ParseAddress(std::string_view text, Ax25Address& out) {
  const size_t dash = text.find('-');
  const std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > 6) return false;
  Ax25Address a;
  for (char c : call) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!CallChar(u)) return false;
    a.call += u;
  }
  if (dash != std::string_view::npos) {
    const std::string_view digits = text.substr(dash + 1);
    if (digits.empty() || digits.size() > 2) return false;
    int ssid = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      ssid = ssid * 10 + (c - '0');
    }
    if (ssid > 15) return false;
    a.ssid = ssid;
  }
  out = a;
  return true;
}

std::string AddressText(const Ax25Address& a) {
  return a.ssid == 0 ? a.call : a.call + "-" + std::to_string(a.ssid);
}

std::string EncodeAddress(const Ax25Address& a, bool commandBit, bool last) {
  std::string out(7, '\0');
  for (size_t i = 0; i < 6; ++i) {
    const char c = i < a.call.size() ? a.call[i] : ' ';
    out[i] = static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  // The two reserved bits are sent as ones.
  int b = 0x60 | ((a.ssid & 0x0F) << 1);
  if (commandBit) b |= 0x80;
  if (last) b |= 0x01;
  out[6] = static_cast<char>(b);
  return out;
}

bool DecodeAddress(std::string_view seven, Ax25Address& out, bool& commandBit, bool& last) {
  if (seven.size() < 7) return false;
  Ax25Address a;
  bool padding = false;
  for (size_t i = 0; i < 6; ++i) {
    const auto byte = static_cast<unsigned char>(seven[i]);
    if (byte & 0x01) return false;  // the list ended inside a call
    const char c = static_cast<char>(byte >> 1);
    if (c == ' ') {
      padding = true;
    } else if (padding || !CallChar(c)) {
      return false;  // a call with a gap or a character no call sign has
    } else {
      a.call += c;
    }
  }
  if (a.call.empty()) return false;
  const auto b = static_cast<unsigned char>(seven[6]);
  a.ssid = (b >> 1) & 0x0F;
  commandBit = (b & 0x80) != 0;
  last = (b & 0x01) != 0;
  a.repeated = false;
  out = a;
  return true;
}

std::string EncodeFrame(const Ax25Frame& f) {
  // A command frame, as a TNC sends its beacons: C bit on the destination.
  std::string out = EncodeAddress(f.dest, true, false);
  out += EncodeAddress(f.source, false, f.digis.empty());
  for (size_t i = 0; i < f.digis.size(); ++i) {
    out += EncodeAddress(f.digis[i], f.digis[i].repeated, i + 1 == f.digis.size());
  }
  out += static_cast<char>(f.control);
  out += static_cast<char>(f.pid);
  out += f.info;
  return out;
}

bool DecodeFrame(std::string_view bytes, Ax25Frame& out) {
  Ax25Frame f;
  size_t at = 0;
  bool last = false;
  for (int n = 0; !last; ++n) {
    if (n >= 2 + kMaxDigis || bytes.size() < at + 7) return false;
    Ax25Address a;
    bool bit = false;
    if (!DecodeAddress(bytes.substr(at, 7), a, bit, last)) return false;
    at += 7;
    if (n == 0) {
      f.dest = a;
    } else if (n == 1) {
      f.source = a;
    } else {
      a.repeated = bit;
      f.digis.push_back(a);
    }
    if (last && n < 1) return false;  // no source
  }
  if (at >= bytes.size()) return false;  // no control field
  f.control = static_cast<std::uint8_t>(bytes[at++]);
  // The poll/final bit does not change what a UI frame is.
  if ((f.control & 0xEF) == kControlUi) {
    if (at >= bytes.size()) return false;
    f.pid = static_cast<std::uint8_t>(bytes[at++]);
    f.info = std::string(bytes.substr(at));
  } else {
    f.pid = 0;
  }
  out = std::move(f);
  return true;
}

bool IsAprsFrame(const Ax25Frame& f) {
  return (f.control & 0xEF) == kControlUi && f.pid == kPidNoLayer3;
}

std::string MonitorLine(const Ax25Frame& f) {
  std::string line = AddressText(f.source) + ">" + AddressText(f.dest);
  size_t lastRepeated = f.digis.size();
  for (size_t i = 0; i < f.digis.size(); ++i) {
    if (f.digis[i].repeated) lastRepeated = i;
  }
  for (size_t i = 0; i < f.digis.size(); ++i) {
    line += "," + AddressText(f.digis[i]);
    if (i == lastRepeated) line += '*';
  }
  line += ':';
  // A line break inside the information would end the line early and let
  // the rest pass for a packet of its own; trailing ones are only noise.
  std::string_view info = f.info;
  while (!info.empty() && (info.back() == '\r' || info.back() == '\n')) info.remove_suffix(1);
  for (char c : info) line += (c == '\r' || c == '\n') ? ' ' : c;
  return line;
}

bool FrameOfMonitorLine(std::string_view line, Ax25Frame& out) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view header = line.substr(0, colon);
  const size_t gt = header.find('>');
  if (gt == std::string_view::npos) return false;
  Ax25Frame f;
  f.info = std::string(line.substr(colon + 1));
  if (!ParseAddress(header.substr(0, gt), f.source)) return false;
  std::string_view rest = header.substr(gt + 1);
  for (bool first = true;; first = false) {
    const size_t comma = rest.find(',');
    std::string_view word = rest.substr(0, comma);
    const bool star = !word.empty() && word.back() == '*';
    if (star) word.remove_suffix(1);
    Ax25Address a;
    if (!ParseAddress(word, a)) return false;
    if (first) {
      f.dest = a;
    } else {
      if (f.digis.size() >= kMaxDigis) return false;
      f.digis.push_back(a);
      if (star) {
        for (Ax25Address& d : f.digis) d.repeated = true;
      }
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  out = std::move(f);
  return true;
}

}  // namespace kivo::kiss
