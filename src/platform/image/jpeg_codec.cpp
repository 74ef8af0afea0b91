/*
 * Decodes a JPEG from memory into RGBA rows, with libjpeg's errors turned into a false return and
 * a message. decodeJpeg() owns the decoder state, the image and the message, and installs the
 * callbacks; decodeBody() runs the libjpeg calls under a setjmp. Errors, fatal warnings and the
 * scan limit all jump back there, after which decodeJpeg() destroys the decoder on every path. The
 * caller's image is replaced only after a complete decode.
 */
#include "platform/image/jpeg_codec.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace tr {
namespace {

// libjpeg's default error handler calls exit(); this one longjmps back to the
// setjmp in decodeBody instead. decodeBody and the callbacks hold only
// trivially destructible locals so the jump skips no destructor.
struct JpegErrorManager {
  // Must stay the first member: the callbacks get a pointer to pub and cast it to the whole
  // struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

struct JpegProgress {
  // First member for the same reason, as onProgress casts cinfo->progress back to this struct.
  jpeg_progress_mgr pub;
  JpegErrorManager* errors;
};

// Hostile progressive files can carry thousands of tiny scans to burn CPU.
constexpr int kMaxScans = 1000;
// 512 MiB, handed to libjpeg's memory manager; the output pixels in Image are not part of it.
constexpr long kMaxDecoderMemory = 512L << 20;
constexpr int kRowsPerRead = 8;

[[noreturn]] void abortDecode(JpegErrorManager* e, const char* text) {
  std::snprintf(e->message, sizeof e->message, "%s", text);
  std::longjmp(e->jump, 1);
}

[[noreturn]] void onErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// Warnings about data that ends before the picture is complete mean the
// header promises more than the stream holds: refuse instead of padding.
void onEmitMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes -1 for warnings and 0 or more for trace messages.
  if (level >= 0) return;  // trace output
  auto* e = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
  }
  // Other warnings are only counted, so a picture with minor damage still decodes.
  cinfo->err->num_warnings++;
}

// Replaces the default, which prints to stderr.
void onOutputMessage(j_common_ptr) {}

void onProgress(j_common_ptr cinfo) {
  auto* p = reinterpret_cast<JpegProgress*>(cinfo->progress);
  // input_scan_number exists only in the decompressor struct, so is_decompressor has to be tested
  // before the cast is used.
  if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    abortDecode(p->errors, "too many scans");
}

bool decodeBody(jpeg_decompress_struct& cinfo, JpegErrorManager& errors, JpegProgress& progress,
                std::span<const uint8_t> bytes, Image& img, std::string& message) {
  // setjmp returns 0 on the first pass; a longjmp from any later libjpeg call lands here with 1.
  // What must survive the jump belongs to the caller.
  if (setjmp(errors.jump)) {
    message = errors.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);  // clears everything but err, so attach the rest after
  cinfo.progress = &progress.pub;
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  // The source reads from bytes in place, so they must stay alive until decoding ends.
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) abortDecode(&errors, "stream holds no image");

  // Checked before jpeg_start_decompress and the resize below, which allocate according to the
  // declared size.
  if (!imageSizeAllowed(cinfo.image_width, cinfo.image_height, &message)) return false;
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: break;
    case JCS_CMYK:
    case JCS_YCCK: message = "CMYK JPEG images are not supported"; return false;
    default: message = "unsupported JPEG colour space"; return false;
  }
  // libjpeg-turbo converts grey and colour alike to four bytes per pixel, with alpha set to 255.
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != 4) {
    message = "unexpected output layout";
    return false;
  }

  size_t stride = size_t(cinfo.output_width) * 4;
  img.width = int(cinfo.output_width);
  img.height = int(cinfo.output_height);
  img.rgba.resize(stride * cinfo.output_height);
  JSAMPROW rows[kRowsPerRead];
  while (cinfo.output_scanline < cinfo.output_height) {
    JDIMENSION first = cinfo.output_scanline;
    JDIMENSION count = cinfo.output_height - first;
    // A height of 20 asks for 8, 8 and then 4 rows. The decoder may deliver fewer, so each turn
    // starts again from output_scanline.
    if (count > JDIMENSION(kRowsPerRead)) count = kRowsPerRead;
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = img.rgba.data() + (first + i) * stride;
    // Without this a call that returns no rows would loop forever.
    if (jpeg_read_scanlines(&cinfo, rows, count) == 0) abortDecode(&errors, "decoder made no progress");
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool decodeJpeg(std::span<const uint8_t> bytes, Image& out, std::string* error) {
  auto fail = [&](std::string m) {
    if (error) *error = std::move(m);
    return false;
  };
  if (bytes.empty()) return fail("empty input");

  JpegErrorManager errors{};
  jpeg_std_error(&errors.pub);
  errors.pub.error_exit = onErrorExit;
  errors.pub.emit_message = onEmitMessage;
  errors.pub.output_message = onOutputMessage;
  JpegProgress progress{};
  progress.pub.progress_monitor = onProgress;
  progress.errors = &errors;

  jpeg_decompress_struct cinfo;
  // Zeroing leaves the memory manager pointer null, so the destroy call below works even if
  // jpeg_create_decompress fails early.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = &errors.pub;
  Image img;
  std::string message;
  bool ok = false;
  // Growing the pixel buffer can throw, and catching it here still lets the decoder be destroyed.
  try {
    ok = decodeBody(cinfo, errors, progress, bytes, img, message);
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  }
  jpeg_destroy_decompress(&cinfo);
  if (!ok) return fail(message.empty() ? "unknown libjpeg error" : message);
  out = std::move(img);
  return true;
}

}  // namespace tr
