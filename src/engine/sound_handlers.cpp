/*
 * Each handler drops its arguments and only passes its own name to log_not_built, so a caller gets
 * no result back, even from play_effect with wait set.
 */
#include "engine/sound_handlers.h"

#include "engine/not_built.h"

namespace quorin {

void set_scene_sound(Engine&, int32_t, std::string_view) { log_not_built("set_scene_sound"); }
void play_fx(Engine&, std::string_view) { log_not_built("play_fx"); }
void play_effect(Engine&, uint32_t, std::string_view, bool, bool) { log_not_built("play_effect"); }
void track_play(Engine&, std::string_view) { log_not_built("track_play"); }
void track_stop(Engine&) { log_not_built("track_stop"); }
void track_fade_out(Engine&, int32_t) { log_not_built("track_fade_out"); }

}  // namespace quorin
