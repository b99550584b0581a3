/*
 * Converts generated pictures with the real image codec and checks size, name, place and error
 * text of what comes out. The fixture gives each test a temporary folder, and points XDG_DATA_HOME
 * into it so that replaced originals land in a Trash the test can look into. Sources start as
 * bitmaps; where a test needs a JPEG, PNG or HEIC source, it converts a bitmap first and renames
 * the result. Requests go through the fixture's convert when they should succeed and through
 * failure when the error's words matter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/brindlet_error.h"
#include "images/image_conversion.h"
#include "images/trash.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// A black-and-white picture of that size (binary PBM, which the image readers know).
void writeBitmap(const fs::path& path, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << width << " " << height << "\n";
  // A row holds one bit for each pixel, padded to whole bytes: 64 pixels take (64 + 7) / 8 = 8
  // bytes, 4000 take 500. Each 0x0F byte gives four white pixels and four black ones, so the
  // picture isn't blank.
  const std::string row(static_cast<std::size_t>((width + 7) / 8), '\x0F');
  for (int y = 0; y < height; ++y) out << row;
}

std::string dimensions(const ConvertedImage& image) {
  return std::to_string(image.width) + "x" + std::to_string(image.height);
}

// A file that can't be opened gives an empty string, so a check on its content fails instead of
// throwing.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ImageConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    dataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  }
  void TearDown() override { setenv("XDG_DATA_HOME", dataHome.c_str(), 1); }

  // The defaults ask for the plainest conversion: a side of 0 sets no limit on the size, and the
  // result goes next to the source.
  ConvertedImage convert(const fs::path& file, std::string format, std::int64_t side = 0,
                         std::string destination = "beside", std::string target = {}) {
    return converter.convert({.path = file.string(), .format = std::move(format), .longestSide = side,
                              .destination = std::move(destination), .folder = std::move(target)});
  }
  // Gives the error's words for comparison. Only BrindletError is caught, so an exception of
  // another type fails the test by itself, and a conversion that succeeds shows up as "(no error)"
  // in the mismatch.
  std::string failure(const ImageRequest& request) {
    try {
      converter.convert(request);
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no error)";
  }

  // Members are destroyed in reverse order: the converter goes before the codec its callback
  // refers to, and the folder goes last.
  testing::TempDir folder;
  std::string dataHome;
  std::unique_ptr<ImageCodec> codec{brindlet_image_codec()};
  CodecImageConverter converter{[this]() -> ImageCodec& { return *codec; },
                                [](const fs::path& item) { Trash::move(item); }};
};

// The longest side is a ceiling. 4000x3000 with a limit of 1600 shrinks by 0.4 to 1600x1200, while
// 800x600 is already below it and keeps its size.
TEST_F(ImageConversionTest, PicturesAreScaledDownButNeverUp) {
  writeBitmap(folder / "big.pbm", 4000, 3000);
  const ConvertedImage big = convert(folder / "big.pbm", "jpeg", 1600);
  EXPECT_EQ(big.path, (folder / "big.jpeg").string());
  EXPECT_EQ(dimensions(big), "1600x1200");
  EXPECT_EQ(big.bytes, static_cast<std::int64_t>(fs::file_size(big.path)));
  // FF D8 is the marker every JPEG starts with, so the content was really encoded and not just
  // named so.
  EXPECT_TRUE(bytesOf(big.path).starts_with("\xFF\xD8"));

  writeBitmap(folder / "small.pbm", 800, 600);
  const ConvertedImage small = convert(folder / "small.pbm", "png", 1600);
  EXPECT_EQ(dimensions(small), "800x600");
}

TEST_F(ImageConversionTest, TakenNamesGetANumber) {
  writeBitmap(folder / "source.pbm", 64, 48);
  const fs::path heic = convert(folder / "source.pbm", "heic").path;
  // A HEIC file opens with a four-byte box length followed by the box type "ftyp". The steps below
  // read this file as their source, hence the assertion that stops the test.
  ASSERT_TRUE(bytesOf(heic).substr(4, 4) == "ftyp");
  fs::rename(heic, folder / "IMG_1.heic");
  // The first conversion finds IMG_1.jpeg free; the same request again finds it taken and gets "
  // 2" before the extension.
  EXPECT_EQ(convert(folder / "IMG_1.heic", "jpeg").path, (folder / "IMG_1.jpeg").string());
  const ConvertedImage again = convert(folder / "IMG_1.heic", "jpeg");
  EXPECT_EQ(again.path, (folder / "IMG_1 2.jpeg").string());
  EXPECT_EQ(dimensions(again), "64x48");

  fs::rename(convert(folder / "source.pbm", "png").path, folder / "photo.png");
  // Here the source itself holds the wanted name, so converting PNG to PNG beside it must number
  // the result and leave photo.png alone.
  EXPECT_EQ(convert(folder / "photo.png", "png").path, (folder / "photo 2.png").string());
  // "keep" stays with the source's format. The folder comes with blanks and a line break around it
  // and hasn't been made yet; the resulting path has neither the blanks nor a number, as nothing
  // in that folder holds the name.
  EXPECT_EQ(convert(folder / "photo.png", "keep", 0, "folder", "  " + (folder / "out/small").string() + "\n").path,
            (folder / "out/small/photo.png").string());
}

// The new file has another extension than the old one, photo.jpeg against photo.jpg, so both the
// arrival of the one and the departure of the other can be checked.
TEST_F(ImageConversionTest, ReplacingPutsTheOriginalInTheTrash) {
  writeBitmap(folder / "source.pbm", 64, 48);
  fs::rename(convert(folder / "source.pbm", "jpeg").path, folder / "photo.jpg");
  const ConvertedImage replaced = convert(folder / "photo.jpg", "jpeg", 0, "replace");
  EXPECT_EQ(replaced.path, (folder / "photo.jpeg").string());
  EXPECT_FALSE(fs::exists(folder / "photo.jpg"));
  EXPECT_TRUE(fs::exists(folder / "data/Trash/files/photo.jpg"));
  const std::string info = bytesOf(folder / "data/Trash/info/photo.jpg.trashinfo");
  EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + (folder / "photo.jpg").string() + "\nDeletionDate=")) << info;
  // No working file with the ".brindlet-" prefix may stay behind next to the result.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".brindlet-")) << entry.path();
  }

  // The same codec with a Trash step that always fails, to see what is left when the original
  // can't be moved.
  CodecImageConverter refusing{[this]() -> ImageCodec& { return *codec; },
                               [](const fs::path&) { throw BrindletError::message("Permission denied"); }};
  // EXPECT_THROW looks at the type alone, so the inner catch compares the words and throws the
  // error on.
  EXPECT_THROW(
      {
        try {
          refusing.convert({.path = replaced.path, .format = "png", .destination = "replace"});
        } catch (const BrindletError& error) {
          EXPECT_EQ(error.description(), "Couldn't move the original to the Bin: Permission denied");
          throw;
        }
      },
      BrindletError);
  // A failed replacement changes nothing: the original is still there and the new PNG isn't.
  EXPECT_TRUE(fs::exists(replaced.path));
  EXPECT_FALSE(fs::exists(folder / "photo.png"));
}

// A picture on another mount than the home Trash (shared memory's tmpfs stands for a USB stick)
// goes to that mount's own Trash, its info giving the path from the mount's top: named there,
// or through a folder of the home side that links to it (~/Pictures on another drive), where
// it must not end in a .Trash-UID inside the linked folder, which no file manager shows.
TEST_F(ImageConversionTest, AnOriginalOnAnotherMountGoesToThatMountsTrash) {
  struct stat home {}, other {};
  const fs::path mount = "/dev/shm";
  // Two paths are on the same mount when their st_dev is equal. The home Trash would then be the
  // right place and the test would prove nothing, so it is skipped.
  if (::stat(folder.path().c_str(), &home) != 0 || ::stat(mount.c_str(), &other) != 0 || home.st_dev == other.st_dev ||
      ::access(mount.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no writable second mount";
  }
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path pictures = mount / ("brindlet-trash-test-" + std::to_string(::getpid()));
  fs::create_directories(pictures);
  fs::create_directory_symlink(pictures, folder / "Pictures");
  const std::string uid = std::to_string(::getuid());
  const fs::path ownTrash = mount / (".Trash-" + uid);
  // Remembered before anything is moved, because the cleanup may delete the whole Trash only if
  // this test caused it to be made.
  const bool trashWasThere = fs::exists(ownTrash);

  for (const fs::path& named : {pictures, folder / "Pictures"}) {
    // Each round has its own file name, since the first round's item may still lie in the Trash
    // during the second.
    const std::string name = pictures.filename().string() + (named == pictures ? "-photo.pbm" : "-linked.pbm");
    writeBitmap(pictures / name, 64, 48);
    const ConvertedImage replaced = convert(named / name, "png", 0, "replace");
    EXPECT_EQ(replaced.path, (named / fs::path(name).replace_extension(".png")).string());
    EXPECT_FALSE(fs::exists(pictures / name));
    EXPECT_TRUE(fs::exists(ownTrash / "files" / name)) << named;
    const std::string info = bytesOf(ownTrash / "info" / (name + ".trashinfo"));
    // The path is relative to the mount's top. With process id 4321 it begins
    // "Path=brindlet-trash-test-4321/", also when the file was named through the link.
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + pictures.filename().string() + "/" + name + "\nDeletionDate="))
        << info;
    EXPECT_FALSE(fs::exists(folder / "data/Trash/files" / name));
    EXPECT_FALSE(fs::exists(pictures / (".Trash-" + uid))) << named;
    // A Trash that was there before may hold the user's own items, so only this round's two files
    // are taken out.
    if (trashWasThere) {
      fs::remove(ownTrash / "files" / name);
      fs::remove(ownTrash / "info" / (name + ".trashinfo"));
    }
  }
  fs::remove_all(pictures);
  if (!trashWasThere) fs::remove_all(ownTrash);
}

TEST_F(ImageConversionTest, AnOrientationFlagIsApplied) {
  writeBitmap(folder / "source.pbm", 64, 32);
  const std::string jpeg = bytesOf(convert(folder / "source.pbm", "jpeg").path);
  // An EXIF block saying "rotate 90° clockwise to view" right after the start marker.
  const std::string exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
  // The length field is big-endian and counts its own two bytes but not the marker: 32 + 2 = 34,
  // which fits the low byte and leaves the high one 0.
  const std::string segment = std::string("\xFF\xE1") + char(0) + char(exif.size() + 2) + exif;
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // converted. The segment goes between the two bytes of the start marker and the rest.
  std::ofstream(folder / "turned.jpg", std::ios::binary) << jpeg.substr(0, 2) + segment + jpeg.substr(2);
  const ConvertedImage upright = convert(folder / "turned.jpg", "png");
  // The 64x32 picture comes out turned, with width and height swapped.
  EXPECT_EQ(dimensions(upright), "32x64");
}

TEST_F(ImageConversionTest, WhatIsRefused) {
  std::ofstream(folder / "a.jpg") << "just some text";
  EXPECT_EQ(failure({.path = (folder / "a.jpg").string(), .format = "jpeg", .destination = "beside"}),
            "a.jpg isn't a picture the computer can read");
  EXPECT_EQ(failure({.path = "~/nonesuch.png", .format = "jpeg", .destination = "beside"}),
            "There's no file at ~/nonesuch.png");
  // Opening a pipe without a writer for reading blocks, so a converter that simply opened it would
  // hang here instead of failing.
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  EXPECT_EQ(failure({.path = (folder / "pipe.png").string(), .format = "jpeg", .destination = "beside"}),
            "pipe.png isn't a picture the computer can read");
  // A readable picture from here on, so that only the format, the place or the folder can be the
  // cause of the refusal.
  writeBitmap(folder / "p.pbm", 8, 8);
  const std::string p = (folder / "p.pbm").string();
  EXPECT_EQ(failure({.path = p, .format = "gif", .destination = "beside"}), "\u201Cgif\u201D isn't one of the formats");
  EXPECT_EQ(failure({.path = p, .format = "png", .destination = "away"}), "\u201Caway\u201D isn't one of the places");
  EXPECT_EQ(failure({.path = p, .format = "png", .destination = "folder", .folder = " \n"}),
            "Choose the folder to put it in");
}

TEST_F(ImageConversionTest, RacingConversionsNeverOverwrite) {
  writeBitmap(folder / "shot.pbm", 64, 48);
  constexpr int count = 8;
  std::vector<std::string> paths(count);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    // The threads share one converter and race for the same name. Each writes only its own element
    // of a vector that was sized beforehand, so the results need no lock; i is copied because the
    // loop goes on changing it.
    threads.emplace_back([&, i] { paths[i] = convert(folder / "shot.pbm", "png").path; });
  }
  for (std::thread& thread : threads) thread.join();
  // Eight different paths mean that no two conversions settled on the same name.
  EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), static_cast<std::size_t>(count));
  for (const std::string& path : paths) EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace
}  // namespace brindlet
