/*
 * Writes, reads and damages one JSON file of remembered themes in a temporary folder, and checks
 * both what comes back for each desktop and the exact text on disk. The steps build on each other,
 * each starting from the file the one before it left.
 */
#include "actions/remembered_themes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/atomic_file.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

using ThemeSwitch::Memory;

// One desktop's themes never take another's place, and a file nobody can read is kept aside
// rather than written over.
TEST(RememberedThemes, EachDesktopKeepsItsOwnAndAnUnreadableFileIsSetAside) {
  testing::TempDir folder;
  const std::filesystem::path file = folder / "Brindlet/appearance-themes.json";
  // Neither the file nor its folder has been made yet: that reads as nothing remembered, and the
  // first write has to manage without the folder.
  EXPECT_EQ(RememberedThemes::read(file, "xfce"), Memory{});

  const Memory kde{.own = {.light = "BreezeClassic", .dark = "MidnightDark"}, .shown = "BreezeClassic"};
  RememberedThemes::write(file, "kde", kde);
  RememberedThemes::write(file, "xfce", {.own = {.light = "Xfce"}});
  EXPECT_EQ(RememberedThemes::read(file, "kde"), kde);
  EXPECT_EQ(RememberedThemes::read(file, "xfce"), Memory{.own = {.light = "Xfce"}});
  EXPECT_EQ(AtomicFile::read(file), std::optional<std::string>(
                                        "{\n  \"kde\" : {\n    \"dark\" : \"MidnightDark\",\n    \"light\" : "
                                        "\"BreezeClassic\",\n    \"shown\" : \"BreezeClassic\"\n  },\n  \"xfce\" : "
                                        "{\n    \"light\" : \"Xfce\"\n  }\n}"));
  // An empty memory clears KDE's themes and leaves XFCE's alone.
  RememberedThemes::write(file, "kde", {});
  EXPECT_EQ(RememberedThemes::read(file, "kde"), Memory{});
  EXPECT_EQ(RememberedThemes::read(file, "xfce"), Memory{.own = {.light = "Xfce"}});

  // Damage is skipped piece by piece: the number under "light" is dropped while "dark" beside it
  // still counts.
  std::ofstream(file) << R"({"xfce": {"light": 7, "dark": "Nordic-dark"}, "kde": "BreezeDark"})";
  EXPECT_EQ(RememberedThemes::read(file, "xfce"), Memory{.own = {.dark = "Nordic-dark"}});
  EXPECT_EQ(RememberedThemes::read(file, "kde"), Memory{});

  std::ofstream(file) << "[\"Xfce\"]";
  EXPECT_EQ(RememberedThemes::read(file, "xfce"), Memory{});
  // A list at the top can't hold desktops, so the read leaves its bytes under the added ending.
  EXPECT_EQ(AtomicFile::read(file.string() + ".unreadable"), std::optional<std::string>("[\"Xfce\"]"));
}

}  // namespace
}  // namespace brindlet
