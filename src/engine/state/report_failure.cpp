/*
 * Logs a failure's full text and returns nothing, so a caller that must stop has to test the
 * status itself.
 */
#include "engine/state/report_failure.h"

#include "base/log.h"

namespace quorin {

void report_failure(std::string_view qr_name, const Status& status) {
  if (!status) log::error(log::Target::Engine, "{}: {}", qr_name, status.error().full());
}

}  // namespace quorin
