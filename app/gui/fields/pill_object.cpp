#include "gui/fields/pill_object.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

#include "core/fields/pill_style.h"
#include "gui/theme/colors.h"

namespace brindlet {

namespace {

enum Property { tokenProperty = QTextFormat::UserProperty + 1, labelProperty, tintProperty, knownProperty };

// Room beside the label, in all.
constexpr double padding = 12;
constexpr double fillOpacity = 0.18;
// How much of the text colour the label's colour takes beside the tint.
constexpr double labelTextShare = 0.35;
// Pictures kept at the most: a text holds few pills, each in one or two looks.
constexpr qsizetype mostPictures = 64;

QColor mixed(const QColor& tint, const QColor& text, double textShare) {
  const auto mix = [&](double a, double b) { return a * (1 - textShare) + b * textShare; };
  return QColor::fromRgbF(static_cast<float>(mix(tint.redF(), text.redF())),
                          static_cast<float>(mix(tint.greenF(), text.greenF())),
                          static_cast<float>(mix(tint.blueF(), text.blueF())));
}

}  // namespace

PillObject::PillObject(QWidget* view) : QObject(view), view_(view) {}

QTextCharFormat PillObject::format(const PillText::Pill& pill, const QTextCharFormat& around) {
  QTextCharFormat made = around;
  made.setObjectType(objectType);
  // The layout stands an object on the baseline: the pill takes the line's ascent there, and is
  // drawn down to the descender (drawObject), so it fills the line as its text does.
  made.setVerticalAlignment(QTextCharFormat::AlignBaseline);
  made.setProperty(tokenProperty, pill.token);
  made.setProperty(labelProperty, pill.label);
  made.setProperty(tintProperty, pill.tint);
  made.setProperty(knownProperty, pill.known);
  return made;
}

std::optional<PillText::Pill> PillObject::pillOf(const QTextCharFormat& format) {
  if (format.objectType() != objectType) return std::nullopt;
  return PillText::Pill{format.stringProperty(tokenProperty), format.stringProperty(labelProperty),
                        format.stringProperty(tintProperty), format.boolProperty(knownProperty)};
}

QFont PillObject::labelFont(const QFont& lineFont) {
  QFont font = lineFont;
  font.setWeight(QFont::Medium);
  // The theme sizes its fonts in pixels, which are whole.
  if (lineFont.pixelSize() > 0) {
    font.setPixelSize(static_cast<int>(std::lround(std::max(lineFont.pixelSize() - 1.5, 9.0))));
  } else {
    font.setPointSizeF(std::max(lineFont.pointSizeF() - 1.5, 9.0));
  }
  return font;
}

qreal PillObject::labelWidth(const QString& label, const QFont& font) {
  if (font != measuredIn_) {
    measuredIn_ = font;
    widths_.clear();
  }
  const auto known = widths_.constFind(label);
  if (known != widths_.constEnd()) return *known;
  return *widths_.insert(label, QFontMetricsF(labelFont(font)).horizontalAdvance(label));
}

const QStaticText& PillObject::laidOutLabel(const QString& label, const QFont& font) {
  if (font != drawnIn_) {
    drawnIn_ = font;
    labels_.clear();
  }
  const auto known = labels_.constFind(label);
  if (known != labels_.constEnd()) return *known;
  // One line, its breaks shown as spaces; a label from a file is never read as markup.
  QString line = label;
  for (QChar& character : line) {
    if (character == u'\n' || character == u'\r' || character == QChar::LineSeparator) character = u' ';
  }
  QStaticText text(line);
  text.setTextFormat(Qt::PlainText);
  text.prepare(QTransform(), font);
  ++laidOut_;
  return *labels_.insert(label, text);
}

QSizeF PillObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  const QTextCharFormat character = format.toCharFormat();
  const QFont lineFont = character.font();
  const QFontMetricsF line(lineFont);
  return {std::ceil(labelWidth(character.stringProperty(labelProperty), lineFont)) + padding, line.ascent()};
}

void PillObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) {
  const QTextCharFormat character = format.toCharFormat();
  const Theme::Appearance appearance = view_ ? Theme::appearanceOf(*view_) : Theme::Appearance::light;
  const QColor tint = Theme::color(PillText::color(character.stringProperty(tintProperty)), appearance);
  const QColor text = view_ ? view_->palette().color(QPalette::Text) : tint;
  const QRectF box = rect.adjusted(1, 1, -1, QFontMetricsF(character.font()).descent() - 1);
  // A blink draws the cursor's patch of its line again: a pill outside it stays as drawn.
  if (painter->hasClipping() && !painter->clipBoundingRect().intersects(box)) return;
  ++drawn_;
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  const Look look{character.stringProperty(labelProperty), box.size(), Theme::faded(tint, fillOpacity),
                  mixed(tint, text, labelTextShare), ratio};
  painter->drawPixmap(box.topLeft(), picture(look, labelFont(character.font())));
}

const QPixmap& PillObject::picture(const Look& look, const QFont& font) {
  if (font != picturedIn_ || pictures_.size() >= mostPictures) {
    picturedIn_ = font;
    pictures_.clear();
  }
  const QString key = look.label + QChar(0x1F) + QString::number(look.size.width()) + u'x' +
                      QString::number(look.size.height()) + u'@' + QString::number(look.ratio) + u' ' +
                      look.fill.name(QColor::HexArgb) + look.ink.name(QColor::HexArgb);
  const auto known = pictures_.constFind(key);
  if (known != pictures_.constEnd()) return *known;
  QPixmap made((look.size * look.ratio).toSize() + QSize(1, 1));
  made.setDevicePixelRatio(look.ratio);
  made.fill(Qt::transparent);
  QPainter painter(&made);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(QPointF(), look.size);
  QPainterPath capsule;
  capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
  painter.fillPath(capsule, look.fill);
  const QStaticText& label = laidOutLabel(look.label, font);
  painter.setFont(font);
  painter.setPen(look.ink);
  const QSizeF size = label.size();
  painter.drawStaticText(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), label);
  painter.end();
  return *pictures_.insert(key, made);
}

}  // namespace brindlet
