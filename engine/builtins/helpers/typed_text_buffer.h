#pragma once
// The last characters the person typed, so that a typed short code is recognised the moment
// its last character arrives. A plain value: the keyboard watcher feeds it key by key and asks
// it after each key press. Lengths count characters as the person sees them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

class TypedBuffer {
 public:
  static constexpr std::size_t capacity = 48;

  const std::string& text() const { return text_; }

  // Appends what one key press (or a paste) typed; only the last `capacity` characters stay.
  void type(std::string_view typed);
  // Removes the last character; nothing happens when the buffer is empty.
  void backspace();
  void reset() { text_.clear(); }
  // The longest non-empty candidate the text ends with (case counts; of equally long ones the
  // earliest). A match empties the buffer so that the same typing never fires twice; without
  // one the buffer stays as it is.
  std::optional<std::string> match(const std::vector<std::string>& candidates);

  friend bool operator==(const TypedBuffer&, const TypedBuffer&) = default;

 private:
  std::string text_;
};

}  // namespace brindlet
