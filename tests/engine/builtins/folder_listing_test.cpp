/*
 * Checks which entries FolderListing::items returns, in what order, and what it says when a folder
 * can't be listed. The fixture makes files with set dates in a temporary folder and reduces the
 * result to names, or to paths below that folder when subfolders are included. Sorting is repeated
 * under several locales, and the permission test works in a child process because the superuser is
 * not held back by a folder's permissions.
 */
#include "builtins/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "support/locale_environment.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using FolderListing::Kinds;
using FolderListing::Order;
using testing::TempDir;

class FolderListingTest : public ::testing::Test {
 protected:
  // Sets the date outright, since files made in quick succession could share one. The extra minute
  // keeps each date in the past, so minutesAgo 0 means one minute old.
  void file(const std::string& name, int minutesAgo = 0) {
    const fs::path path = folder / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << name;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo + 1));
  }
  void subfolder(const std::string& name) { fs::create_directories(folder / name); }

  std::vector<std::string> names(std::string_view matching, Kinds kinds, bool subfolders, Order order) {
    std::vector<std::string> found;
    for (const auto& item : FolderListing::items(folder.path().string(), matching, kinds, subfolders, order)) {
      found.push_back(subfolders ? item.path.substr(folder.path().string().size() + 1) : item.name);
    }
    return found;
  }

  // Only a BrindletError becomes text; any other exception goes through and fails the test. The
  // fixed answer for no error can't match an expected message.
  std::string errorFor(const std::string& path, bool subfolders) {
    try {
      FolderListing::items(path, "", Kinds::both, subfolders, Order::name);
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no error)";
  }

  // What `work` gives when done by someone the folders' permissions apply to: the superuser
  // does it in a child process that has become "nobody".
  static std::string asOutsider(const std::function<std::string()>& work) {
    // An ordinary user is already bound by the permissions, so no child is needed.
    if (::geteuid() != 0) return work();
    int channel[2];
    if (::pipe(channel) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      // The group goes first: once the user id has been given up, the process may no longer change
      // its group.
      if (::setegid(65534) != 0 || ::seteuid(65534) != 0) ::_exit(2);
      const std::string answer = work();
      const ssize_t written = ::write(channel[1], answer.data(), answer.size());
      ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[1024];
    // Reads until the child has closed its end, and does so before waiting for it. The other way
    // round, an answer larger than the pipe holds would leave both processes waiting for each
    // other.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
  }

  TempDir folder;
};

using Names = std::vector<std::string>;

TEST_F(FolderListingTest, FiltersByKindNameAndHiddenness) {
  file("Shot 1.PNG");
  file("photo.jpg");
  file("photo.png.txt");
  file("a.txt");
  file("ab.txt");
  file(".hidden.png");
  subfolder("Album.png");
  subfolder(".git");

  // The pattern ignores case and must fit the whole name, so Shot 1.PNG is found and photo.png.txt
  // is not. Album.png falls out by kind and .hidden.png because it is hidden.
  EXPECT_EQ(names("*.png", Kinds::files, false, Order::name), (Names{"Shot 1.PNG"}));
  EXPECT_EQ(names("*.png, *.jpg", Kinds::files, false, Order::name), (Names{"photo.jpg", "Shot 1.PNG"}));
  EXPECT_EQ(names("?.txt", Kinds::files, false, Order::name), (Names{"a.txt"}));
  EXPECT_EQ(names("", Kinds::folders, false, Order::name), (Names{"Album.png"}));
  EXPECT_EQ(names("*.png", Kinds::both, false, Order::name), (Names{"Album.png", "Shot 1.PNG"}));
  // An empty pattern lets every name through: of six files, five are left without the hidden one.
  EXPECT_EQ(names("", Kinds::files, false, Order::name).size(), 5u);
}

TEST_F(FolderListingTest, OrdersByNameAsAPersonReadsItOrByDate) {
  file("file10.txt", 3);
  file("File2.txt", 1);
  file("file1.txt", 2);
  testing::inEveryKindOfLocale([&] {
    // Runs of digits compare as numbers, so 2 comes before 10, and the capital in File2.txt makes
    // no difference.
    EXPECT_EQ(names("", Kinds::files, false, Order::name), (Names{"file1.txt", "File2.txt", "file10.txt"}));
  });
  EXPECT_EQ(names("", Kinds::files, false, Order::newest), (Names{"File2.txt", "file1.txt", "file10.txt"}));
  EXPECT_EQ(names("", Kinds::files, false, Order::oldest), (Names{"file10.txt", "file1.txt", "File2.txt"}));
}

TEST_F(FolderListingTest, CapitalsSortAmongSmallLettersInEveryLocale) {
  for (const char* name : {"Zeta", "b", "a", "Birne"}) file(name);
  // Plain byte order would give Birne, Zeta, a, b, as capitals come before small letters there.
  testing::inEveryKindOfLocale(
      [&] { EXPECT_EQ(names("", Kinds::files, false, Order::name), (Names{"a", "b", "Birne", "Zeta"})); });
}

TEST_F(FolderListingTest, ListsEveryLevelBelowWithoutHiddenOnesOrFollowedLinks) {
  file("top.txt");
  file("b/inner.txt");
  file("b/c/deepest.txt");
  file("b/.cache/skipped.txt");
  file(".private/skipped.txt");
  fs::create_directory_symlink(folder / "b", folder / "link-to-b");

  // The link counts as an item among the files but is not entered, or inner.txt would appear a
  // second time below it. Hidden folders are not entered either.
  EXPECT_EQ(names("", Kinds::files, true, Order::name),
            (Names{"b/c/deepest.txt", "b/inner.txt", "link-to-b", "top.txt"}));
  EXPECT_EQ(names("", Kinds::folders, true, Order::name), (Names{"b", "b/c"}));
  // The pattern is held against the last name only and decides what is listed, not where to look:
  // b doesn't fit *.txt, yet the files below it are found.
  EXPECT_EQ(names("*.txt", Kinds::both, true, Order::name), (Names{"b/c/deepest.txt", "b/inner.txt", "top.txt"}));
}

TEST_F(FolderListingTest, AnEmptyFolderListsNothing) {
  EXPECT_TRUE(names("", Kinds::both, false, Order::name).empty());
  EXPECT_TRUE(names("", Kinds::both, true, Order::name).empty());
}

TEST_F(FolderListingTest, MessagesQuoteThePathAsTyped) {
  file("plain.txt");
  // The blanks around the path are part of the expected message, so the text must be kept as typed
  // even if a trimmed form is used for the search.
  const std::string typed = "  " + (folder / "missing").string() + " ";
  EXPECT_EQ(errorFor(typed, false), "There's no folder at " + typed);
  EXPECT_EQ(errorFor("   ", true), "There's no folder at    ");
  EXPECT_EQ(errorFor((folder / "plain.txt").string(), false), (folder / "plain.txt").string() + " is a file, not a folder");
}

TEST_F(FolderListingTest, AFolderThatCannotBeOpenedFailsAlsoWithSubfolders) {
  file("locked/inside.txt");
  // The other user must be able to pass through the temporary folder, or the failure would come
  // from there and not from locked.
  fs::permissions(folder.path(), fs::perms(0755));
  fs::permissions(folder / "locked", fs::perms::none);
  const std::string locked = (folder / "locked").string();
  const std::string expected = "Couldn't read the folder \u201C" + locked + "\u201D: Permission denied";
  // Both modes run in one child, as only one string comes back through the pipe; the newline
  // between them keeps the two messages apart.
  EXPECT_EQ(asOutsider([&] { return errorFor(locked, false) + "\n" + errorFor(locked, true); }),
            expected + "\n" + expected);
  // Gives the owner access again, without which an ordinary user could not delete the file inside.
  fs::permissions(folder / "locked", fs::perms(0700));
}

}  // namespace
}  // namespace brindlet
