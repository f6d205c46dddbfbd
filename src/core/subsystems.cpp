#include "core/subsystems.h"

#include "decode/do_rcv_pkt.h"
#include "files/files_hooks.h"
#include "maps/map_index.h"
#include "net/net_link.h"
#include "satellite/orbit.h"
#include "setup/config_file.h"
#include "transmit/transmit_hooks.h"

namespace kivo {

void InstallSubsystems(State& st) {
  // Order matters where two subsystems fill the same hook: later ones win.
  InstallDecoderHooks(st);
  InstallTransmitHooks(st);
  InstallMapHooks(st);
  InstallSetupHooks(st);
  InstallSatelliteHooks(st);
  InstallNetHooks(st);
  InstallFilesHooks(st);
}

}  // namespace kivo
