/*
 * Checks drawn pictures against stored PNGs pixel by pixel. The screen overload captures a
 * rectangle and hands it to the image overload, which does all the comparing. That one either
 * rewrites the golden or goes through reading, size check and pixel check in turn, stopping at the
 * first that fails and saving the drawn picture for a look. A match clears away the pictures of an
 * earlier failure.
 */
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kivo::test {

namespace fs = std::filesystem;

std::string GoldenDir() {
  std::error_code ec;
  if (const char* src = std::getenv("KIVO_SOURCE_DIR"); src && *src) {
    fs::path p = fs::path(src) / "tests" / "golden";
    if (fs::is_directory(p, ec)) return p.string();
  }
  // On an error current_path gives an empty path and the search is skipped.
  for (fs::path p = fs::current_path(ec); !p.empty(); p = p.parent_path()) {
    if (fs::is_directory(p / "tests" / "golden", ec)) return (p / "tests" / "golden").string();
    if (p.filename() == "tests" && fs::is_directory(p / "golden", ec))
      return (p / "golden").string();
    // The root is its own parent, so climbing never makes p empty; without this the loop would not
    // end.
    if (p == p.parent_path()) break;
  }
  return {};
}

::testing::AssertionResult MatchesGolden(const gfx::IndexedImage& actual, const std::string& name) {
  const std::string dir = GoldenDir();
  if (dir.empty()) return ::testing::AssertionFailure() << "no tests/golden folder found";
  const fs::path golden = fs::path(dir) / (name + ".png");
  const fs::path actualPath = fs::path(dir) / (name + "-actual.png");
  const fs::path diffPath = fs::path(dir) / (name + "-diff.png");
  std::error_code ec;
  const char* update = std::getenv("KIVO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    // The name can hold a subfolder, as in "symbols/map". A failure here stays in ec and is left
    // to the write to show.
    fs::create_directories(golden.parent_path(), ec);
    if (gfx::WritePng(actual, golden.string()) != 0)
      return ::testing::AssertionFailure() << "cannot write " << golden;
    fs::remove(actualPath, ec);
    fs::remove(diffPath, ec);
    return ::testing::AssertionSuccess() << "updated " << golden;
  }
  gfx::IndexedImage expected;
  std::string why;
  if (!gfx::ReadPng(golden.string(), &expected, &why)) {
    gfx::WritePng(actual, actualPath.string());
    return ::testing::AssertionFailure()
           << why << " (the picture drawn is in " << actualPath
           << "; look at it, then set KIVO_UPDATE_GOLDEN=1 to accept it)";
  }
  // Has to come before the pixel loop, which uses one index for both pictures.
  if (expected.width != actual.width || expected.height != actual.height) {
    gfx::WritePng(actual, actualPath.string());
    return ::testing::AssertionFailure()
           << name << ": size " << actual.width << "x" << actual.height << ", golden "
           << expected.width << "x" << expected.height << "; see " << actualPath;
  }
  // The copy only supplies the size and the pixel buffer; the loop overwrites each pixel.
  gfx::IndexedImage diff = actual;
  diff.palette = {};
  diff.palette[1] = 0x555555;  // same, not background
  diff.palette[2] = 0xFF5555;  // different
  size_t differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      size_t i = size_t(y) * size_t(actual.width) + size_t(x);
      uint8_t a = actual.pixels[i], e = expected.pixels[i];
      // Drawn 0 on golden 0 gives 0, 7 on 7 gives 1, and 0 on 7 gives 2.
      diff.pixels[i] = a == e ? (a ? 1 : 0) : 2;
      // The count is still 0 only at the first difference, so the position kept is the leftmost on
      // the topmost differing row.
      if (a != e && differing++ == 0) firstX = x, firstY = y;
    }
  if (differing == 0) {
    fs::remove(actualPath, ec);
    fs::remove(diffPath, ec);
    return ::testing::AssertionSuccess();
  }
  gfx::WritePng(actual, actualPath.string());
  gfx::WritePng(diff, diffPath.string());
  size_t first = size_t(firstY) * size_t(actual.width) + size_t(firstX);
  return ::testing::AssertionFailure()
         << name << ": " << differing << " pixels differ, first at (" << firstX << ", " << firstY
         << ") colour " << int(actual.pixels[first]) << " instead of "
         << int(expected.pixels[first]) << "; see " << actualPath << " and " << diffPath;
}

::testing::AssertionResult MatchesGolden(const gfx::Screen& screen, const std::string& name, int x,
                                         int y, int width, int height, int page) {
  return MatchesGolden(
      gfx::Capture(screen, page < 0 ? screen.activePage() : page, x, y, width, height), name);
}

}  // namespace kivo::test
