#include "platform/serial_driver.h"

#include <cstdio>

#include "platform/errors.h"

namespace kivo {

SerialDriver::SerialDriver(PortOpener opener) : opener_(std::move(opener)) {
  notice_ = [](const std::string& text) { std::fprintf(stderr, "kivo: %s\n", text.c_str()); };
}

SerialDriver::Channel* SerialDriver::At(int channel) {
  if (channel < 1 || channel > static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<size_t>(channel - 1)];
}

int SerialDriver::Open(int channel, std::string_view portName, int baud) {
  Channel* ch = At(channel);
  if (!ch) return err::kBadFileNumber;
  Close(channel);
  lastWhyNot_.clear();
  if (!opener_) {
    lastWhyNot_ = "no serial ports on this computer";
    return err::kDeviceUnavailable;
  }
  std::unique_ptr<SerialBackend> backend;
  std::string why;
  const int rc = opener_(channel, portName, baud, backend, why);
  if (rc != 0 || !backend) {
    lastWhyNot_ = why.empty() ? std::string(portName) + " cannot be opened" : why;
    if (notice_) notice_(lastWhyNot_);
    return rc != 0 ? rc : err::kDeviceUnavailable;
  }
  ch->backend = std::move(backend);
  ch->name = std::string(portName);
  return err::kNone;
}

void SerialDriver::Close(int channel) {
  if (Channel* ch = At(channel)) *ch = Channel{};
}

bool SerialDriver::IsOpen(int channel) const {
  if (channel < 1 || channel > static_cast<int>(channels_.size())) return false;
  return channels_[static_cast<size_t>(channel - 1)].backend != nullptr;
}

SerialBackend* SerialDriver::backend(int channel) {
  Channel* ch = At(channel);
  return ch ? ch->backend.get() : nullptr;
}

void SerialDriver::Pump(Channel& ch) {
  if (!ch.backend) return;
  std::string in;
  const int rc = ch.backend->Pump(in);
  if (rc != 0) {
    if (ch.error == 0) ch.error = rc;
    if (!ch.reportedFailure && notice_)
      notice_(ch.name + " failed (code " + std::to_string(rc) + ")");
    ch.reportedFailure = true;
  }
  const size_t room = kBufferSize - ch.buffer.size();
  if (in.size() > room) {
    in.resize(room);
    ch.error = err::kCommOverflow;
  }
  ch.buffer += in;
}

int SerialDriver::Waiting(int channel) {
  Channel* ch = At(channel);
  if (!ch) return 0;
  Pump(*ch);
  return static_cast<int>(ch->buffer.size());
}

std::string SerialDriver::Read(int channel, int maxChars) {
  Channel* ch = At(channel);
  if (!ch || maxChars <= 0) return {};
  Pump(*ch);
  const size_t n = std::min(ch->buffer.size(), static_cast<size_t>(maxChars));
  std::string out = ch->buffer.substr(0, n);
  ch->buffer.erase(0, n);
  return out;
}

int SerialDriver::Write(int channel, std::string_view bytes) {
  Channel* ch = At(channel);
  if (!ch || !ch->backend) return err::kBadFileNumber;
  return ch->backend->Write(bytes);
}

int SerialDriver::SetModemLines(int channel, bool dtr, bool rts) {
  Channel* ch = At(channel);
  if (!ch || !ch->backend) return err::kBadFileNumber;
  return ch->backend->SetModemLines(dtr, rts);
}

int SerialDriver::TakeError(int channel) {
  Channel* ch = At(channel);
  if (!ch) return 0;
  const int e = ch->error;
  ch->error = 0;
  return e;
}

}  // namespace kivo
