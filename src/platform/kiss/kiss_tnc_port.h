#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kiss/kiss_frame.h"
#include "platform/kiss/text_tnc.h"
#include "platform/serial_backend.h"

namespace kivo::kiss {

// A KISS TNC on a byte line (TCP or a serial device), seen by the station
// as a text-mode TNC: what the station writes goes through the text-mode
// TNC, its frames out as KISS data frames; KISS data frames heard come back
// as monitor lines.
class KissTncPort : public SerialBackend {
 public:
  explicit KissTncPort(std::unique_ptr<SerialBackend> line = nullptr) : line_(std::move(line)) {}

  void SetLine(std::unique_ptr<SerialBackend> line) { line_ = std::move(line); }
  // The line was cut: a frame half received is forgotten.
  void LineDropped() { decoder_.Reset(); }

  int Pump(std::string& in) override;
  int Write(std::string_view bytes) override;
  int SetModemLines(bool dtr, bool rts) override;
  bool TakesFrames() const override { return true; }
  // A frame with a path of the station's own (a digipeated packet).
  int SendFrame(std::string_view monitorLine) override;
  bool HungUp() const override { return line_ && line_->HungUp(); }
  std::string WhyHungUp() const override { return line_ ? line_->WhyHungUp() : "hung up"; }
  std::size_t UnsentBytes() const override { return line_ ? line_->UnsentBytes() : 0; }
  int InputFd() const override { return line_ ? line_->InputFd() : -1; }
  bool InputWaits() const override { return line_ && line_->InputWaits(); }
  void Begin() override {
    if (line_) line_->Begin();
  }
  // The line's own news (a TNC over TCP called again) for the operator.
  void Notice(std::string text);
  std::string TakeNotice() override;

  const TextModeTnc& tnc() const { return tnc_; }
  // KISS frames thrown away: bad escapes, overlong, or not AX.25.
  int droppedFrames() const { return decoder_.dropped() + badFrames_; }

 private:
  std::unique_ptr<SerialBackend> line_;
  TextModeTnc tnc_;
  KissDecoder decoder_;
  int badFrames_ = 0;
  std::deque<std::string> notices_;
};

}  // namespace kivo::kiss
