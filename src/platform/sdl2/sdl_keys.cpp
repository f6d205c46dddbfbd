/*
 * Turns SDL key codes and modifier bits into the key table's own values, so that a key press can
 * be looked up without SDL's types; a code with no counterpart becomes kNone.
 */
#include "platform/sdl2/sdl_keys.h"

namespace kivo {

KeyId KeyIdFromSdl(SDL_Keycode code) {
  // The distance from the first key of a run carries over: SDLK_c is two past SDLK_a and becomes
  // kA + 2. KeyId must therefore keep its letters, digits and F1 to F12 each in unbroken order.
  if (code >= SDLK_a && code <= SDLK_z) {
    return static_cast<KeyId>(static_cast<int>(KeyId::kA) + (code - SDLK_a));
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<KeyId>(static_cast<int>(KeyId::k0) + (code - SDLK_0));
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    return static_cast<KeyId>(static_cast<int>(KeyId::kF1) + (code - SDLK_F1));
  }
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyId::kEnter;
    case SDLK_ESCAPE:
      return KeyId::kEsc;
    case SDLK_BACKSPACE:
      return KeyId::kBksp;
    case SDLK_TAB:
      return KeyId::kTab;
    case SDLK_SPACE:
      return KeyId::kSpace;
    case SDLK_UP:
      return KeyId::kUp;
    case SDLK_DOWN:
      return KeyId::kDown;
    case SDLK_LEFT:
      return KeyId::kLeft;
    case SDLK_RIGHT:
      return KeyId::kRight;
    case SDLK_HOME:
      return KeyId::kHome;
    case SDLK_END:
      return KeyId::kEnd;
    case SDLK_PAGEUP:
      return KeyId::kPgUp;
    case SDLK_PAGEDOWN:
      return KeyId::kPgDn;
    case SDLK_INSERT:
      return KeyId::kIns;
    case SDLK_DELETE:
      return KeyId::kDel;
    default:
      return KeyId::kNone;
  }
}

KeyMods KeyModsFromSdl(Uint16 mod) {
  KeyMods m;
  // KMOD_SHIFT and KMOD_CTRL each cover the left and the right key.
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on many layouts: it types characters, it is no Alt key.
  m.alt = (mod & KMOD_LALT) != 0;
  return m;
}

}  // namespace kivo
