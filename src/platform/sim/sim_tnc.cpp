#include "platform/sim/sim_tnc.h"

#include <string>

namespace kivo {
namespace {

// Behaves like a text-mode TNC: Ctrl-C gives command mode and its "cmd:"
// prompt, every command line is answered by the prompt, CONV or K returns
// to converse mode, where lines are "sent" and vanish.
class QuietTnc : public SerialBackend {
 public:
  int Pump(std::string& in) override {
    in += out_;
    out_.clear();
    return 0;
  }

  int Write(std::string_view bytes) override {
    for (char c : bytes) {
      if (c == 3) {
        command_ = true;
        line_.clear();
        out_ += "\r\ncmd:";
      } else if (!command_) {
        continue;
      } else if (c == '\r' || c == '\n') {
        if (c == '\n' && line_.empty()) continue;
        std::string word = line_.substr(0, line_.find(' '));
        for (char& w : word) w = static_cast<char>(std::toupper(static_cast<unsigned char>(w)));
        line_.clear();
        if (word == "CONV" || word == "CONVERSE" || word == "K") {
          command_ = false;
          out_ += "\r\n";
        } else {
          out_ += "\r\ncmd:";
        }
      } else if (line_.size() < 256) {
        line_ += c;
      }
    }
    return 0;
  }

 private:
  bool command_ = true;  // a TNC starts in command mode
  std::string line_;
  std::string out_ = "\r\ncmd:";
};

}  // namespace

std::unique_ptr<SerialBackend> OpenSimTnc(const Clock& /*clock*/) {
  return std::make_unique<QuietTnc>();
}

}  // namespace kivo
