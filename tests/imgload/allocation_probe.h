// Records the largest single allocation made through operator new, so a test can show that a
// header was refused before any buffer of its claimed size was made.
#pragma once

#include <cstddef>

namespace quorin::testing {

void reset_largest_allocation();
size_t largest_allocation();

}  // namespace quorin::testing
