#pragma once
// A QTextDocument holding pill text, read and written as raw text by walking its blocks and
// fragments (toPlainText() would turn NBSP into a space and every line break into LF). Each
// block after the first remembers the line break that started it ("\n", "\r\n", "\r", U+2029),
// so raw text comes back out exactly as it went in. A document position counts a line break as
// one, like a pill.
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

#include "core/fields/pill_text.h"

namespace brindlet::PillDocument {

// The raw text of the document positions [from, to) (clamped; to < 0: to the end). A pill or a
// line break counts when its position lies in the range; a U+FFFC that is no pill is text.
QString raw(const QTextDocument& document, int from = 0, int to = -1);

// The document as literal runs (line breaks included) and pills.
std::vector<PillText::Segment> segments(const QTextDocument& document);

// The document position of a raw offset: one that falls inside a pill's or a line break's raw
// form gives the position before it; one beyond the raw text gives the end.
int position(const QTextDocument& document, qsizetype rawOffset);

// Inserts segments at the cursor: literal text in `textFormat`, pills in their own format
// amid it, each line break as a new block that remembers it.
void insert(QTextCursor& cursor, const std::vector<PillText::Segment>& segments, const QTextCharFormat& textFormat);

}  // namespace brindlet::PillDocument
