#include "ui/dispatch_key.h"
#include "ui/help.h"

namespace kivo {

void InstallUiHooks(State& st) {
  st.hooks.dispatchKey = DispatchKey;
  if (!st.map.hooks.helpHint) st.map.hooks.helpHint = MapHelpHint;
}

}  // namespace kivo
