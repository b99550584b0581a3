/*
 * Holds the fixed option lists for picture conversion, each built on first use and returned by
 * reference.
 */
#include "images/image_converter.h"

namespace brindlet::ImageChoices {

const std::vector<Choice>& formats() {
  // targetType compares these values literally, so a new one needs a branch there too.
  static const std::vector<Choice> list{{.value = "jpeg", .label = "JPEG"},
                                        {.value = "png", .label = "PNG"},
                                        {.value = "heic", .label = "HEIC"},
                                        {.value = "keep", .label = "Same as now"}};
  return list;
}

const std::vector<Choice>& destinations() {
  // CodecImageConverter::convert throws for a destination it doesn't know.
  static const std::vector<Choice> list{{.value = "beside", .label = "Next to the original"},
                                        {.value = "folder", .label = "In a folder"},
                                        {.value = "replace", .label = "In place of the original (moved to the Bin)"}};
  return list;
}

}  // namespace brindlet::ImageChoices
