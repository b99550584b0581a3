/*
 * Runs file writing, bounded reading and clean-up against real files in a temporary folder. A
 * write fills a temporary file beside the target and then renames it over the target, which the
 * tests follow through inode numbers, modes, entry counts and a hook called just before the
 * rename. Reading comes in two manners: read and readStart answer nullopt on failure, while
 * readWhole and readIfPresent throw a BrindletError whose sentence is compared word for word. The
 * clean-up tests tie the names of leftovers to those the writer really uses.
 */
#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/brindlet_error.h"
#include "support/file_status.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

using testing::modeOf;
using testing::statusOf;

// Counts the direct entries. The iterator passes over "." and ".." but not over other dot names,
// so a temporary file left behind, whose name starts with a dot, raises the count.
std::size_t entryCount(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, CreatesPrivateFoldersAndWritesWithTheMode) {
  testing::TempDir dir;
  // None of the three folders exists yet, so the write has to make them all, each with mode 0700,
  // while the file gets the default 0644.
  fs::path file = dir / "a/b/c/settings.json";
  AtomicFile::write(file, "{\"x\" : 1}\n");
  EXPECT_EQ(AtomicFile::read(file), "{\"x\" : 1}\n");
  EXPECT_EQ(modeOf(file), 0644u);
  EXPECT_EQ(modeOf(dir / "a"), 0700u);
  EXPECT_EQ(modeOf(dir / "a/b/c"), 0700u);

  fs::path secret = dir / "a/secret";
  // An empty file is still a file: reading it gives an empty string, which must stay distinct from
  // the nullopt of a failed read.
  AtomicFile::write(secret, "", 0600);
  EXPECT_EQ(AtomicFile::read(secret), "");
  EXPECT_EQ(modeOf(secret), 0600u);
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  fs::path file = dir / "data.json";
  // The first content is far longer than the second, so writing over it in place without cutting
  // it off would leave a tail of it behind "short".
  AtomicFile::write(file, std::string(100000, 'a'));
  // The temporary file exists while the old one still holds the name, so the two can't share an
  // inode number. An unchanged number would mean the old file was written in place.
  ino_t before = statusOf(file).st_ino;
  AtomicFile::write(file, "short");
  // A new file took the name: whoever still reads the old one reads it whole.
  EXPECT_NE(statusOf(file).st_ino, before);
  EXPECT_EQ(AtomicFile::read(file), "short");
  EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(AtomicFile, AFailureBeforeReplacingKeepsTheOldFile) {
  testing::TempDir dir;
  fs::path file = dir / "data.json";
  AtomicFile::write(file, "old");
  // Kept outside the hook so that the test can look for the temporary file once the write has
  // given up.
  fs::path seenTemporary;
  // The hook runs when the new content is complete but the target still has its old one. The
  // temporary file must lie in the target's own folder, because a rename works only within one
  // file system.
  auto failBeforeReplacing = [&](const fs::path& temporary) {
    seenTemporary = temporary;
    EXPECT_EQ(AtomicFile::read(temporary), "new");
    EXPECT_EQ(temporary.parent_path(), dir.path());
    // Throwing here plays a failure at the last moment. The write has to remove its temporary file
    // and let the error through.
    throw BrindletError::message("No space left on device");
  };
  EXPECT_THROW(AtomicFile::write(file, "new", 0644, failBeforeReplacing), BrindletError);
  EXPECT_EQ(AtomicFile::read(file), "old");
  EXPECT_FALSE(fs::exists(seenTemporary));
  EXPECT_EQ(entryCount(dir.path()), 1u);
}

TEST(AtomicFile, ReportsTheSystemsSentence) {
  testing::TempDir dir;
  AtomicFile::write(dir / "plain", "x");
  try {
    // "plain" is a file, so no folder can be made or entered at that place. The expected text is
    // the system's own message for that error, in English.
    AtomicFile::write(dir / "plain/inside.json", "x");
    FAIL() << "writing below a file must fail";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Not a directory");
  }
  EXPECT_THROW(AtomicFile::createPrivateDirectory(dir / "plain/sub"), BrindletError);

  // The rename itself fails when a folder holds the name; the temporary file goes away.
  fs::create_directory(dir / "folder");
  try {
    AtomicFile::write(dir / "folder", "x");
    FAIL() << "replacing a folder must fail";
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Is a directory");
  }
  // The two entries are "plain" and "folder"; a third would be the temporary file of the failed
  // rename.
  EXPECT_EQ(entryCount(dir.path()), 2u);

  // A folder that cannot be written into (root ignores permissions, so only check as a user).
  if (::geteuid() != 0) {
    fs::create_directory(dir / "locked");
    // The folder can still be listed and entered, but nothing can be created in it, so the write
    // already fails at its temporary file.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    try {
      AtomicFile::write(dir / "locked/data.json", "x");
      FAIL() << "writing into a read-only folder must fail";
    } catch (const BrindletError& error) {
      EXPECT_EQ(error.description(), "Permission denied");
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(entryCount(dir / "locked"), 0u);
  }
}

TEST(AtomicFile, CreatePrivateDirectoryKeepsExistingFolders) {
  testing::TempDir dir;
  fs::create_directory(dir / "shared");
  // This makes 0750: everything for the owner, reading and entering for the group. A parent that
  // exists must keep that mode, and just the folder that is added becomes 0700.
  fs::permissions(dir / "shared",
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // The trailing slash gives the path an empty last part. The folder before it must still be made,
  // with the private mode.
  AtomicFile::createPrivateDirectory(dir / "shared/Brindlet/");
  EXPECT_EQ(modeOf(dir / "shared"), 0750u);
  EXPECT_EQ(modeOf(dir / "shared/Brindlet"), 0700u);
  AtomicFile::createPrivateDirectory(dir / "shared/Brindlet");  // already there: fine
}

TEST(AtomicFile, ReadGivesNothingForWhatCannotBeRead) {
  testing::TempDir dir;
  EXPECT_EQ(AtomicFile::read(dir / "missing"), std::nullopt);
  EXPECT_EQ(AtomicFile::read(dir.path()), std::nullopt);
  // The length is passed because a string built from the literal alone would end at the zero byte.
  // Reading must return all three bytes.
  std::ofstream(dir / "binary", std::ios::binary) << std::string("a\0b", 3);
  EXPECT_EQ(AtomicFile::read(dir / "binary"), std::string("a\0b", 3));
}

// A pipe would wait for a writer forever and a device would fill the memory: only regular
// files are read, without waiting, and only up to the bound.
TEST(AtomicFile, ReadsOnlyRegularFilesUpToTheBound) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.json");
  fs::create_directory(dir / "folder.json");
  std::ofstream(dir / "large.json");
  // Growing the file sets its size without writing 64 MB of content. One byte over the bound is
  // enough for it to be refused.
  fs::resize_file(dir / "large.json", AtomicFile::maxReadBytes + 1);
  std::ofstream(dir / "plain.json") << "{}";
  fs::create_symlink(dir / "plain.json", dir / "link.json");

  const struct {
    const char* name;
    const char* sentence;
  } refused[] = {
      {"pipe.json", "The file couldn't be read because it isn't a regular file."},
      {"zero.json", "The file couldn't be read because it isn't a regular file."},
      {"folder.json", "The file couldn't be read."},
      {"large.json", "The file couldn't be read because it is larger than 64 MB."},
      {"missing.json", "The file couldn't be read."},
  };
  // Each name is tried in both manners: readWhole must throw the sentence, and read must turn the
  // same failure into nullopt.
  for (const auto& c : refused) {
    try {
      AtomicFile::readWhole(dir / c.name);
      ADD_FAILURE() << c.name << " was read";
    } catch (const BrindletError& e) {
      EXPECT_EQ(e.description(), c.sentence) << c.name;
    }
    EXPECT_EQ(AtomicFile::read(dir / c.name), std::nullopt) << c.name;
  }
  // A link to a regular file is read like the file itself, so zero.json was refused for the device
  // it leads to and not for being a link.
  EXPECT_EQ(AtomicFile::read(dir / "link.json"), "{}");
}

// Each kind of outside file has a bound of its own, said in the sentence; a file's first
// bytes are read the same way, never from a pipe or a device.
TEST(AtomicFile, ReadsUpToTheBoundItIsGivenAndTheStartOfRegularFilesOnly) {
  testing::TempDir dir;
  std::ofstream(dir / "entry") << std::string(2048, 'x');
  // The bound is inclusive: 2048 bytes pass a limit of 2048 and fail one of 2047.
  EXPECT_EQ(AtomicFile::read(dir / "entry", 2048), std::string(2048, 'x'));
  EXPECT_EQ(AtomicFile::read(dir / "entry", 2047), std::nullopt);
  // A limit that is a whole number of units is told in that unit, so 1 << 10 reads "1 KB". 1500 is
  // no multiple of 1024 and stays in bytes.
  const struct {
    std::size_t limit;
    const char* sentence;
  } bounds[] = {
      {std::size_t{1} << 10, "The file couldn't be read because it is larger than 1 KB."},
      {1500, "The file couldn't be read because it is larger than 1500 bytes."},
  };
  for (const auto& c : bounds) {
    try {
      AtomicFile::readIfPresent(dir / "entry", c.limit);
      ADD_FAILURE() << c.limit << " was read";
    } catch (const BrindletError& e) {
      EXPECT_EQ(e.description(), c.sentence);
    }
  }
  EXPECT_EQ(AtomicFile::sizeText(std::size_t{8} << 20), "8 MB");

  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  // Asking for the start of a longer file is no failure: four of the 2048 bytes come back.
  EXPECT_EQ(AtomicFile::readStart(dir / "entry", 4), "xxxx");
  EXPECT_EQ(AtomicFile::readStart(dir / "pipe", 4), std::nullopt);
  EXPECT_EQ(AtomicFile::readStart(dir / "zero", 4), std::nullopt);
  EXPECT_EQ(AtomicFile::readStart(dir / "missing", 4), std::nullopt);
}

TEST(AtomicFile, RemovesOnlyStaleLeftoversOfItsOwnWrites) {
  testing::TempDir dir;
  // A stale file has its time set back by an hour, which the clean-up takes as old enough. The
  // others keep the present time, like a write still under way.
  const auto make = [&](const std::string& name, bool stale) {
    std::ofstream(dir / name) << "partial";
    if (stale) {
      fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
  };
  make("data.json", true);
  make(".data.json.a1B2c3", true);   // a crashed write of data.json
  make(".data.json.Zz9Yy8", false);  // a write that may still be going on
  make(".other.json.x1Y2z3", true);  // a crashed write of another file
  make(".notes.txt.x1Y2z3", true);   // another file kind
  // Five characters follow the last dot where the writer uses six. The next name has six, but one
  // is a dash and not a letter or digit.
  make(".data.json.a1B2c", true);    // not the writer's pattern
  make(".data.json.a1-2c3", true);
  make(".data.json", true);
  fs::create_directory(dir / ".folder.json.a1B2c3");

  // Clears up after one target only, so the equally old leftover of other.json stays until the
  // sweep of the whole folder below.
  AtomicFile::removeLeftoversOf(dir / "data.json");
  EXPECT_FALSE(fs::exists(dir / ".data.json.a1B2c3"));
  EXPECT_TRUE(fs::exists(dir / ".other.json.x1Y2z3"));

  // The extension is that of the target inside the leftover's name, so .other.json.x1Y2z3 goes and
  // .notes.txt.x1Y2z3 stays.
  AtomicFile::removeLeftoversIn(dir.path(), ".json");
  EXPECT_FALSE(fs::exists(dir / ".other.json.x1Y2z3"));
  for (const char* kept : {"data.json", ".data.json.Zz9Yy8", ".notes.txt.x1Y2z3", ".data.json.a1B2c",
                           ".data.json.a1-2c3", ".data.json", ".folder.json.a1B2c3"}) {
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  }

  // What a write cut off before its rename leaves is named like the first of these.
  std::string temporaryName;
  EXPECT_THROW(AtomicFile::write(dir / "data.json", "new", 0644,
                                 [&](const fs::path& temporary) {
                                   temporaryName = temporary.filename().string();
                                   throw BrindletError::message("cut off");
                                 }),
               BrindletError);
  // The prefix ".data.json." has 11 characters and the random part 6, which makes 17. If the
  // writer's naming changes, the clean-up's pattern has to change with it.
  EXPECT_TRUE(temporaryName.starts_with(".data.json.") && temporaryName.size() == 17)
      << temporaryName;
}

}  // namespace
}  // namespace brindlet
