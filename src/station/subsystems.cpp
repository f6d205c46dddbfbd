#include "station/subsystems.h"

#include "decode/do_rcv_pkt.h"
#include "decode/outgoing.h"
#include "df/df_hooks.h"
#include "files/files_hooks.h"
#include "maps/map_index.h"
#include "net/net_link.h"
#include "pages/pages.h"
#include "satellite/orbit.h"
#include "setup/config_file.h"
#include "station/periodic_pass.h"
#include "symbols/symbol_hooks.h"
#include "transmit/transmit_hooks.h"
#include "ui/dispatch_key.h"

namespace kivo {

void InstallSubsystems(State& st) {
  // Order matters where two subsystems fill the same hook: later ones win.
  InstallDecoderHooks(st);
  InstallTransmitHooks(st);
  st.hooks.periodicPass = PeriodicPass;
  InstallMapHooks(st);
  InstallSymbolHooks(st);  // after maps: it fills the map's drawing hooks
  InstallSetupHooks(st);
  InstallSatelliteHooks(st);
  InstallUiHooks(st);
  InstallNetHooks(st);
  InstallPagesHooks(st);
  InstallFilesHooks(st);
  InstallMessageHooks(st);  // after setup: it keeps setup's mode-line inputs
  InstallDfHooks(st);       // after symbols and ui: it wraps the station drawing
}

}  // namespace kivo
