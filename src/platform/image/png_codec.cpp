#include "platform/image/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

namespace tr {
namespace {

// libpng reports errors through these callbacks and unwinds with longjmp back
// to the setjmp in readBody/writeBody. Those functions and the callbacks keep
// only trivially destructible locals so no destructor is skipped; everything
// with a destructor lives in the calling frame.
struct PngSession {
  std::span<const uint8_t> input;
  size_t pos = 0;
  std::vector<uint8_t>* output = nullptr;
  std::string message;
  std::string warning;  // the last one; libpng often warns with the detail, then fails generically
};

// Deflate cannot expand beyond about 1032:1, so a PNG whose raw pixel rows
// exceed this multiple of its remaining bytes lies about its size.
constexpr uint64_t kMaxDeflateRatio = 1100;
constexpr png_alloc_size_t kMaxChunkBytes = 16u << 20;

void onError(png_structp png, png_const_charp msg) {
  auto* s = static_cast<PngSession*>(png_get_error_ptr(png));
  if (s && s->message.empty()) s->message.assign(msg ? msg : "unknown libpng error");
  png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp msg) {
  auto* s = static_cast<PngSession*>(png_get_error_ptr(png));
  if (s && msg) s->warning.assign(msg);
}

void readBytes(png_structp png, png_bytep dst, size_t n) {
  auto* s = static_cast<PngSession*>(png_get_io_ptr(png));
  if (n > s->input.size() - s->pos) png_error(png, "data is truncated");
  std::memcpy(dst, s->input.data() + s->pos, n);
  s->pos += n;
}

void writeBytes(png_structp png, png_bytep src, size_t n) {
  auto* s = static_cast<PngSession*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    s->output->insert(s->output->end(), src, src + n);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

void flushBytes(png_structp) {}

// Out of line: the strings it builds must not live in readBody's setjmp
// frame (their locals could be clobbered by the longjmp).
[[gnu::noinline]] void setOversizeMessage(PngSession& s, png_uint_32 w, png_uint_32 h) {
  s.message = "header declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the data can hold";
}

bool readBody(png_structp png, png_infop info, PngSession& s, Image& img, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &s, readBytes);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (!imageSizeAllowed(w, h, &s.message)) return false;
  uint64_t rawBytes = uint64_t(png_get_rowbytes(png, info)) * h;
  if (rawBytes > kMaxDeflateRatio * (s.input.size() - s.pos)) {
    setOversizeMessage(s, w, h);
    return false;
  }

  png_set_expand(png);  // palette -> RGB, grey < 8 bit -> 8 bit, tRNS -> alpha
  if (depth == 16) png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) {
    s.message = "unexpected row layout after conversion to RGBA";
    return false;
  }

  img.width = int(w);
  img.height = int(h);
  img.rgba.resize(size_t(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = img.rgba.data() + size_t(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool writeBody(png_structp png, png_infop info, PngSession& s, const Image& img, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &s, writeBytes, flushBytes);
  png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Screenshots and captures are written while the game waits: the fastest
  // deflate level and one cheap row filter (rendered pixels change little
  // from left to right) instead of trying every filter on every row.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool decodePng(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  PngSession session;
  session.input = bytes;
  Image img;
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
  if (!png) return fail(error, "cannot create libpng reader");
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (info) {
    try {
      ok = readBody(png, info, session, img, rows);
    } catch (const std::bad_alloc&) {
      session.message = "out of memory";
    }
  } else {
    session.message = "cannot create libpng info";
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    std::string why = session.message.empty() ? "unknown libpng error" : session.message;
    if (!session.warning.empty()) why += " (" + session.warning + ")";
    return fail(error, why);
  }
  out = std::move(img);
  return true;
}

bool encodePngRgba(const Image& img, std::vector<uint8_t>& out, std::string* error) {
  std::string why;
  if (!imageSizeAllowed(uint64_t(std::max(img.width, 0)), uint64_t(std::max(img.height, 0)), &why))
    return fail(error, "cannot encode: " + why);
  if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4)
    return fail(error, "cannot encode: pixel buffer size does not match width*height*4");

  std::vector<uint8_t> bytes;
  PngSession session;
  session.output = &bytes;
  std::vector<png_bytep> rows(size_t(img.height));
  for (int y = 0; y < img.height; ++y)
    rows[size_t(y)] = const_cast<png_bytep>(img.rgba.data() + size_t(y) * size_t(img.width) * 4);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
  if (!png) return fail(error, "cannot create libpng writer");
  png_infop info = png_create_info_struct(png);
  bool ok = info && writeBody(png, info, session, img, rows);
  if (!info) session.message = "cannot create libpng info";
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) return fail(error, session.message.empty() ? "unknown libpng error" : session.message);
  out = std::move(bytes);
  return true;
}

}  // namespace tr
