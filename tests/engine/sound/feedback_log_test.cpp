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
      {"qrFeedback('') qrFeedback('   ') qrFeedback('|')", {}},
  };
  for (const Case& c : cases) {
    testing::LogCapture log;
    run(c.call);
    EXPECT_EQ(engine_lines(log, "DEBUG"), c.logged) << c.call;
  }
  EXPECT_EQ(engine().message_history, (MessageHistory{"A locked door.", "two lines", "\xC3\xA9t\xC3\xA9", "same"}));
}

}  // namespace
}  // namespace quorin
