#pragma once

#include <string>

namespace kivo {

// What the decode subsystem keeps between calls. Times are clock seconds.
struct DecodeState {
  bool relayMarkLatch = false;  // once on, relayed-echo lines are dropped
  double ownEchoTime = 0;       // when an own packet was last heard back
  double wxReplyDue = 0;        // a ?WX? query asks for the weather report at this time
  bool wxReplyPending = false;
  double pingAnswerTime = 0;
  std::string micEText;       // the telemetry/message text of the last Mic-E packet
  std::string systemMessage;  // the last "!APRSM>" text shown for this hour
  std::string lastOwnWx;      // the last weather text made for the own station

  // GPS input.
  bool clockSyncRequest = false;  // the next GPS time sets the clock's minutes and seconds
  bool nmeaLog = false;           // sentences that gave a fix are logged to nmeaLogName
  std::string nmeaLogName = "LOGS\\NMEA.LOG";

  // The last line decoded when it was a "*** CON" notice of the TNC, for the
  // communications terminal; empty: none.
  std::string connectNotice;
  // A status row the last store made new, whose positions-page line shows
  // " Bcn" once the pages are drawn; -1: none.
  int newStatusRow = -1;
};

}  // namespace kivo
