#pragma once
// Converting one picture file to JPEG, PNG or HEIC (or again to its own format), scaled down so
// that its longer side is at most a given length, and placed beside the original, in a folder
// or in the original's place. Nothing is ever overwritten: a taken name gets a number.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {

struct ImageRequest {
  std::string path{};             // as the person wrote it ("~" is expanded)
  std::string format{};           // one of ImageChoices::formats' values
  std::int64_t longestSide = 0;   // 0 or less keeps the size
  std::int64_t quality = 80;      // 1 to 100, for the lossy formats
  std::string destination{};      // one of ImageChoices::destinations' values
  std::string folder{};           // for "folder"
};

struct ConvertedImage {
  std::string path;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t bytes = 0;  // 0 when its size can't be read
  friend bool operator==(const ConvertedImage&, const ConvertedImage&) = default;
};

class ImageConverter {
 public:
  virtual ~ImageConverter() = default;
  // Converts the picture; blocks while it works. Throws BrindletError with one sentence.
  virtual ConvertedImage convert(const ImageRequest& request) = 0;
};

namespace ImageChoices {

const std::vector<Choice>& formats();
const std::vector<Choice>& destinations();

}  // namespace ImageChoices

}  // namespace brindlet
