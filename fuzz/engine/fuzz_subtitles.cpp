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
    for (size_t i = 0; i < cue.text.size();) {
      char32_t c = 0;
      const size_t n = quorin::decode_utf8_at(cue.text, i, c);
      if (n == 0 || c > 0xFF) std::abort();
      i += n;
    }
  }
  return 0;
}
