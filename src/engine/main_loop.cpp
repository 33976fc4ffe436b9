/*
 * Only passes the name "main_loop" to log_not_built and returns at once.
 */
#include "engine/main_loop.h"

#include "engine/not_built.h"

namespace quorin {

void main_loop(Engine&) { log_not_built("main_loop"); }

}  // namespace quorin
