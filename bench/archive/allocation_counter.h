// Counts calls of operator new in this program.
#pragma once

#include <cstddef>

size_t allocation_count();
