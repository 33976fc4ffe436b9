#include "engine/feedback.h"

#include "engine/not_built.h"

namespace quorin {

void show_feedback(Engine&, std::string_view) { log_not_built("show_feedback"); }

}  // namespace quorin
