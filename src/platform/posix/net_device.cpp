#include <cctype>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/posix/serial_ports.h"
#include "platform/posix/tcp.h"
#include "platform/serial.h"
#include "text/text.h"

namespace kivo {
namespace {

// Telnet option bytes.
constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                        kSe = 240;

class NetDevice : public SerialBackend {
 public:
  explicit NetDevice(double timeoutSec) : timeoutSec_(timeoutSec) {}

  int Pump(std::string& in) override {
    in += reply_;
    reply_.clear();
    if (connector_.Poll() != TcpConnector::Status::kIdle) Progress(in);
    if (!stream_.open()) return 0;
    std::string got;
    const bool alive = stream_.ReadSome(got) && stream_.Flush();
    const std::string text = telnet_ ? StripTelnet(got) : got;
    if (!text.empty()) lineOpen_ = text.back() != '\r' && text.back() != '\n';
    in += text;
    if (!alive) {
      stream_.Close();
      Ended(in, "DISCONNECTED");
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    if (stream_.open() && bytes == "+++") {  // the modem escape: hang up
      stream_.Close();
      Ended(reply_, "NO CARRIER");
      return 0;
    }
    if (stream_.open()) {
      std::string out;
      for (char c : bytes) {
        out += c;
        if (telnet_ && static_cast<unsigned char>(c) == kIac) out += c;
      }
      if (!stream_.Send(out)) {
        stream_.Close();
        Ended(reply_, "DISCONNECTED");
      }
      return 0;
    }
    if (connector_.Poll() == TcpConnector::Status::kPending) return 0;  // dialling
    for (char c : bytes) {
      if (c == '\r' || c == '\n') {
        if (!command_.empty()) Command(command_);
        command_.clear();
      } else if (c == '\b' || c == 127) {
        if (!command_.empty()) command_.pop_back();
      } else if (static_cast<unsigned char>(c) >= 32 && command_.size() < 256) {
        command_ += c;
      }
    }
    return 0;
  }

  int SetModemLines(bool, bool) override { return 0; }  // no modem lines
  // A lost call is told in-line, as a modem would ("NO CARRIER").
  bool HungUp() const override { return false; }
  std::string WhyHungUp() const override { return "hung up"; }  // never asked
  std::size_t UnsentBytes() const override { return 0; }
  std::string TakeNotice() override { return {}; }
  int InputFd() const override { return stream_.fd(); }
  bool InputWaits() const override { return false; }  // a server drops a client that lags
  void Begin() override {}                            // input comes when the server sends it

 private:
  void Command(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) return;
    const std::string verb = text::UpperText(w[0]);
    std::string host, port;
    if ((verb == "TELNET" || verb == "CONNECT" || verb == "OPEN") && w.size() >= 2) {
      host = w[1];
      // Only TELNET has a default port; CONNECT and OPEN without one end at the question below.
      port = w.size() >= 3 ? w[2] : (verb == "TELNET" ? "23" : "");
    } else if (verb.rfind("ATD", 0) == 0) {
      // "ATDT HOST:PORT", also "ATDTHOST:PORT" and "ATD HOST:PORT"
      std::string target = line.substr(line.find_first_not_of(' ') + 3);
      if (!target.empty() && (std::toupper(static_cast<unsigned char>(target[0])) == 'T' ||
                              std::toupper(static_cast<unsigned char>(target[0])) == 'P')) {
        target.erase(0, 1);
      }
      const size_t first = target.find_first_not_of(' ');
      // For "ATDT bbs:7000" the target is now " bbs:7000": first is 1 and the word "bbs:7000"
      // remains. With no blank after it, the count is huge and substr stops at the end.
      target =
          first == std::string::npos ? "" : target.substr(first, target.find(' ', first) - first);
      // The last colon divides, so "::1:23" gives host "::1" and port 23.
      const size_t colon = target.rfind(':');
      host = colon == std::string::npos ? target : target.substr(0, colon);
      port = colon == std::string::npos ? "23" : target.substr(colon + 1);
    } else if (verb.rfind("AT", 0) == 0) {
      // The dial test comes first because ATD begins with AT too; what gets here is acknowledged
      // and not acted on.
      reply_ += "\r\nOK\r\n";  // modem set-up strings
      return;
    } else {
      reply_ += "\r\n?  telnet HOST PORT, connect HOST PORT or ATDT HOST:PORT\r\n";
      return;
    }
    if (host.empty() || port.empty()) {
      reply_ += "\r\n?  which host and port?\r\n";
      return;
    }
    // Calls made with CONNECT, OPEN or ATD pass bytes through unchanged, even to port 23.
    telnet_ = verb == "TELNET";
    host_ = host;
    connector_.Start(host, port, timeoutSec_);
    // Tells an outcome that is known at once; a slower one is picked up by Pump.
    Progress(reply_);
  }

  // The report of a call that ended; a line the server had not finished is cancelled first.
  void Ended(std::string& in, const char* report) {
    if (lineOpen_) in += kLineCancel;
    lineOpen_ = false;
    in += "\r\n";
    in += report;
    in += "\r\n";
  }

  // Writes to whichever text the caller gives: the station's input from Pump, reply_ from Command.
  void Progress(std::string& in) {
    switch (connector_.Poll()) {
      case TcpConnector::Status::kConnected:
        stream_.Reset(connector_.TakeSocket());
        in += "\r\nCONNECTED to " + host_ + "\r\n";
        break;
      case TcpConnector::Status::kFailed:
        in += "\r\nNO CONNECT: " + connector_.whyNot() + "\r\n";
        // The socket is not wanted here. Were the connector still to show kFailed at the next
        // Pump, the same message would be sent again.
        connector_.TakeSocket();
        break;
      default:
        break;
    }
  }

  // Takes telnet negotiation out of the stream and refuses every option, so
  // the station sees plain text.
  std::string StripTelnet(const std::string& got) {
    std::string text;
    // The state lives in members because a telnet sequence may be split between two reads. 0 is
    // plain text, 1 follows an IAC, 2 waits for the option byte, 3 is inside a subnegotiation and
    // 4 follows an IAC there.
    for (char ch : got) {
      const auto c = static_cast<unsigned char>(ch);
      switch (tstate_) {
        case 0:
          if (c == kIac) {
            tstate_ = 1;
          } else {
            text += ch;
          }
          break;
        case 1:
          if (c == kIac) {
            // A doubled 255 is one data byte, the reverse of what Write does.
            text += ch;
            tstate_ = 0;
          } else if (c == kDo || c == kDont || c == kWill || c == kWont) {
            verb_ = c;
            tstate_ = 2;
          } else if (c == kSb) {
            tstate_ = 3;
          } else {
            // Other commands are two bytes long and are dropped, such as 255 241 (no operation).
            tstate_ = 0;
          }
          break;
        case 2: {
          if (verb_ == kDo || verb_ == kWill) {
            // DO is answered with WONT and WILL with DONT: 255 253 1 gets 255 252 1. DONT and WONT
            // get no answer, as they already agree with the refusal and replies to them could go
            // round for ever.
            const char answer[] = {static_cast<char>(kIac),
                                   static_cast<char>(verb_ == kDo ? kWont : kDont), ch};
            stream_.Send(std::string_view(answer, 3));
          }
          tstate_ = 0;
          break;
        }
        case 3:
          if (c == kIac) tstate_ = 4;
          break;
        case 4:
          // Only IAC SE ends the subnegotiation; after a doubled 255 it goes on, and its contents
          // are dropped.
          tstate_ = c == kSe ? 0 : 3;
          break;
      }
    }
    return text;
  }

  double timeoutSec_;
  TcpConnector connector_;
  StreamFd stream_;
  std::string command_, reply_, host_;
  bool telnet_ = false;
  bool lineOpen_ = false;  // the server's last byte was no line end
  int tstate_ = 0;
  unsigned char verb_ = 0;
};

}  // namespace

std::unique_ptr<SerialBackend> OpenNetDevice(double connectTimeoutSec) {
  return std::make_unique<NetDevice>(connectTimeoutSec);
}

}  // namespace kivo
