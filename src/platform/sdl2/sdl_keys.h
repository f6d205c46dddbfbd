#pragma once

#include <SDL.h>

#include "platform/key_table.h"

namespace kivo {

// SDL's key codes as the neutral keys of the key table: the one place that knows both.
KeyId KeyIdFromSdl(SDL_Keycode code);
KeyMods KeyModsFromSdl(Uint16 mod);

}  // namespace kivo
