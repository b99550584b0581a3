#include "builtins/folder_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/brindlet_error.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using FolderListing::Kinds;
using FolderListing::Order;
using testing::TempDir;

class FolderListingTest : public ::testing::Test {
 protected:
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

  std::string errorFor(const std::string& path, bool subfolders) {
    try {
      FolderListing::items(path, "", Kinds::both, subfolders, Order::name);
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no error)";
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

  EXPECT_EQ(names("*.png", Kinds::files, false, Order::name), (Names{"Shot 1.PNG"}));
  EXPECT_EQ(names("*.png, *.jpg", Kinds::files, false, Order::name), (Names{"photo.jpg", "Shot 1.PNG"}));
  EXPECT_EQ(names("?.txt", Kinds::files, false, Order::name), (Names{"a.txt"}));
  EXPECT_EQ(names("", Kinds::folders, false, Order::name), (Names{"Album.png"}));
  EXPECT_EQ(names("*.png", Kinds::both, false, Order::name), (Names{"Album.png", "Shot 1.PNG"}));
  EXPECT_EQ(names("", Kinds::files, false, Order::name).size(), 5u);
}

TEST_F(FolderListingTest, OrdersByNameAsAPersonReadsItOrByDate) {
  file("file10.txt", 3);
  file("File2.txt", 1);
  file("file1.txt", 2);
  EXPECT_EQ(names("", Kinds::files, false, Order::name), (Names{"file1.txt", "File2.txt", "file10.txt"}));
  EXPECT_EQ(names("", Kinds::files, false, Order::newest), (Names{"File2.txt", "file1.txt", "file10.txt"}));
  EXPECT_EQ(names("", Kinds::files, false, Order::oldest), (Names{"file10.txt", "file1.txt", "File2.txt"}));
}

TEST_F(FolderListingTest, ListsEveryLevelBelowWithoutHiddenOnesOrFollowedLinks) {
  file("top.txt");
  file("b/inner.txt");
  file("b/c/deepest.txt");
  file("b/.cache/skipped.txt");
  file(".private/skipped.txt");
  fs::create_directory_symlink(folder / "b", folder / "link-to-b");

  EXPECT_EQ(names("", Kinds::files, true, Order::name),
            (Names{"b/c/deepest.txt", "b/inner.txt", "link-to-b", "top.txt"}));
  EXPECT_EQ(names("", Kinds::folders, true, Order::name), (Names{"b", "b/c"}));
  EXPECT_EQ(names("*.txt", Kinds::both, true, Order::name), (Names{"b/c/deepest.txt", "b/inner.txt", "top.txt"}));
}

TEST_F(FolderListingTest, AnEmptyFolderListsNothing) {
  EXPECT_TRUE(names("", Kinds::both, false, Order::name).empty());
  EXPECT_TRUE(names("", Kinds::both, true, Order::name).empty());
}

TEST_F(FolderListingTest, MessagesQuoteThePathAsTyped) {
  file("plain.txt");
  const std::string typed = "  " + (folder / "missing").string() + " ";
  EXPECT_EQ(errorFor(typed, false), "There's no folder at " + typed);
  EXPECT_EQ(errorFor("   ", true), "There's no folder at    ");
  EXPECT_EQ(errorFor((folder / "plain.txt").string(), false), (folder / "plain.txt").string() + " is a file, not a folder");
}

TEST_F(FolderListingTest, AFolderThatCannotBeOpenedFailsAlsoWithSubfolders) {
  // With no descriptor left to open the folder with, opening it fails as unreadable folders do.
  const int lowestFree = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree);
  ::setrlimit(RLIMIT_NOFILE, &tight);
  const std::string shallow = errorFor(folder.path().string(), false);
  const std::string deep = errorFor(folder.path().string(), true);
  ::setrlimit(RLIMIT_NOFILE, &saved);

  const std::string expected = "Couldn't read the folder \u201C" + folder.path().string() + "\u201D: Too many open files";
  EXPECT_EQ(shallow, expected);
  EXPECT_EQ(deep, expected);
}

}  // namespace
}  // namespace brindlet
