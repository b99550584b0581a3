// JSON text from outside: anything either reads or fails with a sentence, what was read is
// written back and read again as the same value, and our reader agrees with nlohmann-json's
// (driven as the engine once drove it) on every input: the same value, or the same sentence.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/brindlet_error.h"
#include "model/json.h"

namespace brindlet {
namespace {

// Builds a Value from nlohmann's parse events, with the engine's rules: the depth limit,
// non-finite numbers and numbers beyond a double refused, the later of a key named twice.
class NlohmannBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  Value take() { return std::move(root_); }
  const std::string& error() const { return error_; }

  bool null() override { return add(Value()); }
  bool boolean(bool b) override { return add(Value(b)); }
  bool number_integer(number_integer_t n) override { return add(Value(static_cast<double>(n))); }
  bool number_unsigned(number_unsigned_t n) override { return add(Value(static_cast<double>(n))); }
  bool number_float(number_float_t x, const string_t&) override {
    if (!std::isfinite(x)) return fail("Unsupported value");
    return add(Value(x));
  }
  bool string(string_t& s) override { return add(Value(std::move(s))); }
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
    if (e.id == 406) return fail("Unsupported value");  // a number too large for a double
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
    if (frames_.size() >= static_cast<std::size_t>(json::maxDepth)) {
      return fail("The JSON data is nested too deeply.");
    }
    frames_.push_back(Frame{isDict, {}, {}, {}});
    return true;
  }
  bool close(Value container) {
    frames_.pop_back();
    return add(std::move(container));
  }
  bool add(Value value) {
    if (frames_.empty()) {
      root_ = std::move(value);
    } else if (Frame& frame = frames_.back(); frame.isDict) {
      frame.dict.insert_or_assign(std::move(frame.key), std::move(value));
    } else {
      frame.list.push_back(std::move(value));
    }
    return true;
  }
  bool fail(std::string sentence) {
    if (error_.empty()) error_ = std::move(sentence);
    return false;
  }

  std::vector<Frame> frames_;
  Value root_;
  std::string error_;
};

// The value, or the sentence of the refusal.
struct Outcome {
  Value value;
  std::string error;
};

Outcome nlohmannParse(std::string_view text) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return {{}, "The data isn't valid JSON (error at byte " + std::to_string(nul + 1) + ")."};
  }
  NlohmannBuilder builder;
  bool ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
  if (!ok && !text::isValidUtf8(text)) {
    const std::string sanitized = text::sanitizedUtf8(text);
    builder = NlohmannBuilder();
    ok = nlohmann::json::sax_parse(sanitized.data(), sanitized.data() + sanitized.size(), &builder);
  }
  if (!ok) return {{}, builder.error()};
  return {builder.take(), {}};
}

Outcome ourParse(std::string_view text) {
  try {
    return {json::parse(text), {}};
  } catch (const BrindletError& e) {
    return {{}, e.description()};
  }
}

}  // namespace
}  // namespace brindlet

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome ours = ourParse(text);
  const Outcome theirs = nlohmannParse(text);
  if (ours.error != theirs.error || ours.value != theirs.value) std::abort();
  if (!ours.error.empty()) return 0;
  if (json::parse(json::write(ours.value)) != ours.value) std::abort();
  return 0;
}
