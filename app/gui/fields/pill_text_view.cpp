/*
 * Shows raw text as an editable document with pills and reports the person's edits as raw text.
 * Keys, pastes and inserted references all change the document, whose textChanged signal leads to
 * changed(); that rebuilds the text through setRaw() when a reference is still spelled out, then
 * calls onChange. setRaw() holds `updating_` while it works, so its own changes are not reported.
 * Heights for the window's layout come from the shown document when the width fits, else from a
 * copy that each change of the text discards.
 */
#include "gui/fields/pill_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "gui/fields/pill_document.h"
#include "gui/fields/pill_object.h"
#include "gui/theme/fonts.h"

namespace brindlet {

namespace {

// Around the text: 6 beside it, 4 above and below (the document's margin and the viewport's).
constexpr int documentMargin = 4;
constexpr int sideMargin = 2;
constexpr int narrowest = 20;

// The initial value of `describe`, which insertReference() calls without a check: it may be
// replaced but must not be set to an empty function.
ReferenceDisplay unknown(const std::string& token) { return {token, std::nullopt}; }

// The text as a person hears it: each pill by its label.
QString spoken(const std::vector<PillText::Segment>& segments) {
  QString text;
  for (const PillText::Segment& segment : segments) text += segment.pill ? segment.pill->label : segment.text;
  return text;
}

// Modifiers are not looked at, so Shift+Return also counts and never reaches QTextEdit, which
// would put a U+2028 inside the block instead of starting a new one.
bool isReturn(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

}  // namespace

PillTextView::PillTextView(QWidget* parent) : QTextEdit(parent), describe(unknown), baseFont_(Theme::font(Theme::TextStyle::body)) {
  setObjectName(QStringLiteral("pillText"));
  setAccessibleName(QStringLiteral("Text"));
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setViewportMargins(sideMargin, 0, sideMargin, 0);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  document()->setUndoRedoEnabled(false);
  document()->setDocumentMargin(documentMargin);
  document()->setDefaultFont(baseFont_);
  pills_ = new PillObject(this);
  // The layout knows no size for a custom object type until a handler is registered for it; the
  // handler is a child of the view, which deletes it.
  document()->documentLayout()->registerHandler(PillObject::objectType, pills_);
  // A keystroke that keeps the text's lines asks the window for no layout: only a new height
  // of the shown text (a line more or fewer) does.
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this](const QSizeF& size) {
            if (size.height() == shownHeight_) return;
            shownHeight_ = size.height();
            updateGeometry();
          });
  connect(document(), &QTextDocument::contentsChanged, this, [this] { measured_.reset(); });
  // Each line keeps its shaped glyphs between paints, so that a blink or a keystroke draws the
  // line without shaping its text again.
  connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
    // If position + added lies past the last character, this block is invalid and the walk below
    // ends at the document's end instead.
    const QTextBlock last = document()->findBlock(position + added);
    for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
      block.layout()->setCacheEnabled(true);
      if (block == last) break;
    }
  });
  connect(this, &QTextEdit::textChanged, this, [this] { changed(); });
}

void PillTextView::setPlaceholder(const QString& placeholder) {
  setPlaceholderText(placeholder);
  setAccessibleName(placeholder.isEmpty() ? QStringLiteral("Text") : placeholder);
}

void PillTextView::setBaseFont(const QFont& font) {
  if (font == baseFont_) return;
  baseFont_ = font;
  document()->setDefaultFont(font);
  measured_.reset();
  // Each run carries the font in its own character format, so the new default font alone would
  // leave existing text as it was. Writing the text again applies it, and `baseFont_` must be set
  // by then because textFormat() reads it.
  setRaw(raw(), hasFocus() ? std::optional(rawCursorOffset()) : std::nullopt);
}

void PillTextView::setMinimumLines(int lines) {
  if (lines == minimumLines_) return;
  minimumLines_ = lines;
  updateGeometry();
}

QTextCharFormat PillTextView::textFormat() const {
  QTextCharFormat format;
  format.setFont(baseFont_);
  return format;
}

QString PillTextView::raw() const { return PillDocument::raw(*document()); }

// The length of the raw text before the cursor. In "a{{x}}b" with the cursor just after the pill,
// the document position is 2 and the raw offset 6.
qsizetype PillTextView::rawCursorOffset() const {
  return PillDocument::raw(*document(), 0, textCursor().position()).size();
}

void PillTextView::setBackdrop(std::function<void(QPainter&)> backdrop) {
  backdrop_ = std::move(backdrop);
  viewport()->setAutoFillBackground(false);
  // Qt clears nothing behind an opaque viewport, so a backdrop has to cover the whole area being
  // drawn, or old pixels stay. An empty function turns this off again.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, static_cast<bool>(backdrop_));
  viewport()->update();
}

void PillTextView::setRaw(const QString& raw, std::optional<qsizetype> cursorAt) {
  // Clearing and inserting both emit textChanged; the flag must be up before the first of them, or
  // changed() would report a half-built text.
  updating_ = true;
  document()->clear();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  PillDocument::insert(cursor, PillText::segments(raw, describe), textFormat());
  cursor.endEditBlock();
  if (cursorAt) {
    QTextCursor placed(document());
    // An offset inside a reference lands before its pill: in "a{{x}}b", offset 3 gives position 1
    // and offset 6 gives position 2.
    placed.setPosition(PillDocument::position(*document(), *cursorAt));
    setTextCursor(placed);
  }
  // What is typed next takes the plain format, not that of the character before the cursor, which
  // may be a pill's.
  setCurrentCharFormat(textFormat());
  updating_ = false;
  setAccessibleDescription(spoken(PillDocument::segments(*document())));
  updateGeometry();
}

void PillTextView::refreshPills() {
  setRaw(raw(), hasFocus() ? std::optional(rawCursorOffset()) : std::nullopt);
}

void PillTextView::changed() {
  if (updating_) return;
  if (PillText::hasUnconvertedReference(PillDocument::segments(*document()))) {
    // A pill's raw form is its reference, so reading the text and setting it again changes only
    // what is shown. setRaw() reports nothing, which leaves the single onChange call below to do
    // it.
    setRaw(raw(), rawCursorOffset());
  } else {
    setAccessibleDescription(spoken(PillDocument::segments(*document())));
  }
  if (onChange) onChange(raw());
}

void PillTextView::insertReference(const QString& token) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  PillDocument::insert(cursor, {{{}, PillText::pill(token, describe(token.toStdString()))}}, textFormat());
  // The removal and the insertion reach changed() together here, as one edit.
  cursor.endEditBlock();
  setTextCursor(cursor);
  setFocus(Qt::OtherFocusReason);
}

void PillTextView::insertPasted(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  PillDocument::insert(cursor, {{PillText::pasted(text, singleLine_)}}, textFormat());
  cursor.endEditBlock();
  setTextCursor(cursor);
}

QTextDocument& PillTextView::measured() const {
  if (!measured_) {
    measured_.reset(document()->clone());
    // A cloned document has a layout of its own without handlers; unregistered, its pills would
    // take no room and the height would come out wrong.
    measured_->documentLayout()->registerHandler(PillObject::objectType, pills_);
  }
  return *measured_;
}

int PillTextView::height(int width, int minimumLines) const {
  const qreal textWidth = std::max(width - 2 * sideMargin, narrowest + 2 * documentMargin);
  // At the width it is shown at, the shown text is measured as laid out; only another width
  // needs the copy.
  qreal used = 0;
  // Without a frame or scroll bars the viewport is the view's width less its side margins, so the
  // two widths match exactly when asked about the present width.
  if (textWidth == document()->textWidth()) {
    used = document()->size().height();
  } else {
    QTextDocument& text = measured();
    text.setTextWidth(textWidth);
    used = text.size().height();
  }
  // The margins come off so that text is compared with text, then go back on. A document 25 high
  // holds 17 of text; with three lines of 17 as the minimum, the result is max(17, 51) + 8 = 59.
  used -= 2 * documentMargin;
  const qreal lines = minimumLines * QFontMetricsF(baseFont_).lineSpacing();
  return static_cast<int>(std::ceil(std::max(used, lines) + 2 * documentMargin));
}

QSize PillTextView::sizeHint() const {
  // Adding the side margins to the viewport gives the view's whole width. At 400 wide the hint is
  // 240 by the height needed at 400.
  const int width = std::max(viewport()->width() + 2 * sideMargin, 240);
  return {240, height(width, minimumLines_)};
}

// The least width is 20 + 2 * (4 + 2) = 32, the point where height() stops narrowing the text: 32
// - 4 = 28 = 20 + 2 * 4.
QSize PillTextView::minimumSizeHint() const { return {narrowest + 2 * (documentMargin + sideMargin), height(240, 1)}; }

bool PillTextView::event(QEvent* event) {
  // Undo and redo belong to the window's stack, not to the text.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      // QTextEdit would accept the override and get the key as a plain press; left ignored, the
      // window's shortcut fires.
      event->ignore();
      return false;
    }
  }
  return QTextEdit::event(event);
}

void PillTextView::paintEvent(QPaintEvent* event) {
  if (backdrop_) {
    // This painter must end before QTextEdit opens its own on the same viewport, hence the inner
    // scope.
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    backdrop_(painter);
  }
  QTextEdit::paintEvent(event);
}

void PillTextView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    event->ignore();
    return;
  }
  if (isReturn(*event)) {
    if (singleLine_) {
      // Ends editing by way of focusOutEvent(), which tells onFocusChange.
      clearFocus();
    } else {
      // A fresh block: a line the person starts is an LF, whatever started the line before.
      QTextCursor cursor = textCursor();
      cursor.insertBlock(QTextBlockFormat(), textFormat());
      setTextCursor(cursor);
    }
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void PillTextView::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (onFocusChange) onFocusChange(true);
}

void PillTextView::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  if (onFocusChange) onFocusChange(false);
}

QMimeData* PillTextView::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData();
  // Start and end are in document order whichever way the selection was dragged; pills come out as
  // their references.
  data->setText(PillDocument::raw(*document(), cursor.selectionStart(), cursor.selectionEnd()));
  return data;
}

bool PillTextView::canInsertFromMimeData(const QMimeData* source) const {
  // Only text/plain: QMimeData::hasText() also takes a list of addresses.
  return source != nullptr &&
         (source->hasFormat(QStringLiteral("text/plain")) || source->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
}

void PillTextView::insertFromMimeData(const QMimeData* source) {
  if (canInsertFromMimeData(source)) insertPasted(source->text());
}

}  // namespace brindlet
