#include "engine/sound/subtitles.h"

#include "base/decimal.h"
#include "base/file_io.h"
#include "base/game_text.h"
#include "base/unicode.h"
#include "engine/state/engine.h"

#include <algorithm>
#include <string>

namespace quorin {
namespace {

constexpr std::string_view TIME_ARROW = "-->";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_BOM = "\xFF\xFE";
constexpr std::string_view UTF16BE_BOM = "\xFE\xFF";

bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What Windows editors save as "Unicode", after its mark, in Latin-1: a character beyond it (a
// surrogate pair too) becomes one '?', as in UTF-8 files. An odd last byte is dropped.
std::string utf16_to_latin1(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned unit = big_endian ? (first << 8 | second) : (second << 8 | first);
    if (unit >= 0xDC00 && unit < 0xE000) continue;  // a pair's second half: the first gave its '?'
    out += unit <= 0xFF ? static_cast<char>(unit) : '?';
  }
  return out;
}

// Subtitle editors mostly save UTF-8, and accented Latin-1 text is almost never valid UTF-8 by chance,
// so such a file is brought to the game's Latin-1 (a character beyond it becomes '?'). UTF-16 is
// known only by its mark.
std::string subtitle_text(std::string_view bytes) {
  if (bytes.starts_with(UTF16LE_BOM) || bytes.starts_with(UTF16BE_BOM))
    return latin1_to_string(utf16_to_latin1(bytes.substr(2), bytes.starts_with(UTF16BE_BOM)));
  if (bytes.starts_with(UTF8_BOM)) bytes.remove_prefix(UTF8_BOM.size());
  if (!is_ascii(bytes) && is_valid_utf8(bytes)) return latin1_to_string(string_to_latin1(bytes));
  return latin1_to_string(bytes);
}

// CR LF, CR CR LF (a file converted twice) and a lone CR (old Mac editors) each end one line.
std::string with_line_feeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '\r') {
      out += text[i++];
      continue;
    }
    const size_t run = text.find_first_not_of('\r', i);
    const size_t end = run == std::string_view::npos ? text.size() : run;
    if (end == text.size() || text[end] != '\n') out.append(end - i, '\n');
    i = end;
  }
  return out;
}

bool is_blank(std::string_view line) { return trim_unicode_whitespace(line).empty(); }

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::optional<SubtitleCue> parse_block(std::string_view block) {
  std::vector<std::string_view> lines = split(block, "\n");
  std::erase_if(lines, is_blank);
  const auto time_line = std::find_if(lines.begin(), lines.end(), [](std::string_view line) {
    return line.find(TIME_ARROW) != std::string_view::npos;
  });
  if (time_line == lines.end()) return std::nullopt;

  const std::vector<std::string_view> times = split(*time_line, TIME_ARROW);
  const std::optional<float> start = parse_subtitle_time(times[0]);
  const std::optional<float> end = parse_subtitle_time(times[1]);
  if (!start || !end) return std::nullopt;

  SubtitleCue cue{*start, *end, {}};
  for (auto line = time_line + 1; line != lines.end(); ++line) {
    if (!cue.text.empty()) cue.text += ' ';
    cue.text += *line;
  }
  return cue;
}

}  // namespace

std::optional<float> parse_subtitle_time(std::string_view text) {
  std::string time(trim_unicode_whitespace(text));
  std::replace(time.begin(), time.end(), ',', '.');
  const std::vector<std::string_view> fields = split(time, ":");
  if (fields.size() < 3) return std::nullopt;
  const std::optional<float> hours = parse_f32_dec(fields[0]);
  const std::optional<float> minutes = parse_f32_dec(fields[1]);
  const std::optional<float> seconds = parse_f32_dec(fields[2]);
  if (!hours || !minutes || !seconds) return std::nullopt;
  return *seconds + (*minutes * 60.0f + *hours * 3600.0f);
}

std::vector<SubtitleCue> parse_subtitles(std::string_view bytes) {
  const std::string text = with_line_feeds(subtitle_text(bytes));
  std::vector<SubtitleCue> cues;
  for (std::string_view block : split(text, "\n\n")) {
    if (std::optional<SubtitleCue> cue = parse_block(block)) cues.push_back(std::move(*cue));
  }
  return cues;
}

void load_subtitles(Engine& engine, std::string_view name) {
  // An unreadable file is the same as an empty one: no cues, and the script is not told.
  auto bytes = read_file_or_warn(engine.game_folder / std::string(name), FileKind::Subtitles, log::Target::Engine);
  const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  SubtitleCues& subtitles = engine.subtitle_cues;
  subtitles.cues = parse_subtitles(text);
  subtitles.shown_index.reset();
  subtitles.clock = engine.clock_now();
}

}  // namespace quorin
