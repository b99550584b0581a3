#pragma once
// Reading and writing picture files: what the image module (libbrindlet-images.so, Qt's image
// readers and writers with libheif for HEIC) offers. The program loads the module the first
// time a picture is converted; this header is all that the two share.
#include <optional>
#include <string>

namespace brindlet {

struct ImageInfo {
  std::string type;  // "jpeg", "png", "heic", "gif", … as the reader names the file's format
  int width = 0;     // of the first image, before any orientation is applied
  int height = 0;
};

struct EncodedImage {
  enum class Status { written, unreadable, unwritable };
  Status status = Status::unreadable;
  int width = 0;
  int height = 0;
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // What the file holds; nothing when it holds no picture the module can read.
  virtual std::optional<ImageInfo> inspect(const std::string& path) = 0;
  // Whether pictures of the type can be written.
  virtual bool canWrite(const std::string& type) = 0;
  // Decodes the first image upright (its orientation applied), scaled down to fit `longestSide`
  // pixels on its longer side, and writes it as `type` with the quality (1 to 100, lossy types
  // only) into the open file `fd`, which it does not close.
  virtual EncodedImage convert(const std::string& path, int longestSide, const std::string& type, int quality,
                               int fd) = 0;
};

}  // namespace brindlet

// The module's entry point: a new codec, owned by the caller.
extern "C" brindlet::ImageCodec* brindlet_image_codec();
