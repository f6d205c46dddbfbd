#include "core/error_trap.h"
#include "core/prompt.h"
#include "satellite/keps.h"
#include "satellite/orbit.h"
#include "satellite/uplink_send.h"

namespace kivo {
namespace {

void ShowKepsNotice(SatelliteParts& st, Platform& p) {
  if (st.satellite.kepsNotice.empty()) return;
  ShowTopLine(st, p, st.satellite.kepsNotice, 12);
  st.satellite.kepsNotice.clear();
}

}  // namespace

void SetUpSatTable(SatelliteParts& st, Platform& p) {
  const int code = SetUpSatTable(st, p.files);
  if (code != 0) ErrorTrap(st, p, code);
  ShowKepsNotice(st, p);
}

void SatSendLine(SatelliteParts& st, Platform& p, int satPort, std::string_view line) {
  const UplinkWrite w = UplinkBytes(satPort, line);
  if (w.channel == 0) return;
  const int code = p.serial.Write(w.channel, w.bytes);
  if (code != 0) ErrorTrap(st, p, code);
}

void Orbit(SatelliteParts& st, Platform& p, int mode, std::string& line) {
  OrbitOutcome out = OrbitLine(st, p.files, p.clock, mode);
  if (out.fileCode != 0) ErrorTrap(st, p, out.fileCode);
  ShowKepsNotice(st, p);
  line = out.line;
  if (out.uplinkRow == 0 || line.empty()) return;
  if (!st.screen.textScreen) AlertSound(st, p, 13);
  ShowCorner(st, p,
             "Sending " + st.satellite.satTable[static_cast<std::size_t>(out.uplinkRow)].name, 10);
  SatSendLine(st, p, st.settings.satPort, line);
}

}  // namespace kivo
