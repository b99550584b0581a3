#pragma once
// A pill inside a QTextDocument: one U+FFFC character whose character format is the pill's
// object type and carries its token, label, tint key and known flag. `PillObject` lays it out
// and draws it as a capsule in the theme's colour of its kind; the view that shows the document
// registers one for it.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStaticText>
#include <QTextCharFormat>
#include <QTextObjectInterface>
#include <QWidget>

#include <QHash>

#include <optional>

#include "core/fields/pill_text.h"

namespace brindlet {

class PillObject final : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  static constexpr int objectType = QTextFormat::UserObject + 1;

  // Draws in the appearance of `view` (light or dark, read each time it draws).
  explicit PillObject(QWidget* view);

  // The format of a pill's character amid text of the format `around` (whose font sets the line).
  static QTextCharFormat format(const PillText::Pill& pill, const QTextCharFormat& around);
  // The pill a character of this format stands for, or nothing for any other format.
  static std::optional<PillText::Pill> pillOf(const QTextCharFormat& format);
  // The label's font: medium weight, 1.5 smaller than the line's, but at least 9.
  static QFont labelFont(const QFont& lineFont);

  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;

  // How many labels it has laid out for drawing: each once per font, however often it draws.
  int labelsLaidOut() const { return laidOut_; }
  // How many pills it has drawn: only those in the part of the text being drawn.
  int pillsDrawn() const { return drawn_; }

 private:
  // What a pill's picture shows: its label, size, colours and the screen's pixel ratio.
  struct Look {
    QString label;
    QSizeF size;
    QColor fill;
    QColor ink;
    qreal ratio;
  };
  qreal labelWidth(const QString& label, const QFont& font);
  const QStaticText& laidOutLabel(const QString& label, const QFont& font);
  // The pill drawn once for each look into a picture of its own: a blink beside it or a
  // keystroke on its line draws the picture again, not the capsule and its label.
  const QPixmap& picture(const Look& look, const QFont& font);

  QPointer<QWidget> view_;
  // Labels' widths in the font they were last measured in (a text holds few distinct labels).
  QFont measuredIn_;
  QHash<QString, qreal> widths_;
  // Labels laid out in the label font they were last drawn in: a cursor's blink or a keystroke
  // draws the line again, not its labels' shapes.
  QFont drawnIn_;
  QHash<QString, QStaticText> labels_;
  int laidOut_ = 0;
  int drawn_ = 0;
  QFont picturedIn_;
  QHash<QString, QPixmap> pictures_;
};

}  // namespace brindlet
