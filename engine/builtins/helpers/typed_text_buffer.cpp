/*
 * Keeps a bounded tail of typed text and compares its end with candidate codes. Each change or
 * match splits the text into characters afresh and turns a character index into a byte offset, so
 * that cuts fall between characters.
 */
#include "builtins/helpers/typed_text_buffer.h"

#include "text/text.h"

namespace brindlet {

namespace {

// Where the character at index `index` starts, as an offset into `whole`.
std::size_t offsetOf(std::string_view whole, const std::vector<std::string_view>& characters,
                     std::size_t index) {
  return static_cast<std::size_t>(characters[index].data() - whole.data());
}

}  // namespace

void TypedBuffer::type(std::string_view typed) {
  text_ += typed;
  // Split after appending, because a typed combining mark can join the character before it. The
  // oldest characters go first: of 50, the last 48 stay.
  const auto characters = text::characters(text_);
  if (characters.size() > capacity) {
    text_.erase(0, offsetOf(text_, characters, characters.size() - capacity));
  }
}

void TypedBuffer::backspace() {
  const auto characters = text::characters(text_);
  if (!characters.empty()) text_.resize(offsetOf(text_, characters, characters.size() - 1));
}

std::optional<std::string> TypedBuffer::match(const std::vector<std::string>& candidates) {
  const auto characters = text::characters(text_);
  const std::string* best = nullptr;
  std::size_t bestLength = 0;
  for (const std::string& candidate : candidates) {
    const std::size_t length = text::characterCount(candidate);
    // These limits keep the index below in range, and skipping lengths no greater than the best
    // lets the earliest of equals win.
    if (length == 0 || length > characters.size() || length <= bestLength) continue;
    // The ending is measured in characters, since canonically equal texts can differ in byte
    // length.
    const std::string_view ending =
        std::string_view(text_).substr(offsetOf(text_, characters, characters.size() - length));
    if (text::canonicallyEqual(ending, candidate)) {
      best = &candidate;
      bestLength = length;
    }
  }
  if (best == nullptr) return std::nullopt;
  // best points into candidates, so it survives the clearing.
  text_.clear();
  return *best;
}

}  // namespace brindlet
