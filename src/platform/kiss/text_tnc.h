#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kiss/ax25.h"

namespace kivo::kiss {

// The text-mode TNC the station expects, in front of a KISS TNC. Ctrl-C
// gives command mode and its "cmd:" prompt; MYCALL, UNPROTO (UN) and
// MYALIAS (MYA) are kept and answered when asked without an argument;
// CONVERSE (CONV) or K returns to converse mode, where each line becomes one
// UI frame. Every other command is taken without effect. It does not echo,
// as an APRS set-up has ECHO OFF.
class TextModeTnc {
 public:
  TextModeTnc();

  // What the station wrote; the UI frames to send go to `frames`.
  void FromStation(std::string_view bytes, std::vector<Ax25Frame>& frames);
  // A frame heard: APRS frames become monitor lines; others are dropped.
  void FromRadio(const Ax25Frame& f);
  // The text for the station (prompts, answers, monitor lines) since the last call.
  std::string TakeOutput();

  bool conversing() const { return !command_; }
  const Ax25Address& myCall() const { return myCall_; }
  const std::string& myAlias() const { return myAlias_; }
  // "KIVK01 VIA RELAY,WIDE", as the UNPROTO answer shows it.
  std::string UnprotoText() const;
  int droppedFrames() const { return droppedFrames_; }

 private:
  void Command(const std::string& line);
  void Converse(std::vector<Ax25Frame>& frames);
  bool SetUnproto(std::string_view args);

  bool command_ = true;  // a TNC starts in command mode
  std::string line_;
  std::string out_;
  Ax25Address myCall_{"NOCALL", 0, false};
  std::string myAlias_;
  Ax25Address dest_{"CQ", 0, false};
  std::vector<Ax25Address> via_;
  int droppedFrames_ = 0;
};

}  // namespace kivo::kiss
