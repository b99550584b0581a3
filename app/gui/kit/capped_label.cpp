/*
 * Shortens text to a number of wrapped lines and keeps a label showing that form of its whole
 * text. The label stores the full text apart from what it displays, so each resize cuts afresh
 * from the original.
 */
#include "gui/kit/capped_label.h"

#include <QTextLayout>

namespace brindlet::Kit {

QString cappedText(const QString& text, const QFont& font, int width, int lines) {
  if (width <= 0) return text;
  QString flowing = text;
  // QTextLayout breaks lines at this separator. It replaces one character with one, so positions
  // in the layout also hold in the original text.
  flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(flowing, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  int count = 0;
  int lastStart = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Counting goes on past the limit, but the start is kept only up to it: with a limit of 2 and
    // lines starting at 0, 14 and 29, count ends at 3 and lastStart at 14.
    if (++count <= lines) lastStart = line.textStart();
  }
  layout.endLayout();
  if (count <= lines) return text;
  // The last shown line holds the rest, on one line, shortened to the width.
  QString rest = text.mid(lastStart);
  rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString last = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
  // The joined rest can fit without being cut, and then the ellipsis is added here: "a\nb\nc" in
  // two lines becomes "a\nb c…".
  return text.left(lastStart) + (last.endsWith(QChar(0x2026)) ? last : last + QChar(0x2026));
}

CappedLabel::CappedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

void CappedLabel::setWholeText(const QString& text) {
  whole_ = text;
  cap();
}

void CappedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  cap();
}

void CappedLabel::cap() {
  const QString shown = cappedText(whole_, font(), contentsRect().width(), lines_);
  // Setting the same text again would only ask for another layout during a resize.
  if (shown != text()) setText(shown);
}

}  // namespace brindlet::Kit
