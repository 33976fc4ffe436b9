// Subtitle files and the cues they hold.
//
// A file is Latin-1 text, or UTF-8 when it is valid UTF-8 and not plain ASCII (a leading byte-order
// mark is skipped), or UTF-16 of either byte order when it starts with that mark, in blocks split at "\n\n"; CR LF and
// a lone CR end lines as LF does. In each block the first line holding "-->" gives the start and end times; the lines
// after it, joined with single spaces, are the cue's text. Blocks without a readable time line are skipped.
#pragma once

#include "engine/state/subtitle_cues.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quorin {

struct Engine;

// qrLoadSubtitle: reads the file from the game folder (never from the archive) and restarts the cues
// and their clock. An unreadable file gives no cues, yet the clock still starts.
void load_subtitles(Engine& engine, std::string_view name);

// The cues of a subtitle file's raw bytes, in file order.
std::vector<SubtitleCue> parse_subtitles(std::string_view bytes);

// "h:m:s" with ',' or '.' before the fraction, in seconds; fields may exceed their usual range.
// Anything after a third ':' is ignored.
std::optional<float> parse_subtitle_time(std::string_view text);

}  // namespace quorin
