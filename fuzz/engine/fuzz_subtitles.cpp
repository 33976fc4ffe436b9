// Reads arbitrary bytes as a subtitle file.
#include "base/unicode.h"
#include "engine/sound/subtitles.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto cues = quorin::parse_subtitles({reinterpret_cast<const char*>(data), size});
  // A cue is shown as one caption line: its lines are joined and carriage returns dropped. Whatever
  // the file's encoding, the text holds only characters of the game's Latin-1.
  for (const quorin::SubtitleCue& cue : cues) {
    if (cue.text.find_first_of("\r\n") != std::string::npos) std::abort();
    const auto decoded = quorin::decode_utf8(cue.text);
    if (!decoded) std::abort();
    for (char32_t c : *decoded) {
      if (c > 0xFF) std::abort();
    }
  }
  return 0;
}
