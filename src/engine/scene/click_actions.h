// What a pointer over the scene does: the pointer shape every frame, a spot's action on a click.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

struct Engine;
struct Reaction;

// qrOnClick: the click action of the bound spot.
void set_on_click(Engine& engine, int32_t kind, std::string_view arg, std::string_view sound);

// Picks what lies under the window pixel (x, y), binds that spot and sets the pointer shape; with
// `click`, carries out the spot's action, or with an item in hand the spot's reaction to it. A click
// on an overlay closes it.
void handle_scene_pointer(Engine& engine, float x, float y, bool click);

// Leaves the overlay for the view it covers, with its close sound: a click, a right click and
// Escape all leave it this way.
void close_overlay(Engine& engine);

// A reaction of a spot or an item: feedback text (30), a script function (31), text and voice (34).
void run_spot_reaction(Engine& engine, const Reaction& reaction);

// The item's refusal text and voice.
void show_item_refusal(Engine& engine, uint64_t item);

}  // namespace quorin
