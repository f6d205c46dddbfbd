#include "support/morse_heard.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/morse.h"

namespace kivo::test {

namespace {

bool IsRest(const ToneRecord& r) {
  return r.frequencyHz < 37;
}
bool IsMorse(const ToneRecord& r) {
  return r.frequencyHz == kCwToneHz || IsRest(r);
}

// Dots and dashes ("*", "-") of the marks, with marks up to twice the unit as dots.
std::string Marks(const std::vector<ToneRecord>& tones, double unit) {
  std::string code;
  for (const ToneRecord& r : tones) {
    if (r.frequencyHz == kCwToneHz) code += r.durationTicks < 2 * unit ? '*' : '-';
  }
  return code;
}

// Each code the station can play, and the character it plays it for.
const std::map<std::string, char>& CodeBook() {
  static const std::map<std::string, char> book = [] {
    std::map<std::string, char> b;
    for (char c = '!'; c <= '~'; ++c) {
      // Lower case plays as upper case; the element marks are no characters.
      if ((c >= 'a' && c <= 'z') || c == '*' || c == '-') continue;
      std::vector<ToneRecord> tones;
      for (const CwTone& t : CwTones(std::string(1, c), 20)) tones.push_back({t.hz, t.ticks});
      const std::string code = Marks(tones, 15.0 / 20);
      if (!code.empty()) b.emplace(code, c);
    }
    return b;
  }();
  return book;
}

}  // namespace

std::string MorseText(const std::vector<ToneRecord>& tones) {
  double unit = 0;
  for (const ToneRecord& r : tones) {
    if (IsMorse(r) && r.durationTicks > 0 && (unit == 0 || r.durationTicks < unit)) {
      unit = r.durationTicks;
    }
  }
  if (unit == 0) return {};

  std::string out;
  std::string code;
  double rest = 0;  // ticks of silence since the last mark
  // A character ends after 4 units of silence; each blank adds 15 more.
  auto settle = [&](bool atEnd) {
    double units = rest / unit;
    if (!code.empty() && (units >= 2 || atEnd)) {
      const auto it = CodeBook().find(code);
      out += it == CodeBook().end() ? '#' : it->second;
      code.clear();
      units -= 4;
    }
    if (units > 0) out.append(static_cast<std::size_t>(std::lround(units / 15)), ' ');
    rest = 0;
  };
  for (const ToneRecord& r : tones) {
    if (IsRest(r)) {
      rest += r.durationTicks;
    } else if (r.frequencyHz == kCwToneHz) {
      settle(false);
      code += r.durationTicks < 2 * unit ? '*' : '-';
    }
  }
  settle(true);
  return out;
}

MorseEar::MorseEar(TestStation& station) : station_(station) {
  seen_ = station_.speaker.tones().size();
  station_.host.SetTickHook([this] { Listen(); });
}

MorseEar::~MorseEar() {
  station_.host.SetTickHook(nullptr);
}

void MorseEar::Listen() {
  const std::vector<ToneRecord>& tones = station_.speaker.tones();
  if (tones.size() < seen_) seen_ = 0;  // the speaker's record was cleared
  // Each run of Morse tones among the new ones, between other sounds, is a word.
  std::vector<ToneRecord> run;
  auto end = [&] {
    const bool marked = std::any_of(run.begin(), run.end(),
                                    [](const ToneRecord& r) { return r.frequencyHz == kCwToneHz; });
    if (marked) {
      std::string word = MorseText(run);
      if (!word.empty()) words_.push_back(std::move(word));
    }
    run.clear();
  };
  for (std::size_t i = seen_; i < tones.size(); ++i) {
    if (IsMorse(tones[i])) {
      run.push_back(tones[i]);
    } else {
      end();
    }
  }
  end();
  seen_ = tones.size();
}

}  // namespace kivo::test
