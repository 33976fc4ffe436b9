/*
 * Changes settings from picks on the options pages and passes port options on to the window,
 * renderer, gamepad or mixer. A port-option pick first stores the new value through
 * cycle_port_option, then apply_setting reads it back from the settings, so that order must hold.
 * load_settings_from changes only the stored settings and does not call apply_setting.
 */
#include "engine/screens/options_page.h"

#include "audio/channel_ops.h"
#include "base/file_io.h"
#include "base/unicode.h"
#include "engine/scene/fade_capture.h"
#include "engine/screens/option_actions.h"
#include "engine/sound/feedback.h"
#include "engine/state/engine.h"
#include "gamepad/gamepad.h"
#include "platform/display_mode.h"
#include "script/lua_call.h"

#include <algorithm>
#include <array>

namespace quorin {
namespace {

constexpr int PORT_ROWS_PER_PAGE = 10;

// Options rows 0..4 do what their keys do.
constexpr std::array<KeyAction, 5> ROW_ACTIONS = {KeyAction::HINTS, KeyAction::SURROUND, KeyAction::CAMERA_SPEED,
                                                  KeyAction::TEXT_SPEED, KeyAction::GAMMA};

// Negative volumes count as 0, and 10 becomes 1.0.
float tenth(int32_t volume) { return static_cast<float>(std::max(volume, 0)) / 10.0f; }
// Clamped before the cast, since a negative number would turn into a huge unsigned level.
uint32_t level(int32_t volume) { return static_cast<uint32_t>(std::max(volume, 0)); }

}  // namespace

void toggle_option(Engine& engine, uint32_t row) {
  Settings& s = engine.settings;
  // The table size decides which rows are shared with keys; the switch below starts at the next
  // row, so a longer table would hide its first cases.
  if (row < ROW_ACTIONS.size()) {
    option_action(engine, ROW_ACTIONS[row]);
    return;
  }
  switch (row) {
    case 5:
      s.QUICKMODE = !s.QUICKMODE;
      show_feedback(engine, s.QUICKMODE ? "slideshow mode ON" : "slideshow mode OFF");
      return;
    case 6:
      s.ALT_CONTROL = !s.ALT_CONTROL;
      show_feedback(engine, s.ALT_CONTROL ? "alternate control ENABLED" : "alternate control DISABLED");
      return;
    case 7:
      call_lua_function(engine.L(), "language");
      return;
    case 8:
      capture_fade_source(engine, false);
      engine.menu_state.page = PAGE_PORT_OPTIONS_1;
      // Dropping the stored resolutions on entry keeps a list from an earlier visit from being
      // reused.
      engine.menu_state.port_resolutions.reset();
      return;
    default:
      return;
  }
}

void display_options_action(Engine& engine, uint32_t page, uint32_t row, int step) {
  if (row >= PORT_ROWS_PER_PAGE) {
    capture_fade_source(engine, false);
    engine.menu_state.page = page == PAGE_PORT_OPTIONS_1 ? PAGE_PORT_OPTIONS_2 : PAGE_PORT_OPTIONS_1;
    return;
  }
  // Row 3 of the second page is item 10 * 1 + 3 = 13. The page difference is unsigned, so the page
  // must not lie below PAGE_PORT_OPTIONS_1.
  const int item = PORT_ROWS_PER_PAGE * static_cast<int>(page - PAGE_PORT_OPTIONS_1) + static_cast<int>(row);
  cycle_port_option(engine.platform, engine.menu_state.port_resolutions, engine.settings.port, item, step);
  apply_setting(engine, static_cast<OptionItem>(item));
}

void apply_setting(Engine& engine, OptionItem item) {
  const PortOptions& po = engine.settings.port;
  switch (item) {
    case OptionItem::DISPLAY:
    case OptionItem::RESOLUTION:
      // Mode and size are applied together, whichever of the two changed.
      apply_display_mode(engine.platform, po.DISPLAY, po.RESOLUTION.first, po.RESOLUTION.second);
      return;
    case OptionItem::VIEW:
      engine.renderer.frame.view_mode = po.VIEW;
      return;
    case OptionItem::FILTER:
      engine.renderer.frame.fsr_enabled = po.FILTER;
      return;
    case OptionItem::GAMEPAD:
      set_gamepad_enabled(engine.platform, po.GAMEPAD);
      return;
    case OptionItem::VOLUME:
    case OptionItem::VOLUME_MUSIC:
    case OptionItem::VOLUME_FX:
    case OptionItem::VOLUME_VOICE:
      // One call sets the master volume and the three groups, so a change to one sends the others
      // again. The group order here is music, voice, effects.
      audio::set_mix_volumes(engine_mixer(engine), tenth(po.VOLUME),
                             audio::group_volumes(level(po.VOLUME_MUSIC), level(po.VOLUME_VOICE), level(po.VOLUME_FX)));
      return;
    default:
      return;
  }
}

void load_settings_from(Engine& engine, std::string_view name) {
  const Result<std::vector<uint8_t>> bytes = read_file(engine.settings_folder / name, FileKind::Settings);
  if (!bytes) return;
  // A view into the bytes, not a copy: they must live until parsing ends.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Checked before parsing, so invalid text leaves the settings untouched.
  if (!is_valid_utf8(text)) return;
  parse_settings(engine.settings, text);
}

}  // namespace quorin
