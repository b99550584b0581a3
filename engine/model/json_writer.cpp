/*
 * Turns a Value tree into JSON text by walking it recursively and appending to one buffer. The
 * caller gets that buffer whole at the end, or a sink is handed it in pieces as it fills, which
 * keeps large output out of memory. Depth is passed down the recursion and serves both the
 * indentation and the nesting limit. A number or a depth that the options refuse throws in
 * mid-walk, so a sink may by then have received the start of a text that never ends.
 */
#include <charconv>
#include <cmath>

#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet::json {

namespace {

// Exactly representable as a double, unlike the largest long long (one less), so range tests
// against it involve no rounding.
constexpr double twoToThe63 = 9223372036854775808.0;

class Writer {
 public:
  explicit Writer(const WriteOptions& options, const Sink* sink = nullptr)
      : options_(options), sink_(sink) {}

  std::string take() { return std::move(out_); }

  // Hands what is written so far to the sink, when there is one.
  void flush() {
    if (sink_ == nullptr || out_.empty()) return;
    (*sink_)(out_);
    out_.clear();
  }

  void write(const Value& value, int depth) {
    switch (value.kind()) {
      case Value::Kind::boolean:
        out_ += *value.boolPayload() ? "true" : "false";
        break;
      case Value::Kind::number:
        writeNumber(*value.numberPayload());
        break;
      case Value::Kind::string:
        writeString(*value.stringPayload());
        break;
      case Value::Kind::list:
        // Tested before the bracket is written, so that a null can stand in for the whole
        // container.
        if (tooDeep(depth)) break;
        writeContainer('[', ']', *value.listPayload(), depth, [&](const Value& item) {
          write(item, depth + 1);
        });
        break;
      case Value::Kind::dict:
        if (tooDeep(depth)) break;
        writeContainer('{', '}', *value.dictPayload(), depth, [&](const auto& entry) {
          writeString(entry.first);
          out_ += options_.pretty ? " : " : ":";
          write(entry.second, depth + 1);
        });
        break;
      case Value::Kind::null:
        out_ += "null";
        break;
    }
  }

 private:
  // "[]" or "{}" when empty; otherwise one element a line, indented, when pretty.
  template <class Container, class WriteElement>
  void writeContainer(char open, char close, const Container& elements, int depth,
                      WriteElement writeElement) {
    out_ += open;
    if (!elements.empty()) {
      bool first = true;
      for (const auto& element : elements) {
        if (!first) out_ += ',';
        first = false;
        newline(depth + 1);
        writeElement(element);
        flushWhenLarge();
      }
      newline(depth);
    }
    out_ += close;
  }

  // A container at this depth would be one more than a reader takes: written as null, or refused.
  bool tooDeep(int depth) {
    // The outermost container has depth 0, so maxDepth nested ones pass, the same bound that
    // open() sets in the parser. It also limits this recursion.
    if (depth < maxDepth) return false;
    if (!options_.tooDeepAsNull) throw BrindletError::message("The JSON data is nested too deeply.");
    out_ += "null";
    return true;
  }

  void newline(int depth) {
    if (!options_.pretty) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  void writeNumber(double x) {
    if (!std::isfinite(x)) {
      if (!options_.nonFiniteAsNull) {
        throw BrindletError::message("A number that is not finite can't be written as JSON.");
      }
      out_ += "null";
      return;
    }
    // The upper bound is excluded because 2^63 itself overflows the cast, while -2^63 fits. So 3.0
    // comes out as "3", and -0.0 as "0".
    if (x >= -twoToThe63 && x < twoToThe63 && std::trunc(x) == x) {
      char digits[24];
      const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(x));
      out_.append(digits, result.ptr);
      return;
    }
    // Whole numbers beyond the integer range come out in exponent form ("9.223372036854776e+18").
    out_ += text::shortestDouble(x);
  }

  void writeString(std::string_view s) {
    // Declared outside the branch because s may view it until the end of the method.
    std::string sanitized;
    if (!text::isAscii(s) && !text::isValidUtf8(s)) {
      sanitized = text::sanitizedUtf8(s);
      s = sanitized;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out_ += '"';
    std::size_t runBegin = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      // Bytes from 0x80 on pass as they stand, since the text is valid UTF-8 by now. For a"b the
      // run "a" is copied at the quote, then the escape, and "b" after the loop.
      if (c >= 0x20 && c != '"' && c != '\\' && !(c == '/' && options_.escapeSlashes)) continue;
      out_.append(s, runBegin, i - runBegin);
      runBegin = i + 1;
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '/': out_ += "\\/"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          out_ += "\\u00";
          out_ += hex[c >> 4];
          out_ += hex[c & 0xF];
      }
      flushWhenLarge();
    }
    out_.append(s, runBegin, s.size() - runBegin);
    out_ += '"';
  }

  void flushWhenLarge() {
    // Looked at only after an element or an escape, so a piece can exceed 64 KiB: a long string
    // without escapes stays in one piece.
    constexpr std::size_t piece = std::size_t{64} << 10;
    if (out_.size() >= piece) flush();
  }

  const WriteOptions& options_;
  const Sink* sink_;
  std::string out_;
};

}  // namespace

std::string write(const Value& value, const WriteOptions& options) {
  Writer writer(options);
  writer.write(value, 0);
  return writer.take();
}

void write(const Value& value, const WriteOptions& options, const Sink& sink) {
  Writer writer(options, &sink);
  writer.write(value, 0);
  // Hands over the remainder, which flushWhenLarge() leaves in the buffer while it is below the
  // limit.
  writer.flush();
}

}  // namespace brindlet::json
