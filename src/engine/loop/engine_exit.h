// The two ways a script leaves the game.
#pragma once

namespace quorin {

struct Engine;

// qrTerminate: a second of black (unless a quit is already requested), the settings written back
// (not in runs with --input, --opt or --shot; a failure is a warning), then the quit request.
void terminate_engine(Engine& engine);

// A quit asked for from outside the game (the window's close button, SIGTERM or SIGINT): the
// settings are written back as by qrTerminate, so that what keys and the options page changed is
// kept, then the quit is requested. Nothing when a quit is already requested.
void quit_on_request(Engine& engine);

// qrAbort: the running game ends, every sound is freed and the main menu opens.
void abort_to_menu(Engine& engine);

}  // namespace quorin
