/*
 * Translates between raw text, where a pill is written out, and a QTextDocument, where a pill or a
 * line break takes one position. `insert` writes segments into a document and notes on a block any
 * break other than "\n" that started it; `raw`, `segments` and `position` read the document back
 * through `walk`. Raw offsets and positions therefore differ: "a\r\nb" has four characters but
 * takes three positions.
 */
#include "gui/fields/pill_document.h"

#include <QTextBlock>

#include <algorithm>
#include <functional>

#include "gui/fields/pill_object.h"

namespace brindlet::PillDocument {

namespace {

constexpr int separatorProperty = QTextFormat::UserProperty + 10;

// The raw line break that starts a block after the first.
QString separatorOf(const QTextBlock& block) {
  const QVariant stored = block.blockFormat().property(separatorProperty);
  return stored.isValid() ? stored.toString() : QStringLiteral("\n");
}

bool isBreak(QChar character) {
  // What QTextCursor::insertText would turn into a new block.
  return character == u'\n' || character == u'\r' || character == QChar::ParagraphSeparator ||
         character == u'\uFDD0' || character == u'\uFDD1';
}

// One stretch of the document: `length` positions from `at`; either literal text, a line break
// (`text` its raw form, one position) or a pill (one position).
struct Piece {
  int at = 0;
  int length = 0;
  QString text;
  // Points at a local of `walk`, valid only during the visit; copy the pill to keep it.
  const PillText::Pill* pill = nullptr;
  bool lineBreak = false;
};

// Calls `visit` for each piece of the document in order.
void walk(const QTextDocument& document, const std::function<void(const Piece&)>& visit) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) visit({block.position() - 1, 1, separatorOf(block), nullptr, true});
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment part = fragment.fragment();
      const QString text = part.text();
      const std::optional<PillText::Pill> pill = PillObject::pillOf(part.charFormat());
      if (!pill) {
        visit({part.position(), static_cast<int>(text.size()), text});
        continue;
      }
      // Text typed after a pill may take its format: only U+FFFC is the pill.
      qsizetype start = 0;
      // Runs one past the end to hand out trailing text. For U+FFFC and "ab" at position 5, the
      // pill goes out at 5 and "ab" at 6. Equal pills side by side can share a fragment, so each
      // U+FFFC is visited on its own.
      for (qsizetype index = 0; index <= text.size(); ++index) {
        if (index < text.size() && text[index] != QChar::ObjectReplacementCharacter) continue;
        if (index > start) {
          visit({part.position() + static_cast<int>(start), static_cast<int>(index - start), text.mid(start, index - start)});
        }
        if (index < text.size()) visit({part.position() + static_cast<int>(index), 1, {}, &*pill});
        start = index + 1;
      }
    }
  }
}

}  // namespace

QString raw(const QTextDocument& document, int from, int to) {
  // characterCount includes the end of the last block, so an empty document counts 1 and `end` is
  // 0. A negative or too large `to` means the end.
  const int end = document.characterCount() - 1;
  if (to < 0 || to > end) to = end;
  from = std::clamp(from, 0, to);
  QString text;
  walk(document, [&](const Piece& piece) {
    if (piece.at + piece.length <= from || piece.at >= to) return;
    if (piece.pill) {
      text += piece.pill->raw();
    } else if (piece.lineBreak) {
      text += piece.text;
    } else {
      // Cuts the piece to the range: for "hello" at position 1 and the range 2 to 4, `start` is 1
      // and two characters are taken, "el".
      const int start = std::max(from, piece.at) - piece.at;
      text += piece.text.mid(start, std::min(to, piece.at + piece.length) - piece.at - start);
    }
  });
  return text;
}

std::vector<PillText::Segment> segments(const QTextDocument& document) {
  std::vector<PillText::Segment> made;
  walk(document, [&](const Piece& piece) {
    if (piece.pill) {
      made.push_back({{}, *piece.pill});
    } else if (!made.empty() && !made.back().pill) {
      // Neighbouring text and breaks join however formats and blocks split them: "a", a break,
      // "b", a pill and "c" make three segments.
      made.back().text += piece.text;
    } else {
      made.push_back({piece.text});
    }
  });
  return made;
}

int position(const QTextDocument& document, qsizetype rawOffset) {
  qsizetype left = std::max<qsizetype>(rawOffset, 0);
  int index = 0;
  bool done = false;
  walk(document, [&](const Piece& piece) {
    if (done || left == 0) return;
    if (piece.pill || piece.lineBreak) {
      const qsizetype length = piece.pill ? piece.pill->raw().size() : piece.text.size();
      // An offset inside a pill or a two-character break falls back to its start: in "a\r\nb"
      // offset 2 gives position 1, and offset 3 gives 2. An offset past the end gives the last
      // position.
      if (left < length) {
        done = true;
        return;
      }
      left -= length;
      index = piece.at + 1;
    } else {
      const qsizetype taken = std::min<qsizetype>(left, piece.length);
      left -= taken;
      index = piece.at + static_cast<int>(taken);
    }
  });
  return index;
}

// `textFormat` goes with every insertion, as text inserted without a format would take on that of
// a pill before it.
void insert(QTextCursor& cursor, const std::vector<PillText::Segment>& segments, const QTextCharFormat& textFormat) {
  for (const PillText::Segment& segment : segments) {
    if (segment.pill) {
      cursor.insertText(QString(QChar::ObjectReplacementCharacter), PillObject::format(*segment.pill, textFormat));
      continue;
    }
    const QString& text = segment.text;
    qsizetype start = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
      if (!isBreak(text[index])) continue;
      if (index > start) cursor.insertText(text.mid(start, index - start), textFormat);
      // "\r\n" is one break: in "a\r\nb" `index` moves from 1 to 2 and the text goes on at 3.
      // Taken singly, the two would make an extra empty block.
      const qsizetype length = text[index] == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n' ? 2 : 1;
      QTextBlockFormat block;
      const QString separator = text.mid(index, length);
      if (separator != QStringLiteral("\n")) block.setProperty(separatorProperty, separator);
      cursor.insertBlock(block, textFormat);
      index += length - 1;
      start = index + 1;
    }
    if (start < text.size()) cursor.insertText(text.mid(start), textFormat);
  }
}

}  // namespace brindlet::PillDocument
