// Pictures through Qt's image readers and writers; HEIC through libheif, which Qt can't read
// or write. Orientation flags are applied on reading (EXIF for Qt, the rotation and mirror
// boxes for libheif), so every picture comes out upright.
#include <libheif/heif.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "images/image_codec.h"

namespace brindlet {

namespace {

// Decides by the file's first bytes, not its extension. A file that can't be opened or holds fewer
// than 12 bytes counts as not HEIF and goes to Qt's reader.
bool isHeif(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[32] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const auto length = static_cast<int>(in.gcount());
  return length >= 12 && heif_check_filetype(head, length) == heif_filetype_yes_supported;
}

// Makes a deleter out of a libheif release function. The function is part of the type, so the
// smart pointers below carry no extra state.
template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* p) const {
    if (p != nullptr) Release(p);
  }
};
using HeifContext = std::unique_ptr<heif_context, Releaser<heif_context_free>>;
using HeifHandle = std::unique_ptr<heif_image_handle, Releaser<heif_image_handle_release>>;
using HeifImage = std::unique_ptr<heif_image, Releaser<heif_image_release>>;
using HeifEncoder = std::unique_ptr<heif_encoder, Releaser<heif_encoder_release>>;

// Fills the caller's context from the file and returns its main picture; null when either step
// fails.
HeifHandle primaryImage(heif_context* context, const std::string& path) {
  if (heif_context_read_from_file(context, path.c_str(), nullptr).code != heif_error_Ok) return nullptr;
  heif_image_handle* handle = nullptr;
  if (heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok) return nullptr;
  return HeifHandle(handle);
}

// Returns a null QImage on any failure, the same sign that Qt's reader gives, so convert needs one
// check for both.
QImage readHeif(const std::string& path) {
  HeifContext context(heif_context_alloc());
  HeifHandle handle = primaryImage(context.get(), path);
  if (!handle) return {};
  heif_image* decoded = nullptr;
  if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
      heif_error_Ok) {
    return {};
  }
  HeifImage image(decoded);
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  // The inner QImage only borrows libheif's pixels, which are released when this function returns.
  // The copy gives the result its own.
  return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

// The callback through which libheif hands over the encoded bytes. One write may take only part of
// them, so it goes on from where the last one stopped until none are left.
heif_error writeToFile(heif_context*, const void* data, size_t size, void* userdata) {
  const int fd = *static_cast<int*>(userdata);
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written <= 0) return {heif_error_Encoding_error, heif_suberror_Cannot_write_output_data, "write failed"};
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

bool writeHeif(const QImage& picture, int quality, int fd) {
  // Brings any Qt format to the byte order the libheif image is created with: four bytes per
  // pixel, red first.
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  heif_image* created = nullptr;
  if (heif_image_create(rgba.width(), rgba.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA, &created)
          .code != heif_error_Ok) {
    return false;
  }
  HeifImage image(created);
  if (heif_image_add_plane(image.get(), heif_channel_interleaved, rgba.width(), rgba.height(), 8).code !=
      heif_error_Ok) {
    return false;
  }
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  for (int y = 0; y < rgba.height(); ++y) {
    // Copied row by row because the two images may pad their rows differently; only the width * 4
    // bytes of pixels are moved.
    std::memcpy(plane + static_cast<std::ptrdiff_t>(y) * stride, rgba.constScanLine(y),
                static_cast<size_t>(rgba.width()) * 4);
  }
  HeifContext context(heif_context_alloc());
  heif_encoder* made = nullptr;
  if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &made).code != heif_error_Ok) {
    return false;
  }
  HeifEncoder encoder(made);
  heif_encoder_set_lossy_quality(encoder.get(), quality);
  if (heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok) {
    return false;
  }
  heif_writer writer{1, writeToFile};
  // The callback gets the address of this local. It stays valid because the write finishes before
  // the function returns.
  int target = fd;
  return heif_context_write(context.get(), &writer, &target).code == heif_error_Ok;
}

class QtImageCodec final : public ImageCodec {
 public:
  std::optional<ImageInfo> inspect(const std::string& path) override {
    if (isHeif(path)) {
      HeifContext context(heif_context_alloc());
      HeifHandle handle = primaryImage(context.get(), path);
      if (!handle) return std::nullopt;
      return ImageInfo{"heic", heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())};
    }
    QImageReader reader(QString::fromStdString(path));
    if (!reader.canRead() || reader.format().isEmpty()) return std::nullopt;
    const QSize size = reader.size();
    // Qt gives an invalid size, -1 by -1, when the format can't tell it without decoding; it is
    // reported as 0 by 0.
    return ImageInfo{reader.format().toStdString(), std::max(size.width(), 0), std::max(size.height(), 0)};
  }

  bool canWrite(const std::string& type) override {
    if (type == "heic") return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
    return QImageWriter::supportedImageFormats().contains(QByteArray::fromStdString(type));
  }

  // Reads, shrinks if needed, then encodes into fd. The picture is read before anything is
  // written, so an unreadable source leaves fd untouched. The descriptor stays open on both the
  // HEIC and the Qt path; closing it is left to the caller.
  EncodedImage convert(const std::string& path, int longestSide, const std::string& type, int quality,
                       int fd) override {
    QImage picture;
    if (isHeif(path)) {
      picture = readHeif(path);
    } else {
      QImageReader reader(QString::fromStdString(path));
      reader.setAutoTransform(true);
      picture = reader.read();
    }
    if (picture.isNull()) return {};
    // Pictures are only ever made smaller: with a limit of 1000, 4000 by 3000 becomes 1000 by 750,
    // while 800 by 600 stays as it is.
    if (std::max(picture.width(), picture.height()) > longestSide) {
      picture = picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Starts as unwritable, so each early return below reports a failure to write, along with the
    // size after scaling.
    EncodedImage result{EncodedImage::Status::unwritable, picture.width(), picture.height()};
    if (type == "heic") {
      if (writeHeif(picture, quality, fd)) result.status = EncodedImage::Status::written;
      return result;
    }
    QFile file;
    // DontCloseHandle keeps the QFile from closing the caller's descriptor when it goes out of
    // scope.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return result;
    QImageWriter writer(&file, QByteArray::fromStdString(type));
    // For PNG, Qt takes the quality as a compression setting, not as a loss of detail, so its
    // default is kept.
    if (type != "png") writer.setQuality(quality);
    // JPEG has no transparency: what shows through is white, not black.
    if (type == "jpeg" && picture.hasAlphaChannel()) {
      QImage opaque(picture.size(), QImage::Format_RGB32);
      opaque.fill(Qt::white);
      opaque.setDevicePixelRatio(picture.devicePixelRatio());
      // With premultiplied colours, adding 255 - alpha to each channel lays the pixel over white
      // and can't pass 255. Red at alpha 128 is stored as (128, 0, 0) and becomes (255, 127, 127).
      QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
          const int alpha = qAlpha(from[x]);
          to[x] = qRgb(qRed(from[x]) + 255 - alpha, qGreen(from[x]) + 255 - alpha, qBlue(from[x]) + 255 - alpha);
        }
      }
      picture = opaque;
    }
    // QFile buffers its output, so the picture counts as written only once the flush has succeeded
    // too.
    if (writer.write(picture) && file.flush()) result.status = EncodedImage::Status::written;
    return result;
  }
};

}  // namespace

}  // namespace brindlet

// C linkage gives the function a plain symbol name that can be looked up at run time. Each call
// makes a new codec, and nothing here keeps or deletes it.
extern "C" brindlet::ImageCodec* brindlet_image_codec() { return new brindlet::QtImageCodec(); }
