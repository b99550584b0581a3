/*
 * Checks how MacroHistory keeps dated versions of a macro, one file each in a folder named by the
 * macro's id. keep() takes the macro and a time, says whether it stored a version, and prunes
 * beyond the limit; versions() reads them back, newest first. The times are passed in, so the
 * tests step through hours without waiting. Several tests open a second history on the same folder
 * to try a smaller limit, since the state lies in the files.
 */
#include "stores/macro_history.h"

#include <gtest/gtest.h>

#include "engine/stores/macro_fixture.h"
#include "engine/stores/store_test_support.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::fetchMacro;
using testing::fixtureText;
using testing::readText;
using testing::TempDir;
using testing::writeText;

const Timestamp t0 = at("2026-01-01T00:00:00Z");  // 1767225600 s since 1970

struct MacroHistoryTest : ::testing::Test {
  TempDir dir;
  MacroHistory history{dir / "History"};
  std::filesystem::path folder = dir / "History" / fetchMacro().id.string();

  // Only the name differs, so every edit keeps the same id and lands in the same folder.
  Macro edited(int n) {
    Macro macro = fetchMacro();
    macro.name = "Fetch " + std::to_string(n);
    return macro;
  }
  std::vector<std::string> fileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(MacroHistoryTest, KeepsAtMostOneVersionPerSpacingAndNeverTwoEqualInARow) {
  EXPECT_TRUE(history.versions(fetchMacro().id).empty());
  EXPECT_TRUE(history.keep(fetchMacro(), t0));
  EXPECT_EQ(readText(folder / "1767225600.json"), fixtureText("macro-version.json"));

  EXPECT_FALSE(history.keep(fetchMacro(), t0 + 1h));  // equal to the newest
  // The spacing is 600 s from the newest version kept. At 599 s the edit is refused, as is one
  // dated before that version, and at exactly 600 s it is accepted. The refused calls don't move
  // the start of the count.
  EXPECT_FALSE(history.keep(edited(1), t0 + 599s));
  EXPECT_FALSE(history.keep(edited(1), t0 - 1s));
  EXPECT_TRUE(history.keep(edited(1), t0 + 600s));

  const auto versions = history.versions(fetchMacro().id);
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0], (MacroHistory::Version{t0 + 600s, edited(1)}));
  EXPECT_EQ(versions[1], (MacroHistory::Version{t0, fetchMacro()}));
}

// The two spellings of é, one code point or "e" with a combining accent, differ in bytes but count
// as equal. The hour between them rules out the spacing as the reason for the refusal.
TEST_F(MacroHistoryTest, ANameSpelledAnotherWayIsNoNewVersion) {
  Macro macro = fetchMacro();
  macro.name = "Caf\u00E9";
  EXPECT_TRUE(history.keep(macro, t0));
  macro.name = "Cafe\u0301";
  EXPECT_FALSE(history.keep(macro, t0 + 1h));
}

TEST_F(MacroHistoryTest, NamesFilesByTheNearestWholeSecond) {
  // 0.6 s rounds up to 1767225601, and 1200.4 s rounds down to 1767226800.
  EXPECT_TRUE(history.keep(edited(1), t0 + 600ms));
  EXPECT_TRUE(history.keep(edited(2), t0 + 20min + 400ms));
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"1767225601.json", "1767226800.json"}));
}

TEST_F(MacroHistoryTest, PrunesTheOldestBeyondTheLimit) {
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(history.keep(edited(i), t0 + i * 600s));
  EXPECT_EQ(fileNames().size(), 20u);
  // The twenty-first version pushes out edit 0, which leaves edit 1 as the oldest.
  EXPECT_TRUE(history.keep(edited(20), t0 + 20 * 600s));
  const auto versions = history.versions(fetchMacro().id);
  ASSERT_EQ(versions.size(), 20u);
  EXPECT_EQ(versions.back().macro, edited(1));

  MacroHistory single{dir / "History"};
  // A lowered limit applies at the next keep(), which here removes twenty versions at once, not
  // just one.
  single.limit = 1;
  EXPECT_TRUE(single.keep(edited(21), t0 + 21 * 600s));
  EXPECT_EQ(single.versions(fetchMacro().id).size(), 1u);
}

TEST_F(MacroHistoryTest, PassesOverFilesThatAreNoVersionsAndNeverPrunesThemKeepingAsideAVersionThatDoesntRead) {
  const std::vector<std::string> strangers{"latest.json", "nan.json", "inf.json", "-nan.json",
                                           "1e999.json", "1767225000.json", "notes.txt"};
  for (const std::string& name : strangers) {
    // All but one hold a readable macro, so it is their names alone that rule them out.
    // 1767225000.json is the reverse: its name is a proper time, but its text doesn't read.
    writeText(folder / name, name == "1767225000.json" ? "not a macro" : fetchMacro().toJson());
  }
  EXPECT_TRUE(history.versions(fetchMacro().id).empty());

  MacroHistory single{dir / "History"};
  single.limit = 1;
  EXPECT_TRUE(single.keep(edited(1), t0));
  // With a limit of one, this prunes the version at t0 and leaves 1767225600 + 3600 = 1767229200.
  // The strangers neither count toward the limit nor get removed.
  EXPECT_TRUE(single.keep(edited(2), t0 + 1h));
  std::vector<std::string> expected = strangers;
  std::replace(expected.begin(), expected.end(), std::string("1767225000.json"), std::string("1767225000.json.unreadable"));
  expected.push_back("1767229200.json");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(fileNames(), expected);
  EXPECT_EQ(single.versions(fetchMacro().id).size(), 1u);
}

TEST_F(MacroHistoryTest, PrunesTheVersionsOwnFile) {
  // A version kept under a name with a fraction is pruned by that name, not by a rounded one
  // that could belong to another version.
  writeText(folder / "1767225600.4.json", edited(1).toJson());
  writeText(folder / "1767225600.json", edited(2).toJson());
  MacroHistory two{dir / "History"};
  two.limit = 2;
  // This makes three versions for a limit of two. 1767225600 is older than 1767225600.4, so the
  // whole-second file goes and the one with the fraction stays.
  EXPECT_TRUE(two.keep(edited(3), t0 + 1h));
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"1767225600.4.json", "1767229200.json"}));
}

}  // namespace
}  // namespace brindlet
