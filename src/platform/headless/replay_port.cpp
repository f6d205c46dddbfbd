#include "platform/headless/replay_port.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/errors.h"

namespace kivo {
namespace {

class ReplayPort : public SerialBackend {
 public:
  ReplayPort(std::vector<std::string> lines, double lps, std::string txLog, const Clock& clock)
      : lines_(std::move(lines)), lps_(lps), txLog_(std::move(txLog)), clock_(clock) {}

  // Lines are due by the clock from Begin; those due wait here, not in the
  // driver, until the station has room for them, so none is ever lost.
  int Pump(std::string& in) override {
    if (!begun_) return 0;
    const double due = std::floor((clock_.Elapsed() - start_) * lps_ + 1e-9);
    const std::size_t room = in.size() + kPumpBytes;
    while (next_ < lines_.size() && static_cast<double>(next_) < due && in.size() < room) {
      in += lines_[next_++];
      in += '\r';
    }
    return 0;
  }

  bool InputWaits() const override { return true; }  // a file waits to be read
  void Begin() override {
    if (begun_) return;
    begun_ = true;
    start_ = clock_.Elapsed();
  }

  int Write(std::string_view bytes) override {
    if (txLog_.empty()) return 0;
    std::string text;
    for (char c : bytes) {
      // The CR has already written CR LF, so an LF right after it is dropped. lastCr_ outlives the
      // call, which keeps a pair split over two writes as one line end.
      if (c == '\n' && lastCr_) {
        lastCr_ = false;
        continue;
      }
      lastCr_ = c == '\r';
      if (lastCr_) {
        text += "\r\n";
      } else {
        text += c;
      }
    }
    std::ofstream log(txLog_, std::ios::binary | std::ios::app);
    log << text;
    log.flush();
    return log ? 0 : err::kDeviceIo;
  }

  int SetModemLines(bool, bool) override { return 0; }          // no modem lines
  bool HungUp() const override { return false; }                // the file only runs out
  std::string WhyHungUp() const override { return "hung up"; }  // never asked: it never hangs up
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return -1; }  // no descriptor: nothing to wait on

 private:
  std::vector<std::string> lines_;
  double lps_;
  std::string txLog_;
  static constexpr std::size_t kPumpBytes = 16 * 1024;  // at most this much a pump

  const Clock& clock_;
  bool begun_ = false;
  double start_ = 0;
  size_t next_ = 0;
  bool lastCr_ = false;
};

}  // namespace

int OpenReplayPort(const std::string& inputPath, double linesPerSecond,
                   const std::string& txLogPath, const Clock& clock,
                   std::unique_ptr<SerialBackend>& out, std::string& whyNot) {
  std::ifstream in(inputPath, std::ios::binary);
  if (!in) {
    whyNot = "cannot read the replay file " + inputPath;
    return err::kFileNotFound;
  }
  // Written as a negation so that NaN is refused as well.
  if (!(linesPerSecond > 0) || linesPerSecond > 1e6) {
    whyNot = "bad replay speed (lines per second)";
    return err::kDeviceUnavailable;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Blank lines are left out, so they take up no time in the replay.
    if (!line.empty()) lines.push_back(line);
  }
  if (!txLogPath.empty()) {
    // Opening for append shows at once whether the log can be written, and keeps what it already
    // holds.
    std::ofstream log(txLogPath, std::ios::binary | std::ios::app);
    if (!log) {
      whyNot = "cannot write the transmit log " + txLogPath;
      return err::kDeviceIo;
    }
  }
  out = std::make_unique<ReplayPort>(std::move(lines), linesPerSecond, txLogPath, clock);
  return err::kNone;
}

}  // namespace kivo
