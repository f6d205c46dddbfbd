#include "net/net_link.h"

namespace kivo {

void InstallNetHooks(State& st) {
}

}  // namespace kivo
