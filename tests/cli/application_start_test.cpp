// What a starting copy hands over to the running one.
#include <gtest/gtest.h>

#include <fstream>

#include "start/application_start.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

// Checks how command-line arguments become links for the running copy, and the sentence a second
// copy prints before it quits.
TEST(ApplicationStart, ArgumentsBecomeLinksAndFileLinks) {
  testing::TempDir folder;
  const auto file = folder / "Shared macro #1.brindlet";
  std::ofstream(file) << "{}";
  // Two of the five arguments survive, in their order: the link unchanged, and the existing file
  // with its spaces as %20 and its # as %23. The missing file, the option and the empty text yield
  // nothing.
  const std::vector<std::string> links = ApplicationStart::links(
      {"brindlet://run/ABC?x=1", file.string(), (folder / "missing.brindlet").string(), "-psn_0_42", ""});
  EXPECT_EQ(links, (std::vector<std::string>{"brindlet://run/ABC?x=1",
                                             "file://" + folder.path().string() + "/Shared%20macro%20%231.brindlet"}));
}

TEST(ApplicationStart, TheSentenceNamesWhereTheRunningCopyIs) {
  EXPECT_EQ(ApplicationStart::alreadyRunning("/usr/bin/brindlet"),
            "Brindlet is already running from /usr/bin/brindlet, so this copy quits.\n");
  EXPECT_EQ(ApplicationStart::alreadyRunning("elsewhere"),
            "Brindlet is already running from elsewhere, so this copy quits.\n");
}

}  // namespace
}  // namespace brindlet
