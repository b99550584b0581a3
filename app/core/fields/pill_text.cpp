/*
 * Converts between a setting's raw text and the segments drawn for it, keeping no state. Raw text
 * is cut by segments, and raw turns a display range of the list back into text. Display positions
 * count a pill as one unit, so rawOffset measures the raw text before a position, while
 * displayIndex walks the list spending raw units. A pill's raw form is rebuilt from its token, so
 * offsets refer to what raw returns, which can be shorter than the text first cut.
 */
#include "core/fields/pill_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/fields/reference_token.h"
#include "model/template.h"

namespace brindlet::PillText {

namespace {

// Extends a literal run at the end of the list instead of adding another, so segments never puts
// two literal runs side by side or makes an empty one.
void appendLiteral(std::vector<Segment>& segments, const QString& text) {
  if (text.isEmpty()) return;
  if (!segments.empty() && !segments.back().pill) {
    segments.back().text += text;
  } else {
    segments.push_back({text});
  }
}

// The UTF-16 length of valid UTF-8: one unit for each character, two for one beyond the
// Basic Multilingual Plane (a lead byte from 0xF0 on).
qsizetype utf16Length(std::string_view utf8) {
  qsizetype units = 0;
  for (const char byte : utf8) {
    const auto value = static_cast<unsigned char>(byte);
    // Continuation bytes (binary 10xxxxxx) add nothing: the bytes C3 A9 count one unit, F0 9F 98
    // 80 count two.
    if ((value & 0xC0) != 0x80) units += value >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

QString Pill::raw() const { return QStringLiteral("{{") + token + QStringLiteral("}}"); }

QString tintKey(const std::optional<VariableOption::Kind>& kind) {
  return kind ? QString::fromUtf8(rawValue(*kind)) : QStringLiteral("unknown");
}

Pill pill(const QString& token, const ReferenceDisplay& display) {
  QString label = QString::fromStdString(display.text);
  if (!display.kind) label += QStringLiteral(" ?");
  return {token, label, tintKey(display.kind), display.kind.has_value()};
}

std::vector<Segment> segments(const QString& raw, const Describe& describe) {
  std::vector<Segment> made;
  // The pieces are found in UTF-8 (where a lone surrogate reads as one U+FFFD), and each literal
  // run is taken from the raw text itself, so it keeps every unit as written: a byte-order mark,
  // U+FFFC, a lone surrogate.
  qsizetype at = 0;
  for (const auto& [text, path] : Template::pieces(raw.toStdString())) {
    const qsizetype length = utf16Length(text);
    // Yields the old position while moving on: "a{{x}}b" has lengths 1, 5 and 1, so its pieces
    // start at 0, 1 and 6. This relies on the pieces' texts covering the raw text without gaps,
    // references included.
    const qsizetype start = std::exchange(at, at + length);
    if (!path) {
      appendLiteral(made, raw.mid(start, length));
      continue;
    }
    const std::string token = referenceToken(*path);
    made.push_back({{}, pill(QString::fromStdString(token), describe(token))});
  }
  return made;
}

QString raw(const std::vector<Segment>& segments, qsizetype from, qsizetype to) {
  const qsizetype length = displayLength(segments);
  // The end is settled first because it is the upper bound for the start; a start past the end
  // then gives an empty range.
  if (to < 0 || to > length) to = length;
  from = std::clamp<qsizetype>(from, 0, to);
  QString text;
  qsizetype position = 0;
  for (const Segment& segment : segments) {
    const qsizetype end = position + segment.displayLength();
    if (end > from && position < to) {
      if (segment.pill) {
        text += segment.pill->raw();
      } else {
        const qsizetype start = std::max(from, position) - position;
        // For "abcd" at position 2 and the range [3, 5), start is 1 and the length is 5 - 2 - 1 =
        // 2, giving "bc".
        text += segment.text.mid(start, std::min(to, end) - position - start);
      }
    }
    position = end;
  }
  return text;
}

QString displayed(const std::vector<Segment>& segments) {
  QString text;
  for (const Segment& segment : segments) text += segment.pill ? QString(QChar(objectReplacement)) : segment.text;
  return text;
}

qsizetype displayLength(const std::vector<Segment>& segments) {
  qsizetype length = 0;
  for (const Segment& segment : segments) length += segment.displayLength();
  return length;
}

bool hasUnconvertedReference(const std::vector<Segment>& segments) {
  return std::any_of(segments.begin(), segments.end(), [](const Segment& segment) {
    // The plain search for "{{" spares most literal runs the conversion to UTF-8 and the parse.
    if (segment.pill || !segment.text.contains(QStringLiteral("{{"))) return false;
    const auto pieces = Template::pieces(segment.text.toStdString());
    return std::any_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece.second.has_value(); });
  });
}

qsizetype rawOffset(const std::vector<Segment>& segments, qsizetype displayPosition) {
  // A negative position has to become 0 here, since raw takes a negative end to mean the whole
  // text.
  return raw(segments, 0, std::max<qsizetype>(displayPosition, 0)).size();
}

qsizetype displayIndex(const std::vector<Segment>& segments, qsizetype rawOffset) {
  qsizetype index = 0;
  qsizetype left = std::max<qsizetype>(rawOffset, 0);
  for (const Segment& segment : segments) {
    if (left == 0) break;
    if (segment.pill) {
      const qsizetype length = segment.pill->raw().size();
      // With "ab" before a pill "{{x}}", raw offset 4 leaves 2 of the pill's 5 units and gives
      // index 2; offset 7 uses up all 5 and gives 3.
      if (left < length) break;
      left -= length;
      index += 1;
    } else {
      const qsizetype taken = std::min(left, segment.text.size());
      left -= taken;
      index += taken;
    }
  }
  return index;
}

QString pasted(QString text, bool singleLine) {
  if (!singleLine) return text;
  for (QChar& character : text) {
    const char16_t unit = character.unicode();
    if ((unit >= u'\n' && unit <= u'\r') || unit == u'\u0085' || unit == u'\u2028' || unit == u'\u2029') {
      // One unit replaces one unit, so the text keeps its length and positions in it stay valid.
      character = QLatin1Char(' ');
    }
  }
  return text;
}

}  // namespace brindlet::PillText
