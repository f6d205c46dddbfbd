#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/png.h"
#include "gfx/screen.h"

namespace kivo::test {

// True when the text stands at a text row and column (43 rows) of the saved
// picture in the colour, as the same text printed on a fresh screen looks.
inline ::testing::AssertionResult PngShows(const std::string& png, int row, int col,
                                           const std::string& text, int colour = 15) {
  gfx::IndexedImage image;
  std::string why;
  if (!gfx::ReadPng(png, &image, &why)) return ::testing::AssertionFailure() << why;
  gfx::Screen expected;
  expected.SetTextRows(43);
  expected.PrintAt(row, col, text, colour);
  const int h = expected.cellHeight();
  // The outer pixels of a cell, and the row frame's left edge, may carry a
  // frame: only the inner ones count.
  for (int y = (row - 1) * h + 1; y < row * h - 1; ++y) {
    for (int x = std::max(1, (col - 1) * 8); x < (col - 1 + static_cast<int>(text.size())) * 8;
         ++x) {
      const uint32_t got =
          image.palette[image.pixels[static_cast<std::size_t>(y * image.width + x)]];
      if (got != expected.Rgb(expected.Point(x, y))) {
        return ::testing::AssertionFailure() << "row " << row << " does not show \"" << text
                                             << "\" (pixel " << x << "," << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kivo::test
