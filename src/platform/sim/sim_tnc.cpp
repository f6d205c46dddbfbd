#include "platform/sim/sim_tnc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "platform/errors.h"
#include "text/text.h"

namespace kivo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kMaxLine = 256;  // longer lines are cut, as a TNC's buffer would
constexpr size_t kMaxHeld = 64;   // monitor lines kept while in command mode
constexpr double kMilesPerDegLat = 69.05;
constexpr double kMphPerKnot = 1.15078;

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// The addressee of a message packet is exactly nine characters, so the colon after it stands at a
// fixed place: shorter calls get blanks, longer ones are cut.
std::string Pad9(std::string_view call) {
  std::string s(call.substr(0, 9));
  s.resize(9, ' ');
  return s;
}

// Zero-padded, with the minus sign counted in the width: -5 in three places is -05. A longer
// number is not cut, so 1234 in three places stays 1234.
std::string Digits(long value, int width) {
  char buf[32];
  // A long has at most 20 digits: this width always fits the buffer.
  width = std::clamp(width, 1, 24);
  if (value < 0) {
    // Negated unsigned, so even the most negative long has its digits.
    const unsigned long magnitude = 0UL - static_cast<unsigned long>(value);
    std::snprintf(buf, sizeof buf, "-%0*lu", std::max(1, width - 1), magnitude);
  } else {
    std::snprintf(buf, sizeof buf, "%0*ld", std::max(1, width), value);
  }
  return buf;
}

// The leading blank-separated numbers of a placeholder's arguments, at most
// max; reading stops at the first word that is not a finite number.
std::vector<double> LeadingNumbers(const std::string& args, size_t max) {
  std::vector<double> out;
  const char* at = args.c_str();
  while (out.size() < max) {
    char* end = nullptr;
    const double v = std::strtod(at, &end);
    if (end == at || !std::isfinite(v) ||
        (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end)))) {
      break;
    }
    out.push_back(v);
    at = end;
  }
  return out;
}

// Placeholder widths: a count of digits, 1..8.
int Width(double v) {
  return static_cast<int>(std::clamp(v, 1.0, 8.0));
}

// "3854.12N" + "07702.34W" read back into degrees; false unless both are well formed.
bool ReadPlain(std::string_view lat, std::string_view lon, double& la, double& lo) {
  auto digitsAt = [](std::string_view s, std::initializer_list<size_t> at) {
    for (size_t i : at) {
      if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
  };
  if (lat.size() != 8 || lon.size() != 9 || lat[4] != '.' || lon[5] != '.' ||
      !digitsAt(lat, {0, 1, 2, 3, 5, 6}) || !digitsAt(lon, {0, 1, 2, 3, 4, 6, 7})) {
    return false;
  }
  const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(lat[7])));
  const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(lon[8])));
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
  la = std::atof(std::string(lat.substr(0, 2)).c_str()) +
       std::atof(std::string(lat.substr(2, 5)).c_str()) / 60;
  lo = std::atof(std::string(lon.substr(0, 3)).c_str()) +
       std::atof(std::string(lon.substr(3, 5)).c_str()) / 60;
  if (ns == 'S') la = -la;
  if (ew == 'W') lo = -lo;
  return std::fabs(la) <= 90 && std::fabs(lo) <= 180;
}

// TNC-2 style command words and the shortest abbreviation each takes.
struct CommandName {
  const char* name;
  size_t minLen;
};
constexpr CommandName kCommands[] = {{"UNPROTO", 2}, {"MYCALL", 2}, {"MYALIAS", 3}, {"CONVERSE", 4},
                                     {"ECHO", 1},    {"FLOW", 1},   {"MCON", 4},    {"MONITOR", 3},
                                     {"MCOM", 4},    {"MRPT", 4},   {"XFLOW", 2},   {"HEADERLN", 4},
                                     {"DISCONNE", 1}};

// Gives the full name for an abbreviation of at least minLen letters: MY is MYCALL, MYA is
// MYALIAS, and CON is too short for CONVERSE. The word must already be upper case. Anything
// without a match comes back unchanged, and Command then treats it as a parameter name.
std::string CanonicalWord(const std::string& word) {
  if (word == "K") return "CONVERSE";
  for (const CommandName& c : kCommands) {
    const std::string_view name = c.name;
    if (word.size() >= c.minLen && word.size() <= name.size() &&
        name.substr(0, word.size()) == word)
      return c.name;
  }
  return word;
}

class SimTnc : public SerialBackend {
 public:
  SimTnc(const Clock& clock, sim::Scenario sc)
      : clock_(clock), sc_(std::move(sc)), start_(clock.Elapsed()) {
    centreLat_ = sc_.centreLat;
    centreLon_ = sc_.centreLon;
    // schedules_ and talkers_ run parallel to sc_.stations, and each inner list to that station's
    // beacons. The same indexes are used across all of them, so the scenario must keep its
    // stations and beacons as they are after this.
    for (const sim::ScenarioStation& s : sc_.stations) {
      std::vector<Schedule> sched;
      for (const sim::Beacon& b : s.beacons) sched.push_back({b.firstSec, 0, false});
      schedules_.push_back(std::move(sched));
      talkers_.emplace_back();
    }
    params_ = {{"MYCALL", "NOCALL"}, {"UNPROTO", "CQ"}, {"MYALIAS", ""}, {"ECHO", "ON"},
               {"FLOW", "ON"},       {"MONITOR", "ON"}, {"MCON", "OFF"}};
    out_ = "\rcmd:";  // a TNC starts in command mode
  }

  int Pump(std::string& in) override {
    Advance(Now());
    in += out_;
    out_.clear();
    return err::kNone;
  }

  int Write(std::string_view bytes) override {
    const bool echo = text::UpperText(params_["ECHO"]) == "ON";
    for (const char c : bytes) {
      // Ctrl-C drops the half-typed line and returns to command mode. The prompt appears only when
      // that is a change of mode.
      if (c == 3) {
        line_.clear();
        if (!command_) out_ += "\rcmd:";
        command_ = true;
        continue;
      }
      if (echo && c != '\n') out_ += c;
      // Line feeds are ignored, so CR LF ends a line once and not twice.
      if (c == '\n') continue;
      if (c == '\r') {
        std::string done;
        done.swap(line_);
        if (command_) {
          Command(done);
        } else if (!done.empty()) {
          Transmit(done);
        }
      } else if (c == 8 || c == 127) {
        if (!line_.empty()) line_.pop_back();
      } else if (line_.size() < kMaxLine) {
        line_ += c;
      }
    }
    return err::kNone;
  }

  int SetModemLines(bool, bool) override { return 0; }  // no modem lines
  bool HungUp() const override { return false; }
  std::string WhyHungUp() const override { return "hung up"; }  // never asked: it never hangs up
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return -1; }  // no descriptor: nothing to wait on
  // A live radio, simulated: what it hears goes by the clock from the open,
  // and a TNC echoes its set-up as a real one does.
  bool InputWaits() const override { return false; }
  void Begin() override {}

 private:
  struct Schedule {
    double next;
    long sent;
    bool done;
  };
  struct Outgoing {
    int number = 0;
    std::string text;
    int sent = 0;
    double nextSec = 0;
  };
  struct TalkState {
    size_t nextMessage = 0;
    double notBeforeSec = 0;
    bool busy = false;
    bool currentIsReply = false;  // a reply is not one of the scripted messages
    Outgoing current;
    std::deque<std::string> replies;
    std::vector<std::string> answered;  // message numbers already replied to
    int counter = 0;
    std::string heardNumber;  // the last reply-ack number of the station's lines to it
  };
  struct Later {
    double due;
    long seq;
    std::string line;
  };

  double Now() const { return clock_.Elapsed() - start_; }
  std::string MyCall() const {
    auto it = params_.find("MYCALL");
    return it == params_.end() || it->second.empty() ? "NOCALL" : it->second;
  }

  // --- command mode --------------------------------------------------------

  void Command(const std::string& text) {
    const std::string line = Trim(text);
    const size_t blank = line.find_first_of(" \t");
    const std::string word = CanonicalWord(text::UpperText(line.substr(0, blank)));
    const std::string arg = blank == std::string::npos ? "" : Trim(line.substr(blank + 1));
    std::string answer;
    if (word.empty()) {
      // an empty line only asks for the prompt again
    } else if (word == "CONVERSE") {
      command_ = false;
      out_ += "\r";
      // Packets heard during command mode were held back and are shown now, oldest first. Converse
      // mode has no prompt, hence the early return.
      for (const std::string& h : held_) out_ += h + "\r";
      held_.clear();
      return;
    } else if (word == "DISCONNE") {
      answer = "*** not connected";
    } else if (word == "UNPROTO") {
      if (arg.empty()) {
        answer = "UNPROTO " + params_[word];
      } else {
        answer = "was " + params_[word];
        // The old value is reported before it is replaced. The normal form matters to Transmit,
        // which looks for VIA with a single blank on each side.
        params_[word] = NormalUnproto(arg);
      }
    } else if (arg.empty()) {
      auto it = params_.find(word);
      if (it != params_.end()) answer = word + " " + it->second;
    } else {
      // A word that is not a known parameter is stored just the same. The old value is shown only
      // if there was one, so the first MYALIAS setting is answered with the prompt alone.
      auto it = params_.find(word);
      if (it != params_.end() && !it->second.empty()) answer = "was " + it->second;
      std::string value = text::UpperText(arg);
      if (word == "MYCALL") value = value.substr(0, 9);
      params_[word] = value;
    }
    if (!answer.empty()) out_ += "\r" + answer;
    out_ += "\rcmd:";
  }

  // "kivk01 via relay,wide" -> "KIVK01 VIA RELAY,WIDE"
  static std::string NormalUnproto(const std::string& arg) {
    std::vector<std::string> words;
    std::string w;
    for (const char c : text::UpperText(arg) + " ") {
      if (c == ' ' || c == ',' || c == '\t') {
        if (!w.empty()) words.push_back(w);
        w.clear();
      } else {
        w += c;
      }
    }
    if (words.empty()) return "CQ";
    std::string out = words[0].substr(0, 9);
    std::string digis;
    for (size_t i = 1; i < words.size(); ++i) {
      // V and VIA are dropped here and VIA is put back once, so kivk01 relay and kivk01 v relay
      // both become KIVK01 VIA RELAY.
      if (words[i] == "V" || words[i] == "VIA") continue;
      digis += (digis.empty() ? "" : ",") + words[i].substr(0, 9);
    }
    if (!digis.empty()) out += " VIA " + digis;
    return out;
  }

  // --- converse mode: what the station sends -------------------------------

  void Transmit(const std::string& payload) {
    const std::string un = params_["UNPROTO"];
    const size_t via = un.find(" VIA ");
    const std::string dest = un.substr(0, via);
    std::vector<std::string> digis;
    if (via != std::string::npos) {
      std::string d;
      for (const char c : un.substr(via + 5) + ",") {
        if (c == ',') {
          if (!d.empty()) digis.push_back(d);
          d.clear();
        } else {
          d += c;
        }
      }
    }
    // The first digipeater of the path repeats it, as a real one would:
    // RELAY, WIDE or WIDE1-1 become its call, WIDEn-N a hop less.
    if (!digis.empty()) {
      std::string path = sc_.digi + "*";
      const std::string first = digis[0];
      const size_t dash = first.find('-');
      if (dash != std::string::npos && dash > 0 &&
          std::isdigit(static_cast<unsigned char>(first[dash - 1])) && first.size() == dash + 2) {
        // WIDE2-2 has two hops and leaves WIDE2-1 after the digipeater's call; of WIDE2-1 nothing
        // is left. With UNPROTO set to APRS VIA WIDE2-2,GATE and the default calls, the echo reads
        // NOCALL>APRS,DIGI*,WIDE2-1,GATE:payload.
        const int hops = first[dash + 1] - '0';
        if (hops > 1) path += "," + first.substr(0, dash + 1) + std::to_string(hops - 1);
      }
      for (size_t i = 1; i < digis.size(); ++i) path += "," + digis[i];
      Hear(Now() + sc_.echoDelaySec, MyCall() + ">" + dest + "," + path + ":" + payload);
    }
    LearnOwnPosition(payload);
    TalkerHears(payload);
  }

  // The own position beacon moves the scenario to the station.
  // e.g. !3854.00N/07702.00W#PHG2360/ or @011200z3854.00N/07702.00W-
  void LearnOwnPosition(std::string_view p) {
    size_t at;
    if (!p.empty() && (p[0] == '!' || p[0] == '=')) {
      at = 1;
    } else if (!p.empty() && (p[0] == '/' || p[0] == '@')) {
      at = 8;
    } else {
      return;
    }
    // A position takes 18 characters: 8 of latitude, 1 for the symbol table, 9 of longitude.
    if (p.size() < at + 18) return;
    double lat = 0, lon = 0;
    if (!ReadPlain(p.substr(at, 8), p.substr(at + 9, 9), lat, lon)) return;
    if (std::fabs(lat) < 0.01 && std::fabs(lon) < 0.01) return;  // no position set yet
    // Where adds the station offsets to this centre, so the whole scenario moves along from the
    // next packet on.
    centreLat_ = lat;
    centreLon_ = lon;
  }

  // A message to a talking station: acknowledge it, answer it once; an
  // acknowledgement of its own message stops the retries.
  // e.g. :KB3MSG   :Hello there{3   or   :KB3MSG   :ack2
  // The station's own lines carry no ":" before the addressee (HELLO    :Hi{1).
  void TalkerHears(std::string_view p) {
    if (p.size() >= 11 && p[0] == ':' && p[10] == ':') p.remove_prefix(1);
    if (p.size() < 11 || p[9] != ':') return;
    const std::string to = text::UpperText(Trim(p.substr(0, 9)));
    const std::string text(p.substr(10));
    for (size_t i = 0; i < sc_.stations.size(); ++i) {
      const sim::ScenarioStation& s = sc_.stations[i];
      if (!s.talks || s.call != to) continue;
      TalkState& ts = talkers_[i];
      const std::string lower = text::UpperText(text.substr(0, 3));
      if (lower == "ACK" || lower == "REJ") {
        std::string number = text.substr(3);
        TalkerAcked(ts, s.talker, Trim(number.substr(0, number.find('}'))));
        return;
      }
      const size_t brace = text.rfind('{');
      if (brace == std::string::npos) return;  // nothing to acknowledge
      std::string number = Trim(text.substr(brace + 1, 11));
      const size_t close = number.find('}');
      const bool replyForm = close != std::string::npos;
      // e.g. Hello{05}AB: line 05, and AB acknowledges the talker's own line
      const std::string freeAck = replyForm ? number.substr(close + 1) : std::string();
      number = number.substr(0, close);
      if (number.empty() || number.size() > 5) return;
      const bool modern = s.talker.replyAcks && replyForm;
      if (modern) ts.heardNumber = number;
      const std::string head = s.call + ">" + s.talker.path + ":";
      Hear(Now() + s.talker.ackDelaySec,
           head + ":" + Pad9(MyCall()) + ":ack" + number + (modern ? "}" : ""));
      if (modern && !freeAck.empty()) TalkerAcked(ts, s.talker, freeAck);
      if (!s.talker.reply.empty() &&
          std::find(ts.answered.begin(), ts.answered.end(), number) == ts.answered.end()) {
        ts.answered.push_back(number);
        if (ts.answered.size() > 50) ts.answered.erase(ts.answered.begin());
        replyAt_.push_back({Now() + s.talker.replyDelaySec, i});
      }
    }
  }

  // The talker's own line numbers: "7", or "07" when it uses reply-acks.
  static std::string TalkNumber(const sim::Talker& tk, int n) {
    if (!tk.replyAcks) return std::to_string(n);
    n %= 100;
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  }

  // An acknowledgement (separate or riding on a line) of the talker's current line.
  void TalkerAcked(TalkState& ts, const sim::Talker& tk, const std::string& number) {
    if (!ts.busy || number != TalkNumber(tk, ts.current.number)) return;
    ts.busy = false;
    if (!ts.currentIsReply) ++ts.nextMessage;
    ts.notBeforeSec = Now() + 20;
  }

  // --- what the TNC hears ---------------------------------------------------

  void Hear(double due, std::string line) { later_.push_back({due, seq_++, std::move(line)}); }

  void Deliver(const std::string& line) {
    if (text::UpperText(params_["MONITOR"]) == "OFF") return;
    std::string cut = line.substr(0, kMaxLine);
    if (command_) {
      held_.push_back(std::move(cut));
      // In command mode the lines wait for CONVERSE; beyond kMaxHeld the oldest is dropped.
      if (held_.size() > kMaxHeld) held_.pop_front();
    } else {
      out_ += cut + "\r";
    }
  }

  void Advance(double now) {
    std::vector<Later> due;
    for (size_t i = 0; i < sc_.stations.size(); ++i) {
      const sim::ScenarioStation& s = sc_.stations[i];
      for (size_t k = 0; k < s.beacons.size(); ++k) {
        const sim::Beacon& b = s.beacons[k];
        Schedule& sch = schedules_[i][k];
        if (sch.done || sch.next > now) continue;
        // Whole periods are skipped, so the beat stays the same: period 60, next 30 and now 200
        // give floor(170 / 60) = 2 and send the packet of 150, with 210 to follow. sent goes up by
        // one only.
        if (b.periodSec > 0 && now - sch.next >= b.periodSec) {
          // Long unpolled: send the latest one only, not a burst.
          sch.next += std::floor((now - sch.next) / b.periodSec) * b.periodSec;
        }
        if (b.lastSec >= 0 && sch.next > b.lastSec) {
          sch.done = true;
          continue;
        }
        // The second value puts packets of one moment in script order: station by station, beacons
        // first, then the talker's 999, and the delayed packets from 1000000 up. That holds for up
        // to 1000 stations with fewer than 1000 beacons each. Expand gets the scheduled time, so a
        // late poll still places the station where it was then.
        due.push_back({sch.next, static_cast<long>(i * 1000 + k),
                       s.call + ">" + Expand(b.packet, s, sch.next, sch.sent)});
        ++sch.sent;
        if (b.periodSec > 0) {
          sch.next += b.periodSec;
        } else {
          sch.done = true;
        }
      }
      if (s.talks) Talk(i, now, due);
    }
    // The talkers have had their turn above, so a reply queued here goes out with the next Advance
    // at the earliest.
    for (auto it = replyAt_.begin(); it != replyAt_.end();) {
      if (it->first <= now) {
        talkers_[it->second].replies.push_back(sc_.stations[it->second].talker.reply);
        it = replyAt_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = later_.begin(); it != later_.end();) {
      if (it->due <= now) {
        due.push_back({it->due, 1000000 + it->seq, std::move(it->line)});
        it = later_.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(due.begin(), due.end(), [](const Later& a, const Later& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const Later& l : due) Deliver(l.line);
  }

  void Talk(size_t i, double now, std::vector<Later>& due) {
    const sim::ScenarioStation& s = sc_.stations[i];
    const sim::Talker& tk = s.talker;
    TalkState& ts = talkers_[i];
    if (!ts.busy && now >= ts.notBeforeSec) {
      std::string text;
      ts.currentIsReply = !ts.replies.empty();
      if (ts.currentIsReply) {
        text = ts.replies.front();
        ts.replies.pop_front();
      } else if (ts.nextMessage < tk.messages.size() && now >= tk.messages[ts.nextMessage].first) {
        text = tk.messages[ts.nextMessage].second;
      } else {
        return;
      }
      ts.busy = true;
      ts.current = Outgoing{++ts.counter, text, 0, now};
      if (ts.counter >= (tk.replyAcks ? 99 : 99999)) ts.counter = 0;
    }
    if (!ts.busy || now < ts.current.nextSec) return;
    if (ts.current.sent > tk.retries) {  // never acknowledged: give up
      ts.busy = false;
      if (!ts.currentIsReply) ++ts.nextMessage;
      ts.notBeforeSec = now + tk.retrySec;
      return;
    }
    std::string line = s.call + ">" + tk.path + "::" + Pad9(MyCall()) + ":" + ts.current.text +
                       "{" + TalkNumber(tk, ts.current.number);
    if (tk.replyAcks) line += "}" + ts.heardNumber;
    due.push_back({now, static_cast<long>(i * 1000 + 999), line});
    // Retries spread out, as a station's do.
    ts.current.nextSec = now + tk.retrySec * std::pow(2.0, ts.current.sent);
    ++ts.current.sent;
  }

  // --- the packet templates -------------------------------------------------

  struct Fix {
    double lat, lon;
    int course, knots;
  };

  // Walks the distance covered round the closed route. For the points 0,0 3,0 3,4 the legs are 3,
  // 4 and 5. Half way round is 6 miles: 3 use up the first leg, the other 3 are 3/4 of the second,
  // which is the point 3,3 heading north, course 360.
  Fix Where(const sim::ScenarioStation& s, double t) const {
    double east = s.at.eastMi, north = s.at.northMi;
    int course = 0;
    int knots = 0;
    if (s.at.moving && s.at.route >= 0) {
      const auto& pts = sc_.routes[static_cast<size_t>(s.at.route)].points;
      std::vector<double> len;
      double total = 0;
      for (size_t k = 0; k < pts.size(); ++k) {
        const auto& a = pts[k];
        const auto& b = pts[(k + 1) % pts.size()];
        len.push_back(std::hypot(b.first - a.first, b.second - a.second));
        total += len.back();
      }
      // If all points coincide there is no leg to drive, and fmod by 0 would give NaN. The station
      // then stays at its fixed offset, which the parser leaves at 0,0 for a route.
      if (total > 0) {
        double d = std::fmod(s.at.phase * total + s.at.mph * t / 3600, total);
        size_t k = 0;
        while (k + 1 < len.size() && d > len[k]) d -= len[k++];
        const auto& a = pts[k];
        const auto& b = pts[(k + 1) % pts.size()];
        const double f = len[k] > 0 ? d / len[k] : 0;
        east = a.first + (b.first - a.first) * f;
        north = a.second + (b.second - a.second) * f;
        // East before north in atan2 measures the angle clockwise from north, as a compass does.
        // It can be negative, and the 360 added next puts -90 at 270.
        const double bearing = std::atan2(b.first - a.first, b.second - a.second) * 180 / kPi;
        course = static_cast<int>(std::lround(bearing + 360)) % 360;
        if (course == 0) course = 360;  // 0 means "no course" on the air
        knots = static_cast<int>(std::lround(s.at.mph / kMphPerKnot));
      }
    }
    const double lat = centreLat_ + north / kMilesPerDegLat;
    // A degree of longitude shrinks with the cosine of the latitude, so the same miles make more
    // degrees away from the equator.
    const double lon = centreLon_ + east / (kMilesPerDegLat * std::cos(lat * kPi / 180));
    return {std::clamp(lat, -89.9, 89.9), std::clamp(lon, -179.9, 179.9), course, knots};
  }

  // Zulu day-hour-minute from the local clock and the computer's own zone, as
  // the station makes its own stamps.
  std::string ZuluText(bool hms) const {
    double sec = clock_.Seconds() - clock_.UtcOffsetSeconds();
    int month = 1, day = 1, year = 2026;
    std::sscanf(clock_.DateText().c_str(), "%d-%d-%d", &month, &day, &year);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int inMonth = (month == 2 && leap) ? 29 : kDays[std::clamp(month, 1, 12) - 1];
    if (sec >= 86400) {
      sec -= 86400;
      day = day >= inMonth ? 1 : day + 1;
    } else if (sec < 0) {
      sec += 86400;
      day = day <= 1 ? 28 : day - 1;  // near enough for a stamp
    }
    const long s = static_cast<long>(sec);
    char buf[40];
    if (hms) {
      std::snprintf(buf, sizeof buf, "%02ld%02ld%02ldh", s / 3600, s / 60 % 60, s % 60);
    } else {
      std::snprintf(buf, sizeof buf, "%02d%02ld%02ldz", day, s / 3600, s / 60 % 60);
    }
    return buf;
  }

  std::string Expand(const std::string& tpl, const sim::ScenarioStation& s, double t,
                     long sent) const {
    const Fix fix = Where(s, t);
    std::string out;
    for (size_t i = 0; i < tpl.size(); ++i) {
      if (tpl[i] != '{') {
        out += tpl[i];
        continue;
      }
      // A doubled brace stands for one, which lets a packet carry a literal {.
      if (i + 1 < tpl.size() && tpl[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      const size_t close = tpl.find('}', i);
      if (close == std::string::npos) {
        out += tpl.substr(i);
        break;
      }
      const std::string name = tpl.substr(i + 1, close - i - 1);
      out += Field(name, fix, t, sent);
      i = close;
    }
    return out;
  }

  std::string Field(const std::string& name, const Fix& fix, double t, long sent) const {
    if (name == "LAT") return sim::PlainLat(fix.lat);
    if (name == "LON") return sim::PlainLon(fix.lon);
    if (name == "CSE") return Digits(fix.course, 3);
    if (name == "SPD") return Digits(fix.knots, 3);
    if (name == "TIME") return ZuluText(false);
    if (name == "HMS") return ZuluText(true);
    if (name == "MYCALL") return MyCall();
    if (name == "MICEDEST") return sim::MicEDestination(fix.lat, fix.lon);
    if (name == "MICE") return sim::MicEInfo(fix.lon, fix.course, fix.knots);
    if (name.size() == 6 && name.substr(0, 4) == "COMP") {
      return sim::CompressedPosition(fix.lat, fix.lon, name[4], name[5]);
    }
    const size_t blank = name.find(' ');
    const std::string kind = name.substr(0, blank);
    const std::string args = blank == std::string::npos ? "" : name.substr(blank + 1);
    if (kind == "WAVE") {
      // {WAVE base amplitude periodSec digits}: a slow swing, e.g. temperature.
      const std::vector<double> n = LeadingNumbers(args, 4);
      // Missing arguments fall back to 0, 0, 3600 and 3 digits. WAVE 70 10 86400 3 at 21600
      // seconds is a quarter of the way round: 70 + 10 x 1 = 80, written 080.
      const double base = n.size() > 0 ? n[0] : 0, amp = n.size() > 1 ? n[1] : 0;
      double period = n.size() > 2 ? n[2] : 3600;
      if (!(period >= 1e-3)) period = 3600;
      // More than eight digits is no reading a station would send: left as written.
      const double v = base + amp * std::sin(2 * kPi * t / period);
      if (!(std::fabs(base) + std::fabs(amp) < 1e8)) return "{" + name + "}";
      return Digits(std::lround(v), Width(n.size() > 3 ? n[3] : 3));
    }
    if (kind == "PICK") {
      // {PICK a|b|c}: one after the other, a send each.
      std::vector<std::string> choices;
      size_t from = 0;
      for (;;) {
        const size_t bar = args.find('|', from);
        choices.push_back(args.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
      }
      // The loop above stores at least one choice, even for empty arguments, so the remainder is
      // not taken by zero. With a|b|c the sends give a, b, c, a.
      return choices[static_cast<size_t>(sent) % choices.size()];
    }
    if (kind == "SEQ") {
      const std::vector<double> n = LeadingNumbers(args, 1);
      const int digits = n.empty() ? 1 : Width(n[0]);
      // mod is 10 to the number of digits, so the count wraps instead of growing: SEQ 3 runs
      // 000..999 and starts over.
      long mod = 1;
      for (int k = 0; k < digits; ++k) mod *= 10;
      return Digits(sent % mod, digits);
    }
    return "{" + name + "}";  // unknown: left as written
  }

  // Held by reference: the clock must outlive this object.
  const Clock& clock_;
  sim::Scenario sc_;
  double start_;
  double centreLat_ = 0, centreLon_ = 0;
  bool command_ = true;
  std::string line_;
  std::string out_;
  std::map<std::string, std::string> params_;
  std::deque<std::string> held_;
  std::vector<Later> later_;
  long seq_ = 0;
  std::vector<std::vector<Schedule>> schedules_;
  std::vector<TalkState> talkers_;
  std::vector<std::pair<double, size_t>> replyAt_;
};

}  // namespace

std::unique_ptr<SerialBackend> MakeSimTnc(const Clock& clock, sim::Scenario scenario) {
  return std::make_unique<SimTnc>(clock, std::move(scenario));
}

int OpenSimTnc(Files& files, const Clock& clock, std::string_view scenarioName,
               std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
  const std::string name = scenarioName.empty() ? kDemoScenarioName : std::string(scenarioName);
  std::vector<std::string> lines;
  const int rc = files.ReadLines(name, lines);
  // Only the default script may be missing; a name the caller gave must exist. Other read errors
  // fail in both cases.
  if (scenarioName.empty() && (rc == err::kFileNotFound || rc == err::kPathNotFound)) {
    // A home without the shipped scenario still has a working TNC that hears nothing.
    lines.clear();
  } else if (rc != 0) {
    whyNot = "cannot read the demo scenario " + name + " (code " + std::to_string(rc) + ")";
    return rc;
  }
  sim::Scenario sc;
  std::string why;
  if (!sim::ParseScenario(lines, sc, why)) {
    whyNot = "the demo scenario " + name + ", " + why;
    // out is set only on success, so after a failure the caller keeps what it had there.
    return err::kDeviceUnavailable;
  }
  out = MakeSimTnc(clock, std::move(sc));
  return err::kNone;
}

}  // namespace kivo
