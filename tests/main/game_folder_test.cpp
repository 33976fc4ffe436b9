/*
 * Checks the search for the game folder against real files, folders and links in a temporary
 * directory. find_game_folder_in takes its candidates in order and returns the first with a usable
 * script, or nothing; game_folder_candidates must put the current folder first.
 */
#include "main/game_folder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(GameFolder, FirstCandidateWithAScriptWins) {
  testing::TempDir dir;
  dir.write("empty/readme.txt", "");
  dir.write("engine_only/quorin.qr", "");
  dir.write("game/morvaneth.qr", "");
  // A folder that merely has the script's name must not count as a script.
  std::filesystem::create_directories(dir / "folder_named/morvaneth.qr");
  std::filesystem::create_symlink(dir / "game/morvaneth.qr", dir / "link_morvaneth.qr");
  std::filesystem::create_directories(dir / "linked");
  std::filesystem::create_symlink(dir / "game/morvaneth.qr", dir / "linked/morvaneth.qr");
  std::filesystem::create_directories(dir / "dangling");
  // The link's target does not exist, so this candidate is passed over, while a link to a real
  // script counts.
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling/quorin.qr");

  using P = std::vector<std::filesystem::path>;
  EXPECT_EQ(find_game_folder_in(P{dir / "empty", dir / "engine_only", dir / "game"}), dir / "engine_only");
  EXPECT_EQ(find_game_folder_in(P{dir / "folder_named", dir / "dangling", dir / "linked"}), dir / "linked");
  EXPECT_EQ(find_game_folder_in(P{dir / "missing", dir / "empty"}), std::nullopt);
  EXPECT_EQ(find_game_folder_in(P{}), std::nullopt);
}

TEST(GameFolder, CandidatesStartWithTheCurrentFolder) {
  const auto candidates = game_folder_candidates();
  ASSERT_GE(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], std::filesystem::current_path());
}

}  // namespace
}  // namespace quorin
