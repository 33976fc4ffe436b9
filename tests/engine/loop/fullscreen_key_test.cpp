// F11 on a live engine with a real window: the setting follows the window as it really is.
// Skips without a display.
#include "engine/engine_fixture.h"
#include "engine/loop/key_commands.h"
#include "platform/key_code.h"
#include "platform/platform.h"

namespace quorin {
namespace {

class FullscreenKeyTest : public EngineTest {
 protected:
  void SetUp() override { start({}, Display::Gl); }
};

TEST_F(FullscreenKeyTest, FirstPressSwitchesFromTheWindowAsStarted) {
  // The fixture starts windowed, whatever the settings file says.
  EXPECT_FALSE(engine().settings.FULLSCREEN);
  for (const bool want : {true, false}) {
    key_down(engine(), function_key(11));
    EXPECT_EQ(engine().settings.FULLSCREEN, want);
    EXPECT_EQ(window_fullscreen(engine().platform), want);
  }
}

}  // namespace
}  // namespace quorin
