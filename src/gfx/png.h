#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kivo::gfx {

class Screen;

// A picture of colour indices with the 16 colours they stand for.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;         // row by row
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB
  int transparent = -1;                // the index written see-through, -1 none
};

// A rectangle of a page (cut to the page) with the screen's present colours.
IndexedImage Capture(const Screen& screen, int page, int x = 0, int y = 0, int width = 1 << 20,
                     int height = 1 << 20);

// Writes a page as a 16-colour paletted PNG; 0, or 57 when it cannot be written.
int WritePng(const Screen& screen, int page, const std::string& path);
int WritePng(const IndexedImage& image, const std::string& path);
// The same PNG in memory; empty when it cannot be made.
std::string PngBytes(const IndexedImage& image);

// Reads a paletted PNG of at most 16 colours (such as WritePng's); false with
// the reason for anything else.
bool ReadPng(const std::string& path, IndexedImage* out, std::string* whyNot);

}  // namespace kivo::gfx
