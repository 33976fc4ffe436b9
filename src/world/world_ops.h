// The operations that change the world under rules. Each runs to completion or fails, reporting a
// message for its caller to log (the `qr` handlers log "{function}: {message}"); a failure changes
// nothing unless stated. Ids and numbers come from scripts and are checked here, never trusted.
//
// Type codes, kinds and ids are taken as int64_t so that any script value (int32) or world id
// (uint64 below 2^63) reads back unchanged in a message.
//
// Operations that address "the bound X" fail with "type {code} not bound" when none is bound.
#pragma once

#include "base/error.h"
#include "world/world.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

// "type {code} not bound": the failure of any operation on the bound object of a type when none is.
Error not_bound(ObjectType type);

// Appends a new object and binds it; a room also becomes current_room. Gives the new id.
// "{name}: filename too long" (47 Latin-1 characters at most; checked first),
// "Create: invalid type {}". Past the type's warning id, still created, with
// WARN "Create: too many objects of type {} ({} > {})".
Result<uint64_t> create_object(World& world, int64_t type, std::string_view name);

// Binds an existing object; id 0 unbinds. "invalid bind {}", "invalid id {} for type {}".
Status bind_object(World& world, int64_t type, int64_t id);

// The first object of a type with that exact name. Nodes are searched in the bound room only;
// spots in the bound node (VIEW_NODE) or the bound zoom (VIEW_ZOOM), in no other view; other types
// from id 1 on. "RetrieveID: invalid type {}", "RetrieveID: ID not found for '{}' (type {})".
Result<uint64_t> retrieve_id(const World& world, int64_t type, std::string_view name);

// Steps the definition level down: 2000 from the top; 2001 or 2002 inside a room. Beginning a node
// lists the bound node in the bound room (the room's first node becomes its entry node).
// "qrBegin: invalid begin {} at level {}".
Status begin_definition(World& world, int64_t kind);

// Steps the definition level up: 2001 or 2002 back to the room, 2000 to the top, 3000 stays.
// "qrEnd: invalid call {} at level {}".
Status end_definition(World& world, int64_t kind);

// Writes the bound spot's rectangle (y + 64 inside a zoom definition) and enables it, then lists it
// on the bound zoom (at level 2002) or the bound node. If that listing fails the written values
// stay. Placing again lists the spot again.
Status place_spot(World& world, int32_t x, int32_t y, int32_t w, int32_t h, int32_t face);

// Makes the node the current node of current_room. "Switch: node {} not in room".
Status switch_node(World& world, int64_t node_id);

// Index 1..6: a face of the bound node and its mask; 2002: the bound zoom's picture and mask;
// 2004: the bound overlay's picture. Any other index does nothing and succeeds.
Status set_texture(World& world, int32_t index, std::string_view file);

// "{file up to its first '.'}_msk.tga".
std::string mask_name(std::string_view file);

// Creates or re-arms (same id: new function and interval, elapsed 0, enabled) a timer in the global
// list or the bound room's. A new id in a full list: "Too many timers!".
Status timer_create(World& world, bool global, int32_t id, int32_t interval, std::string_view func);

// Appends a line to the bound script. "ScriptAdd: too many lines".
Status script_add(World& world, std::string_view sound, std::string_view text, int32_t condition);

// Appends a choice to the bound choice list; a full list ignores it and succeeds.
Status choice_add(World& world, std::string_view text, std::string_view function);

// Removes every choice of the bound choice list; `selected` stays.
Status choice_clear(World& world);

// Removes the selected choice (choice 0 when `selected` is negative; nothing when past the end) of
// the bound choice list; `selected` stays.
Status choice_remove(World& world);

// Adds a reaction to the named item (first match from id 1) to the bound spot. The item is looked
// up first. "RetrieveID: ID not found for '{}' (type 2005)", "too many reactions".
Status add_reaction(World& world, std::string_view item_name, int32_t kind, std::string_view arg,
                    std::string_view sound);

// Pairs the bound item with the named one: each gets a reaction naming the other.
Status add_inventory_reaction(World& world, std::string_view item_name, int32_t kind, std::string_view arg,
                              std::string_view sound);

// Sets the bound item's icon, title, refusal text and refusal voice.
Status inventory_set(World& world, std::string_view icon, std::string_view title, std::string_view refusal,
                     std::string_view refusal_audio);

}  // namespace quorin
