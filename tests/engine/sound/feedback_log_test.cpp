// What the player is shown as a feedback line reaches the log, so automated runs can read it.
#include "engine/engine_fixture.h"

namespace quorin {
namespace {

using FeedbackLogTest = EngineTest;

TEST_F(FeedbackLogTest, EveryShownLineIsLoggedAsThePlayerSeesIt) {
  struct Case {
    const char* call;
    std::vector<std::string> logged;
  };
  const std::vector<Case> cases = {
      {"qrFeedback('A locked door.')", {"feedback: A locked door."}},
      {"qrFeedback('two|lines')", {"feedback: two lines"}},
      {"qrFeedback('\\233t\\233')", {"feedback: \xC3\xA9t\xC3\xA9"}},  // Latin-1 from the script
      {"qrFeedback('same') qrFeedback('same')", {"feedback: same", "feedback: same"}},
      // Control bytes, as a subtitle file may hold them, never reach the log raw.
      {"qrFeedback('nul\\0 bell\\7 tab\\t end')", {"feedback: nul\\x00 bell\\x07 tab\\x09 end"}},
      {"qrFeedback('') qrFeedback('   ') qrFeedback('|')", {}},
  };
  for (const Case& c : cases) {
    testing::LogCapture log;
    run(c.call);
    EXPECT_EQ(engine_lines(log, "DEBUG"), c.logged) << c.call;
  }
  // The history keeps the text as shown.
  EXPECT_EQ(engine().message_history, (MessageHistory{"A locked door.", "two lines", "\xC3\xA9t\xC3\xA9", "same",
                                                      std::string("nul\0 bell\a tab\t end", 19)}));
}

}  // namespace
}  // namespace quorin
