// The script world: the objects that the game's scripts define, and the player's state among them.
//
// Every object list is indexed by id and starts with a dummy at id 0, so id 0 means "none"
// everywhere (binds, current_room, held_item, cur_node, entry_node, a reaction's item). Objects are
// never removed, so an id stays valid for the whole run; the lists grow whenever a script creates
// an object, so never keep a reference or pointer into a list across a call that may run a script.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorin {

// Object type codes, as the scripts pass them. The list index of a type is code - 2000.
enum ObjectType : uint32_t {
  TYPE_ROOM = 2000,
  TYPE_NODE = 2001,
  TYPE_ZOOM = 2002,
  TYPE_SPOT = 2003,
  TYPE_OVERLAY = 2004,
  TYPE_ITEM = 2005,
  TYPE_SCRIPT = 2006,
  TYPE_CHOICE = 2007,
  TYPE_TRACK = 2008,
};

constexpr size_t OBJECT_TYPE_COUNT = 9;

constexpr bool is_object_type(uint32_t code) { return code >= TYPE_ROOM && code <= TYPE_TRACK; }
constexpr size_t type_index(ObjectType type) { return type - TYPE_ROOM; }

// The highest id of each type (by type index) created without a warning. Not a capacity: more
// objects are created anyway.
constexpr std::array<uint64_t, OBJECT_TYPE_COUNT> CREATION_WARNING_ID = {58, 214, 376, 2298, 1, 59, 51, 15, 38};

// What the screen shows. VIEW_BACK is only ever a target ("return to prev_view_state"), never stored.
enum ViewState : uint32_t {
  VIEW_NODE = 4000,
  VIEW_CUTSCENE = 4001,
  VIEW_ZOOM = 4002,
  VIEW_INVENTORY = 4003,
  VIEW_OVERLAY = 4004,
  VIEW_MENU = 4005,
  VIEW_BACK = 4006,
  VIEW_PROMPT = 4007,
  VIEW_JOURNAL = 4008,
};

// Where the script is in its nested room/node/zoom definition.
enum DefinitionLevel : uint32_t {
  LEVEL_ROOM = 2000,
  LEVEL_NODE = 2001,
  LEVEL_ZOOM = 2002,
  LEVEL_TOP = 3000,
};

// Actions of a spot click or a reaction. 2000, 2001, 2002 (and 2004) switch to the room, node,
// zoom (overlay) named by the argument.
enum ClickKind : int32_t {
  CLICK_TEXT = 30,
  CLICK_LUA = 31,
  CLICK_ZOOM_OUT = 32,
  CLICK_ZOOM_BACK = 33,
  CLICK_TEXT_VOICE = 34,
};

// Limits, counted in the Latin-1 bytes that scripts see for names.
constexpr size_t NAME_MAX_BYTES = 47;
constexpr size_t MAX_TIMERS = 31;  // per room, and global
constexpr size_t MAX_SCRIPT_LINES = 21;
constexpr size_t MAX_CHOICES = 16;
constexpr size_t MAX_SPOT_REACTIONS = 63;
constexpr size_t NODE_FACES = 6;

struct Timer {
  std::string func;      // script function called when it fires
  int32_t id = 0;        // unique within its list
  int32_t interval = 0;  // whole-second ticks until it fires
  int32_t elapsed = 0;
  bool enabled = false;  // armed; cleared when it fires

  bool operator==(const Timer&) const = default;
};

struct Reaction {
  std::string arg;    // as a spot's click_arg
  std::string sound;  // voice of a CLICK_TEXT_VOICE action
  uint64_t item = 0;  // the item used on the spot, or the other item of a pair
  int32_t kind = 0;   // ClickKind

  bool operator==(const Reaction&) const = default;
};

struct Room {
  std::string name;
  std::string on_enter;  // script function called after entering
  std::string on_exit;   // stored, never called
  std::string sound;
  std::vector<uint64_t> nodes;       // in definition order; node lookups search this
  std::vector<uint64_t> zoom_stack;  // innermost last
  std::vector<Timer> timers;
  uint64_t cur_node = 0;
  uint64_t entry_node = 0;
};

struct Node {
  std::string name;
  std::array<std::string, NODE_FACES> faces;  // face 1 at index 0
  std::array<std::string, NODE_FACES> masks;
  std::vector<uint64_t> spots;  // in placement order
  std::string footstep;
};

struct Zoom {
  std::string name;
  std::string texture;
  std::string mask;
  std::vector<uint64_t> spots;
  std::string zoom_in_sound;
  std::string zoom_out_sound;
};

struct Spot {
  std::string name;
  std::string click_arg;
  std::string click_sound;
  std::vector<Reaction> reactions;  // at most MAX_SPOT_REACTIONS
  // Rectangle on the node's cube face, or on the zoom picture with 64 added to y.
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t face = 0;  // 1..6 for node spots
  int32_t hover_kind = 0;
  ClickKind click_kind = ClickKind{0};
  bool enabled = false;  // set by placing; saved as objects_enabled
};

struct Overlay {
  std::string name;
  std::string texture;
  std::string open_sound;
  std::string close_sound;
};

struct Item {
  std::string name;  // "journal" opens the journal
  std::string icon;
  std::string title;
  std::string refusal;
  std::string refusal_audio;
  std::vector<Reaction> reactions;  // no limit
};

struct ScriptLine {
  std::string sound;
  std::string text;
  int32_t condition = 0;  // non-zero: a hint line, played only with hints on
};

struct Script {
  std::string name;
  std::vector<ScriptLine> lines;  // at most MAX_SCRIPT_LINES
};

struct Choice {
  std::string text;
  std::string function;
};

struct ChoiceList {
  std::string name;
  std::vector<Choice> choices;  // at most MAX_CHOICES
  int32_t selected = 0;         // 0-based position of the choice picked last
};

struct Track {
  std::string name;
  std::string file;
  std::string left_file;
  std::string right_file;
  int32_t volume = 10;  // tenths
  int32_t fade_in = 1;  // seconds
  int32_t fade_out = 1;
  bool is_3d = false;
  bool looped = false;
};

struct World {
  std::vector<Room> rooms{Room{}};
  std::vector<Node> nodes{Node{}};
  std::vector<Zoom> zooms{Zoom{}};
  std::vector<Spot> spots{Spot{}};
  std::vector<Overlay> overlays{Overlay{}};
  std::vector<Item> items{Item{}};
  std::vector<Script> scripts{Script{}};
  std::vector<ChoiceList> choice_lists{ChoiceList{}};
  std::vector<Track> tracks{Track{}};
  std::vector<uint64_t> inventory{0};  // position 0 is always the dummy
  std::vector<Timer> global_timers;
  std::array<uint64_t, OBJECT_TYPE_COUNT> binds{};  // bound object by type index; 0 = none
  uint64_t current_room = 0;
  uint64_t held_item = 0;
  ViewState view_state = ViewState{0};  // 0 until the first view
  ViewState prev_view_state = ViewState{0};
  uint32_t definition_level = LEVEL_TOP;

  uint64_t bound(ObjectType type) const { return binds[type_index(type)]; }
};

// An empty world: a dummy in every list, inventory [0], nothing bound, level LEVEL_TOP.
World world_new();

// Length of the list of a type, dummy included.
size_t object_count(const World& world, ObjectType type);

// A copy of an object's name; empty for an id past the end of its list.
std::string object_name(const World& world, ObjectType type, uint64_t id);

}  // namespace quorin
