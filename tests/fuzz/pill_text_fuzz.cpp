// Pill text both ways. Any text, read as UTF-16 units (so lone surrogates, byte-order marks and
// object characters come up), becomes literal runs that are the text exactly as written and
// pills that are references written there; its raw form converts to the same runs again; no
// complete reference is left in a run; and display positions and raw offsets agree both ways.
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/fields/pill_text.h"

namespace {

using namespace brindlet;
using PillText::Segment;

ReferenceDisplay describe(const std::string& token) {
  return {token, token.starts_with("trigger.") ? std::optional(VariableOption::Kind::trigger) : std::nullopt};
}

void check(bool holds) {
  if (!holds) std::abort();
}

bool isBlank(QChar character) { return character == u'\t' || character.category() == QChar::Separator_Space; }

QStringView withoutBlanks(QStringView text) {
  while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
  return text;
}

// Walks the text along the segments: a literal run is the text at that place, a pill the
// braces, its token and perhaps blanks around it.
bool writtenAs(const QString& raw, const std::vector<Segment>& segments) {
  qsizetype at = 0;
  for (const Segment& segment : segments) {
    if (!segment.pill) {
      if (QStringView(raw).sliced(at).left(segment.text.size()) != segment.text) return false;
      at += segment.text.size();
      continue;
    }
    if (!QStringView(raw).sliced(at).startsWith(u"{{")) return false;
    const qsizetype close = raw.indexOf(QStringLiteral("}}"), at + 2);
    if (close < 0 || withoutBlanks(QStringView(raw).sliced(at + 2, close - at - 2)) != segment.pill->token) return false;
    at = close + 2;
  }
  return at == raw.size();
}

// Each display position maps to a raw offset and back; each raw offset falls in the display
// position whose raw form holds it. All of them for a short text, about a hundred for a long one.
void positionsAgree(const std::vector<Segment>& segments, qsizetype rawLength) {
  const qsizetype shown = PillText::displayLength(segments);
  for (qsizetype display = 0; display <= shown; display += std::max<qsizetype>(1, shown / 100)) {
    check(PillText::displayIndex(segments, PillText::rawOffset(segments, display)) == display);
  }
  for (qsizetype offset = 0; offset <= rawLength; offset += std::max<qsizetype>(1, rawLength / 100)) {
    const qsizetype display = PillText::displayIndex(segments, offset);
    check(PillText::rawOffset(segments, display) <= offset);
    if (display < shown) check(PillText::rawOffset(segments, display + 1) > offset);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QString raw;
  for (std::size_t at = 0; at + 1 < size; at += 2) raw += QChar(char16_t(data[at] | (data[at + 1] << 8)));
  const std::vector<Segment> segments = PillText::segments(raw, describe);
  check(writtenAs(raw, segments));
  check(!PillText::hasUnconvertedReference(segments));
  const QString back = PillText::raw(segments);
  check(PillText::segments(back, describe) == segments);
  positionsAgree(segments, back.size());
  return 0;
}
