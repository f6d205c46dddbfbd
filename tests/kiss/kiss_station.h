#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/fixed_row.h"
#include "platform/kiss/ax25.h"
#include "platform/kiss/kiss_frame.h"
#include "platform/serial_driver.h"
#include "setup/config_file.h"
#include "station/main_loop.h"
#include "support/kiss_lines.h"
#include "support/main_loop_run.h"
#include "support/test_station.h"

namespace kivo::test {

// Passes a back end through and keeps a copy of what the station wrote.
class RecordingLine : public SerialBackend {
 public:
  RecordingLine(std::unique_ptr<SerialBackend> inner, std::shared_ptr<std::string> written)
      : inner_(std::move(inner)), written_(std::move(written)) {}
  int Pump(std::string& in) override { return inner_->Pump(in); }
  int Write(std::string_view bytes) override {
    *written_ += bytes;
    return inner_->Write(bytes);
  }
  int SetModemLines(bool dtr, bool rts) override { return inner_->SetModemLines(dtr, rts); }
  bool HungUp() const override { return inner_->HungUp(); }
  std::string WhyHungUp() const override { return inner_->WhyHungUp(); }
  std::size_t UnsentBytes() const override { return inner_->UnsentBytes(); }
  std::string TakeNotice() override { return inner_->TakeNotice(); }
  int InputFd() const override { return inner_->InputFd(); }
  bool TakesFrames() const override { return inner_->TakesFrames(); }
  int SendFrame(std::string_view line) override { return inner_->SendFrame(line); }
  bool InputWaits() const override { return inner_->InputWaits(); }
  void Begin() override { inner_->Begin(); }

 private:
  std::unique_ptr<SerialBackend> inner_;
  // Shared with the station, so the text outlives this object and goes on growing if the port is
  // opened again.
  std::shared_ptr<std::string> written_;
};

// A whole station, configured from its file, with its TNC on COM1 opened by
// `opener` (a KISS TNC) and no internet link. Everything the station wrote to
// the TNC is kept in `written`.
class KissStation {
 public:
  explicit KissStation(PortOpener opener, const std::string& call = "K1KIS")
      : opener_(std::move(opener)),
        driver_([this](int channel, std::string_view name, int baud,
                       std::unique_ptr<SerialBackend>& out, std::string& why) {
          std::unique_ptr<SerialBackend> inner;
          const int rc = opener_(channel, name, baud, inner, why);
          if (rc == 0) out = std::make_unique<RecordingLine>(std::move(inner), written);
          return rc;
        }),
        p{t.screen, t.display, t.keys,    t.mouse, driver_, t.speaker,
          t.clock,  t.files,   t.printer, t.shell, t.host} {
    driver_.SetNotice([this](const std::string& text) { notices.push_back(text); });
    driver_.SetClock(t.clock);
    State& st = t.state;
    Settings& s = st.settings;
    s.myCall = (call + "         ").substr(0, 9);
    st.tables.stationRecord[0].Set(s.myCall + " @011200z4903.50N/07201.75W-000/000Home QTH");
    st.tables.statusTable[0].Set(s.myCall + " 011200 >011200z Net tonight");
    s.tncPresent = -1;
    s.telnetPresent = 0;
    s.tncPortName = "COM1:";
    s.tncBaud = "9600";
    s.xmtEnabled = -1;
    for (int row = 1; row <= 9; ++row) s.savedPaths[static_cast<std::size_t>(row)] = "*";
    std::vector<std::string> lines = WriteConfig(st);
    for (const std::string& l : PresetLines(st)) lines.push_back(l);
    t.files.WriteLines("\\CFIGkeps.KIV", lines, Files::Write::kReplace);
    t.state = State{};
    // Prompts serve this station's own ports while they wait, once it started.
    t.state.loop.promptWait = &wait;
  }

  void Start() {
    try {
      StartUp(t.state, p, {});
    } catch (const RestartLoop&) {
    }
    wait.Ready();
  }
  // Runs main-loop passes until done() or maxSeconds of simulated time.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    return RunPassesUntil(t.state, p, t.clock, done, maxSeconds);
  }
  int Row(const std::string& call) const { return StationRow(t.state, call); }
  // The converse-mode lines the station wrote after its last "conv".
  std::vector<std::string> ConverseLines() const {
    std::vector<std::string> out;
    const size_t conv = written->rfind("conv\r");
    if (conv == std::string::npos) return out;
    std::string partial;
    for (char c : written->substr(conv + 5)) {
      if (c == '\x03') break;
      if (c == '\r') {
        if (!partial.empty()) out.push_back(partial);
        partial.clear();
      } else {
        partial += c;
      }
    }
    return out;
  }

  TestStation t;
  std::shared_ptr<std::string> written = std::make_shared<std::string>();
  std::vector<std::string> notices;

 private:
  PortOpener opener_;
  SerialDriver driver_;

 public:
  Platform p;
  PortsWhilePrompting wait{t.state, p};
};

}  // namespace kivo::test
