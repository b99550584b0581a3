#pragma once
// Text settings as the pill field shows them: the raw text, with {{references}}, as a list of
// segments, each a run of literal text or one pill (a reference with its token, label, tint and
// whether it was recognised). On screen a pill is one U+FFFC character, so a display position
// counts a pill as one UTF-16 unit and the raw text counts its whole "{{token}}". Positions are
// QString positions (UTF-16 units) in both forms. Every text converts; nothing here fails.
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logic/scope.h"

namespace brindlet::PillText {

// The character that stands for a pill on screen.
inline constexpr char16_t objectReplacement = u'\uFFFC';

struct Pill {
  QString token;  // the reference's path joined with ".", without braces
  QString label;  // the readable text; " ?" follows it when the reference is not recognised
  QString tint;   // the theme's colour key: the kind's raw value, or "unknown"
  bool known = false;

  // "{{" + token + "}}".
  QString raw() const;
  friend bool operator==(const Pill&, const Pill&) = default;
};

struct Segment {
  QString text;               // literal text; empty for a pill
  std::optional<Pill> pill{};

  // Its length on screen: 1 for a pill.
  qsizetype displayLength() const { return pill ? 1 : text.size(); }
  friend bool operator==(const Segment&, const Segment&) = default;
};

// How a reference's token reads and what kind of value it is (nothing: not recognised).
using Describe = std::function<ReferenceDisplay(const std::string& token)>;

// The pill of a reference; its tint key follows the kind.
Pill pill(const QString& token, const ReferenceDisplay& display);
QString tintKey(const std::optional<VariableOption::Kind>& kind);

// The raw text cut into literal runs and pills; describe is called once per reference, in text
// order. Literal runs keep every UTF-16 unit as written; a reference written with spaces inside
// its braces reads back without them.
std::vector<Segment> segments(const QString& raw, const Describe& describe);

// The raw text of the display range [from, to) (clamped), of everything by default. A U+FFFC in
// a literal run (one the person wrote, with no pill behind it) is kept, so it can never join
// the text around it into a reference.
QString raw(const std::vector<Segment>& segments, qsizetype from = 0, qsizetype to = -1);

// The text as shown: U+FFFC for each pill.
QString displayed(const std::vector<Segment>& segments);
qsizetype displayLength(const std::vector<Segment>& segments);

// Whether a literal run still holds a reference typed in raw form.
bool hasUnconvertedReference(const std::vector<Segment>& segments);

// The raw offset of a display position: the raw length of everything before it.
qsizetype rawOffset(const std::vector<Segment>& segments, qsizetype displayPosition);
// The display position of a raw offset: one inside a pill's raw form falls before the pill,
// one at its end after it, one beyond the raw text at the end.
qsizetype displayIndex(const std::vector<Segment>& segments, qsizetype rawOffset);

// What a paste inserts: in single-line mode each line break (LF, VT, FF, CR, NEL, LS, PS; so
// CR LF gives two) becomes one space; otherwise the text as it is.
QString pasted(QString text, bool singleLine);

}  // namespace brindlet::PillText
