// Reads arbitrary text as an --input list and describes every event as the frame tick's log does.
#include "launch/scripted_input.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto events = quorin::parse_test_inputs({reinterpret_cast<const char*>(data), size});
  for (const quorin::ScriptedInputEvent& event : events) {
    if (static_cast<uint8_t>(event.kind) > static_cast<uint8_t>(quorin::ScriptedInputKind::Look)) std::abort();
    if (quorin::describe_test_input(event).empty()) std::abort();
  }
  return 0;
}
