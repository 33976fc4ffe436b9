// The two ways a script leaves the game.
#pragma once

namespace quorin {

struct Engine;

// qrTerminate: a second of black (unless a quit is already requested), the settings written back
// (not in runs with --input, --opt or --shot; a failure is a warning), then the quit request.
void terminate_engine(Engine& engine);

// qrAbort: the running game ends, every sound is freed and the main menu opens.
void abort_to_menu(Engine& engine);

}  // namespace quorin
