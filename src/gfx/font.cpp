/*
 * Builds the two 256-character screen fonts, 14 and 8 lines high, from the console fonts installed
 * on the system. LoadOne reads and unpacks a file, ParsePsf turns it into glyph rows and a Unicode
 * map, and each CP437 code is then looked up through its Unicode value. Gaps are filled from
 * look-alikes and then from the built-in pictures; box characters, and Greek letters in the short
 * font, are replaced outright. InstalledFonts does this once and hands out the shared result.
 */
#include "gfx/font.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

namespace kivo::gfx {

// Indexed by CP437 code. The zero at code 0 makes LoadOne leave that cell blank, and the table
// also gives the glyph order of a font without a Unicode map.
const std::array<char32_t, 256> kCp437ToUnicode = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  //
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  //
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  //
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  //
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  //
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

namespace {

// Look-alikes tried when a font has no glyph for the exact code point.
struct Alternative {
  // The alternative is looked up only when the wanted code point is missing from the font, so a
  // real glyph wins over its look-alike.
  char32_t wanted, instead;
};
constexpr Alternative kAlternatives[] = {
    {0x00DF, 0x03B2}, {0x00B5, 0x03BC}, {0x03B5, 0x2208}, {0x03C6, 0x0278},
    {0x2219, 0x00B7}, {0x00B7, 0x2219}, {0x00A0, 0x0020}, {0x2022, 0x25CF},
    {0x25A0, 0x25AE}, {0x25BA, 0x25B6}, {0x25C4, 0x25C0},
};

// Our own pictures of the codes the console fonts lack.
struct ExtraGlyph {
  // Each byte is one row of eight pixels, the highest bit leftmost. The same code has a picture
  // for each font height, and LoadOne chooses between them.
  uint8_t code;
  std::array<uint8_t, 14> tall;
  std::array<uint8_t, 8> short8;
};
constexpr ExtraGlyph kExtraGlyphs[] = {
    // pilcrow (blank in the 14-line font)
    {20,
     {0, 0x7F, 0xDB, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0, 0, 0},
     {0x7F, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0}},
    // Pts (peseta)
    {158,
     {0, 0, 0xF8, 0xCC, 0xCC, 0xF8, 0xC4, 0xCC, 0xDE, 0xCC, 0xCC, 0xC6, 0, 0},
     {0xF8, 0xCC, 0xF8, 0xC4, 0xDE, 0xCC, 0xC6, 0}},
    // reversed not sign
    {169,
     {0, 0, 0, 0, 0, 0, 0xFE, 0xC0, 0xC0, 0xC0, 0, 0, 0, 0},
     {0, 0, 0, 0xFC, 0xC0, 0xC0, 0, 0}},
    // infinity
    {236,
     {0, 0, 0, 0, 0, 0x7E, 0xDB, 0xDB, 0x7E, 0, 0, 0, 0, 0},
     {0, 0, 0x7E, 0xDB, 0xDB, 0x7E, 0, 0}},
    // intersection
    {239,
     {0, 0, 0, 0, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0},
     {0, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0}},
    // identical to: three bars
    {240, {0, 0, 0, 0xFE, 0, 0, 0xFE, 0, 0, 0xFE, 0, 0, 0, 0}, {0, 0xFE, 0, 0xFE, 0, 0xFE, 0, 0}},
    // superscript n
    {252,
     {0, 0, 0xD8, 0x6C, 0x6C, 0x6C, 0x6C, 0, 0, 0, 0, 0, 0, 0},
     {0xD8, 0x6C, 0x6C, 0x6C, 0, 0, 0, 0}},
};

// The 8-line console fonts hold wrong pictures for most of CP437's Greek
// letters (224-238); ours replace them.
struct ShortGlyph {
  uint8_t code;
  std::array<uint8_t, 8> rows;
};
// Codes 225, 230 and 236 are not listed, so they keep what LoadOne found for them.
constexpr ShortGlyph kShortGreek[] = {
    {224, {0, 0, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0}},           // alpha
    {226, {0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0}},     // Gamma
    {227, {0, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0}},        // pi
    {228, {0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0}},     // Sigma
    {229, {0, 0, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0}},           // sigma
    {231, {0, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0}},        // tau
    {232, {0xFC, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x30, 0xFC}},  // Phi
    {233, {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0}},     // Theta
    {234, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0}},     // Omega
    {235, {0x38, 0x60, 0x30, 0x7C, 0xCC, 0xCC, 0x78, 0}},     // delta
    {237, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},  // phi
    {238, {0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0}},     // epsilon
};

// The console fonts draw CP437's double-line box characters as single
// lines; all the box characters are drawn here from their four arms instead
// (0 none, 1 single, 2 double), in the fonts' own line positions.
struct BoxArms {
  uint8_t code, up, down, left, right;
};
constexpr BoxArms kBoxArms[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// Draws one box character in a cell H lines high. mid is the row of a single horizontal line;
// double lines take the rows on either side, so mid needs a row above and below it.
template <size_t H>
std::array<uint8_t, H> BoxGlyph(const BoxArms& a, int mid) {
  std::array<uint8_t, H> g{};
  const int last = int(H) - 1;
  auto hline = [&](int y, int x0, int x1) {
    // Column 0 is the highest bit, so columns 0 to 2 set 0xE0.
    for (int x = x0; x <= x1; ++x) g[size_t(y)] |= uint8_t(0x80 >> x);
  };
  auto vline = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) g[size_t(y)] |= uint8_t(0x80 >> x);
  };
  const int h = std::max(a.left, a.right), v = std::max(a.up, a.down);
  const int top = mid - 1, bottom = mid + 1;  // rows of a double horizontal
  // A single vertical fills columns 3 and 4, just between these two.
  const int sl = 2, sr = 5;                   // columns of a double vertical
  if (h == 2 && v == 2) {
    // Inner lines stop at the first line across them; outer lines turn.
    if (a.left) {
      // Take 0xC9, with arms down and right: its outer line turns at column 2 on the top row and
      // its inner line at column 5 on the bottom row, which leaves the corner open inside.
      hline(top, 0, a.up ? sl : sr);
      hline(bottom, 0, a.down ? sl : sr);
    }
    if (a.right) {
      hline(top, a.up ? sr : sl, 7);
      hline(bottom, a.down ? sr : sl, 7);
    }
    if (a.up) {
      vline(sl, sl, 0, a.left ? top : bottom);
      vline(sr, sr, 0, a.right ? top : bottom);
    }
    if (a.down) {
      vline(sl, sl, a.left ? bottom : top, last);
      vline(sr, sr, a.right ? bottom : top, last);
    }
    return g;
  }
  // Horizontal arms.
  const bool across = a.left && a.right, through = a.up && a.down;
  auto hRows = [&](int w, int x0, int x1) {
    if (w == 1) hline(mid, x0, x1);
    if (w == 2) hline(top, x0, x1), hline(bottom, x0, x1);
  };
  if (v == 2) {
    // A single line meets a double vertical: it stops at the near line when
    // the vertical runs through, else reaches the far one.
    hRows(a.left, 0, across ? 7 : through ? sl : sr);
    // When both arms are present each call draws the full width; the bits are only set, so drawing
    // twice does no harm.
    hRows(a.right, across ? 0 : through ? sr : sl, 7);
  } else {
    // The two arms overlap in columns 3 and 4, the width of a single vertical, so corners and
    // crossings join without a gap.
    hRows(a.left, 0, 4);
    hRows(a.right, 3, 7);
  }
  // Vertical arms.
  auto vCols = [&](int w, int y0, int y1) {
    if (w == 1) vline(3, 4, y0, y1);
    if (w == 2) vline(sl, sl, y0, y1), vline(sr, sr, y0, y1);
  };
  if (h == 2) {
    // Against a double horizontal, a single vertical stops at the near line if that line runs
    // across, and otherwise reaches the far one. 0xD1 thus starts at the bottom row, while 0xB8
    // starts at the top row.
    vCols(a.up, 0, through ? last : across ? top : bottom);
    vCols(a.down, through ? 0 : across ? bottom : top, last);
  } else {
    // Both arms include the middle row, so they meet the horizontal line there.
    vCols(a.up, 0, through ? last : mid);
    vCols(a.down, through ? 0 : mid, last);
  }
  return g;
}

// Limit on the unpacked size, one mebibyte, so that a small compressed file cannot fill the
// memory.
constexpr size_t kMaxFontFile = 1 << 20;

bool ReadMaybeGzipped(const std::string& path, std::vector<uint8_t>* out) {
  // zlib reads a file that is not compressed as it stands, so the plain .psf name can go through
  // the same function.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) {
    out->insert(out->end(), buf, buf + n);
    if (out->size() > kMaxFontFile) break;
  }
  // gzread returns a negative number on an error and 0 at the end. Leaving the loop early keeps n
  // positive, so the size has to be tested as well.
  bool ok = n >= 0 && out->size() <= kMaxFontFile;
  gzclose(f);
  return ok;
}

uint32_t Le32(const uint8_t* p) {
  // The top byte is widened to unsigned before the shift, since as an int it could run into the
  // sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// A parsed console font: glyph rows (first byte of each row) and the Unicode map.
struct Psf {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  // Values are indexes into glyphs.
  std::unordered_map<char32_t, int> byCodePoint;
};

void AddCodePoint(Psf* psf, char32_t cp, int glyph) {
  // emplace keeps the first entry, so when two glyphs claim a code point the earlier one is used.
  psf->byCodePoint.emplace(cp, glyph);
}

// Accepts both PSF versions and fills psf with glyph rows and the code point map. On false, why
// holds the reason and psf may be partly filled.
bool ParsePsf(std::span<const uint8_t> d, Psf* psf, std::string* why) {
  size_t count = 0, charSize = 0, rowBytes = 1, glyphStart = 0;
  bool hasTable = false, v2 = false;
  // A PSF1 header has four bytes. Its glyphs are eight pixels wide, one byte per row, so the glyph
  // size is also the height.
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    charSize = d[3];
    psf->height = d[3];
    hasTable = (d[2] & 6) != 0;
    glyphStart = 4;
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    v2 = true;
    glyphStart = Le32(&d[8]);
    hasTable = Le32(&d[12]) & 1;
    count = Le32(&d[16]);
    charSize = Le32(&d[20]);
    psf->height = int(Le32(&d[24]));
    uint32_t width = Le32(&d[28]);
    // Rows are padded to whole bytes: a width of 9 takes two.
    rowBytes = (width + 7) / 8;
    // A height beyond the int range turns negative in the cast and is refused here. The last test
    // makes sure the rows fit in the declared glyph size, so the copy below stays within each
    // glyph.
    if (count > 65536 || charSize > 4096 || width == 0 || psf->height <= 0 ||
        charSize < rowBytes * size_t(psf->height)) {
      *why = "bad PSF2 header";
      return false;
    }
  } else {
    *why = "not a PSF console font";
    return false;
  }
  // The offset is checked before the subtraction, which would wrap around otherwise, and dividing
  // avoids a product of header values. It also guarantees that each glyph read below lies inside
  // the file.
  if (charSize == 0 || psf->height <= 0 || glyphStart > d.size() ||
      (d.size() - glyphStart) / charSize < count) {
    *why = "font file is cut short";
    return false;
  }
  for (size_t g = 0; g < count; ++g) {
    const uint8_t* src = &d[glyphStart + g * charSize];
    std::vector<uint8_t> rows(size_t(psf->height));
    // A font wider than eight pixels loses its columns from the ninth on.
    for (int r = 0; r < psf->height; ++r) rows[size_t(r)] = src[size_t(r) * rowBytes];
    psf->glyphs.push_back(std::move(rows));
  }
  if (!hasTable) {
    // Without a table the font is taken to be in CP437 order.
    for (size_t g = 0; g < count && g < 256; ++g) AddCodePoint(psf, kCp437ToUnicode[g], int(g));
    return true;
  }
  // The Unicode table follows the last glyph, with one list per glyph in glyph order. A table that
  // is cut short just leaves the remaining glyphs unmapped.
  size_t p = glyphStart + count * charSize;
  for (size_t g = 0; g < count && p < d.size(); ++g) {
    bool sequence = false;
    if (!v2) {
      while (p + 1 < d.size()) {
        // PSF1 stores 16-bit little-endian units. 0xFFFF closes a glyph's list, and 0xFFFE opens
        // sequences of several code points, which are skipped because they stand for no single
        // character.
        char32_t u = d[p] | d[p + 1] << 8;
        p += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) sequence = true;
        if (!sequence) AddCodePoint(psf, u, int(g));
      }
    } else {
      while (p < d.size()) {
        uint8_t b = d[p];
        // In PSF2 the list is UTF-8. The marks 0xFF and 0xFE cannot occur in UTF-8 text, so they
        // are tested before decoding.
        if (b == 0xFF) {
          ++p;
          break;
        }
        if (b == 0xFE) {
          sequence = true;
          ++p;
          continue;
        }
        // The leading byte gives the length. E2 94 80 has length 3: E2 leaves 2, adding 94 makes
        // 0x94, and adding 80 makes 0x2500. A byte that fits no pattern counts as one, so the loop
        // still moves on.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        char32_t u = len == 1 ? b : b & (0x7F >> len);
        for (int i = 1; i < len && p + size_t(i) < d.size(); ++i)
          u = u << 6 | (d[p + size_t(i)] & 0x3F);
        // This may step past the end on a cut character; the loop tests compare with less-than, so
        // they still stop.
        p += size_t(len);
        if (!sequence) AddCodePoint(psf, u, int(g));
      }
    }
  }
  return true;
}

// Copies a glyph into a cell of another height, centred (rows cut or padded evenly).
template <size_t H>
void FitGlyph(const std::vector<uint8_t>& rows, std::array<uint8_t, H>* cell) {
  cell->fill(0);
  int h = int(rows.size());
  // A 16-line glyph in a 14-line cell gives offset 1 and loses its first and last rows. An 8-line
  // glyph gives -3 and starts at row 3 of the cell.
  int offset = (h - int(H)) / 2;
  for (int r = 0; r < int(H); ++r) {
    int s = r + offset;
    if (s >= 0 && s < h) (*cell)[size_t(r)] = rows[size_t(s)];
  }
}

// Fills the 256 cells of one font height. extra is a member pointer that picks the built-in
// picture of matching height, so the same code serves both fonts.
template <size_t H>
bool LoadOne(const std::string& dir, const char* name,
             std::array<std::array<uint8_t, H>, 256>* cells,
             std::array<uint8_t, H> ExtraGlyph::*extra, std::string* why) {
  std::vector<uint8_t> data;
  std::string path = dir + "/" + name + ".psf.gz";
  if (!ReadMaybeGzipped(path, &data)) {
    // The plain file is the second choice, tried when the compressed one cannot be read.
    path = dir + "/" + name + ".psf";
    if (!ReadMaybeGzipped(path, &data)) {
      *why = std::string("cannot read the console font ") + dir + "/" + name +
             ".psf.gz (install console-setup-linux)";
      return false;
    }
  }
  Psf psf;
  std::string problem;
  if (!ParsePsf(data, &psf, &problem)) {
    *why = path + ": " + problem;
    return false;
  }
  for (int code = 0; code < 256; ++code) {
    auto& cell = (*cells)[size_t(code)];
    cell.fill(0);
    char32_t cp = kCp437ToUnicode[size_t(code)];
    if (cp == 0) continue;
    auto it = psf.byCodePoint.find(cp);
    for (const auto& alt : kAlternatives) {
      // Tested before each alternative, so the search ends with the first glyph found, whether
      // exact or look-alike.
      if (it != psf.byCodePoint.end()) break;
      if (alt.wanted == cp) it = psf.byCodePoint.find(alt.instead);
    }
    if (it != psf.byCodePoint.end()) FitGlyph(psf.glyphs[size_t(it->second)], &cell);
    bool blank = std::all_of(cell.begin(), cell.end(), [](uint8_t b) { return b == 0; });
    // A picture from the font is kept. The built-in ones serve only cells that came out blank, and
    // the two space characters are meant to be blank.
    if (!blank || cp == 0x20 || cp == 0xA0) continue;
    for (const auto& e : kExtraGlyphs)
      if (e.code == code) cell = e.*extra;
  }
  // Comes last, so the drawn box characters replace whatever the font supplied. The middle row is
  // 7 of 14 or 4 of 8.
  for (const auto& b : kBoxArms) (*cells)[b.code] = BoxGlyph<H>(b, H == 14 ? 7 : 4);
  return true;
}

}  // namespace

// The second font is tried only if the first loads, so why describes the first failure. On false,
// out may already hold part of the result.
bool LoadFonts(const std::string& dir, Fonts* out, std::string* whyNot) {
  std::string why;
  bool ok = LoadOne(dir, "Uni2-VGA14", &out->tall, &ExtraGlyph::tall, &why) &&
            LoadOne(dir, "Uni2-VGA8", &out->short8, &ExtraGlyph::short8, &why);
  if (!ok && whyNot) *whyNot = why;
  // Runs after both loads, since LoadOne clears each cell it fills and would wipe these pictures.
  if (ok)
    for (const auto& g : kShortGreek) out->short8[g.code] = g.rows;
  return ok;
}

// Returns a pointer that stays valid until the program ends, or null when loading failed. A
// failure is kept like a success: later calls give the same reason and do not read the files
// again.
const Fonts* InstalledFonts(std::string* whyNot) {
  struct Loaded {
    Fonts fonts;
    bool ok = false;
    std::string why;
  };
  // Read-only after this first load.
  static const Loaded loaded = [] {
    Loaded l;
    const char* env = std::getenv("KIVO_FONT_DIR");
    // A variable that is set but empty counts as unset, and the directory fixed at build time is
    // used.
    std::string dir = env && *env ? env : KIVO_FONT_DIR;
    l.ok = LoadFonts(dir, &l.fonts, &l.why);
    return l;
  }();
  if (!loaded.ok && whyNot) *whyNot = loaded.why;
  return loaded.ok ? &loaded.fonts : nullptr;
}

}  // namespace kivo::gfx
