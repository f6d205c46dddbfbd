#include "core/subsystems.h"

#include "decode/do_rcv_pkt.h"
#include "files/files_hooks.h"
#include "maps/map_index.h"
#include "net/net_link.h"
#include "pages/pages.h"
#include "satellite/orbit.h"
#include "setup/config_file.h"
#include "transmit/outgoing.h"
#include "transmit/transmit_hooks.h"
#include "ui/dispatch_key.h"

namespace kivo {

void InstallSubsystems(State& st) {
  // Order matters where two subsystems fill the same hook: later ones win.
  InstallDecoderHooks(st);
  InstallTransmitHooks(st);
  InstallMapHooks(st);
  InstallSetupHooks(st);
  InstallSatelliteHooks(st);
  InstallUiHooks(st);
  InstallNetHooks(st);
  InstallPagesHooks(st);
  InstallFilesHooks(st);
  InstallMessageHooks(st);  // after setup: it keeps setup's mode-line inputs
}

}  // namespace kivo
