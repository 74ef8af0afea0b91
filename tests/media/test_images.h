// Builders for test pictures: PNGs of any colour type written with libpng,
// JPEGs written with libjpeg, and byte patching helpers for hostile variants.
#pragma once
#include <png.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tr::testimg {

// Describes a picture for writePng, which derives the row length from raw and not from width and
// depth. raw must therefore hold exactly height complete rows.
struct PngSpec {
  int width = 1, height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint8_t> raw;  // packed rows exactly as PNG stores them (16-bit big-endian)
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS for palette images
  bool colorKey = false;              // tRNS for grey/RGB images
  png_color_16 key{};
};

namespace detail {
// libpng hands back the pointer registered with png_set_write_fn, here the output vector.
inline void pngAppend(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Nothing is buffered, but the function is needed: with a null one libpng falls back to its own
// flush, which expects a FILE.
inline void pngFlush(png_structp) {}

inline bool pngWriteBody(png_structp png, png_infop info, const PngSpec& s, std::vector<uint8_t>& out,
                         std::vector<png_bytep>& rows) {
  // libpng's default error handler jumps back here. The vectors belong to the caller, so the jump
  // skips no destructors.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, pngAppend, pngFlush);
  png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency must be set before png_write_info, which writes their chunks.
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  if (!s.paletteAlpha.empty())
    png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
  if (s.colorKey) png_set_tRNS(png, info, nullptr, 0, &s.key);
  png_write_info(png, info);
  // Also runs the interlace passes, so rows are the plain full picture either way.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}
}  // namespace detail

inline std::vector<uint8_t> writePng(const PngSpec& s) {
  // For 9x9 RGB this is 243 / 9 = 27 bytes; height must not be 0.
  size_t rowBytes = s.raw.size() / size_t(s.height);
  std::vector<png_bytep> rows(size_t(s.height));
  for (int y = 0; y < s.height; ++y) rows[size_t(y)] = const_cast<png_bytep>(s.raw.data() + size_t(y) * rowBytes);
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = detail::pngWriteBody(png, info, s, out, rows);
  // Released before the throw, so both outcomes free it.
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("test PNG could not be written");
  return out;
}

// Standard CRC-32 as PNG chunks use it.
inline uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only if a 1 is shifted out.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

inline void putBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// Rewrites the IHDR size (right after the signature) and, if asked, its CRC.
inline void patchPngSize(std::vector<uint8_t>& png, uint32_t w, uint32_t h, bool fixCrc) {
  // Signature, chunk length and chunk type take 8 + 4 + 4 bytes, which puts the width at 16 and
  // the height at 20.
  putBe32(&png[16], w);
  putBe32(&png[20], h);
  // The checksum covers the type and 13 data bytes, 17 from offset 12, and is stored behind them
  // at 29. The buffer needs at least 33 bytes.
  if (fixCrc) putBe32(&png[29], crc32(&png[12], 17));
}

// components must agree with colorSpace, and rows in pixels follow each other without padding.
struct JpegSpec {
  int width = 1, height = 1;
  int components = 3;  // 1 grey, 3 RGB, 4 CMYK
  J_COLOR_SPACE colorSpace = JCS_RGB;
  int quality = 95;
  bool progressive = false;
  std::vector<uint8_t> pixels;  // width * height * components
};

namespace detail {
struct JpegTestError {
  // Must stay the first member, because the error handler casts its address back to the whole
  // struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
// libjpeg requires this handler not to return; its default one would end the test process.
[[noreturn]] inline void jpegTestErrorExit(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegTestError*>(c->err)->jump, 1);
}
inline bool jpegWriteBody(jpeg_compress_struct& c, JpegTestError& err, const JpegSpec& s, unsigned char** buf,
                          unsigned long* size) {
  // Set before jpeg_create_compress so that an error during creation lands here too.
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, buf, size);
  c.image_width = JDIMENSION(s.width);
  c.image_height = JDIMENSION(s.height);
  c.input_components = s.components;
  c.in_color_space = s.colorSpace;
  // Reads the input colour space, so that comes first; quality and progression follow, as the
  // defaults would overwrite them.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, s.quality, TRUE);
  if (s.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(s.pixels.data() + size_t(c.next_scanline) * size_t(s.width * s.components));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}
}  // namespace detail

inline std::vector<uint8_t> writeJpeg(const JpegSpec& s) {
  detail::JpegTestError err{};
  jpeg_compress_struct c;
  // Zeroing lets jpeg_destroy_compress run even if creation failed early.
  std::memset(&c, 0, sizeof c);
  // Fills in the default handlers, so error_exit can only be replaced afterwards.
  c.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = detail::jpegTestErrorExit;
  // A null buffer makes jpeg_mem_dest allocate one with malloc, which the caller must free after
  // copying the result.
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  bool ok = detail::jpegWriteBody(c, err, s, &buf, &size);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> out;
  if (ok) out.assign(buf, buf + size);
  std::free(buf);
  if (!ok) throw std::runtime_error("test JPEG could not be written");
  return out;
}

// Offset of the SOF0/SOF2 marker's height field, or 0 if none is found.
inline size_t jpegSofSizeOffset(const std::vector<uint8_t>& j) {
  // Starts behind the two-byte start marker. Marker, length and precision take 2 + 2 + 1 bytes, so
  // the height follows at i + 5.
  for (size_t i = 2; i + 9 < j.size(); ++i)
    if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) return i + 5;
  return 0;
}

// Smooth colour gradient, RGB or RGBA.
inline std::vector<uint8_t> gradient(int w, int h, int channels) {
  std::vector<uint8_t> p;
  p.reserve(size_t(w * h * channels));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Maps 0..w - 1 onto 0..255; the max avoids dividing by zero for a single column.
      p.push_back(uint8_t(x * 255 / std::max(1, w - 1)));
      if (channels >= 3) {
        p.push_back(uint8_t(y * 255 / std::max(1, h - 1)));
        // Stays within a byte for sides up to 256.
        p.push_back(uint8_t(128 + (x - y) / 2));
      }
      if (channels == 4) p.push_back(uint8_t(255 - x));
    }
  return p;
}

}  // namespace tr::testimg
