/*
 * Only logs that loading is not built; the name is ignored.
 */
#include "engine/subtitles.h"

#include "engine/not_built.h"

namespace quorin {

void load_subtitles(Engine&, std::string_view) { log_not_built("load_subtitles"); }

}  // namespace quorin
