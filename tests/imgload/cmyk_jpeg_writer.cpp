/*
 * Compresses raw four-channel samples into an in-memory JPEG with libjpeg, letting the caller
 * choose whether the Adobe segment is written.
 */
#include "cmyk_jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

namespace quorin::testing {

std::vector<uint8_t> encode_cmyk_jpeg(const std::vector<uint8_t>& samples, uint32_t width, uint32_t height,
                                      bool adobe_segment) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, JCS_CMYK);
  jpeg_set_quality(&info, 100, TRUE);
  // Set after jpeg_set_colorspace, which turns the Adobe marker on for CMYK and would overwrite an
  // earlier choice.
  info.write_Adobe_marker = adobe_segment ? TRUE : FALSE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < height) {
    auto* row = const_cast<JSAMPLE*>(&samples[size_t{info.next_scanline} * width * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  // libjpeg leaves the malloc'd output to its caller, so it is freed here, once the vector holds a
  // copy.
  std::free(out);
  return bytes;
}

}  // namespace quorin::testing
