/*
 * Holds the help text and ends the process after printing it, with exit code 2 where fatal() uses
 * 1.
 */
#include "main/usage.h"

#include <cstdio>
#include <cstdlib>

namespace quorin {

// The list is kept by hand beside parse_command_line, so an option added there needs a line here
// too. The extern declaration in the header gives this constant external linkage; a const at
// namespace scope would otherwise be visible in this file alone.
const std::string_view USAGE_TEXT =
    "usage: quorin-run [options]\n"
    "\n"
    "  --game <dir>               folder of Morvaneth: Duskward (morvaneth.qr, morvaneth.res)\n"
    "  --console                  show a console window with the log\n"
    "  --windowed <W>x<H>         start in a window of this size\n"
    "  --pos <x> <y>              window position\n"
    "  --opt <KEY> <VALUE>        port option as in quorin.cfg (e.g. --opt VIEW FULL)\n"
    "  --skip-videos              do not play cutscenes\n"
    "  --script <path>            run this script instead of the configured one (no extension)\n"
    "  --exec \"<lua>\"             run Lua when the main loop starts\n"
    "  --input \"<frame>:<kind>:<arg>;...\"\n"
    "                             scripted input: click, rclick, move, look, key, keyup\n"
    "  --snap <file.png> <frame>  screenshot at a frame (repeatable)\n"
    "  --shot <file.png> <frame>  screenshot and quit\n";

void print_usage_and_exit() {
  std::fwrite(USAGE_TEXT.data(), 1, USAGE_TEXT.size(), stderr);
  std::fflush(stderr);
  std::exit(2);
}

}  // namespace quorin
