/*
 * Checks where the program's files are placed: data below XDG_DATA_HOME and the defaults below
 * XDG_CONFIG_HOME, with folders under HOME standing in for a value that can't be used. The first
 * two tests set these variables before asking for a path, and ScopedEnvironment puts the old
 * values back at the end of its scope. The last test sets none, so the environment it runs in must
 * lead to folders that don't exist yet.
 */
#include "base/app_info.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/scoped_environment.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

TEST(AppInfo, FollowsTheXdgFolders) {
  // HOME gets a known value too, so a path that wrongly fell back would show up as one below
  // /home/person.
  testing::ScopedEnvironment home("HOME", "/home/person");
  testing::ScopedEnvironment data("XDG_DATA_HOME", "/data");
  testing::ScopedEnvironment config("XDG_CONFIG_HOME", "/config");
  EXPECT_EQ(AppInfo::supportDirectory(), fs::path("/data/Brindlet"));
  EXPECT_EQ(AppInfo::macrosDirectory(), fs::path("/data/Brindlet/Macros"));
  EXPECT_EQ(AppInfo::proposalsDirectory(), fs::path("/data/Brindlet/Proposals"));
  EXPECT_EQ(AppInfo::pluginsDirectory(), fs::path("/data/Brindlet/Plugins"));
  EXPECT_EQ(AppInfo::activityFile(), fs::path("/data/Brindlet/activity.json"));
  EXPECT_EQ(AppInfo::globalsFile(), fs::path("/data/Brindlet/globals.json"));
  EXPECT_EQ(AppInfo::userDefaultsFile(), fs::path("/config/Brindlet/defaults.json"));
}

TEST(AppInfo, FallsBackToTheHomeFolderWhenXdgIsUnsetOrRelative) {
  testing::ScopedEnvironment home("HOME", "/home/person");
  {
    testing::ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(AppInfo::supportDirectory(), fs::path("/home/person/.local/share/Brindlet"));
    EXPECT_EQ(AppInfo::userDefaultsFile(), fs::path("/home/person/.config/Brindlet/defaults.json"));
  }
  {
    // A relative or empty value counts as unset, as the XDG rules ask; otherwise the files would
    // depend on the working folder.
    testing::ScopedEnvironment data("XDG_DATA_HOME", "relative/data");
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", "");
    EXPECT_EQ(AppInfo::globalsFile(), fs::path("/home/person/.local/share/Brindlet/globals.json"));
    EXPECT_EQ(AppInfo::userDefaultsFile(), fs::path("/home/person/.config/Brindlet/defaults.json"));
  }
}

TEST(AppInfo, ComputesWithoutCreatingAnything) {
  fs::path support = AppInfo::supportDirectory();
  EXPECT_EQ(support.filename(), "Brindlet");
  // The results are dropped on purpose: the calls are made for the side effects they must not
  // have.
  AppInfo::macrosDirectory();
  AppInfo::userDefaultsFile();
  EXPECT_FALSE(fs::exists(support));
  EXPECT_FALSE(fs::exists(AppInfo::userDefaultsFile().parent_path()));
}

}  // namespace
}  // namespace brindlet
