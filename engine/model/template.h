#pragma once
// Templates: text with references between double braces ({{trigger.title}}, {{step1.lines.0}}).
// A reference is "{{", a path of identifier-like parts joined by ".", "}}"; spaces and tabs
// around the path are ignored. "\{{" stands for a literal "{{". Anything else is literal text,
// so parsing never fails. What a path means is up to the lookup the caller supplies.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/value.h"

namespace brindlet {

class Template {
 public:
  using Path = Value::Path;

  // Literal text, or a reference holding a non-empty path.
  class Segment {
   public:
    static Segment text(std::string literal) { return Segment(std::move(literal)); }
    static Segment reference(Path path) { return Segment(std::move(path)); }

    bool isText() const { return payload_.index() == 0; }
    bool isReference() const { return payload_.index() == 1; }
    // The payload of the case; nothing when the segment is of the other case.
    const std::string* textPayload() const { return std::get_if<std::string>(&payload_); }
    const Path* referencePath() const { return std::get_if<Path>(&payload_); }

    // Texts and path parts compare by canonical equivalence.
    friend bool operator==(const Segment& a, const Segment& b);

   private:
    explicit Segment(std::variant<std::string, Path> payload) : payload_(std::move(payload)) {}
    std::variant<std::string, Path> payload_;
  };

  // One lexical piece of a text: raw is exactly as written; path is set for a reference only
  // (literal text and the escape "\{{" have none).
  struct Token {
    std::string raw;
    std::optional<Path> path;
    friend bool operator==(const Token&, const Token&) = default;
  };
  using Piece = std::pair<std::string, std::optional<Path>>;
  using PathTransform = std::function<Path(const Path&)>;

  // Literal runs and escapes merge into one text segment; no text segment is empty.
  explicit Template(std::string_view text);

  const std::vector<Segment>& segments() const { return segments_; }
  // The paths of the references, in order, repeats kept.
  std::vector<Path> references() const;
  // A template that is exactly one reference gives the looked-up value itself; any other gives
  // text, with each reference as the looked-up value's stringValue. References are looked up
  // in order; the first error of the lookup ends the resolution.
  Value resolve(const Value::Lookup& lookup) const;

  // Not empty, first character a letter or "_", every other a letter, a number or "_".
  static bool isIdentifier(std::string_view text);
  // The text between the braces, already trimmed: an identifier followed by parts of letters,
  // numbers and "_" after each "."; nothing when it is not a valid path.
  static std::optional<Path> parsePath(std::string_view text);
  // The path as written between the braces: its parts joined by ".".
  static std::string pathText(const Path& path);
  static std::vector<Token> tokenize(std::string_view text);
  // The tokens as (raw, path) pairs, for the field that shows references as pills.
  static std::vector<Piece> pieces(std::string_view text);
  // Every reference rewritten as "{{" + transformed path + "}}"; literal text stays as written.
  static std::string mapReferences(std::string_view text, const PathTransform& transform);

  friend bool operator==(const Template&, const Template&) = default;

 private:
  std::vector<Segment> segments_;
};

}  // namespace brindlet
