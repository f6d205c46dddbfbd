#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/png.h"
#include "gfx/screen.h"

namespace kivo::test {

// Compares a picture with the golden PNG tests/golden/NAME.png (NAME such as
// "gfx/lines") by colour index. On a mismatch NAME-actual.png and
// NAME-diff.png (differences in light red) are written beside the golden.
// With KIVO_UPDATE_GOLDEN=1 in the environment the golden is rewritten
// instead; nothing is ever accepted otherwise.
::testing::AssertionResult MatchesGolden(const gfx::IndexedImage& actual, const std::string& name);

// The same for a rectangle of a screen page (default: the active page, whole).
::testing::AssertionResult MatchesGolden(const gfx::Screen& screen, const std::string& name,
                                         int x = 0, int y = 0, int width = gfx::kWidth,
                                         int height = gfx::kMaxHeight, int page = -1);

// The folder of the goldens: $KIVO_SOURCE_DIR/tests/golden, else the nearest
// tests/golden above the working directory; empty when neither exists.
std::string GoldenDir();

}  // namespace kivo::test
