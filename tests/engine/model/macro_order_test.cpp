/*
 * Checks how a list of macros is put in the user's order, how one macro is moved within it, and
 * how the order is kept on disk. The list functions return a new list and leave their argument
 * alone, which is why each test can pass the same fixture list again and again. The order itself
 * is just a list of ids, saved as a JSON array. A file that can't be used loads as an empty order,
 * and an empty order leaves the list as it stands.
 */
#include "model/macro_order.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/named_macro.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using testing::named;

// Writes each macro as its name, a slash and folder if it has one, and a space, so one text shows
// both position and folder: "A B/W C/W ". The space after the last entry is part of the expected
// texts.
std::string namesAndFolders(const std::vector<Macro>& macros) {
  std::string out;
  for (const Macro& m : macros) out += m.name + (m.folder.empty() ? "" : "/" + m.folder) + " ";
  return out;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded right after.
void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path) << content;
}

class MacroOrderTest : public ::testing::Test {
 protected:
  Macro a = named("A");
  Macro b = named("B", "W");
  Macro c = named("C", "W");
  std::vector<Macro> list = {a, b, c};
};

TEST_F(MacroOrderTest, ArrangedByFirstPositionsWithTheRestAtTheEnd) {
  EXPECT_EQ(namesAndFolders(MacroOrder::arranged(list, {})), "A B/W C/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::arranged(list, {b.id, a.id})), "B/W A C/W ");
  // An id that no macro has is skipped, and the repeated id counts only where it first appears. B
  // isn't in the order and comes last.
  EXPECT_EQ(namesAndFolders(MacroOrder::arranged(list, {c.id, Uuid::random(), c.id, a.id})), "C/W A B/W ");
  // Macros outside the order keep the sequence of the list passed in, here C before B, and are not
  // sorted.
  EXPECT_EQ(namesAndFolders(MacroOrder::arranged({c, b, a}, {a.id})), "A C/W B/W ");
}

TEST_F(MacroOrderTest, MovedOntoTakesThePlaceAndFolderOfTheTarget) {
  // Moving down the list lands after the target, and moving up lands before it. The target's
  // folder is taken over in both cases, so C loses its folder when dropped on A. The same macro
  // twice, or an unknown id on either side, changes nothing.
  EXPECT_EQ(namesAndFolders(MacroOrder::movedOnto(list, a.id, c.id)), "B/W C/W A/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedOnto(list, c.id, a.id)), "C A B/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedOnto(list, b.id, b.id)), "A B/W C/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedOnto(list, Uuid::random(), b.id)), "A B/W C/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedOnto(list, a.id, Uuid::random())), "A B/W C/W ");
}

TEST_F(MacroOrderTest, MovedToStartOfAFolder) {
  EXPECT_EQ(namesAndFolders(MacroOrder::movedToStartOf(list, a.id, "W")), "A/W B/W C/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedToStartOf(list, c.id, "W")), "A C/W B/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedToStartOf(list, a.id, "w")), "B/W C/W A/w ")
      << "a folder no other macro has: at the end";
  // The empty text stands for macros without a folder, so B leaves W and goes ahead of A, the
  // first of those.
  EXPECT_EQ(namesAndFolders(MacroOrder::movedToStartOf(list, b.id, "")), "B A C/W ");
  EXPECT_EQ(namesAndFolders(MacroOrder::movedToStartOf(list, Uuid::random(), "W")), "A B/W C/W ");
}

TEST(MacroOrderFile, SavesACompactArrayAndLoadsItBack) {
  testing::TempDir dir;
  // The nested folder doesn't exist yet, so saving has to create it.
  const auto file = dir / "nested" / "order.json";
  const Uuid first = *Uuid::parse("0a1b2c3d-4e5f-4a7b-8c9d-0e1f2a3b4c5d");
  const Uuid second = Uuid::random();
  MacroOrder::save({first, second}, file);
  EXPECT_EQ(readFile(file), "[\"0A1B2C3D-4E5F-4A7B-8C9D-0E1F2A3B4C5D\",\"" + second.string() + "\"]");
  EXPECT_EQ(MacroOrder::load(file), (std::vector<Uuid>{first, second}));

  MacroOrder::save({}, file);
  EXPECT_EQ(readFile(file), "[]");
}

TEST(MacroOrderFile, DamagedFilesReadAsAnEmptyOrder) {
  testing::TempDir dir;
  const auto file = dir / "order.json";
  EXPECT_TRUE(MacroOrder::load(file).empty()) << "missing";
  const Uuid id = Uuid::random();

  // A text that isn't an id is dropped and its neighbours are kept, but any element that isn't a
  // text makes the whole file read as empty, as the row with the 5 shows.
  writeFile(file, "[\"" + id.string() + "\",\"nonsense\",\"0a1b2c3d-4e5f-4a7b-8c9d-0e1f2a3b4c5d\"]");
  EXPECT_EQ(MacroOrder::load(file),
            (std::vector<Uuid>{id, *Uuid::parse("0A1B2C3D-4E5F-4A7B-8C9D-0E1F2A3B4C5D")}));
  for (std::string content : std::vector<std::string>{"{\"a\":1}", "not json", "[\"" + id.string() + "\",5]",
                                                      "\"" + id.string() + "\"", ""}) {
    writeFile(file, content);
    EXPECT_TRUE(MacroOrder::load(file).empty()) << content;
  }
}

TEST(MacroOrderFile, AFailedSaveLeavesTheOldFile) {
  testing::TempDir dir;
  const auto blocker = dir / "blocker";
  writeFile(blocker, "x");
  // A plain file stands where a folder is needed, so the save can't succeed. It must return
  // without throwing and leave that file's content alone.
  MacroOrder::save({Uuid::random()}, blocker / "order.json");
  EXPECT_EQ(readFile(blocker), "x");
}

}  // namespace
}  // namespace brindlet
