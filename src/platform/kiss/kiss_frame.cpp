/*
 * Packs data into KISS frames and cuts a received byte stream back into them. The decoder carries
 * its state from one Feed to the next, so a frame or an escape pair may arrive split. A FEND
 * closes the frame before it and opens the next, so back-to-back FENDs yield no frame.
 */
#include "platform/kiss/kiss_frame.h"

namespace kivo::kiss {

std::string KissWrap(std::string_view data, int port, int command) {
  std::string out;
  out.reserve(data.size() + 4);
  out += kFend;
  out += static_cast<char>(((port & 0x0F) << 4) | (command & 0x0F));
  for (char c : data) {
    if (c == kFend) {
      out += kFesc;
      out += kTfend;
    } else if (c == kFesc) {
      out += kFesc;
      out += kTfesc;
    } else {
      out += c;
    }
  }
  out += kFend;
  return out;
}

void KissDecoder::Reset() {
  frame_.clear();
  synced_ = false;
  escape_ = false;
  bad_ = false;
}

// Counts a spoilt frame once: bad_ stays set and makes Feed skip its bytes up to the next FEND.
void KissDecoder::Drop() {
  if (!bad_) ++dropped_;
  bad_ = true;
  frame_.clear();
}

void KissDecoder::Feed(std::string_view bytes, std::vector<KissFrame>& out) {
  for (char c : bytes) {
    if (c == kFend) {
      if (synced_ && !bad_ && escape_) {
        Drop();  // FESC right before the end
      } else if (synced_ && !bad_ && !frame_.empty()) {
        const auto type = static_cast<unsigned char>(frame_[0]);
        out.push_back({type >> 4, type & 0x0F, frame_.substr(1)});
      }
      frame_.clear();
      synced_ = true;
      escape_ = false;
      bad_ = false;
      continue;
    }
    if (!synced_ || bad_) continue;
    if (escape_) {
      escape_ = false;
      if (c == kTfend) {
        frame_ += kFend;
      } else if (c == kTfesc) {
        frame_ += kFesc;
      } else {
        Drop();
        continue;
      }
    } else if (c == kFesc) {
      escape_ = true;
      continue;
    } else {
      frame_ += c;
    }
    // The extra one is the type byte: 1024 data bytes pass, the 1025th drops the frame.
    if (frame_.size() > kMaxKissFrame + 1) Drop();
  }
}

}  // namespace kivo::kiss
