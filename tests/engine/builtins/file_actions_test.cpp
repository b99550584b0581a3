/*
 * Runs the file steps as a macro would name them, by type and with a dictionary of settings, and
 * compares the whole output dictionary or the sentence of a failure. Each call goes through the
 * fixture, which looks the definition up and runs it on the test's io_context. Files are made in a
 * temporary folder, except where a test needs the ~ form and so works under HOME.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "builtins/builtins.h"
#include "builtin_steps.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class FileActionsTest : public ::testing::Test {
 protected:
  // Looks the definition up on each call; a type that is not in the list throws std::logic_error,
  // so a misspelt name in a test can't pass as an empty result.
  Value::Dict run(std::string_view type, Value::Dict settings) {
    return testing::runStep(context, testing::definitionOf(Builtins::filesAndWeb(), type), std::move(settings));
  }
  std::string failure(std::string_view type, Value::Dict settings) {
    return testing::failureOf([&] { run(type, std::move(settings)); });
  }

  std::string at(const std::string& name) const { return (folder / name).string(); }
  // Makes the folders above the file first, since ofstream creates a file but not its parents. The
  // stream is a temporary, so the text is written and the file closed when the statement ends.
  void file(const std::string& name, const std::string& text = "x") {
    fs::create_directories(fs::path(at(name)).parent_path());
    std::ofstream(at(name), std::ios::binary) << text;
  }

  asio::io_context context;
  TempDir folder;
};

TEST_F(FileActionsTest, MoveOrCopy) {
  file("a/report.pdf", "pdf");
  // Archive does not exist yet and has no ending, so it is taken as a folder to make and the file
  // keeps its name inside it.
  EXPECT_EQ(run("moveFile", {{"operation", "copy"}, {"from", at("a/report.pdf")}, {"to", at("Archive")}}),
            (Value::Dict{{"path", at("Archive/report.pdf")}}));
  EXPECT_TRUE(fs::exists(at("a/report.pdf")));
  // An operation that is not one of the choices moves the file. The copy made above holds the name
  // report.pdf, so this one becomes report 2.pdf.
  EXPECT_EQ(run("moveFile", {{"operation", "sideways"}, {"from", at("a/report.pdf")}, {"to", at("Archive/")}}),
            (Value::Dict{{"path", at("Archive/report 2.pdf")}}));
  EXPECT_FALSE(fs::exists(at("a/report.pdf")));
  EXPECT_EQ(failure("moveFile", {{"from", " "}, {"to", at("x")}}), "Missing value for \u201Cfrom\u201D");
}

TEST_F(FileActionsTest, CheckAFileThatExistsAndOneThatDoesNot) {
  file("Pictures/Photo.PNG", "12345");
  // The leading space and the dot segment are cleaned away before the file is looked up, as the
  // folder output below shows.
  const Value::Dict found = run("fileInfo", {{"path", " " + at("Pictures/./Photo.PNG")}});
  EXPECT_EQ(found.at("exists"), Value(true));
  EXPECT_EQ(found.at("isFolder"), Value(false));
  EXPECT_EQ(found.at("name"), Value("Photo.PNG"));
  EXPECT_EQ(found.at("folder"), Value(at("Pictures")));
  EXPECT_EQ(found.at("size"), Value(5));
  EXPECT_EQ(found.at("extension"), Value("png"));
  // The time of the test run is not known beforehand, so only the length of the text is compared:
  // 16 characters.
  EXPECT_EQ(found.at("modified").stringValue().size(), std::string("2026-11-28 14:05").size());

  const std::string home = std::getenv("HOME");
  // A missing file is no failure: every output is still there, the dates empty and the size 0. The
  // name keeps its case while the extension is put in small letters.
  EXPECT_EQ(run("fileInfo", {{"path", "~/Pictures/photo.PNG"}}),
            (Value::Dict{{"exists", false}, {"isFolder", false}, {"name", "photo.PNG"},
                         {"folder", home + "/Pictures"}, {"size", 0}, {"extension", "png"},
                         {"created", ""}, {"modified", ""}}));
  EXPECT_EQ(run("fileInfo", {{"path", folder.path().string()}}).at("isFolder"), Value(true));
}

TEST_F(FileActionsTest, AFileDatedBeyondTheClocksRangeStaysInTheFarFuture) {
  file("List/now.txt");
  file("List/far.txt");
  // 1 January 2300: later than the clock's range reaches (2262).
  const timespec times[2] = {{.tv_sec = 10'413'792'000, .tv_nsec = 0}, {.tv_sec = 10'413'792'000, .tv_nsec = 0}};
  struct stat status {};
  // Reads the date back because a file system may accept the call and yet store a nearer date.
  if (::utimensat(AT_FDCWD, at("List/far.txt").c_str(), times, 0) != 0 ||
      ::stat(at("List/far.txt").c_str(), &status) != 0 || status.st_mtim.tv_sec != times[1].tv_sec) {
    GTEST_SKIP() << "this file system cannot date a file in 2300";
  }
  // Counted in nanoseconds from 1970, this date is about 1.04e19, above the signed 64-bit limit of
  // about 9.22e18. Wrapped round, it would fall before 1970 and the file would sort as the oldest;
  // held at a late date, it stays the newest.
  EXPECT_EQ(run("fileInfo", {{"path", at("List/far.txt")}}).at("modified"), Value("2261-07-15 11:33"));
  EXPECT_EQ(run("listFolder", {{"folder", at("List")}, {"order", "newest"}}).at("names"), Value("far.txt\nnow.txt"));
}

TEST_F(FileActionsTest, ListAFolder) {
  file("b.png");
  file("a.png");
  file("notes.txt");
  // The files were made with b first, so the result shows the order by name. Paths and names are
  // joined by newlines with none at the end.
  EXPECT_EQ(run("listFolder", {{"folder", folder.path().string()}, {"matching", "*.png"}}),
            (Value::Dict{{"paths", at("a.png") + "\n" + at("b.png")}, {"names", "a.png\nb.png"}, {"count", 2}}));
  EXPECT_EQ(run("listFolder", {{"folder", folder.path().string()}, {"matching", "*.gif"}}),
            (Value::Dict{{"paths", ""}, {"names", ""}, {"count", 0}}));
  // A kind that is not one of the choices lists files.
  fs::create_directory(at("inner"));
  // The three files are counted without the folder inner, which would make it 4.
  EXPECT_EQ(run("listFolder", {{"folder", folder.path().string()}, {"kinds", "everything"}}).at("count"), Value(3));
  EXPECT_EQ(failure("listFolder", {{"folder", folder.path().string()}, {"subfolders", "perhaps"}}),
            "Can't convert \u201Cperhaps\u201D to true/false");
}

TEST_F(FileActionsTest, ReadAndWrite) {
  const std::string home = std::getenv("HOME");
  fs::remove_all(home + "/Notes");  // the home is shared by every test of the process
  // Appending to a file that is not there creates it, and the folder above it too.
  EXPECT_EQ(run("writeFile", {{"path", "~/Notes/today.txt"}, {"contents", "first\n"}, {"append", true}}),
            (Value::Dict{{"path", home + "/Notes/today.txt"}}));
  // The text yes is accepted as true, so this adds to the file; the next write leaves append out
  // and replaces everything.
  run("writeFile", {{"path", "~/Notes/today.txt"}, {"contents", "second"}, {"append", "yes"}});
  EXPECT_EQ(run("readFile", {{"path", "~/Notes/today.txt"}}), (Value::Dict{{"contents", "first\nsecond"}}));
  run("writeFile", {{"path", "~/Notes/today.txt"}, {"contents", "replaced"}});
  EXPECT_EQ(run("readFile", {{"path", "~/Notes/today.txt"}}).at("contents"), Value("replaced"));

  // The setting is converted before the file is opened for writing, so a value that can't be read
  // as true or false leaves the old contents in place.
  EXPECT_EQ(failure("writeFile", {{"path", "~/Notes/today.txt"}, {"contents", "lost"}, {"append", "sometimes"}}),
            "Can't convert \u201Csometimes\u201D to true/false");
  EXPECT_EQ(run("readFile", {{"path", "~/Notes/today.txt"}}).at("contents"), Value("replaced"));
  EXPECT_EQ(failure("readFile", {{"path", "~/Notes"}}), "Couldn't read " + home + "/Notes");

  // A text larger than the stated limit is refused before anything is read.
  fs::resize_file(home + "/Notes/today.txt", (16u << 20) + 1);
  // The file was stretched to 16,777,217 bytes, one more than 16 MB (16 x 1,048,576), so the limit
  // is tested at its very edge.
  EXPECT_EQ(failure("readFile", {{"path", "~/Notes/today.txt"}}),
            "Couldn't read " + home + "/Notes/today.txt: it is larger than 16 MB, the most Read File takes");
}

}  // namespace
}  // namespace brindlet
