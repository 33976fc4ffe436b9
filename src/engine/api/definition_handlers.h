// The world definitions of the qr functions that are more than one world operation: each changes
// the bound object (or finds one by name) and fails with the world's message, "type {} not bound"
// when nothing of the type is bound. They need nothing but the world; the table reports failures.
#pragma once

#include "base/error.h"
#include "world/world.h"

#include <cstdint>
#include <string_view>

namespace quorin {

// qrBind: the object of the type with that name becomes the bound one.
Status bind_named(World& world, int32_t type, std::string_view name);
// qrSetLastVisited: the bound room's entry node, by name.
Status set_last_visited(World& world, std::string_view node);
Status set_track(World& world, std::string_view file, int32_t loop);
Status set_track_3d(World& world, std::string_view file, std::string_view left, std::string_view right, int32_t loop);
// 41 volume, 42 fade-in, 43 fade-out; other keys change nothing.
Status set_track_value(World& world, int32_t key, int32_t value);
Status set_on_enter(World& world, std::string_view function);
Status set_on_exit(World& world, std::string_view function);
Status set_hover_kind(World& world, int32_t kind);
Status set_overlay(World& world, std::string_view texture, std::string_view open_sound, std::string_view close_sound);
Status set_footstep(World& world, std::string_view file);
// The bound item joins the inventory.
Status inventory_add_bound(World& world);
// The bound item's first place in the inventory after the dummy goes; a held copy is put down.
Status inventory_remove_bound(World& world);

}  // namespace quorin
