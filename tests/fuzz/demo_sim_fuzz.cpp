// SYSTEM\DEMO.SIM: the scenario read as the demo TNC opens it, then the demo
// TNC taking the station's initialisation and running the scenario.
#include "fuzz/fuzz_station.h"
#include "platform/headless/fake_clock.h"
#include "platform/sim/sim_tnc.h"

namespace kivo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Station& station = fuzz::Station::Get();
  station.WriteFile(kDemoScenarioName, fuzz::Text(data, size));
  FakeClock clock;
  std::unique_ptr<SerialBackend> tnc;
  std::string why;
  if (OpenSimTnc(station.p().files, clock, "", tnc, why) != 0) return 0;
  std::string in;
  tnc->Pump(in);
  tnc->Write("\x03\x03\x03");
  tnc->Write("ECHO OFF\rMYCALL K3FUZ\rUN APRS VIA WIDE2-2\rconv\r");
  tnc->Write(":N3CHAT   :Hello{1\r");
  // Forty minutes in steps of ten seconds: every schedule, retry and reply.
  for (int step = 0; step < 240; ++step) {
    clock.Advance(10);
    in.clear();
    tnc->Pump(in);
    if (step == 10) tnc->Write(":N3CHAT   :ack1\r");
  }
  return 0;
}

}  // namespace kivo
