// The login item as an autostart entry in a folder of the test's own.
#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "linux/xdg_autostart.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

TEST(XdgAutostart, OnWritesTheEntryOffRemovesItAndTheStateIsReadFromTheFile) {
  testing::TempDir config;
  const auto entry = config / "autostart" / "org.brindlet.Brindlet.desktop";
  XdgAutostart login(entry, "/usr/bin/brindlet");
  EXPECT_FALSE(login.isEnabled());
  login.setEnabled(true);
  EXPECT_TRUE(login.isEnabled());
  EXPECT_EQ(AtomicFile::readWhole(entry),
            "[Desktop Entry]\nType=Application\nName=Brindlet\nExec=/usr/bin/brindlet\nIcon=org.brindlet.Brindlet\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
  login.setEnabled(false);
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_FALSE(login.isEnabled());
  // Switching off with no entry on disk must not throw.
  login.setEnabled(false);  // already off

  // What the desktop's own settings may have written.
  for (const std::string switchedOff : {"Hidden=true", "X-GNOME-Autostart-enabled = false"}) {
    // An entry that exists can still be off. The second form has spaces around the equals sign, so
    // the reader has to trim both key and value.
    AtomicFile::write(entry, "[Desktop Entry]\nExec=brindlet\n" + switchedOff + "\n");
    EXPECT_FALSE(login.isEnabled()) << switchedOff;
  }
  // Hidden stands in a later group here, so it says nothing about the entry itself, and the login
  // item stays on.
  AtomicFile::write(entry, "[Desktop Entry]\nExec=brindlet\n[Desktop Action x]\nHidden=true\n");
  EXPECT_TRUE(login.isEnabled());
}

TEST(XdgAutostart, AProgramPathWithSpecialCharactersIsQuotedInTheExecLine) {
  // Two layers of escaping add up. Quoting puts a backslash before $, a double quote, a backtick
  // or a backslash, then the file's string rules double each backslash: $ is written with two
  // before it, and one backslash becomes four. A percent sign is doubled, as Exec uses it for
  // field codes.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/opt/my apps/brindlet", "Exec=\"/opt/my apps/brindlet\"\n"},
      {"/opt/$x/b\"q`", "Exec=\"/opt/\\\\$x/b\\\\\"q\\\\`\"\n"},
      {"/opt/a\\b/100%", "Exec=\"/opt/a\\\\\\\\b/100%%\"\n"},
      {"/opt/a\nExec=evil", "Exec=\"/opt/a Exec=evil\"\n"}};
  for (const auto& [path, line] : cases) {
    const std::string text = XdgAutostart::entryText(path);
    EXPECT_NE(text.find(line), std::string::npos) << path << "\n" << text;
    // Seven lines whatever the path: a line break in it becomes a space, so it can't add a second
    // Exec line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << path;
  }
}

TEST(XdgAutostart, AFailedChangeSaysWhy) {
  testing::TempDir config;
  // A regular file where the folder belongs makes the write fail; asking for the state afterwards
  // answers false and doesn't throw.
  AtomicFile::write(config / "autostart", "a file where the folder should be");
  XdgAutostart login(config / "autostart" / "org.brindlet.Brindlet.desktop", "/usr/bin/brindlet");
  EXPECT_THROW(login.setEnabled(true), BrindletError);
  EXPECT_FALSE(login.isEnabled());
}

}  // namespace
}  // namespace brindlet
