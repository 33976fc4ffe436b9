// The rules behind the keys and the scripted camera turn that need no device: option keys and their
// feedback lines, the two camera tables, slideshow steps, the turn's step, and choice lists.
#include "engine/engine_fixture.h"
#include "engine/loop/camera_steps.h"
#include "engine/loop/scripted_sequences.h"
#include "engine/screens/option_actions.h"

#include <cmath>

namespace quorin {
namespace {

using KeyRules = EngineTest;

constexpr KeyCode F1 = function_key(1), F2 = function_key(2), F9 = function_key(9), F10 = function_key(10),
                  F12 = function_key(12);

TEST_F(KeyRules, OptionKeysStepTheirSettingAndSayWhatItBecame) {
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing.
    void (*before)(Settings&);
    KeyCode key;
    bool (*after)(const Settings&);
    const char* feedback;  // nullptr: no line
  };
  // The speeds cycle 25, 50, 75 and back to 25, and a value off those steps, such as 60, goes to
  // 50. The gamma rows agree with adding one and wrapping modulo 4: 3 gives 0, and -6 gives -5,
  // which wraps to 3.
  const Case cases[] = {
      {"F1 on", [](Settings& s) { s.HINTS = false; }, F1, [](const Settings& s) { return s.HINTS; }, "hints ON"},
      {"F1 off", [](Settings& s) { s.HINTS = true; }, F1, [](const Settings& s) { return !s.HINTS; }, "hints OFF"},
      {"F2 off", [](Settings& s) { s.SURROUND = true; }, F2, [](const Settings& s) { return !s.SURROUND; },
       "surround music OFF"},
      {"F9 50", [](Settings& s) { s.CAM_SPEED = 50; }, F9, [](const Settings& s) { return s.CAM_SPEED == 75; },
       "camera speed FAST"},
      {"F9 75", [](Settings& s) { s.CAM_SPEED = 75; }, F9, [](const Settings& s) { return s.CAM_SPEED == 25; },
       "camera speed SLOW"},
      {"F9 60 from a script", [](Settings& s) { s.CAM_SPEED = 60; }, F9,
       [](const Settings& s) { return s.CAM_SPEED == 50; }, "camera speed NORMAL"},
      {"F10 25", [](Settings& s) { s.TXT_SPEED = 25; }, F10, [](const Settings& s) { return s.TXT_SPEED == 50; },
       "text speed NORMAL"},
      {"F12 0", [](Settings& s) { s.GAMMA = 0; }, F12, [](const Settings& s) { return s.GAMMA == 1; },
       "gamma correction LOW"},
      {"F12 3 wraps", [](Settings& s) { s.GAMMA = 3; }, F12, [](const Settings& s) { return s.GAMMA == 0; },
       "gamma correction DISABLED"},
      {"F12 out of range", [](Settings& s) { s.GAMMA = -6; }, F12, [](const Settings& s) { return s.GAMMA == 3; },
       "gamma correction HIGH"},
      {"L", [](Settings& s) { s.LOG = false; }, letter_key('L'), [](const Settings& s) { return s.LOG; }, nullptr},
  };
  for (const Case& c : cases) {
    // All rows share one engine, so each sets its own starting value and does not rely on what the
    // row before left.
    c.before(engine().settings);
    // A new capture for each row, so that only the lines of this one key press are compared.
    testing::LogCapture log;
    EXPECT_TRUE(option_action(engine(), key_action(c.key, engine().settings.port))) << c.name;
    EXPECT_TRUE(c.after(engine().settings)) << c.name;
    // A null feedback becomes an empty list, which means that the key must log no DEBUG line at
    // all.
    const std::vector<std::string> expected =
        c.feedback ? std::vector<std::string>{std::string("feedback: ") + c.feedback} : std::vector<std::string>{};
    EXPECT_EQ(engine_lines(log, "DEBUG"), expected) << c.name;
  }
  // None of these is an option key, so option_action must return false for them. F11 does change a
  // setting, but through key_down and the window.
  for (KeyCode other : {function_key(3), function_key(5), function_key(7), function_key(11), KEY_ESCAPE, KEY_TAB}) {
    EXPECT_FALSE(option_action(engine(), key_action(other, engine().settings.port))) << int(other);
  }
}

TEST_F(KeyRules, CameraTablesOfBothLayouts) {
  struct Case {
    const char* name;
    KeyCode key;
    // The camera's pitch when the key is pressed, which can change the outcome for the same key.
    float pitch;
    // An empty step means that the key does not turn the camera in that layout.
    std::optional<CameraStep> modern;
    std::optional<CameraStep> original;
  };
  // Yaw is given as a change, here about a quarter turn, while pitch is a target: level means 0
  // from wherever the camera looks.
  const CameraStep left{true, -1.57f, false, 0}, right{true, 1.57f, false, 0};
  const CameraStep up{false, 0, true, 1.25f}, down{false, 0, true, -1.25f}, level{false, 0, true, 0.0f};
  // In the MODERN layout, looking up from a clearly lowered view stops at level first: Up at -0.5
  // gives level, but W at -0.3 already gives the full 1.25. Looking down from 0.5 stops at level
  // in the same way. The ORIGINAL layout goes straight down there.
  const Case cases[] = {
      {"A", letter_key('A'), 0, left, left},
      {"Left", KEY_LEFT, 0, left, left},
      {"Num4", numpad_key(4), 0, left, right},  // the ORIGINAL key layout turns right on Num4
      {"D", letter_key('D'), 0, right, right},
      {"Right", KEY_RIGHT, 0, right, up},  // and looks up on Right
      {"Num6", numpad_key(6), 0, right, std::nullopt},
      {"Up", KEY_UP, 0, up, right},
      {"Up looking down", KEY_UP, -0.5f, level, right},
      {"W looking slightly down", letter_key('W'), -0.3f, up, up},
      {"Num8", numpad_key(8), 0, up, std::nullopt},
      {"Down", KEY_DOWN, 0, down, down},
      {"S looking up", letter_key('S'), 0.5f, level, down},
      {"Num2", numpad_key(2), 0, down, std::nullopt},
      {"Space", KEY_SPACE, 1.0f, level, level},
      {"Num5", numpad_key(5), -1.0f, level, level},
      {"Num1", numpad_key(1), 0, std::nullopt, left},
      {"Tab", KEY_TAB, 0, std::nullopt, std::nullopt},
  };
  auto same = [](const std::optional<CameraStep>& a, const std::optional<CameraStep>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Two empty steps count as equal, and the test for that comes first so that an empty optional
    // is never read.
    return !a || (a->yaw_on == b->yaw_on && a->dyaw == b->dyaw && a->pitch_on == b->pitch_on && a->pitch == b->pitch);
  };
  for (const Case& c : cases) {
    // The layout is used twice, first to turn the key into an action and then to turn the action
    // into a step.
    const auto step = [&c](KeyLayout layout) { return camera_step(camera_key_action(c.key, layout), layout, c.pitch); };
    EXPECT_TRUE(same(step(KeyLayout::MODERN), c.modern)) << c.name;
    EXPECT_TRUE(same(step(KeyLayout::ORIGINAL), c.original)) << c.name;
  }
}

TEST_F(KeyRules, SlideshowStepsKeepTheYawInItsRange) {
  struct Case {
    SlideshowStep code;
    float yaw, pitch;
    float want_yaw, want_pitch;
  };
  // A step is 0.7855. Left from 0.5 would fall below 0, so the yaw becomes 6.28, and right from
  // 6.0 would pass the top, so it becomes 0. For pitch, exactly 0.5 either way still counts as
  // near level: up from -0.5 goes to 1, but up from -0.6 only to 0.
  const Case cases[] = {
      {STEP_LEFT, 0.5f, 0, 6.28f, 0},  // set to the top, not wrapped by the overshoot
      {STEP_LEFT, 1.0f, 0, 1.0f - 0.7855f, 0},  {STEP_RIGHT, 6.0f, 0, 0.0f, 0},
      {STEP_RIGHT, 1.0f, 0, 1.0f + 0.7855f, 0}, {STEP_UP, 1.0f, -0.6f, 1.0f, 0.0f},
      {STEP_UP, 1.0f, -0.5f, 1.0f, 1.0f},       {STEP_DOWN, 1.0f, 0.6f, 1.0f, 0.0f},
      {STEP_DOWN, 1.0f, 0.5f, 1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    // A fresh camera for each row, since turn_node_step changes it in place.
    render::CameraState camera;
    camera.yaw = c.yaw;
    camera.pitch = c.pitch;
    turn_node_step(camera, c.code);
    EXPECT_FLOAT_EQ(camera.yaw, c.want_yaw) << int(c.code) << " from " << c.yaw;
    EXPECT_FLOAT_EQ(camera.pitch, c.want_pitch) << int(c.code) << " from " << c.pitch;
  }
}

TEST_F(KeyRules, TurnStepsReachTheTargetFromEitherSide) {
  // The rising step is frame_step * (d + 1) * 0.01.
  float value = 2.0f;
  // The distance is 1.14, so the step is 1 * (1.14 + 1) * 0.01 = 0.0214 and the value becomes
  // 2.0214. The result is false because the target is not reached yet.
  EXPECT_FALSE(step_toward(value, 3.14f, 1.0f));
  EXPECT_FLOAT_EQ(value, 2.0f + 2.14f * 0.01f);

  struct Case {
    float from, target, frame_step;
  };
  // The rows cover rising and falling turns, a small and a large frame step, a turn through zero,
  // and a start that is already on the target.
  const Case cases[] = {{2.0f, 3.14f, 1.0f},    {4.0f, 0.0f, 1.0f},   {0.5f, 0.0f, 0.05f},
                        {6.28f, -1.57f, 10.0f}, {3.14f, 3.14f, 1.0f}, {-1.0f, 6.28f, 3.0f}};
  for (const Case& c : cases) {
    float v = c.from;
    int passes = 0;
    while (!step_toward(v, c.target, c.frame_step)) {
      // Without this limit, a step that swung around the target for ever would hang the test.
      ASSERT_LT(++passes, 100000) << c.from << " -> " << c.target;
      // No pass may end farther from the target than the turn began. The small allowance is for
      // float rounding.
      ASSERT_LT(std::abs(v - c.target), std::abs(c.from - c.target) + 1e-4f) << "moved away";
    }
    // An exact comparison on purpose: the last step must land on the target itself, not just close
    // to it.
    EXPECT_EQ(v, c.target) << c.from << " -> " << c.target;
  }
}

TEST_F(KeyRules, ChoiceListsOpenAsPromptRowsFirstChoiceOnTop) {
  // The choices belong to 'questions', while 'empty' is created after them and gets none.
  run("qrCreate(2007, 'questions') qrChoiceAdd('a', 'fa') qrChoiceAdd('b', 'fb') qrChoiceAdd('c', 'fc')"
      " qrCreate(2007, 'empty')");
  // A view other than the prompt, so that the checks can tell whether the view changed and which
  // one was remembered.
  world().view_state = VIEW_ZOOM;
  run("qrFeedback('still shown') qrChoiceGo('empty')");
  EXPECT_EQ(world().view_state, VIEW_ZOOM);
  EXPECT_TRUE(engine().prompt_state.lines.empty());
  // Going to a list without choices opens nothing and leaves the caption in place, whereas opening
  // a real list clears it.
  EXPECT_FALSE(engine().caption_state.lines.empty());

  run("qrChoiceGo('questions')");
  // The rows are stored in reverse order of adding, after one blank row, so a, b, c is kept as
  // blank, c, b, a.
  EXPECT_EQ(engine().prompt_state.lines, (std::vector<std::string>{"", "c", "b", "a"}));
  EXPECT_EQ(world().view_state, VIEW_PROMPT);
  EXPECT_EQ(world().prev_view_state, VIEW_ZOOM);
  EXPECT_EQ(engine().cursor_code, 20u);
  EXPECT_TRUE(engine().caption_state.lines.empty());

  testing::LogCapture log;
  run("qrChoiceGo('nope')");
  EXPECT_EQ(engine_lines(log, "ERROR"),
            (std::vector<std::string>{"qrChoiceGo: RetrieveID: ID not found for 'nope' (type 2007)"}));
  // A failed lookup only logs its error, and the prompt already open stays as it is.
  EXPECT_EQ(world().view_state, VIEW_PROMPT);
}

}  // namespace
}  // namespace quorin
