/*
 * Checks how paths are cleaned up and where FileOps::perform puts a file or folder, with true as
 * its first argument for a copy and false for a move. The returned path is compared with the
 * expected one, and the disk is then read to see that it agrees. What a target means depends on
 * its ending, a closing slash and what already exists there; a taken name gets a number. The
 * failure tests also check that nothing was left half done.
 */
#include "builtins/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "builtins/file_paths.h"
#include "builtin_steps.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// HOME has to be set, as a std::string can't be built from a null pointer.
std::string home() { return std::getenv("HOME"); }

void writeText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FilePaths, NormalizePathTrimsExpandsAndStandardises) {
  // Trimming comes with the folding of the path: the blanks and newline go, ~ becomes the home,
  // Downloads and the .. after it cancel out, and the closing slash is dropped.
  EXPECT_EQ(Builtins::normalizePath("  ~/Downloads/../Desktop/ \n"), home() + "/Desktop");
  EXPECT_EQ(Builtins::normalizePath(" \t "), "");
  EXPECT_EQ(Builtins::normalizePath("~"), home());
  EXPECT_EQ(Builtins::normalizePath("/a//b/./c/"), "/a/b/c");
  EXPECT_EQ(Builtins::normalizePath("/"), "/");
  // A name after ~ stands for that user's home; when no such user exists the text is left as it
  // was.
  EXPECT_EQ(Builtins::normalizePath("~root/x"), "/root/x");
  EXPECT_EQ(Builtins::normalizePath("~no-such-user-here/x"), "~no-such-user-here/x");
}

TEST(FilePaths, ExtensionsAndLastComponents) {
  EXPECT_EQ(Builtins::pathExtension("archive.tar.gz"), "gz");
  EXPECT_EQ(Builtins::pathExtension("Notes"), "");
  // A dot at the very start marks a hidden file and not an ending, and a dot at the very end has
  // nothing after it, so both give an empty extension.
  EXPECT_EQ(Builtins::pathExtension(".profile"), "");
  EXPECT_EQ(Builtins::pathExtension("notes."), "");
  EXPECT_EQ(Builtins::lastPathComponent("/a/b/photo.PNG"), "photo.PNG");
  EXPECT_EQ(Builtins::lastPathComponent("plain"), "plain");
}

class FileOpsTest : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (folder / name).string(); }
  TempDir folder;
};

TEST_F(FileOpsTest, AFileGoesIntoAFolderNamedWithoutEnding) {
  writeText(at("a/report.pdf"), "pdf");
  // The target doesn't exist and has no ending while the file has one, so it is read as a folder
  // to make.
  EXPECT_EQ(Builtins::FileOps::perform(false, at("a/report.pdf"), at("Archive")), at("Archive/report.pdf"));
  EXPECT_EQ(readText(at("Archive/report.pdf")), "pdf");
  EXPECT_FALSE(fs::exists(at("a/report.pdf")));
}

TEST_F(FileOpsTest, AnItemWithoutEndingIsRenamedUnlessTheTargetEndsWithASlash) {
  writeText(at("a/Notes/one.txt"), "1");
  // Neither name has an ending, so Archive is the new name of the folder Notes and its contents
  // lie directly below.
  EXPECT_EQ(Builtins::FileOps::perform(false, at("a/Notes"), at("Archive")), at("Archive"));
  EXPECT_EQ(readText(at("Archive/one.txt")), "1");
  writeText(at("b/Notes"), "plain file");
  // The closing slash makes Shelf a folder to put the item in. It still counts with a blank after
  // it, so the blanks must be trimmed before the slash is looked for.
  EXPECT_EQ(Builtins::FileOps::perform(false, " " + at("b/Notes"), at("Shelf") + "/ "), at("Shelf/Notes"));
}

TEST_F(FileOpsTest, TakenNamesGetANumberAndNothingIsOverwritten) {
  writeText(at("src/report.pdf"), "new");
  writeText(at("src/archive.tar.gz"), "tar");
  writeText(at("src/Notes"), "notes");
  writeText(at("dest/report.pdf"), "old 1");
  writeText(at("dest/report 2.pdf"), "old 2");
  writeText(at("dest/archive.tar.gz"), "old tar");
  writeText(at("dest/Notes"), "old notes");

  // These calls depend on their order. With report.pdf and report 2.pdf taken, the first copy
  // becomes report 3.pdf, and that in turn pushes the later move to report 4.pdf. The number goes
  // before the last ending only, hence archive.tar 2.gz, and at the end of a name that has none.
  EXPECT_EQ(Builtins::FileOps::perform(true, at("src/report.pdf"), at("dest")), at("dest/report 3.pdf"));
  EXPECT_EQ(Builtins::FileOps::perform(true, at("src/archive.tar.gz"), at("dest")), at("dest/archive.tar 2.gz"));
  EXPECT_EQ(Builtins::FileOps::perform(true, at("src/Notes"), at("dest/")), at("dest/Notes 2"));
  // A full path naming an existing file keeps that file too.
  EXPECT_EQ(Builtins::FileOps::perform(false, at("src/report.pdf"), at("dest/report.pdf")), at("dest/report 4.pdf"));
  EXPECT_EQ(readText(at("dest/report.pdf")), "old 1");
  EXPECT_EQ(readText(at("dest/report 2.pdf")), "old 2");
  EXPECT_EQ(readText(at("dest/archive.tar.gz")), "old tar");
  EXPECT_EQ(readText(at("dest/Notes")), "old notes");
  EXPECT_EQ(readText(at("dest/report 3.pdf")), "new");
}

TEST_F(FileOpsTest, MovingAFileOntoItselfGivesItANumber) {
  writeText(at("same.txt"), "x");
  // The source itself takes up the target name, so the move turns into a rename to the next free
  // one.
  EXPECT_EQ(Builtins::FileOps::perform(false, at("same.txt"), at("same.txt")), at("same 2.txt"));
  EXPECT_EQ(readText(at("same 2.txt")), "x");
}

TEST_F(FileOpsTest, ACopiedFolderKeepsItsContentsLinksAndPermissions) {
  writeText(at("Project/docs/readme.txt"), "hello");
  fs::permissions(at("Project/docs/readme.txt"), fs::perms(0640));
  // The link is relative, and the copy must keep its text as it stands. Following it would leave a
  // second plain file in place of a link.
  fs::create_symlink("docs/readme.txt", at("Project/link"));
  const std::string copy = Builtins::FileOps::perform(true, at("Project"), at("Backup/"));
  EXPECT_EQ(copy, at("Backup/Project"));
  EXPECT_EQ(readText(at("Backup/Project/docs/readme.txt")), "hello");
  EXPECT_EQ(fs::status(at("Backup/Project/docs/readme.txt")).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::read_symlink(at("Backup/Project/link")), "docs/readme.txt");
  EXPECT_EQ(readText(at("Project/docs/readme.txt")), "hello");
}

TEST_F(FileOpsTest, AFailedCopyLeavesNothingBehind) {
  writeText(at("Odd/first.txt"), "1");
  // A named pipe is neither a file, a folder nor a link, so the copy of Odd fails when it gets
  // there. first.txt may already have been copied by then, as the order of a folder's entries is
  // not fixed, and must be removed again.
  ASSERT_EQ(::mkfifo(at("Odd/pipe").c_str(), 0600), 0);
  const std::string message = testing::failureOf([&] { Builtins::FileOps::perform(true, at("Odd"), at("Copy/")); });
  EXPECT_TRUE(message.starts_with("Couldn't copy \u201C" + at("Odd/pipe") + "\u201D: ")) << message;
  EXPECT_FALSE(fs::exists(at("Copy/Odd")));
  EXPECT_TRUE(fs::exists(at("Odd/first.txt")));
}

TEST_F(FileOpsTest, MovingToAnotherFileSystemCopiesThenRemoves) {
  std::error_code ignored;
  if (!fs::is_directory("/dev/shm", ignored)) GTEST_SKIP() << "no second file system at /dev/shm";
  struct stat here {}, there {};
  ::stat(folder.path().c_str(), &here);
  ::stat("/dev/shm", &there);
  // A rename can't cross from one device to another, so only different device numbers make the
  // move copy and then delete.
  if (here.st_dev == there.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system";
  // mkdtemp writes the chosen name over the six X characters, so it needs a string it can change.
  std::string pattern = "/dev/shm/brindlet-move-XXXXXX";
  const fs::path elsewhere = ::mkdtemp(pattern.data());
  writeText(elsewhere / "Album/one.jpg", "jpg");
  writeText(at("Pictures/Album/taken.jpg"), "mine");

  // Pictures already exists as a folder, so the album goes into it even without a closing slash,
  // unlike the rename to Archive above. The name Album is taken there, and the two folders must
  // not be merged.
  EXPECT_EQ(Builtins::FileOps::perform(false, (elsewhere / "Album").string(), at("Pictures")), at("Pictures/Album 2"));
  EXPECT_EQ(readText(at("Pictures/Album 2/one.jpg")), "jpg");
  EXPECT_EQ(readText(at("Pictures/Album/taken.jpg")), "mine");
  EXPECT_FALSE(fs::exists(elsewhere / "Album"));
  fs::remove_all(elsewhere, ignored);
}

TEST_F(FileOpsTest, AFolderCannotGoInsideItself) {
  writeText(at("Box/Inner/item.txt"), "x");
  // Both ways are tried because a copy into itself could go on finding its own new files, while a
  // move would cut the folder off from its parent.
  for (const bool copy : {true, false}) {
    EXPECT_EQ(testing::failureOf([&] { Builtins::FileOps::perform(copy, at("Box"), at("Box/Inner/")); }),
              at("Box") + " can't be put inside itself");
  }
  EXPECT_EQ(fs::directory_iterator(at("Box/Inner"))->path().filename(), "item.txt");

  // The same folder reached through a link is still inside itself.
  fs::create_directory_symlink(at("Box"), at("Alias"));
  // Comparing the texts of the paths would miss this, as Alias and Box share no prefix below the
  // temporary folder. New does not exist yet, so the check has to work from the nearest part that
  // does, and before any folder is made.
  for (const std::string& to : {at("Alias/Inner/"), at("Alias/New/")}) {
    EXPECT_EQ(testing::failureOf([&] { Builtins::FileOps::perform(true, at("Box"), to); }),
              at("Box") + " can't be put inside itself");
  }
  EXPECT_FALSE(fs::exists(at("Box/New")));
  EXPECT_EQ(fs::directory_iterator(at("Box/Inner"))->path().filename(), "item.txt");
}

TEST_F(FileOpsTest, AMissingSourceIsNamedAndNothingIsMade) {
  // The source is checked before the target folder is made, so a mistyped name leaves no empty
  // Made behind.
  EXPECT_EQ(testing::failureOf([&] { Builtins::FileOps::perform(false, at("nothing.pdf"), at("Made")); }),
            at("nothing.pdf") + " doesn't exist");
  EXPECT_FALSE(fs::exists(at("Made")));
}

TEST_F(FileOpsTest, AFolderThatCannotBeMadeFailsWithTheSystemsReason) {
  writeText(at("item.txt"), "x");
  writeText(at("blocker"), "a file where a folder should be");
  // A plain file stands where a parent folder is needed, so the folder can't be made. That happens
  // before the item is touched, which is why it is still in place.
  EXPECT_EQ(testing::failureOf([&] { Builtins::FileOps::perform(false, at("item.txt"), at("blocker/inner/")); }),
            "Couldn't make the folder \u201C" + at("blocker/inner") + "\u201D: Not a directory");
  EXPECT_TRUE(fs::exists(at("item.txt")));
}

}  // namespace
}  // namespace brindlet
