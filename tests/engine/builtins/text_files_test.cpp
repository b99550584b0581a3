/*
 * Checks reading and writing of text files against a real file system in a temporary folder.
 * Reading accepts regular files only and mends invalid UTF-8; writing either appends or replaces,
 * depending on its last argument. Named pipes stand in for files that could block forever, and
 * failures are compared by their full message.
 */
#include "builtins/text_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/brindlet_error.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Reads the raw bytes without TextFiles::read, so a fault in reading can't hide one in writing.
std::string readBack(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextFilesTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (folder / name).string(); }
  TempDir folder;
};

TEST_F(TextFilesTest, ReadsARegularFileAsText) {
  std::ofstream(at("notes.txt"), std::ios::binary) << "caf\xC3\xA9 \xFF end";
  // C3 A9 is é in UTF-8, while FF can't occur in UTF-8 and becomes U+FFFD instead of failing the
  // read.
  EXPECT_EQ(TextFiles::read(at("notes.txt")), "caf\u00E9 \uFFFD end");
}

TEST_F(TextFilesTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  fs::create_directory(at("folder"));
  // An ordinary open of a pipe with no writer would wait, and /dev/zero never ends, so a missing
  // check would hang the test rather than fail it.
  for (const std::string& path : {at("pipe"), at("folder"), at("missing.txt"), std::string("/dev/zero")}) {
    try {
      TextFiles::read(path);
      ADD_FAILURE() << path << " was read";
    } catch (const BrindletError& error) {
      EXPECT_EQ(error.description(), "Couldn't read " + path);
    }
  }
}

TEST_F(TextFilesTest, AppendMakesAMissingFileAndAddsToAnExistingOne) {
  const std::string path = at("deep/er/log.txt");
  // The folders deep and er don't exist yet and are made along the way. Nothing is put between
  // appended texts, hence "twothree" below.
  TextFiles::write(path, "one\n", true);
  TextFiles::write(path, "two", true);
  TextFiles::write(path, "three", true);
  EXPECT_EQ(readBack(path), "one\ntwothree");
}

TEST_F(TextFilesTest, AppendingToAPipeFailsAtOnceWhenNobodyReadsIt) {
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  try {
    TextFiles::write(at("pipe"), "text", true);
    ADD_FAILURE() << "the write did not fail";
  } catch (const BrindletError& error) {
    // This is the system's text for ENXIO, which a non-blocking open for writing gives when a pipe
    // has no reader.
    EXPECT_EQ(error.description(), "Couldn't write \u201C" + at("pipe") + "\u201D: No such device or address");
  }

  // O_NONBLOCK lets this open return although nobody is writing yet.
  const int reader = ::open(at("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TextFiles::write(at("pipe"), "text", true);
  // The buffer is zeroed and larger than the four bytes expected, so they end in a null for
  // std::string.
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got), "text");
  ::close(reader);
}

TEST_F(TextFilesTest, ReplacingThroughALinkWritesTheFileItLeadsTo) {
  TextFiles::write(at("real/settings.conf"), "old", false);
  fs::create_symlink(at("real/settings.conf"), at("settings.conf"));
  // Replacing must follow the link: putting a new file at this path would turn the link into a
  // plain file and leave the real one old.
  TextFiles::write(at("settings.conf"), "new", false);
  EXPECT_TRUE(fs::is_symlink(at("settings.conf")));
  EXPECT_EQ(readBack(at("real/settings.conf")), "new");
}

TEST_F(TextFilesTest, ANewFileFollowsTheFileModeMaskAndReplacingKeepsThePermissions) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    // The mask belongs to the whole process, so the old one is put back straight after the write.
    // 022 gives 0644 and 077 gives 0600.
    const mode_t before = ::umask(mask);
    TextFiles::write(at("new.txt"), "made", false);
    ::umask(before);
    EXPECT_EQ(fs::status(at("new.txt")).permissions(), fs::perms(0666 & ~mask)) << std::oct << mask;
    // Without this the second round would replace an existing file, which keeps its permissions,
    // and the new mask would go untested.
    fs::remove(at("new.txt"));
  }

  const std::string path = at("script.sh");
  TextFiles::write(path, "old", false);
  fs::permissions(path, fs::perms(0750));
  TextFiles::write(path, "new", false);
  EXPECT_EQ(readBack(path), "new");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0750));
}

TEST_F(TextFilesTest, AFailedWriteSaysWhyAndLeavesTheOldContent) {
  fs::create_directory(at("taken"));
  try {
    TextFiles::write(at("taken"), "text", false);
    ADD_FAILURE() << "a folder was replaced by a file";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Couldn't write \u201C" + at("taken") + "\u201D: Is a directory");
  }
  EXPECT_TRUE(fs::is_directory(at("taken")));
}

}  // namespace
}  // namespace brindlet
