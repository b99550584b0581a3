#include "base/program_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "module";
}

// An installed copy loads the modules installed with it, even where an older install left its
// modules in bin/; the build, which has no module folder, loads the ones beside the program.
TEST(ProgramModule, AnInstalledCopyLoadsFromItsModuleFolderAndTheBuildFromBesideItself) {
  testing::TempDir dir;
  touch(dir / "prefix/lib/brindlet/libbrindlet-web.so");
  touch(dir / "prefix/bin/libbrindlet-web.so");
  touch(dir / "build/app/libbrindlet-web.so");

  EXPECT_EQ(ProgramModule::locate(dir / "prefix/bin/brindlet", "libbrindlet-web.so"),
            dir / "prefix/lib/brindlet/libbrindlet-web.so");
  EXPECT_EQ(ProgramModule::locate(dir / "build/app/brindlet", "libbrindlet-web.so"),
            dir / "build/app/libbrindlet-web.so");
  // Missing from both: the place beside the program, which the loading failure then names.
  EXPECT_EQ(ProgramModule::locate(dir / "prefix/bin/brindlet", "libbrindlet-other.so"),
            dir / "prefix/bin/libbrindlet-other.so");
}

}  // namespace
}  // namespace brindlet
