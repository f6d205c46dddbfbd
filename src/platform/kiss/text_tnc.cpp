/*
 * Acts as a text-mode TNC between the station's bytes and AX.25 frames. FromStation gathers bytes
 * into one line buffer, which a carriage return hands to the command parser or turns into a frame,
 * depending on the mode. FromRadio adds monitor lines to the same output text as prompts and
 * answers, so TakeOutput returns them in the order they arose.
 */
#include "platform/kiss/text_tnc.h"

#include <cctype>

#include "text/text.h"

namespace kivo::kiss {
namespace {

constexpr size_t kMaxLine = 256;  // the longest information field sent
constexpr char kPrompt[] = "\r\ncmd:";

// A command word may be shortened down to `least` characters, as TNCs allow.
bool Is(const std::string& word, std::string_view name, size_t least) {
  // With least 4, "CONV" matches CONVERSE, "CON" is too short and "CONVEX" differs. The word must
  // already be in upper case.
  return word.size() >= least && word.size() <= name.size() && name.substr(0, word.size()) == word;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Words split by blanks or commas: "KIVK01 VIA RELAY,WIDE" -> 4 words.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t')) ++i;
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != ',' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

}  // namespace

// The first prompt waits in the output before the station has written anything.
TextModeTnc::TextModeTnc() : out_(kPrompt) {}

std::string TextModeTnc::TakeOutput() {
  std::string out;
  out.swap(out_);
  return out;
}

std::string TextModeTnc::UnprotoText() const {
  std::string text = AddressText(dest_);
  for (size_t i = 0; i < via_.size(); ++i) {
    text += (i == 0 ? " VIA " : ",") + AddressText(via_[i]);
  }
  return text;
}

// Works on local copies and stores them at the end, so a refused command leaves the old
// destination and path in force. A destination alone clears the path.
bool TextModeTnc::SetUnproto(std::string_view args) {
  const std::vector<std::string_view> words = Words(args);
  if (words.empty()) return false;
  Ax25Address dest;
  if (!ParseAddress(words[0], dest)) return false;
  std::vector<Ax25Address> via;
  if (words.size() > 1) {
    const std::string v = text::UpperText(words[1]);
    if (v != "VIA" && v != "V") return false;
    for (size_t i = 2; i < words.size(); ++i) {
      Ax25Address digi;
      // A ninth digipeater refuses the whole command rather than being cut off.
      if (!ParseAddress(words[i], digi) || via.size() >= kMaxDigis) return false;
      via.push_back(digi);
    }
  }
  dest_ = dest;
  via_ = std::move(via);
  return true;
}

// e.g. "UN KIVK01 VIA RELAY,WIDE", "MYCALL N0CALL-9", "MYA RELAY", "conv"
void TextModeTnc::Command(const std::string& line) {
  const std::string_view text = Trim(line);
  const size_t blank = text.find_first_of(" \t");
  const std::string word = text::UpperText(text.substr(0, blank));
  const std::string_view args =
      blank == std::string_view::npos ? std::string_view() : Trim(text.substr(blank));
  std::string answer;
  if (word.empty()) {
    // an empty line only brings the prompt back
  } else if (Is(word, "CONVERSE", 4) || word == "K") {
    command_ = false;
    out_ += "\r\n";
    // Leaves before the prompt is added, since converse mode has none.
    return;
  } else if (Is(word, "MYALIAS", 3)) {
    if (args.empty()) {
      answer = "MYALIAS " + myAlias_;
    } else {
      // The alias is kept as plain text, cut to 16 characters, and not checked as a call sign.
      myAlias_ = text::UpperText(args.substr(0, 16));
    }
  } else if (Is(word, "MYCALL", 2)) {
    Ax25Address call;
    if (args.empty()) {
      answer = "MYCALL " + AddressText(myCall_);
    } else if (ParseAddress(args, call)) {
      myCall_ = call;
    } else {
      answer = "?bad";
    }
  } else if (Is(word, "UNPROTO", 2)) {
    if (args.empty()) {
      answer = "UNPROTO " + UnprotoText();
    } else if (!SetUnproto(args)) {
      answer = "?bad";
    }
  }
  // A setting that was accepted has no answer text, so just the prompt follows; "?bad" marks a
  // refused one.
  if (!answer.empty()) out_ += "\r\n" + answer;
  out_ += kPrompt;
}

void TextModeTnc::Converse(std::vector<Ax25Frame>& frames) {
  // An empty line sends no frame. This also covers a carriage return right after a line that went
  // out for being full.
  if (line_.empty()) return;
  Ax25Frame f;
  f.source = myCall_;
  f.dest = dest_;
  f.digis = via_;
  f.info = line_;
  frames.push_back(std::move(f));
  line_.clear();
}

void TextModeTnc::FromStation(std::string_view bytes, std::vector<Ax25Frame>& frames) {
  for (char c : bytes) {
    if (c == '\x03') {
      command_ = true;
      // Ctrl-C throws away a half-typed line, in either mode, so it cannot become the start of the
      // next command.
      line_.clear();
      out_ += kPrompt;
    } else if (c == '\r') {
      if (command_) {
        // The buffer is copied and cleared first, so the command works on its own text and the
        // next line starts empty.
        const std::string line = line_;
        line_.clear();
        Command(line);
      } else {
        Converse(frames);
      }
    } else if (c == '\n') {
      // The carriage return alone ends a line; skipping the line feed keeps CR LF from putting a
      // stray character into the next one.
      continue;
    } else if (c == '\b' || c == '\x7F') {
      if (!line_.empty()) line_.pop_back();
    } else {
      line_ += c;
      // A full line goes out as it is, as a TNC sends at its packet length.
      if (line_.size() >= kMaxLine) {
        if (command_) {
          line_.clear();
          out_ += "\r\n?too long" + std::string(kPrompt);
        } else {
          Converse(frames);
        }
      }
    }
  }
}

void TextModeTnc::FromRadio(const Ax25Frame& f) {
  if (!IsAprsFrame(f)) {
    ++droppedFrames_;
    return;
  }
  out_ += MonitorLine(f);
  out_ += '\r';
}

}  // namespace kivo::kiss
