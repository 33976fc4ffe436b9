/*
 * Changes the script world in small checked steps that mostly act on "bound" objects:
 * create_object and bind_object fill world.binds, and later calls find their target there instead
 * of taking an id. Object definitions also follow a level, kept in world.definition_level, which
 * begin_definition and end_definition move and place_spot reads to choose between node and zoom. A
 * node must be created or bound before its definition begins, and so must a spot before it is
 * placed. The lookups by name return an empty optional on a miss, which the public functions turn
 * into an Error.
 */
#include "world/world_ops.h"

#include "base/log.h"
#include "world/object_lists.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace quorin {

// The cast prints the code as a number, so an unbound spot reads "type 2003 not bound".
Error not_bound(ObjectType type) { return Error(fmt::format("type {} not bound", static_cast<uint32_t>(type))); }

namespace {

// The reaction functions use this too, so a missing item there also carries the RetrieveID prefix.
Error not_found(std::string_view name, int64_t type) {
  return Error(fmt::format("RetrieveID: ID not found for '{}' (type {})", name, type));
}

// The bound object of a type, or null. A bound id past the end (only possible if a caller wrote
// binds directly) counts as unbound.
template <typename T>
T* bound_object(World& world, std::vector<T>& list, ObjectType type) {
  // Id 0 needs its own test because it is a valid index: the dummy lives there, and without the
  // test an unbound type would write into it.
  const uint64_t id = world.bound(type);
  return id != 0 && id < list.size() ? &list[id] : nullptr;
}

// Characters as the script sees them: names reach the world as UTF-8 converted from Latin-1.
size_t latin1_length(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each character counts
  // once: "é" is C3 A9, and only C3 is counted.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Starts at 1 because the dummy has an empty name and would otherwise match an empty search. Among
// duplicates the lowest id wins.
template <typename T>
std::optional<uint64_t> find_by_name(const std::vector<T>& list, std::string_view name) {
  for (uint64_t id = 1; id < list.size(); ++id) {
    if (list[id].name == name) return id;
  }
  return std::nullopt;
}

// Searches in the order of `ids`, so among duplicate names the one listed first wins, even if its
// id is higher. The result is the object's id, not its position in `ids`.
template <typename T>
std::optional<uint64_t> find_among(const std::vector<T>& list, const std::vector<uint64_t>& ids,
                                   std::string_view name) {
  for (uint64_t id : ids) {
    if (id < list.size() && list[id].name == name) return id;
  }
  return std::nullopt;
}

// The view picks the kind of container and the binding picks which one, so a spot of the node on
// screen is found only while that node is also the bound one. An unbound container gives the same
// empty result as an unknown name.
std::optional<uint64_t> find_spot(const World& world, std::string_view name) {
  if (world.view_state == VIEW_NODE) {
    const uint64_t node = world.bound(TYPE_NODE);
    if (node == 0 || node >= world.nodes.size()) return std::nullopt;
    return find_among(world.spots, world.nodes[node].spots, name);
  }
  if (world.view_state == VIEW_ZOOM) {
    const uint64_t zoom = world.bound(TYPE_ZOOM);
    if (zoom == 0 || zoom >= world.zooms.size()) return std::nullopt;
    return find_among(world.spots, world.zooms[zoom].spots, name);
  }
  return std::nullopt;
}

}  // namespace

Result<uint64_t> create_object(World& world, int64_t type, std::string_view name) {
  if (latin1_length(name) > NAME_MAX_BYTES) return Error(fmt::format("{}: filename too long", name));
  if (type < 0 || !is_object_type(static_cast<uint64_t>(type))) {
    return Error(fmt::format("Create: invalid type {}", type));
  }
  const auto object_type = static_cast<ObjectType>(type);
  // The dummy already fills position 0, so the first object of a type takes the list from size 1
  // to 2 and gets id 1.
  const uint64_t id = detail::with_list(world, object_type, [&](auto& list) {
    list.emplace_back();
    list.back().name = std::string(name);
    return static_cast<uint64_t>(list.size() - 1);
  });
  const uint64_t warning_id = CREATION_WARNING_ID[type_index(object_type)];
  // For overlays the warning id is 1, so the second overlay (id 2) logs this and is still bound
  // and returned.
  if (id > warning_id) {
    log::warn(log::Target::World, "Create: too many objects of type {} ({} > {})", type, id, warning_id);
  }
  // Only creation moves current_room here; bind_object changes the binding alone. The two can
  // therefore name different rooms, and switch_node goes by current_room.
  if (object_type == TYPE_ROOM) world.current_room = id;
  world.binds[type_index(object_type)] = id;
  return id;
}

Status bind_object(World& world, int64_t type, int64_t id) {
  if (type < 0 || !is_object_type(static_cast<uint64_t>(type))) return Error(fmt::format("invalid bind {}", type));
  const auto object_type = static_cast<ObjectType>(type);
  // Id 0 passes this check because the dummy keeps every list at least one long; that is what lets
  // a script unbind.
  if (id < 0 || static_cast<uint64_t>(id) >= object_count(world, object_type)) {
    return Error(fmt::format("invalid id {} for type {}", id, type));
  }
  world.binds[type_index(object_type)] = static_cast<uint64_t>(id);
  return {};
}

Result<uint64_t> retrieve_id(const World& world, int64_t type, std::string_view name) {
  if (type < 0 || !is_object_type(static_cast<uint64_t>(type))) {
    return Error(fmt::format("RetrieveID: invalid type {}", type));
  }
  std::optional<uint64_t> found;
  switch (static_cast<ObjectType>(type)) {
    case TYPE_NODE: {
      // With no room bound, `found` stays empty and the caller gets "ID not found", not "not
      // bound".
      const uint64_t room = world.bound(TYPE_ROOM);
      if (room != 0 && room < world.rooms.size()) found = find_among(world.nodes, world.rooms[room].nodes, name);
      break;
    }
    case TYPE_SPOT:
      found = find_spot(world, name);
      break;
    default:
      found = detail::with_list(world, static_cast<ObjectType>(type),
                                [&](const auto& list) { return find_by_name(list, name); });
  }
  if (!found) return not_found(name, type);
  return *found;
}

// A small state machine: top to room, then room to node or zoom. Nodes and zooms do not nest in
// each other, so beginning a zoom at level 2001 falls through to the error at the end.
Status begin_definition(World& world, int64_t kind) {
  const uint32_t level = world.definition_level;
  if (kind == LEVEL_ROOM && level == LEVEL_TOP) {
    world.definition_level = LEVEL_ROOM;
    return {};
  }
  if (kind == LEVEL_ZOOM && level == LEVEL_ROOM) {
    world.definition_level = LEVEL_ZOOM;
    return {};
  }
  if (kind == LEVEL_NODE && level == LEVEL_ROOM) {
    const uint64_t node = world.bound(TYPE_NODE);
    if (node == 0 || node >= world.nodes.size()) return not_bound(TYPE_NODE);
    Room* room = bound_object(world, world.rooms, TYPE_ROOM);
    if (room == nullptr) return not_bound(TYPE_ROOM);
    // Must come before the push_back, since an empty list is what marks this node as the room's
    // first. Both bindings have been checked by now, so a failure leaves the list and the level as
    // they were.
    if (room->nodes.empty()) room->entry_node = node;
    room->nodes.push_back(node);
    world.definition_level = LEVEL_NODE;
    return {};
  }
  return Error(fmt::format("qrBegin: invalid begin {} at level {}", kind, level));
}

Status end_definition(World& world, int64_t kind) {
  if (kind != world.definition_level) {
    return Error(fmt::format("qrEnd: invalid call {} at level {}", kind, world.definition_level));
  }
  // `kind` equals the current level here, so closing 2001 or 2002 gives 2000, while 2000 and 3000
  // both give 3000.
  world.definition_level = (kind == LEVEL_NODE || kind == LEVEL_ZOOM) ? LEVEL_ROOM : LEVEL_TOP;
  return {};
}

Status place_spot(World& world, int32_t x, int32_t y, int32_t w, int32_t h, int32_t face) {
  const uint64_t spot_id = world.bound(TYPE_SPOT);
  // The pointer stays good to the end of the function because nothing below adds to world.spots.
  Spot* spot = bound_object(world, world.spots, TYPE_SPOT);
  if (spot == nullptr) return not_bound(TYPE_SPOT);
  // Decides both the 64-row shift and which list receives the id. It follows the definition level,
  // not the view, so a spot placed at room or top level goes to the bound node.
  const bool in_zoom = world.definition_level == LEVEL_ZOOM;
  spot->enabled = true;
  spot->x = x;
  // Zoom spots are kept in screen rows below the 64-row top band; the sum wraps in 32 bits, kept
  // with its quirks because scripts rely on it.
  spot->y = in_zoom ? static_cast<int32_t>(static_cast<uint32_t>(y) + 64u) : y;
  spot->w = w;
  spot->h = h;
  spot->face = face;
  if (in_zoom) {
    Zoom* zoom = bound_object(world, world.zooms, TYPE_ZOOM);
    if (zoom == nullptr) return not_bound(TYPE_ZOOM);
    zoom->spots.push_back(spot_id);
  } else {
    Node* node = bound_object(world, world.nodes, TYPE_NODE);
    if (node == nullptr) return not_bound(TYPE_NODE);
    node->spots.push_back(spot_id);
  }
  return {};
}

// Sets only the room's cur_node; the binding and the view state stay as they are. With
// current_room 0 the dummy room is searched, and having no nodes it leads to the error.
Status switch_node(World& world, int64_t node_id) {
  if (world.current_room < world.rooms.size()) {
    Room& room = world.rooms[world.current_room];
    if (node_id > 0 &&
        std::find(room.nodes.begin(), room.nodes.end(), static_cast<uint64_t>(node_id)) != room.nodes.end()) {
      room.cur_node = static_cast<uint64_t>(node_id);
      return {};
    }
  }
  return Error(fmt::format("Switch: node {} not in room", node_id));
}

// "hall.01.tga" gives "hall_msk.tga". Without a dot, find returns npos and substr keeps the whole
// name, so "door" gives "door_msk.tga".
std::string mask_name(std::string_view file) { return fmt::format("{}_msk.tga", file.substr(0, file.find('.'))); }

Status set_texture(World& world, int32_t index, std::string_view file) {
  // Scripts number faces from 1 and the arrays from 0, so face 6 is stored at index 5.
  if (index >= 1 && index <= static_cast<int32_t>(NODE_FACES)) {
    Node* node = bound_object(world, world.nodes, TYPE_NODE);
    if (node == nullptr) return not_bound(TYPE_NODE);
    node->faces[index - 1] = std::string(file);
    node->masks[index - 1] = mask_name(file);
  } else if (index == TYPE_ZOOM) {
    Zoom* zoom = bound_object(world, world.zooms, TYPE_ZOOM);
    if (zoom == nullptr) return not_bound(TYPE_ZOOM);
    zoom->texture = std::string(file);
    zoom->mask = mask_name(file);
  } else if (index == TYPE_OVERLAY) {
    Overlay* overlay = bound_object(world, world.overlays, TYPE_OVERLAY);
    if (overlay == nullptr) return not_bound(TYPE_OVERLAY);
    overlay->texture = std::string(file);
  }
  return {};
}

Status timer_create(World& world, bool global, int32_t id, int32_t interval, std::string_view func) {
  std::vector<Timer>* timers = &world.global_timers;
  if (!global) {
    Room* room = bound_object(world, world.rooms, TYPE_ROOM);
    if (room == nullptr) return not_bound(TYPE_ROOM);
    timers = &room->timers;
  }
  // The id is looked up before the limit is tested, so a full list of 31 can still re-arm a timer
  // it holds; only a new id is refused.
  const auto existing = std::find_if(timers->begin(), timers->end(), [&](const Timer& t) { return t.id == id; });
  if (existing != timers->end()) {
    existing->func = std::string(func);
    existing->interval = interval;
    existing->elapsed = 0;
    existing->enabled = true;
    return {};
  }
  if (timers->size() >= MAX_TIMERS) return Error("Too many timers!");
  timers->push_back(Timer{std::string(func), id, interval, 0, true});
  return {};
}

Status script_add(World& world, std::string_view sound, std::string_view text, int32_t condition) {
  Script* script = bound_object(world, world.scripts, TYPE_SCRIPT);
  if (script == nullptr) return not_bound(TYPE_SCRIPT);
  if (script->lines.size() >= MAX_SCRIPT_LINES) return Error("ScriptAdd: too many lines");
  script->lines.push_back(ScriptLine{std::string(sound), std::string(text), condition});
  return {};
}

Status choice_add(World& world, std::string_view text, std::string_view function) {
  ChoiceList* list = bound_object(world, world.choice_lists, TYPE_CHOICE);
  if (list == nullptr) return not_bound(TYPE_CHOICE);
  if (list->choices.size() < MAX_CHOICES) list->choices.push_back(Choice{std::string(text), std::string(function)});
  return {};
}

Status choice_clear(World& world) {
  ChoiceList* list = bound_object(world, world.choice_lists, TYPE_CHOICE);
  if (list == nullptr) return not_bound(TYPE_CHOICE);
  list->choices.clear();
  return {};
}

// Erasing moves later choices down while `selected` stays. With choices A, B, C and `selected` 1,
// the first call removes B, the second removes C, now at position 1, and a third finds position 1
// past the end and does nothing.
Status choice_remove(World& world) {
  ChoiceList* list = bound_object(world, world.choice_lists, TYPE_CHOICE);
  if (list == nullptr) return not_bound(TYPE_CHOICE);
  const size_t position = list->selected < 0 ? 0 : static_cast<size_t>(list->selected);
  if (position < list->choices.size()) list->choices.erase(list->choices.begin() + static_cast<ptrdiff_t>(position));
  return {};
}

Status add_reaction(World& world, std::string_view item_name, int32_t kind, std::string_view arg,
                    std::string_view sound) {
  const auto item = find_by_name(world.items, item_name);
  if (!item) return not_found(item_name, TYPE_ITEM);
  Spot* spot = bound_object(world, world.spots, TYPE_SPOT);
  if (spot == nullptr) return not_bound(TYPE_SPOT);
  if (spot->reactions.size() >= MAX_SPOT_REACTIONS) return Error("too many reactions");
  // The item is kept by id, so the reaction stays tied to this item even if a later one is given
  // the same name.
  spot->reactions.push_back(Reaction{std::string(arg), std::string(sound), *item, kind});
  return {};
}

Status add_inventory_reaction(World& world, std::string_view item_name, int32_t kind, std::string_view arg,
                              std::string_view sound) {
  // The id is read directly instead of through bound_object because the second reaction has to
  // store it.
  const uint64_t bound = world.bound(TYPE_ITEM);
  if (bound == 0 || bound >= world.items.size()) return not_bound(TYPE_ITEM);
  const auto other = find_by_name(world.items, item_name);
  if (!other) return not_found(item_name, TYPE_ITEM);
  // Both items are resolved before either list grows, so a failed lookup cannot leave half a pair.
  world.items[bound].reactions.push_back(Reaction{std::string(arg), std::string(sound), *other, kind});
  world.items[*other].reactions.push_back(Reaction{std::string(arg), std::string(sound), bound, kind});
  return {};
}

// Replaces all four texts at once; an empty argument clears its field, so a caller changing one
// must pass the others again.
Status inventory_set(World& world, std::string_view icon, std::string_view title, std::string_view refusal,
                     std::string_view refusal_audio) {
  Item* item = bound_object(world, world.items, TYPE_ITEM);
  if (item == nullptr) return not_bound(TYPE_ITEM);
  item->icon = std::string(icon);
  item->title = std::string(title);
  item->refusal = std::string(refusal);
  item->refusal_audio = std::string(refusal_audio);
  return {};
}

}  // namespace quorin
