/*
 * Converts one picture through a codec into a temporary file, then gives that file its final name
 * without replacing anything. The request is checked first, so a bad format, destination or
 * unwritable type fails before the temporary file exists. The temporary file sits in the
 * destination folder, which lets a plain rename publish it. When the original is to be replaced,
 * it goes to the Bin only after the new picture is fully written, and from then on a failure keeps
 * the temporary file instead of deleting it.
 */
#include "images/image_conversion.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "base/brindlet_error.h"
#include "base/program_module.h"
#include "base/unique_fd.h"
#include "base/uuid.h"
#include "builtins/file_paths.h"
#include "images/trash.h"
#include "logic/quoted.h"
#include "text/text.h"

namespace brindlet {

namespace fs = std::filesystem;

namespace {

// The type a format value asks for; "keep" is the source's own.
std::string targetType(const std::string& format, const ImageInfo& source) {
  if (format == "jpeg" || format == "png" || format == "heic") return format;
  // A source whose type the codec left empty becomes a PNG.
  if (format == "keep") return source.type.empty() ? std::string("png") : source.type;
  throw BrindletError::message(quoted(format) + " isn't one of the formats");
}

std::string extensionFor(const std::string& type) {
  if (type == "jpg") return "jpeg";
  return type.empty() ? std::string("img") : type;
}

// The n-th candidate name: "photo.jpeg", "photo 2.jpeg", …
std::string candidate(const std::string& stem, const std::string& extension, int n) {
  return (n == 1 ? stem : stem + " " + std::to_string(n)) + "." + extension;
}

// A new, empty temporary file beside where the picture goes.
struct Temporary {
  fs::path path;
  UniqueFd fd;
};

Temporary makeTemporary(const fs::path& folder, const std::string& extension) {
  for (;;) {
    fs::path path = folder / (".brindlet-" + Uuid::random().string() + "." + extension);
    // O_EXCL makes the open fail on a taken name, so an existing file is never truncated. Mode
    // 0666 leaves the final permissions to the umask, and the published picture keeps them.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.isOpen()) return Temporary{std::move(path), std::move(fd)};
    // Only a name collision is worth another UUID; any other error would repeat forever.
    if (errno != EEXIST) throw BrindletError::message("Couldn't write the converted picture");
  }
}

// Renames `from` to `to` unless something is there; false when something is. Throws the file
// system's reason for any other failure.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Saved at once, because later calls may change errno.
  int error = errno;
  if (error == EINVAL || error == ENOSYS) {
    // A file system without the flag: a hard link fails when the name is taken.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    // The link's error takes the place of the rename's, so a taken name reaches the EEXIST test
    // below by either route.
    error = errno;
  }
  if (error == EEXIST) return false;
  throw BrindletError::message(std::generic_category().message(error));
}

// Publishes the temporary file under the first free name.
fs::path publish(const fs::path& temporary, const fs::path& folder, const std::string& stem,
                 const std::string& extension) {
  for (int n = 1;; ++n) {
    const fs::path target = folder / candidate(stem, extension, n);
    // Trying the rename itself, rather than looking for a free name first, leaves no gap in which
    // another process could take the name. Other failures throw and end the loop.
    if (renameWithoutReplacing(temporary, target)) return target;
  }
}

void removeQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

std::int64_t sizeOf(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

CodecImageConverter::CodecImageConverter(CodecSource codec, TrashMove trash)
    : codec_(std::move(codec)), trash_(std::move(trash)) {}

ConvertedImage CodecImageConverter::convert(const ImageRequest& request) {
  const fs::path source = Builtins::normalizePath(request.path);
  std::error_code error;
  // With an error code, exists gives false instead of throwing, so a path that can't be examined
  // is reported as missing too.
  if (source.empty() || !fs::exists(source, error)) throw BrindletError::message("There's no file at " + request.path);
  const std::string fileName = source.filename().string();
  const auto unreadable = [&fileName] { return BrindletError::message(fileName + " isn't a picture the computer can read"); };
  // The picture readers open the file themselves, waiting on a pipe or reading a device forever:
  // only a regular file goes to them.
  if (!fs::is_regular_file(source, error)) throw unreadable();

  ImageCodec& codec = codec_();
  const std::optional<ImageInfo> info = codec.inspect(source.string());
  if (!info) throw unreadable();
  const std::string type = targetType(request.format, *info);
  const std::string extension = extensionFor(type);

  const std::int64_t pictureSide = std::max(info->width, info->height);
  // Pictures are never enlarged: for 4000 by 3000, a limit of 1600 gives 1600, while 0 or 5000
  // gives 4000.
  std::int64_t side = request.longestSide >= 1 && request.longestSide <= pictureSide ? request.longestSide : pictureSide;
  // Keeps the limit at 1 or more even if the codec reports a size of zero.
  side = std::max<std::int64_t>(side, 1);

  // Only the last extension is dropped: "trip.day1.png" gives "trip.day1".
  const std::string stem = source.stem().string();
  fs::path folder;
  if (request.destination == "beside" || request.destination == "replace") {
    folder = source.parent_path();
  } else if (request.destination == "folder") {
    const std::string_view wanted = text::trimmedWhitespaceAndNewlines(request.folder);
    if (wanted.empty()) throw BrindletError::message("Choose the folder to put it in");
    folder = Builtins::normalizePath(wanted);
    fs::create_directories(folder, error);
    if (error) throw BrindletError::message(error.message());
  } else {
    throw BrindletError::message(quoted(request.destination) + " isn't one of the places");
  }

  // Asked before the temporary file is made and before the original can be moved.
  if (!codec.canWrite(type)) throw BrindletError::message("This computer can't write " + extension + " pictures");
  Temporary temporary = makeTemporary(folder, extension);
  const int quality = static_cast<int>(std::clamp<std::int64_t>(request.quality, 1, 100));
  const EncodedImage image =
      codec.convert(source.string(), static_cast<int>(std::min<std::int64_t>(side, 1 << 30)), type, quality,
                    temporary.fd.get());
  // The data is flushed to disk before the original may go to the Bin; a failed flush counts as a
  // failed write.
  const bool synced = image.status == EncodedImage::Status::written && ::fsync(temporary.fd.get()) == 0;
  temporary.fd.reset();
  // An unreadable picture also leaves synced false, so it must be tested first to get its own
  // message.
  if (image.status == EncodedImage::Status::unreadable) {
    removeQuietly(temporary.path);
    throw BrindletError::message("Couldn't read the picture in " + fileName);
  }
  if (!synced) {
    removeQuietly(temporary.path);
    throw BrindletError::message("Couldn't write the converted picture");
  }

  fs::path target;
  try {
    if (request.destination == "replace") {
      try {
        // Moving the original away first frees its name: replacing "photo.jpeg" with a JPEG can
        // publish as "photo.jpeg" again rather than "photo 2.jpeg".
        trash_(source);
      } catch (const BrindletError& refused) {
        removeQuietly(temporary.path);
        throw BrindletError::message("Couldn't move the original to the Bin: " + refused.description());
      }
      try {
        target = publish(temporary.path, folder, stem, extension);
      } catch (const BrindletError& failed) {
        // The original has already left its folder, so the converted file is kept and the message
        // says where it is.
        throw BrindletError::message("The original is in the Bin, and the converted picture is at " +
                                     temporary.path.string() + ": " + failed.description());
      }
    } else {
      target = publish(temporary.path, folder, stem, extension);
    }
  } catch (const BrindletError&) {
    // The replace branch has already dealt with its temporary file: deleted if the Bin refused the
    // original, kept if publishing failed. Deleting here as well would lose the kept one.
    if (request.destination != "replace") removeQuietly(temporary.path);
    throw;
  }
  return ConvertedImage{target.string(), image.width, image.height, sizeOf(target)};
}

std::shared_ptr<ImageConverter> moduleImageConverter() {
  struct Loaded {
    std::once_flag once;
    std::unique_ptr<ImageCodec> codec;
  };
  // Shared because std::function needs a copyable callable and a once_flag can't be copied; every
  // copy of the lambda then uses the same codec.
  auto loaded = std::make_shared<Loaded>();
  auto codec = [loaded]() -> ImageCodec& {
    // Concurrent first conversions wait for one load. If loading throws, the flag stays unset and
    // the next conversion tries again.
    std::call_once(loaded->once, [&] {
      using Entry = ImageCodec* (*)();
      const auto make =
          reinterpret_cast<Entry>(ProgramModule::entry("libbrindlet-images.so", "brindlet_image_codec", "image module"));
      loaded->codec.reset(make());
    });
    return *loaded->codec;
  };
  auto trash = [](const fs::path& item) { Trash::move(item); };
  return std::make_shared<CodecImageConverter>(std::move(codec), std::move(trash));
}

}  // namespace brindlet
