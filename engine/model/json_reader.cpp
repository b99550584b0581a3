#include <nlohmann/json.hpp>

#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet::json {

namespace {

// Builds a Value from nlohmann's parse events. The parser itself keeps its nesting on a heap
// stack, and so does this builder, so hostile deep input never recurses.
class ValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  Value take() { return std::move(root_); }
  const std::string& error() const { return error_; }

  bool null() override { return add(nullptr); }
  bool boolean(bool b) override { return add(b); }
  bool number_integer(number_integer_t n) override { return add(static_cast<double>(n)); }
  bool number_unsigned(number_unsigned_t n) override { return add(static_cast<double>(n)); }
  bool number_float(number_float_t x, const string_t&) override {
    if (!std::isfinite(x)) return fail("Unsupported value");
    return add(x);
  }
  bool string(string_t& s) override { return add(std::move(s)); }
  bool binary(binary_t&) override { return fail("Unsupported value"); }

  bool start_object(std::size_t) override { return open(true); }
  bool key(string_t& k) override {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return close(Value(std::move(frames_.back().dict))); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(Value(std::move(frames_.back().list))); }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    // 406: a number too large for a double.
    if (e.id == 406) return fail("Unsupported value");
    return fail("The data isn't valid JSON (error at byte " + std::to_string(position) + ").");
  }

 private:
  struct Frame {
    bool isDict;
    Value::List list;
    Value::Dict dict;
    std::string key;
  };

  bool open(bool isDict) {
    if (frames_.size() >= static_cast<std::size_t>(maxDepth)) {
      return fail("The JSON data is nested too deeply.");
    }
    frames_.push_back(Frame{isDict, {}, {}, {}});
    return true;
  }

  bool close(Value container) {
    frames_.pop_back();
    return add(std::move(container));
  }

  // Takes what a Value is made from, so that list elements are built in place.
  template <class Payload>
  bool add(Payload&& payload) {
    if (frames_.empty()) {
      root_ = Value(std::forward<Payload>(payload));
    } else if (Frame& frame = frames_.back(); frame.isDict) {
      frame.dict.insert_or_assign(std::move(frame.key), Value(std::forward<Payload>(payload)));
    } else {
      frame.list.emplace_back(std::forward<Payload>(payload));
    }
    return true;
  }

  // Every refusal comes through here, so a failed parse always has its sentence.
  bool fail(std::string sentence) {
    if (error_.empty()) error_ = std::move(sentence);
    return false;
  }

  std::vector<Frame> frames_;
  Value root_;
  std::string error_;
};

}  // namespace

Value parse(std::string_view text) {
  // The parser takes a NUL for the end of its input and would ignore whatever follows it; a NUL
  // is never valid JSON, wherever it stands.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    throw BrindletError::message("The data isn't valid JSON (error at byte " +
                                 std::to_string(nul + 1) + ").");
  }
  ValueBuilder builder;
  bool ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
  if (!ok && !text::isValidUtf8(text)) {
    // Read leniently: the same text with every invalid sequence replaced by U+FFFD.
    const std::string sanitized = text::sanitizedUtf8(text);
    builder = ValueBuilder();
    ok = nlohmann::json::sax_parse(sanitized.data(), sanitized.data() + sanitized.size(), &builder);
  }
  if (!ok) throw BrindletError::message(builder.error());
  return builder.take();
}

}  // namespace brindlet::json
