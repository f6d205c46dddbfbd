#include "platform/kiss/kiss_tnc_port.h"

#include <vector>

#include "platform/errors.h"

namespace kivo::kiss {

int KissTncPort::Pump(std::string& in) {
  int rc = 0;
  if (line_) {
    std::string raw;
    rc = line_->Pump(raw);
    std::vector<KissFrame> frames;
    decoder_.Feed(raw, frames);
    for (const KissFrame& k : frames) {
      if (k.command != 0) continue;  // only data frames carry packets
      Ax25Frame f;
      if (DecodeFrame(k.data, f)) {
        tnc_.FromRadio(f);
      } else {
        ++badFrames_;
      }
    }
  }
  in += tnc_.TakeOutput();
  // A line error is returned after the text already gathered has been added to in.
  return rc;
}

int KissTncPort::Write(std::string_view bytes) {
  std::vector<Ax25Frame> frames;
  tnc_.FromStation(bytes, frames);
  int rc = 0;
  for (const Ax25Frame& f : frames) {
    if (!line_) break;
    // A failed write does not stop the later frames; the first error is the one returned.
    if (const int w = line_->Write(KissWrap(EncodeFrame(f))); w != 0 && rc == 0) rc = w;
  }
  return rc;
}

int KissTncPort::SendFrame(std::string_view monitorLine) {
  Ax25Frame f;
  if (!FrameOfMonitorLine(monitorLine, f)) return err::kIllegalFunction;
  if (!line_) return err::kDeviceUnavailable;
  return line_->Write(KissWrap(EncodeFrame(f)));
}

void KissTncPort::Notice(std::string text) {
  if (notices_.size() >= 8) notices_.pop_front();  // a line that flaps keeps only the latest
  notices_.push_back(std::move(text));
}

std::string KissTncPort::TakeNotice() {
  if (notices_.empty()) return {};
  std::string text = std::move(notices_.front());
  notices_.pop_front();
  return text;
}

int KissTncPort::SetModemLines(bool dtr, bool rts) {
  return line_ ? line_->SetModemLines(dtr, rts) : 0;
}

}  // namespace kivo::kiss
