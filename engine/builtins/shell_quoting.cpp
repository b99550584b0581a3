#include "builtins/shell_quoting.h"

#include <vector>

#include "base/brindlet_error.h"
#include "model/template.h"

namespace brindlet::ShellQuoting {

namespace {

// Characters that mean nothing to zsh in any quoting and so may stay as they are; every other
// ASCII character is written as a \xHH escape. Bytes of non-ASCII characters stay too.
bool isInert(unsigned char c) {
  if (c >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '_': case '.': case '/': case ',': case ':': case '@': case '%': case '+': case '-':
      return true;
    default:
      return false;
  }
}

// An optional minus, digits, and optionally a point and more digits: text that arithmetic reads
// as a number and nothing else.
bool isPlainNumber(std::string_view value) {
  if (value.starts_with('-')) value.remove_prefix(1);
  const std::size_t point = value.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (point == std::string_view::npos) return digits(value);
  return digits(value.substr(0, point)) && digits(value.substr(point + 1));
}

// Whether zsh's arithmetic could run part of the value as a command. Wherever a value ends up
// (compared with -eq, declared with typeset -i, stored first and evaluated later), arithmetic
// reads a name followed by "[" as an array element and expands the subscript, command
// substitutions included; without both a bracket and a "$" or "`" there is nothing to expand.
bool arithmeticCouldRun(std::string_view value) {
  return value.find('[') != std::string_view::npos &&
         value.find_first_of("$`") != std::string_view::npos;
}

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The script as the shell sees it once quotes are removed: its own text with every value in
// place, and which of its bytes the values brought.
struct SeenText {
  std::string text;
  std::vector<bool> fromValue;

  void append(std::string_view part, bool isValue) {
    text += part;
    fromValue.insert(fromValue.end(), part.size(), isValue);
  }

  // Whether a "$" or "`" that a value brought stands inside an array subscript ("name[" up to
  // its matching "]", or to the end when it has none), where arithmetic would expand it. Values
  // joined to each other or to the script's own text ("{{a}}{{b}}", "path[{{a}}]") count as
  // one text, as the shell reads them.
  bool valueRunsInSubscript() const {
    for (std::size_t open = 1; open < text.size(); ++open) {
      if (text[open] != '[' || !isNameCharacter(text[open - 1])) continue;
      int depth = 0;
      for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == '[') ++depth;
        if (text[at] == ']' && --depth == 0) break;
        if ((text[at] == '$' || text[at] == '`') && fromValue[at]) return true;
      }
    }
    return false;
  }
};

// The value as the inside of $'…'.
std::string ansiBody(std::string_view value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string body;
  body.reserve(value.size());
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (isInert(c)) {
      body += ch;
    } else {
      body += "\\x";
      body += hex[c >> 4];
      body += hex[c & 0xF];
    }
  }
  return body;
}

// The value as printf's format inside '…': every byte that is not inert, "%" (a conversion)
// and "-" (an option, first) written as a \ooo escape.
std::string printfBody(std::string_view value) {
  std::string body;
  body.reserve(value.size());
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (isInert(c) && c != '%' && c != '-') {
      body += ch;
    } else {
      body += '\\';
      body += static_cast<char>('0' + (c >> 6));
      body += static_cast<char>('0' + ((c >> 3) & 7));
      body += static_cast<char>('0' + (c & 7));
    }
  }
  return body;
}

std::string posixLiteral(std::string_view value, Position position) {
  const std::string substitution = "$(printf '" + printfBody(value) + "')";
  switch (position) {
    case Position::doubleQuoted:
    case Position::ansiQuoted:
      return substitution;
    case Position::singleQuoted:
      return "'\"" + substitution + "\"'";
    case Position::arithmetic:
      if (isPlainNumber(value)) return std::string(value);
      break;
    case Position::bare:
      break;
  }
  return "\"" + substitution + "\"";
}

// Follows the quoting of a script as zsh reads it, closely enough to tell where a reference
// stands: quotes, backslashes, comments, $(…) and `…` (whose insides are unquoted again).
// Here-documents, (( … )) and the word of a "${name:-word}" are read as the text around them.
class QuotingScanner {
 public:
  explicit QuotingScanner(Dialect dialect) : dialect_(dialect) {}

  Position position() const {
    switch (frames_.back().kind) {
      case Quoting::doubleQuotes:
        return Position::doubleQuoted;
      case Quoting::singleQuotes:
        return Position::singleQuoted;
      case Quoting::ansiQuotes:
        return Position::ansiQuoted;
      case Quoting::arithmetic:
        return Position::arithmetic;
      default:
        return Position::bare;
    }
  }

  void read(std::string_view text) {
    for (const char c : text) step(c);
  }

  // A value was inserted: it reads as one finished piece of a word.
  void readInsertion() {
    escaped_ = false;
    previous_ = 'x';
  }

 private:
  enum class Quoting { unquoted, commandSubstitution, arithmetic, backticks, doubleQuotes, singleQuotes, ansiQuotes };
  struct Enclosure {
    Quoting kind;
    int openBrackets = 0;  // inside $( … ) or $(( … )): brackets opened and not yet closed
  };

  static bool startsWord(char previous) {
    switch (previous) {
      case '\n': case ' ': case '\t': case ';': case '&': case '|': case '(': case ')': case '<':
      case '>':
        return true;
      default:
        return false;
    }
  }

  void step(char c) {
    if (escaped_) {
      escaped_ = false;
      previous_ = '\0';
      return;
    }
    Enclosure& top = frames_.back();
    switch (top.kind) {
      case Quoting::singleQuotes:
        if (c == '\'') frames_.pop_back();
        break;
      case Quoting::ansiQuotes:
        if (c == '\\') escaped_ = true;
        else if (c == '\'') frames_.pop_back();
        break;
      case Quoting::doubleQuotes:
        if (c == '\\') escaped_ = true;
        else if (c == '"') frames_.pop_back();
        else if (c == '`') frames_.push_back({Quoting::backticks});
        else if (c == '(' && previous_ == '$') frames_.push_back({Quoting::commandSubstitution});
        break;
      default:
        stepUnquoted(c, top);
        break;
    }
    if (!escaped_) previous_ = c;
  }

  void stepUnquoted(char c, Enclosure& top) {
    if (inComment_) {
      if (c == '\n') inComment_ = false;
      return;
    }
    switch (c) {
      case '\\':
        escaped_ = true;
        break;
      case '\'':
        frames_.push_back({previous_ == '$' && dialect_ == Dialect::zsh ? Quoting::ansiQuotes
                                                                       : Quoting::singleQuotes});
        break;
      case '"':
        frames_.push_back({Quoting::doubleQuotes});
        break;
      case '`':
        if (top.kind == Quoting::backticks) frames_.pop_back();
        else frames_.push_back({Quoting::backticks});
        break;
      case '#':
        if (startsWord(previous_)) inComment_ = true;
        break;
      case '(':
        if (previous_ == '$') {
          frames_.push_back({Quoting::commandSubstitution});
        } else if (top.kind == Quoting::commandSubstitution && top.openBrackets == 0 && previous_ == '(') {
          top = {Quoting::arithmetic, 1};  // "$((" opens arithmetic, closed by "))"
        } else if (top.kind == Quoting::commandSubstitution || top.kind == Quoting::arithmetic) {
          ++top.openBrackets;
        }
        break;
      case ')':
        if (top.kind != Quoting::commandSubstitution && top.kind != Quoting::arithmetic) break;
        if (top.openBrackets == 0) frames_.pop_back();
        else --top.openBrackets;
        break;
      default:
        break;
    }
  }

  Dialect dialect_;
  std::vector<Enclosure> frames_{Enclosure{Quoting::unquoted}};
  bool escaped_ = false;
  bool inComment_ = false;
  char previous_ = '\n';
};

}  // namespace

std::string literal(std::string_view value, Position position, Dialect dialect) {
  if (dialect == Dialect::posix) return posixLiteral(value, position);
  const std::string body = ansiBody(value);
  switch (position) {
    case Position::bare:
      return "$'" + body + "'";
    case Position::doubleQuoted:
      return "\"$'" + body + "'\"";
    case Position::singleQuoted:
      return "'$'" + body + "''";
    case Position::ansiQuoted:
      return body;
    case Position::arithmetic:
      return isPlainNumber(value) ? std::string(value) : "$'" + body + "'";
  }
  return "$'" + body + "'";
}

std::string resolve(std::string_view script, const Value::Lookup& lookup, Dialect dialect) {
  const Template parsed(script);
  std::vector<std::string> values;
  SeenText seen;
  for (const Template::Segment& segment : parsed.segments()) {
    if (const std::string* text = segment.textPayload()) {
      seen.append(*text, false);
      continue;
    }
    values.push_back(lookup(*segment.referencePath()).stringValue());
    if (arithmeticCouldRun(values.back())) {
      throw BrindletError::message("The value of \u201C{{" + Template::pathText(*segment.referencePath()) +
                                   "}}\u201D can't go into a shell script: it holds \u201C[\u201D "
                                   "together with \u201C$\u201D or \u201C`\u201D, which the "
                                   "shell could run as a command");
    }
    seen.append(values.back(), true);
  }
  if (seen.valueRunsInSubscript()) {
    throw BrindletError::message("The values can't go into this shell script: joined to the text "
                                 "around them they put \u201C$\u201D or \u201C`\u201D inside "
                                 "an array\u2019s \u201C[\u2026]\u201D, which the shell could "
                                 "run as a command");
  }
  QuotingScanner scanner(dialect);
  std::string resolved;
  auto value = values.begin();
  for (const Template::Segment& segment : parsed.segments()) {
    if (const std::string* text = segment.textPayload()) {
      resolved += *text;
      scanner.read(*text);
      continue;
    }
    resolved += literal(*value++, scanner.position(), dialect);
    scanner.readInsertion();
  }
  return resolved;
}

}  // namespace brindlet::ShellQuoting
