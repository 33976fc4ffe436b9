/*
 * Translates the numeric keys that scripts use into fields of the settings and the world. Numbers
 * and texts go through get_value and set_value, switches through switch_for and set_enabled, and
 * two small helpers turn script codes into the values that are stored. The key sets differ by
 * direction: 1000, for example, can be set but reads back as 0.
 */
#include "engine/api/engine_values.h"

#include "base/log.h"
#include "engine/api/definition_handlers.h"
#include "engine/state/game_state.h"
#include "engine/state/report_failure.h"
#include "script/lua_args.h"
#include "world/world_ops.h"

namespace quorin {
namespace {

// The options pages' three speed steps as scripts pass them; other values are taken as they are.
int32_t speed_value(int32_t value) {
  switch (value) {
    case 101:
      return 25;
    case 102:
      return 50;
    case 103:
      return 75;
    default:
      return value;
  }
}

// Maps 101, 102 and 103 to 0, 1 and 2; a value outside that range, such as 2, is kept.
int32_t quality_value(int32_t value) { return value >= 101 && value <= 103 ? value - 101 : value; }

bool* switch_for(Settings& s, int32_t key) {
  // The keys run in step with the array, so 1033 selects fx[3]. The pointer aims into s and must
  // not outlive it.
  if (key >= 1030 && key <= 1037) return &s.fx[static_cast<size_t>(key - 1030)];
  switch (key) {
    case 25:
      return &s.wait_cursor;
    case 1010:
      return &s.LOG;
    case 1012:
      return &s.FULLSCREEN;
    case 1013:
      return &s.game_archive;
    case 1025:
      return &s.show_hotspots;
    case 1026:
      return &s.SURROUND;
    case 1027:
      return &s.menu_defined;
    case 1029:
      return &s.HINTS;
    case 1040:
      return &s.DEBUG;
    default:
      return nullptr;
  }
}

}  // namespace

ApiValue get_value(const GameState& engine, int32_t key) {
  const Settings& s = engine.settings;
  const World& world = engine.world;
  switch (key) {
    case 1038:
      return s.LANGUAGE;
    case 2000:
      return object_name(world, TYPE_ROOM, world.current_room);
    case 2001: {
      // Guards the index into rooms below. An out-of-range room gives an empty text, so the script
      // still gets a string for this key and not a number.
      if (world.current_room >= world.rooms.size()) return std::string();
      return object_name(world, TYPE_NODE, world.rooms[world.current_room].cur_node);
    }
    case 1017:
      return static_cast<double>(s.TXT_SPEED);
    case 1018:
      return static_cast<double>(s.fade_speed);
    case 1029:
      return s.HINTS ? 1.0 : 0.0;
    default:
      return 0.0;
  }
}

void set_value(GameState& engine, int32_t key, const ApiArg& value) {
  Settings& s = engine.settings;
  // Text keys are settled first and return, so their values never reach the number conversion. A
  // value without text is passed on as an empty string.
  switch (key) {
    case 1014:
    case 1015:
    case 1028:
    case 1038:
      set_string_setting(s, key, value.text.value_or(std::string()));
      return;
    default:
      break;
  }
  // Rounding comes before the codes are matched, so 101.6 counts as 102 and key 1016 stores 50.
  const int32_t number = script_integer(value.number);
  switch (key) {
    case 1000:
      s.WIDTH = number;
      break;
    case 1001:
      s.HEIGHT = number;
      break;
    case 1007:
      s.QUALITY = quality_value(number);
      break;
    case 1008:
      s.base_fov = static_cast<float>(number);
      break;
    case 1016:
      s.CAM_SPEED = speed_value(number);
      break;
    case 1017:
      s.TXT_SPEED = speed_value(number);
      break;
    case 1018:
      s.fade_speed = speed_value(number);
      break;
    case 1019:
      s.cloud_speed = speed_value(number);
      break;
    default:
      break;
  }
}

void set_enabled(GameState& engine, int32_t key, bool on) {
  // Handled apart from the settings because this flag lives in the world and depends on what is
  // bound. The function returns nothing, so a missing binding has to be reported here.
  if (key == TYPE_SPOT) {
    World& world = engine.world;
    const uint64_t spot = world.bound(TYPE_SPOT);
    if (spot == 0 || spot >= world.spots.size()) {
      report_failure("qrEnable", not_bound(TYPE_SPOT));
      return;
    }
    world.spots[spot].enabled = on;
    return;
  }
  if (bool* flag = switch_for(engine.settings, key)) {
    *flag = on;
  } else {
    log::debug(log::Target::Engine, "qrEnable: unknown key {}", key);
  }
}

}  // namespace quorin
