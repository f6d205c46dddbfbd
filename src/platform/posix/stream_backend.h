#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/errors.h"
#include "platform/posix/tcp.h"
#include "platform/serial_backend.h"

namespace kivo {

// A port on one descriptor (a device or a socket) that notices when it goes
// away: the reason is kept, the bytes still queued are counted and never
// sent, and the driver opens it again.
class StreamBackend : public SerialBackend {
 public:
  int Pump(std::string& in) override {
    if (!stream_.open()) return hungUp_ && errorOnceGone_ ? err::kDeviceIo : 0;
    if (!stream_.ReadSome(in) || !stream_.Flush()) {
      HangUp();
      return err::kDeviceIo;
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    if (!stream_.open()) return err::kDeviceIo;
    if (stream_.Send(bytes)) return 0;
    HangUp();
    return err::kDeviceIo;
  }

  bool HungUp() const override { return hungUp_; }
  std::string WhyHungUp() const override { return why_; }
  std::size_t UnsentBytes() const override { return unsent_; }
  int InputFd() const override { return stream_.fd(); }
  bool InputWaits() const override { return false; }  // the kernel's buffer is all it has
  void Begin() override {}                            // input comes when the far end sends it
  std::string TakeNotice() override { return {}; }

 protected:
  // name starts the hang-up reason; plainReason is said when the system gave none.
  StreamBackend(int fd, std::string name, std::string plainReason, bool errorOnceGone)
      : name_(std::move(name)),
        plainReason_(std::move(plainReason)),
        errorOnceGone_(errorOnceGone) {
    stream_.Reset(fd);
  }

  StreamFd stream_;

 private:
  void HangUp() {
    if (hungUp_) return;
    hungUp_ = true;
    why_ = name_ + ": " + (stream_.whyFailed().empty() ? plainReason_ : stream_.whyFailed());
    unsent_ = stream_.queued();
    stream_.Close();
  }

  std::string name_;
  std::string plainReason_;
  bool errorOnceGone_;
  bool hungUp_ = false;
  std::string why_;
  std::size_t unsent_ = 0;
};

}  // namespace kivo
