#include "platform/key_table.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/key_codes.h"

namespace kivo {
namespace {

// Extended codes of the keys that are not text, by modifier: plain, Shift, Ctrl, Alt.
// 0 means the PC keyboard sends nothing for that combination.
struct Extended {
  KeyId id;
  uint8_t plain, shift, ctrl, alt;
};
constexpr Extended kExtended[] = {
    {KeyId::kF1, scan::kF1, 84, 94, 104},
    {KeyId::kF2, scan::kF2, 85, 95, 105},
    {KeyId::kF3, scan::kF3, 86, 96, 106},
    {KeyId::kF4, scan::kF4, 87, 97, 107},
    {KeyId::kF5, scan::kF5, 88, 98, 108},
    {KeyId::kF6, scan::kF6, 89, 99, 109},
    {KeyId::kF7, scan::kF7, 90, 100, 110},
    {KeyId::kF8, scan::kF8, 91, 101, 111},
    {KeyId::kF9, scan::kF9, 92, 102, 112},
    {KeyId::kF10, scan::kF10, 93, 103, 113},
    {KeyId::kF11, scan::kF11, 135, 137, 139},
    {KeyId::kF12, scan::kF12, 136, 138, 140},
    {KeyId::kHome, scan::kHome, scan::kHome, 119, 151},
    {KeyId::kUp, scan::kUp, scan::kUp, 141, 152},
    {KeyId::kPgUp, scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 153},
    {KeyId::kLeft, scan::kLeft, scan::kLeft, 115, 155},
    {KeyId::kRight, scan::kRight, scan::kRight, 116, 157},
    {KeyId::kEnd, scan::kEnd, scan::kEnd, 117, 159},
    {KeyId::kDown, scan::kDown, scan::kDown, 145, 160},
    {KeyId::kPgDn, scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 161},
    {KeyId::kIns, scan::kIns, scan::kIns, 146, 162},
    {KeyId::kDel, scan::kDel, scan::kDel, 147, 163},
};

// Alt with the digit row: Alt-1 .. Alt-9, Alt-0.
constexpr std::array<uint8_t, 10> kAltDigit = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

bool IsLetter(KeyId id) {
  // Holds only while kA to kZ stay contiguous and in order in KeyId; the digits need the same.
  return id >= KeyId::kA && id <= KeyId::kZ;
}
bool IsDigit(KeyId id) {
  return id >= KeyId::k0 && id <= KeyId::k9;
}

struct Named {
  std::string_view name;
  KeyId id;
};
constexpr Named kNames[] = {
    {"Enter", KeyId::kEnter}, {"Esc", KeyId::kEsc},     {"Tab", KeyId::kTab},
    {"Bksp", KeyId::kBksp},   {"Space", KeyId::kSpace}, {"F1", KeyId::kF1},
    {"F2", KeyId::kF2},       {"F3", KeyId::kF3},       {"F4", KeyId::kF4},
    {"F5", KeyId::kF5},       {"F6", KeyId::kF6},       {"F7", KeyId::kF7},
    {"F8", KeyId::kF8},       {"F9", KeyId::kF9},       {"F10", KeyId::kF10},
    {"F11", KeyId::kF11},     {"F12", KeyId::kF12},     {"Up", KeyId::kUp},
    {"Down", KeyId::kDown},   {"Left", KeyId::kLeft},   {"Right", KeyId::kRight},
    {"Home", KeyId::kHome},   {"End", KeyId::kEnd},     {"PgUp", KeyId::kPgUp},
    {"PgDn", KeyId::kPgDn},   {"Ins", KeyId::kIns},     {"Del", KeyId::kDel},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
    // have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Where modifiers are combined, Alt wins over Ctrl for letters and for the keys in kExtended. An
// empty result means the key gives nothing here, often because it arrives as text instead.
std::optional<Key> TranslateKey(KeyId id, KeyMods mods) {
  if (IsLetter(id)) {
    // Ctrl-C has n = 2, which gives character 3 with scan code 46; Alt-C gives character 0 with
    // the same scan code.
    const int n = static_cast<int>(id) - static_cast<int>(KeyId::kA);
    if (mods.alt) return Key{0, scan::kLetters[static_cast<std::size_t>(n)]};
    if (mods.ctrl)
      return Key{static_cast<uint8_t>(n + 1), scan::kLetters[static_cast<std::size_t>(n)]};
    return std::nullopt;  // plain and shifted letters arrive as text
  }
  if (IsDigit(id)) {
    const int n = static_cast<int>(id) - static_cast<int>(KeyId::k0);
    // The table is indexed by the digit itself, so Alt-0 takes the first entry, 129, and Alt-1 the
    // second, 120.
    if (mods.alt) return Key{0, kAltDigit[n]};
    return std::nullopt;
  }
  switch (id) {
    case KeyId::kEnter:
      return mods.ctrl ? Key{10, 28} : Key{ascii::kEnter, 28};
    case KeyId::kEsc:
      return Key{ascii::kEsc, 1};
    case KeyId::kBksp:
      return mods.ctrl ? Key{127, 14} : Key{ascii::kBackspace, 14};
    case KeyId::kTab:
      if (mods.shift) return Key{0, 15};
      if (mods.ctrl) return Key{0, 148};
      return Key{ascii::kTab, 15};
    case KeyId::kSpace:
      return mods.alt || mods.ctrl ? std::optional<Key>(Key{32, 57}) : std::nullopt;
    default:
      break;
  }
  for (const Extended& e : kExtended) {
    if (e.id != id) continue;
    // Alt comes first, then Ctrl, then Shift: Ctrl-Shift-F1 gives 94, the code of Ctrl-F1, and
    // adding Alt gives 104.
    const uint8_t code = mods.alt ? e.alt : mods.ctrl ? e.ctrl : mods.shift ? e.shift : e.plain;
    if (code == 0) return std::nullopt;
    return Key{0, code};
  }
  return std::nullopt;
}

std::optional<Key> KeyFromName(std::string_view name) {
  KeyMods mods;
  // Takes off one prefix per round, so modifiers may come in any order, as in "Ctrl-Alt-X". An
  // unknown prefix stays on the name, which then matches no key.
  for (;;) {
    const size_t dash = name.find('-');
    // A dash with nothing after it is not a separator, so the name never becomes empty here.
    if (dash == std::string_view::npos || dash + 1 >= name.size()) break;
    const std::string_view prefix = name.substr(0, dash);
    if (SameName(prefix, "Ctrl")) {
      mods.ctrl = true;
    } else if (SameName(prefix, "Alt")) {
      mods.alt = true;
    } else if (SameName(prefix, "Shift")) {
      mods.shift = true;
    } else {
      break;
    }
    name.remove_prefix(dash + 1);
  }
  KeyId id = KeyId::kNone;
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
    // Computed from the position in the alphabet: "x" is 23 places after A and gives kX, so
    // "Alt-x" and "Alt-X" are the same key, scan code 45.
    id = static_cast<KeyId>(static_cast<int>(KeyId::kA) +
                            (std::toupper(static_cast<unsigned char>(name[0])) - 'A'));
  } else if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
    id = static_cast<KeyId>(static_cast<int>(KeyId::k0) + (name[0] - '0'));
  } else {
    for (const Named& n : kNames) {
      if (SameName(n.name, name)) id = n.id;
    }
  }
  if (id == KeyId::kNone) return std::nullopt;
  // Shift alone does not help: "Shift-A" is refused like "A", since a script writes the capital
  // letter itself.
  if (!mods.ctrl && !mods.alt && (IsLetter(id) || IsDigit(id))) {
    return std::nullopt;  // plain letters are written as themselves
  }
  // TranslateKey gives nothing for a bare space because it counts as text, so the named form is
  // answered here.
  if (id == KeyId::kSpace && !mods.ctrl && !mods.alt) return PrintableKey(' ');
  return TranslateKey(id, mods);
}

bool ParseKeyScript(std::string_view text, std::vector<KeyStep>& steps, std::string& whyNot) {
  std::vector<KeyStep> out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '{') {
      out.push_back(KeyStep::Press(PrintableKey(c)));
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out.push_back(KeyStep::Press(PrintableKey('{')));
      ++i;
      continue;
    }
    const size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) {
      whyNot = "unclosed '{' in the keys at position " + std::to_string(i + 1);
      return false;
    }
    const std::string_view name = text.substr(i + 1, close - i - 1);
    i = close;
    if (name.size() > 5 && SameName(name.substr(0, 5), "Wait ")) {
      const std::string number(name.substr(5));
      char* end = nullptr;
      const double sec = std::strtod(number.c_str(), &end);
      if (end == number.c_str() || *end != '\0' || !(sec > 0) || sec > 1e7) {
        whyNot = "bad pause {" + std::string(name) + "} in the keys";
        return false;
      }
      out.push_back(KeyStep::Pause(sec));
      continue;
    }
    if (name.size() > 6 && SameName(name.substr(0, 6), "Mouse ")) {
      KeyStep step;
      step.isMouse = true;
      char extra = 0;
      const std::string args(name.substr(6));
      const int n = std::sscanf(args.c_str(), "%d %d %d %c", &step.mouse.x, &step.mouse.y,
                                &step.mouse.buttons, &extra);
      if (n < 2 || n > 3 || step.mouse.x < 0 || step.mouse.x > 639 || step.mouse.y < 0 ||
          step.mouse.y > 349 || step.mouse.buttons < 0 || step.mouse.buttons > 7) {
        whyNot = "bad mouse step {" + std::string(name) + "} in the keys (X Y BUTTONS)";
        return false;
      }
      out.push_back(step);
      continue;
    }
    if (name.size() > 6 && SameName(name.substr(0, 6), "Wheel ")) {
      KeyStep step;
      step.isMouse = true;
      char extra = 0;
      const std::string args(name.substr(6));
      const int n = std::sscanf(args.c_str(), "%d %d %d %c", &step.mouse.x, &step.mouse.y,
                                &step.mouse.wheel, &extra);
      if (n != 3 || step.mouse.x < 0 || step.mouse.x > 639 || step.mouse.y < 0 ||
          step.mouse.y > 349 || step.mouse.wheel == 0 || step.mouse.wheel < -100 ||
          step.mouse.wheel > 100) {
        whyNot = "bad wheel step {" + std::string(name) + "} in the keys (X Y NOTCHES)";
        return false;
      }
      out.push_back(step);
      continue;
    }
    const std::optional<Key> key = KeyFromName(name);
    if (!key) {
      whyNot = "unknown key {" + std::string(name) + "} in the keys";
      return false;
    }
    out.push_back(KeyStep::Press(*key));
  }
  steps.insert(steps.end(), out.begin(), out.end());
  return true;
}

}  // namespace kivo
