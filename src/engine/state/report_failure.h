// How a qr function's failed step reaches the log: scripts never see an error, players never lose play.
#pragma once

#include "base/error.h"

#include <string_view>

namespace quorin {

// Logs a failed step as "{qr name}: {message}" at error level; nothing for success.
void report_failure(std::string_view qr_name, const Status& status);

}  // namespace quorin
