#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/station_table.h"
#include "decode/act_on_decoded.h"
#include "decode/do_rcv_pkt.h"
#include "decode/outgoing.h"
#include "support/morse_heard.h"
#include "support/test_station.h"
#include "ui/stored_position.h"

namespace kivo::test {

// A station with an own call, a TNC on channel 1 and the message side
// installed. The Morse words it plays are read back off the speaker.
struct MsgStation {
  TestStation t;
  State& st = t.state;
  Platform& p = t.platform;
  MorseEar ear{t};
  // The Morse words played so far.
  const std::vector<std::string>& morse() { return ear.words(); }

  explicit MsgStation(std::string_view call = "N0OWN") {
    std::string own(call);
    own.resize(10, ' ');
    st.tables.stationRecord[0].Set(own + "@241200z4900.00N/07200.00W-own station");
    st.tables.localStamp = "241200";
    st.tables.localStampSp = "241200 ";
    st.tables.zuluStamp = "241200z";
    st.settings.tncPresent = -1;
    st.settings.xmtEnabled = -1;
    st.settings.telnetPresent = 0;
    st.screen.currentPage = "MAP";
    p.serial.Open(1, "COM1:", 4800);
    t.host.SetRunSeconds(1e7);  // a test that forgot a key ends instead of hanging
  }

  std::string Receive(std::string_view line) {
    const DecodeResult r = DoRcvPkt(st, p, line);
    if (st.handover.positReady) StorePosition(st, p);
    ActOnDecoded(st, p, r);
    ear.words();  // what one line made the station play is one word
    return st.handover.dispositionTag;
  }

  // Lines written to the TNC since the last call.
  std::vector<std::string> TakeSent() {
    std::vector<std::string> out;
    std::string partial;
    for (char c : t.serial.Sent(1)) {
      if (c == '\r') {
        out.push_back(partial);
        partial.clear();
      } else {
        partial += c;
      }
    }
    t.serial.ClearSent(1);
    return out;
  }

  void AddOutgoing(std::string_view line, double due = 1e6, float interval = 8) {
    Tables& tb = st.tables;
    ++tb.outgoingCount;
    tb.outgoingMessages[tb.outgoingCount] = std::string(line);
    tb.outgoingDueTime[tb.outgoingCount] = static_cast<float>(due);
    tb.outgoingInterval[tb.outgoingCount] = interval;
  }

  double Now() const { return t.clock.Seconds(); }
  std::string Out(int i) const { return st.tables.outgoingMessages[i]; }
  std::string In(int i) const { return st.tables.incomingMessages[i]; }
  std::string Traffic() const {
    return std::string(st.tables.trafficLog[st.tables.trafficCount].Trimmed());
  }
};

}  // namespace kivo::test
