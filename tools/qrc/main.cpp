// qrc: compiles a Lua script into a precompiled chunk in the game's 32-bit layout.
//   qrc [--name CHUNKNAME] input.lua output.qr
// The chunk name defaults to "@" followed by the input's file name, so error messages name the
// script the way the game's own chunks do.
#include "base/file_io.h"
#include "qrc/chunk_compiler.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string name;
  if (args.size() >= 2 && args[0] == "--name") {
    name = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: qrc [--name CHUNKNAME] input.lua output.qr\n");
    return 2;
  }
  const std::filesystem::path input(args[0]);
  if (name.empty()) name = "@" + input.filename().string();

  auto text = quorin::read_file(input);
  if (!text) {
    std::fprintf(stderr, "qrc: %s\n", text.error().full().c_str());
    return 1;
  }
  const std::string_view source(reinterpret_cast<const char*>(text->data()), text->size());
  auto chunk = quorin::qrc::compile_game_chunk(source, name);
  if (!chunk) {
    std::fprintf(stderr, "qrc: %s\n", chunk.error().full().c_str());
    return 1;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(chunk->data()), chunk->size());
  if (auto written = quorin::write_file_atomically(std::filesystem::path(args[1]), bytes); !written) {
    std::fprintf(stderr, "qrc: %s\n", written.error().full().c_str());
    return 1;
  }
  return 0;
}
