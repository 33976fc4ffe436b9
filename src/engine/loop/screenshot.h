// Writing a read-back frame as a picture file.
#pragma once

#include "base/error.h"
#include "gfx/gpu_state.h"

#include <filesystem>

namespace quorin {

// The format follows the extension: ".png" (any letter case) is the one written. Relative paths
// name the process's working folder. Errors: an empty or short read-back, another extension, the
// encoder's or the file system's failure.
Status write_screenshot(const std::filesystem::path& path, const gfx::ReadbackImage& image);

}  // namespace quorin
