#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/test_station.h"

namespace kivo::test {

// Passes everything to the station's memory serial and notes each write
// with the clock second it happened at, as a TNC on the line would see it.
class TimedSerial : public Serial {
 public:
  struct Written {
    double at;
    int channel;
    std::string bytes;
  };

  TimedSerial(Serial& inner, const Clock& clock) : inner_(inner), clock_(clock) {}
  int Open(int channel, std::string_view portName, int baud) override {
    return inner_.Open(channel, portName, baud);
  }
  void Close(int channel) override { inner_.Close(channel); }
  bool IsOpen(int channel) const override { return inner_.IsOpen(channel); }
  int Waiting(int channel) override { return inner_.Waiting(channel); }
  std::string Read(int channel, int maxChars) override { return inner_.Read(channel, maxChars); }
  int Write(int channel, std::string_view bytes) override {
    writes.push_back({clock_.Seconds(), channel, std::string(bytes)});
    const int code = inner_.Write(channel, bytes);
    if (onWrite) onWrite(channel, bytes);
    return code;
  }
  int SetModemLines(int channel, bool dtr, bool rts) override {
    return inner_.SetModemLines(channel, dtr, rts);
  }
  int TakeError(int channel) override { return inner_.TakeError(channel); }
  std::string WhyNotOpen() const override { return inner_.WhyNotOpen(); }
  bool InputWaits(int channel) const override { return inner_.InputWaits(channel); }
  bool TakeCut(int channel) override { return inner_.TakeCut(channel); }
  void Begin(int channel) override { inner_.Begin(channel); }
  void Report(int channel, std::string text) override { inner_.Report(channel, std::move(text)); }
  bool TakeNews(PortNews& news) override { return inner_.TakeNews(news); }
  void InputDescriptors(std::vector<int>& fds) const override { inner_.InputDescriptors(fds); }

  // The lines written to a channel, each with the time its carriage return went.
  struct Line {
    double at;
    std::string text;
  };
  std::vector<Line> Lines(int channel) const {
    std::vector<Line> out;
    std::string partial;
    for (const auto& w : writes) {
      if (w.channel != channel) continue;
      for (char c : w.bytes) {
        if (c == '\r') {
          out.push_back({w.at, partial});
          partial.clear();
        } else {
          partial += c;
        }
      }
    }
    return out;
  }
  std::vector<std::string> Texts(int channel) const {
    std::vector<std::string> out;
    for (const auto& l : Lines(channel)) out.push_back(l.text);
    return out;
  }

  std::vector<Written> writes;
  // Lets a test answer like a TNC would, after each write.
  std::function<void(int channel, std::string_view bytes)> onWrite;

 private:
  Serial& inner_;
  const Clock& clock_;
};

// A station on headless devices whose serial writes are timed, with an own
// call and position and both channels open.
struct TxStation {
  TestStation t;
  TimedSerial serial{t.serial, t.clock};
  Platform p{t.screen, t.display, t.keys,    t.mouse, serial, t.speaker,
             t.clock,  t.files,   t.printer, t.shell, t.host};
  State& st = t.state;

  TxStation() {
    st.tables.stationRecord[0].Set("N0CALL    @011200z4903.50N/07201.75W-000/000Home QTH");
    st.tables.statusTable[0].Set("N0CALL    011200 >011200z Net tonight");
    st.settings.tncPresent = -1;
    st.settings.xmtEnabled = -1;
    st.settings.telnetPresent = -1;
    st.settings.tncBaud = "4800";
    // No maps are loaded here: keep the idle re-ordering (and its map redraw) from falling due.
    st.loop.lastKeyTime = t.clock.Seconds();
    p.serial.Open(1, "COM1:", 4800);
    p.serial.Open(2, "COM2:", 9600);
  }
  double Now() const { return t.clock.Seconds(); }
  // Lets simulated seconds pass in ticks, as the main loop would.
  void Wait(double seconds) {
    const double until = t.clock.Elapsed() + seconds;
    while (t.clock.Elapsed() < until) t.host.Yield();
  }
};

}  // namespace kivo::test
