#include "main/run_main.h"

#include "base/log.h"

namespace quorin {

int run_main(int argc, char** argv) {
  log::init_logging();
  return 0;
}

}  // namespace quorin
