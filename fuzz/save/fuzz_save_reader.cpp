// Reads arbitrary text as a save; whatever is accepted must write back to a text that reads the same.
#include "save/save_check.h"
#include "save/save_reader.h"
#include "save/save_writer.h"
#include "world/world.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto save = quorin::parse_save_data(text);
  if (!save) return 0;
  static const quorin::World world = [] {
    quorin::World w = quorin::world_new();
    w.rooms.resize(4);
    w.nodes.resize(8);
    w.zooms.resize(4);
    w.items.resize(4);
    return w;
  }();
  (void)quorin::check_save_data(*save, &world);
  const std::string written = quorin::format_save_data(*save);
  auto again = quorin::parse_save_data(written);
  if (!again) std::abort();
  if (quorin::format_save_data(*again) != written) std::abort();
  return 0;
}
