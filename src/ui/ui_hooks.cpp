/*
 * InstallUiHooks has an empty body: the state stays as it was.
 */
#include "ui/dispatch_key.h"
#include "ui/help.h"

namespace kivo {

void InstallUiHooks(State& st) {
}

}  // namespace kivo
