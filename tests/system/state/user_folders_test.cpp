// The Pictures folder as xdg-user-dirs records it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/scoped_environment.h"
#include "state/user_folders.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

TEST(UserFolders, PicturesFromUserDirsElseTheHomeFoldersPictures) {
  testing::TempDir dir;
  testing::ScopedEnvironment home("HOME", "/home/anna");
  testing::ScopedEnvironment config("XDG_CONFIG_HOME", dir.path().c_str());
  struct Case {
    std::string file;
    std::string pictures;
  };
  // A leading blank, a comment line and other keys don't hinder the lookup, and \" inside the
  // value becomes a plain quote. A relative path, an unclosed quote or an absent key falls back to
  // Pictures in the home folder.
  const std::vector<Case> cases{
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/anna/Bilder"},
      {"# made by hand\n  XDG_PICTURES_DIR=\"/srv/shots\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/srv/shots"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/anna/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/anna"},
      {"XDG_PICTURES_DIR=\"relative/Pics\"\n", "/home/anna/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Unclosed\n", "/home/anna/Pictures"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/anna/Pictures"},
  };
  for (const Case& c : cases) {
    // Opening truncates the file, so each case replaces the one before, and the stream is closed
    // before pictures() reads it.
    std::ofstream(dir / "user-dirs.dirs") << c.file;
    EXPECT_EQ(UserFolders::pictures(), c.pictures) << c.file;
  }
  // Covers the missing file, and clears the path, since mkfifo fails where a file already exists.
  std::filesystem::remove(dir / "user-dirs.dirs");
  EXPECT_EQ(UserFolders::pictures(), "/home/anna/Pictures");
  // Another program's file: a pipe in its place is never waited on.
  ASSERT_EQ(::mkfifo((dir / "user-dirs.dirs").c_str(), 0600), 0);
  // Nothing writes to the pipe, so an ordinary blocking open would hang here.
  EXPECT_EQ(UserFolders::pictures(), "/home/anna/Pictures");
}

}  // namespace
}  // namespace brindlet
