#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kivo::gfx {

// The two CP437 character sets the screen prints with, 8 pixels wide: rows
// of one byte each, the top bit the leftmost pixel.
struct Fonts {
  std::array<std::array<uint8_t, 14>, 256> tall{};   // 8x14, 25 rows on 350 lines
  std::array<std::array<uint8_t, 8>, 256> short8{};  // 8x8, 43 rows or 200 lines
};

// Unicode code point of each CP437 byte (0 is blank; 1-31 and 127 are the
// PC's pictures).
extern const std::array<char32_t, 256> kCp437ToUnicode;

// Loads Uni2-VGA14 and Uni2-VGA8 (PSF1 or PSF2, gzipped or not) from a folder
// and maps them to CP437 through their Unicode tables; the codes those fonts
// lack get our own bitmaps. False, with the reason, when a font is missing or
// unreadable.
bool LoadFonts(const std::string& dir, Fonts* out, std::string* whyNot);

// The installed fonts: loaded once from $KIVO_FONT_DIR, else the build's font
// folder, and never changed after. nullptr when they could not be loaded.
const Fonts* InstalledFonts(std::string* whyNot = nullptr);

}  // namespace kivo::gfx
