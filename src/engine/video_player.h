// The cutscene now playing. The cutscene player fills this in.
#pragma once

namespace quorin {

struct VideoPlayer {};

}  // namespace quorin
