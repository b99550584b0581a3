#pragma once
// The editable text behind every field whose value may hold references: it shows the raw text
// with each {{reference}} as a pill, reports each edit the person makes as raw text, turns a
// reference into a pill as soon as it has been typed or pasted completely, and inserts a chosen
// reference at the cursor. Copying, cutting and dragging give the raw text as plain text only;
// pasting and dropping take plain text only. Tab moves the focus; the document keeps no undo of
// its own, so Ctrl+Z reaches the window's. Single-line mode: Return ends editing and pasted line
// breaks become spaces (long text still wraps, and the height follows). Assistive technology
// reads the placeholder as its name and the text with each pill's label as its description.
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

#include "core/fields/pill_text.h"

class QPainter;

namespace brindlet {

class PillObject;

class PillTextView final : public QTextEdit {
 public:
  explicit PillTextView(QWidget* parent = nullptr);

  void setSingleLine(bool singleLine) { singleLine_ = singleLine; }
  bool singleLine() const { return singleLine_; }
  // Also the accessible name ("Text" when empty).
  void setPlaceholder(const QString& placeholder);
  // The font of the text and of the line the pills stand on; existing text takes it.
  void setBaseFont(const QFont& font);
  const QFont& baseFont() const { return baseFont_; }

  // Labels and colours the pills; by default a token is its own label, not recognised.
  PillText::Describe describe;
  // After each edit by the person, with the raw form of the whole text.
  std::function<void(const QString& raw)> onChange;
  // True when the view takes the keyboard focus, false when it loses it.
  std::function<void(bool focused)> onFocusChange;

  // Paints what lies behind the text, in the viewport's coordinates, under the text each time
  // the text is drawn. With it the viewport is opaque: a cursor's blink or a keystroke draws the
  // text's changed lines again, not the boxes, cards and sections behind them.
  void setBackdrop(std::function<void(QPainter&)> backdrop);

  // Replaces the whole text (reported to nobody); with a raw offset, the cursor goes there.
  void setRaw(const QString& raw, std::optional<qsizetype> cursorAt = std::nullopt);
  QString raw() const;
  // Describes every pill again; while the view has the focus the cursor keeps its raw offset.
  void refreshPills();
  // A pill for the token in place of the selection, the cursor after it, the focus here.
  void insertReference(const QString& token);
  // Plain text in place of the selection (line breaks made spaces in single-line mode).
  void insertPasted(const QString& text);

  // The height the text needs at that width, and at least `minimumLines` lines of it.
  int height(int width, int minimumLines) const;
  void setMinimumLines(int lines);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return height(width, minimumLines_); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void changed();
  QTextCharFormat textFormat() const;
  qsizetype rawCursorOffset() const;
  // A copy of the shown text, made when it is first measured after a change: heights are
  // measured on it, since laying out the shown text again at another width would ask the
  // window for a new layout, which measures again.
  QTextDocument& measured() const;

  bool singleLine_ = false;
  QFont baseFont_;
  int minimumLines_ = 1;
  bool updating_ = false;
  PillObject* pills_;
  std::function<void(QPainter&)> backdrop_;
  mutable std::unique_ptr<QTextDocument> measured_;
};

}  // namespace brindlet
