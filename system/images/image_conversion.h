#pragma once
// The picture conversion behind Convert Image. The result is written to a temporary file
// (".brindlet-<UUID>.<extension>", made with O_EXCL) beside where it goes, then published under
// the first free name with a rename that never replaces anything ("photo.jpeg", then
// "photo 2.jpeg", …), so that even conversions racing each other never overwrite a file.
#include <filesystem>
#include <functional>
#include <memory>

#include "images/image_codec.h"
#include "images/image_converter.h"

namespace brindlet {

class CodecImageConverter final : public ImageConverter {
 public:
  // Gives the codec; called on each conversion (a loader keeps the loaded one).
  using CodecSource = std::function<ImageCodec&()>;
  // Moves the original to the Bin; throws BrindletError with the reason it can't.
  using TrashMove = std::function<void(const std::filesystem::path&)>;

  CodecImageConverter(CodecSource codec, TrashMove trash);

  ConvertedImage convert(const ImageRequest& request) override;

 private:
  CodecSource codec_;
  TrashMove trash_;
};

// The converter with the image module's codec, loaded the first time a picture is converted,
// and the freedesktop Trash.
std::shared_ptr<ImageConverter> moduleImageConverter();

}  // namespace brindlet
