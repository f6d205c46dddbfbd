#include "gfx/png.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gfx/screen.h"
#include "platform/errors.h"

namespace kivo::gfx {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

IndexedImage Capture(const Screen& screen, int page, int x, int y, int width, int height) {
  IndexedImage img;
  for (int i = 0; i < 16; ++i) img.palette[size_t(i)] = screen.Rgb(i);
  // Both corners are clamped in 64 bits, so x plus a huge width cannot overflow. With x = -10 and
  // width 30 the columns run from 0 to 20, leaving 20. A rectangle wholly off the page gets both
  // ends on one edge, hence a side of 0, which Writable refuses later.
  int64_t x0 = std::clamp<int64_t>(x, 0, kWidth), y0 = std::clamp<int64_t>(y, 0, screen.height());
  int64_t x1 = std::clamp<int64_t>(int64_t(x) + std::max(width, 0), 0, kWidth);
  int64_t y1 = std::clamp<int64_t>(int64_t(y) + std::max(height, 0), 0, screen.height());
  img.width = int(x1 - x0);
  img.height = int(y1 - y0);
  img.pixels.resize(size_t(img.width) * size_t(img.height));
  const uint8_t* src = screen.page(page);
  for (int64_t j = 0; j < img.height; ++j)
    std::copy_n(src + size_t(y0 + j) * kWidth + size_t(x0), img.width,
                img.pixels.begin() + std::ptrdiff_t(j) * img.width);
  return img;
}

int WritePng(const Screen& screen, int page, const std::string& path) {
  return WritePng(Capture(screen, page), path);
}

namespace {

// The PNG of the image into an open stream; false when libpng gave up.
bool EncodePng(const IndexedImage& image, FILE* f) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Two indices per byte.
  std::vector<png_byte> packed(size_t((image.width + 1) / 2) * size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      png_byte v = image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 15;
      packed[size_t(y) * size_t((image.width + 1) / 2) + size_t(x / 2)] |=
          png_byte(x % 2 ? v : v << 4);
    }
  std::vector<png_bytep> rows(size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[size_t(y)] = packed.data() + size_t(y) * size_t((image.width + 1) / 2);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    uint32_t c = image.palette[size_t(i)];
    colours[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  png_byte alpha[16];
  if (image.transparent >= 0 && image.transparent < 16) {
    std::fill(alpha, alpha + 16, png_byte{255});
    alpha[image.transparent] = 0;
    png_set_tRNS(png, info, alpha, image.transparent + 1, nullptr);
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// EncodePng indexes width * height pixels unchecked, so this must pass first. The signs are tested
// before the casts to size_t.
bool Writable(const IndexedImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() >= size_t(image.width) * size_t(image.height);
}

}  // namespace

int WritePng(const IndexedImage& image, const std::string& path) {
  if (!Writable(image)) return err::kDeviceIo;
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return err::kDeviceIo;
  if (!EncodePng(image, f.get())) {
    f.reset();
    std::remove(path.c_str());
    return err::kDeviceIo;
  }
  // Flushing brings a write error, such as a full disk, to light here; FileCloser drops the result
  // of fclose.
  if (std::fflush(f.get()) != 0 || std::ferror(f.get())) return err::kDeviceIo;
  return 0;
}

std::string PngBytes(const IndexedImage& image) {
  if (!Writable(image)) return {};
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  if (!f) return {};
  const bool ok = EncodePng(image, f);
  // The stream must be closed before data and size are read, as open_memstream settles them only
  // on a flush or close. The buffer is then ours to free.
  std::fclose(f);
  std::string bytes = ok && data ? std::string(data, size) : std::string();
  std::free(data);
  return bytes;
}

bool ReadPng(const std::string& path, IndexedImage* out, std::string* whyNot) {
  auto fail = [&](const std::string& why) {
    if (whyNot) *whyNot = path + ": " + why;
    return false;
  };
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return fail("cannot open");
  png_byte sig[8];
  if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) return fail("not a PNG");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  IndexedImage img;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("damaged PNG");
  }
  png_init_io(png, f.get());
  // The signature test has consumed eight bytes, and libpng must be told not to expect them again.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("not a paletted PNG");
  }
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  // The side limit keeps the pixel buffer to 4096 * 4096 bytes, and the count limit keeps the loop
  // below inside the 16 palette entries.
  if (w == 0 || h == 0 || w > 4096 || h > 4096 || count > 16) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("not a 16-colour picture of a sensible size");
  }
  for (int i = 0; i < count; ++i)
    img.palette[size_t(i)] =
        uint32_t(colours[i].red) << 16 | uint32_t(colours[i].green) << 8 | colours[i].blue;
  // Makes libpng spread 1, 2 and 4 bit pixels to a byte each, which the rows of w bytes below rely
  // on. It has to come before png_read_update_info.
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  img.width = int(w);
  img.height = int(h);
  img.pixels.assign(size_t(w) * h, 0);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = img.pixels.data() + size_t(y) * w;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // An 8-bit file can hold indices above 15; the mask keeps them within the palette.
  for (uint8_t& p : img.pixels) p &= 15;
  *out = std::move(img);
  return true;
}

}  // namespace kivo::gfx
