// The main loop's handling of the window shell's input records.
#pragma once

#include "platform/input_record.h"
#include "render/look_control.h"

#include <cstdint>
#include <span>

namespace quorin {

struct Engine;

using render::LOOK_PITCH_MAX;
using render::LOOK_PITCH_MIN;
inline constexpr float MOUSE_SPEED_DIVISOR = 5.0f;

// Handles the records in order; once a quit has been requested the rest of the batch is dropped.
void handle_input_batch(Engine& engine, std::span<const InputRecord> batch);

void handle_input_record(Engine& engine, const InputRecord& record);

}  // namespace quorin
