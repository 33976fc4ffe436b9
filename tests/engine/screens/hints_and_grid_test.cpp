// Hints and the inventory grid's hit test.
#include "engine/engine_fixture.h"
#include "engine/screens/inventory.h"

namespace quorin {
namespace {

// Checks when scripted hints appear and which inventory cell a point falls in. The fixture creates
// oil and rope, sets the hint texts and turns on the player's HINTS setting, leaving the script's
// own switch, hints_active, to the tests. They run snippets through shown(), which picks the hints
// out of the debug log, and read the armed flags to see whether an arming was spent. The grid test
// needs no engine.
class Hints : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    run(R"(
      qrCreate(2005, "oil") qrCreate(2005, "rope")
      qrHintsSet(2, "Open.") qrHintsSet(3, "Oil taken.") qrHintsSet(4, "Oil kept.") qrHintsSet(5, "oil")
      qrHintsSet(7, "ignored")
    )");
    engine().settings.HINTS = true;
  }

  // The hints shown by a snippet.
  std::vector<std::string> shown(const std::string& source) {
    testing::LogCapture log("debug");
    run(source);
    std::vector<std::string> out;
    for (const std::string& line : engine_lines(log, "DEBUG")) {
      if (line.starts_with("feedback: ")) out.push_back(line.substr(10));
    }
    return out;
  }

  HintState& hints() { return engine().hint_state; }
};

TEST_F(Hints, EachHintShowsOncePerArmingAndOnlyWithBothSwitchesOn) {
  // Arming needs hints switched on first.
  EXPECT_TRUE(shown("qrHints(6) qrHints(1) qrHints(2)").empty());
  EXPECT_FALSE(hints().armed_a);

  // The first qrHints(2) spends the arming, so the second shows nothing.
  EXPECT_EQ(shown("qrHints(6) qrHints(2) qrHints(2)"), std::vector<std::string>{"Open."});
  EXPECT_EQ(shown("qrHints(6)"), std::vector<std::string>{});

  engine().settings.HINTS = false;  // the player's setting holds the hint back, still armed
  EXPECT_TRUE(shown("qrHints(2)").empty());
  EXPECT_TRUE(hints().armed_a);
  engine().settings.HINTS = true;
  run("qrHints(0)");
  EXPECT_FALSE(hints().hints_active);
  EXPECT_TRUE(shown("qrHints(2)").empty());
  EXPECT_TRUE(hints().armed_a);
}

TEST_F(Hints, ItemHintsNeedTheHintItemInHand) {
  run("qrHints(1) qrHints(6)");
  world().held_item = 2;  // rope
  EXPECT_TRUE(shown("qrHints(3) qrHints(4)").empty());
  EXPECT_TRUE(hints().armed_b);

  world().held_item = 1;  // oil
  // The tries with the rope left the arming intact, so no new qrHints(6) is needed. Hints 3 and 4
  // are spent separately: the first round shows both, the repeat neither.
  EXPECT_EQ(shown("qrHints(3) qrHints(4) qrHints(3) qrHints(4)"),
            (std::vector<std::string>{"Oil taken.", "Oil kept."}));
}

TEST_F(Hints, AnEmptyHintDisarmsSilently) {
  run("qrHints(1) qrHints(6) qrHintsSet(2, '')");
  EXPECT_TRUE(shown("qrHints(2)").empty());
  EXPECT_FALSE(hints().armed_a);
  EXPECT_EQ(hints().hint_a, "");
}

TEST(InventoryGrid, CellsAreSixtyFourUnitsEveryNinetySixWithEdgesIncluded) {
  struct Case {
    float x, y;
    uint32_t cell;
  };
  // Cell 1 covers x 32 to 96 and y 64 to 128. Ten cells make a row, so y 160 starts cell 11.
  const Case cases[] = {
      {32, 64, 1},   {96, 128, 1}, {97, 96, 0},   {31, 96, 0},   {64, 129, 0},     {128, 96, 2},  {896, 96, 10},
      {960, 96, 10}, {961, 96, 0}, {64, 160, 11}, {64, 736, 71}, {928, 1088, 110}, {64, 1089, 0}, {-1, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(inventory_cell_at(c.x, c.y), c.cell) << c.x << "," << c.y;
}

}  // namespace
}  // namespace quorin
