// The program body: console, logger, command line, game folder, engine, scripts.
#pragma once

namespace quorin {

// Returns the process exit code.
int run_main(int argc, char** argv);

}  // namespace quorin
