#include "core/morse.h"

#include <algorithm>
#include <cmath>

#include "core/prompt.h"

namespace kivo {

namespace {

// Each character followed by its elements: "*" dot, "-" dash, " " a silent
// element (the leading blanks make the blank a word gap).
constexpr std::string_view kCode =
    "    A*-B-***C-*-*D-**E*F**-*G--*H****I**J*---K-*-L*-**"
    "M--N-*O---P*--*Q--*-R*-*S***T-U**-V***-W*--X-**-Y-*--Z--**"
    ".*-*-*-,--**--=-***-A/-**-*?**--**"
    "1*----2**---3***--4****-5*****6-****7--***8---**9----*0-----";

constexpr double kSilence = 0;  // a rest: a 20 kHz "silent" tone would alias audibly

bool IsElement(char c) {
  return c == '*' || c == '-' || c == ' ';
}

}  // namespace

std::vector<CwTone> CwTones(std::string_view text, double wpm) {
  const double unit = 15 / std::max(wpm, 5.0);
  std::vector<CwTone> out;
  for (char raw : text) {
    const char c = (raw >= 'a' && raw <= 'z') ? static_cast<char>(raw - 'a' + 'A') : raw;
    const std::size_t t = kCode.find(c);
    if (t == std::string_view::npos) continue;
    // An entry ends at the next character; "." ends before the "," entry too.
    for (std::size_t i = t + 1; i < kCode.size() && i <= t + 16 && IsElement(kCode[i]); ++i) {
      switch (kCode[i]) {
        case '*':
          out.push_back({kCwToneHz, unit});
          break;
        case '-':
          out.push_back({kCwToneHz, 3 * unit});
          break;
        default:
          out.push_back({kSilence, 3 * unit});
          break;
      }
      out.push_back({kSilence, unit});
    }
    out.push_back({kSilence, 3 * unit});
  }
  return out;
}

void SendCw(CoreParts& st, Platform& p, std::string_view text) {
  const double now = p.clock.Seconds();
  if (st.screen.textScreen || st.settings.quietBeeps != 0) return;
  if (st.tables.fastAddSet && std::fabs(now - st.tables.fastAddStart) <= 100) return;
  if (st.settings.cwSpeed < 5) st.settings.cwSpeed = 5;
  // Queued behind what the speaker still plays; the ports are read on meanwhile.
  for (const CwTone& tone : CwTones(text, st.settings.cwSpeed)) p.speaker.Tone(tone.hz, tone.ticks);
  if (text.size() > 3) {
    ShowCorner(st, p, "Sending CW", 14);
    st.screen.cwCorner = true;
  }
}

}  // namespace kivo
