// The developer commands: the icon set written without a display, the usage lines and unknown
// scenes, and Qt loaded by the commands that draw and by no other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_brindlet.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::brindlet;
using testing::printed;

// Runs the built program's icon, demo and snapshot commands and compares exit code, output and
// error text. Most runs drop both display variables, so drawing has to work without a screen.
// Written pictures go to a temporary folder, where the tests check that they exist or read their
// size from the file header. The last test uses the loader's own messages to tell which commands
// load Qt.
const std::vector<std::string> withoutDisplay = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};

// The width and height a PNG file's header gives.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Zeroed first, so a missing or empty file gives 0 by 0 and fails the comparison instead of
  // reading stray bytes.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG numbers are big-endian. After the 8-byte signature and the header chunk's length and type,
  // the width starts at byte 16 and the height at 20. The bytes 0 0 4 0 give 4 << 8 = 1024.
  const auto big = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {big(16), big(20)};
}

TEST(IconCommand, WritesTheTenFilesWithoutADisplayAndAgainOnARerun) {
  testing::TempDir dir;
  // Neither "a" nor the folder in it exists yet, so the command has to create both levels.
  const fs::path folder = dir.path() / "a" / "out.iconset";
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(brindlet({"icon", folder.string()}, withoutDisplay), printed("", "", 0));
    const std::vector<std::pair<std::string, int>> expected = {
        {"icon_16x16.png", 16},    {"icon_16x16@2x.png", 32},   {"icon_32x32.png", 32},
        {"icon_32x32@2x.png", 64}, {"icon_128x128.png", 128},   {"icon_128x128@2x.png", 256},
        {"icon_256x256.png", 256}, {"icon_256x256@2x.png", 512}, {"icon_512x512.png", 512},
        {"icon_512x512@2x.png", 1024}};
    for (const auto& [name, pixels] : expected) EXPECT_EQ(pngSize(folder / name), std::pair(pixels, pixels)) << name;
    // The loop above can't notice files it doesn't list; the count of ten does.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 10);
    // Empties one icon after each round. The second round then passes only if the command writes
    // over an existing file, as 0 bytes would read as 0 by 0.
    fs::resize_file(folder / "icon_16x16.png", 0);
  }
}

TEST(IconCommand, UsageAndFailures) {
  const std::string usage = "Usage: Brindlet icon out.iconset\n";
  EXPECT_EQ(brindlet({"icon"}), printed(usage, "", 64));
  EXPECT_EQ(brindlet({"icon", "a", "b"}), printed(usage, "", 64));

  testing::TempDir dir;
  // A plain file stands where a parent folder is needed, so creating the folder fails even for
  // root, which a folder without write permission wouldn't ensure.
  std::ofstream(dir.path() / "file") << "x";
  const auto failed = brindlet({"icon", (dir.path() / "file" / "out.iconset").string()}, withoutDisplay);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_THAT(failed.stdout, StartsWith("Couldn't write the icons: "));
  EXPECT_THAT(failed.stdout, HasSubstr("Not a directory"));
  EXPECT_EQ(failed.stderr, "");
}

TEST(DemoAndSnapshot, UsageAndUnknownScenes) {
  EXPECT_EQ(brindlet({"demo"}), printed("Usage: Brindlet demo <folder of app icons> [dark]\n", "", 64));
  // Every scene, with what follows its name.
  const std::string usage =
      "Usage: snapshot editor <example id or exchange file> out.png [open] [tall] | post out.png [channel] | "
      "test-values out.png | sidebar out.png | import out.png [exchange file] | change out.png | accounts out.png | "
      "add-account out.png | plugins out.png [open] | permissions out.png | gallery out.png | palette out.png | "
      "guide-14pt out.png | guide-held-10pt out.png | guide-held-14pt out.png\n";
  EXPECT_EQ(brindlet({"snapshot", "gallery"}, withoutDisplay), printed(usage, "", 64));
  for (const char* scene : {"nothing"}) {
    EXPECT_EQ(brindlet({"snapshot", scene, "a", "out.png"}, withoutDisplay),
              printed("Unknown scene \u201C" + std::string(scene) + "\u201D\n", "", 64));
  }
  // An editor example that is no template and no exchange file, or no picture's path: the
  // examples' ids, without "blank".
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"snapshot", "editor", "nope", "out.png"}, {"snapshot", "editor", "blank"}}) {
    const auto examples = brindlet(words, withoutDisplay);
    EXPECT_EQ(examples.exitCode, 64);
    EXPECT_THAT(examples.stdout, StartsWith("Examples: hotkey, time, "));
    // The next test shows that "blank" can be drawn, yet the list of examples leaves it out.
    EXPECT_THAT(examples.stdout, Not(HasSubstr("blank")));
  }
}

TEST(DemoAndSnapshot, DrawsTheEditorOfTheBlankExample) {
  testing::TempDir dir;
  const std::string out = (dir.path() / "blank.png").string();
  EXPECT_EQ(brindlet({"snapshot", "editor", "blank", out}, withoutDisplay), printed("Wrote " + out + "\n", "", 0));
  EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(IconCommand, OnlyTheDrawingCommandLoadsQt) {
  testing::TempDir dir;
  // With LD_DEBUG=libs the dynamic loader reports on standard error the libraries it looks for, so
  // Qt's name appears there only if it is wanted.
  const auto icon = brindlet({"icon", (dir.path() / "out.iconset").string()}, {"LD_DEBUG=libs"});
  EXPECT_THAT(icon.stderr, HasSubstr("libQt6Gui"));
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"help"}, {"validate", (dir.path() / "none.json").string()}, {"macros"}}) {
    // The shorter "libQt6" rules out every Qt 6 module, not just Gui. Exit codes don't matter
    // here, so validating a missing file will do.
    EXPECT_THAT(brindlet(command, {"LD_DEBUG=libs"}).stderr, Not(HasSubstr("libQt6"))) << command.front();
  }
}

}  // namespace
}  // namespace brindlet
