/*
 * Builds a section as a column: a header row with the title capsule and the help button, then an
 * empty inner layout that callers fill through `content()`. The tile and the capsule each keep the
 * tint by name and look its colour up at every paint, so a repaint is enough to follow a change of
 * appearance.
 */
#include "gui/kit/section_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "gui/kit/help_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// The title on its capsule, painted in the section's tint.
class TitleCapsule final : public QLabel {
 public:
  TitleCapsule(const QString& title, Theme::ThemeColor tint, QWidget* parent) : QLabel(title.toUpper(), parent), tint_(tint) {
    Kit::setTextFont(*this, [] {
      QFont font = Theme::font(Theme::TextStyle::caption, QFont::Black);
      font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
      return font;
    });
    setContentsMargins(Kit::margins(Space::medium, Space::tiny));
    // The label's text is in capitals ("Only if" is shown as "ONLY IF"), so assistive technology
    // is given the title as written.
    setAccessibleName(title);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = Theme::color(tint_, Theme::appearanceOf(*this));
    QLinearGradient fill(rect().topLeft(), rect().bottomLeft());
    fill.setColorAt(0, tint.lighter(115));
    fill.setColorAt(1, tint);
    QPainterPath capsule;
    // Half the height as the corner radius rounds the ends into half circles at whatever height
    // the font gives.
    capsule.addRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, fill);
    painter.setPen(Theme::color(Theme::Semantic::onTint, Theme::appearanceOf(*this)));
    painter.setFont(font());
    // QLabel's own painting is replaced, so the text is drawn here, within the margins set in the
    // constructor.
    painter.drawText(contentsRect(), Qt::AlignCenter, text());
  }

 private:
  Theme::ThemeColor tint_;
};

}  // namespace

SectionBlock::SectionBlock(const std::string& title, const std::string& subtitle, Theme::ThemeColor tint, QWidget* parent)
    : QWidget(parent), tint_(tint) {
  const QString name = QString::fromStdString(title);
  setObjectName(QStringLiteral("section-") + name);
  setAccessibleName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Kit::margins(Space::loose));
  layout->setSpacing(Space::regular);
  auto* header = new QHBoxLayout();
  header->setSpacing(Space::close);
  header->addWidget(new TitleCapsule(name, tint, this));
  header->addWidget(new HelpButton(subtitle, this));
  header->addStretch(1);
  layout->addLayout(header);
  content_ = new QVBoxLayout();
  content_->setSpacing(Space::medium);
  layout->addLayout(content_);
}

void SectionBlock::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tint = Theme::color(tint_, Theme::appearanceOf(*this));
  const double radius = Theme::Metrics::sectionRadius;
  painter.setBrush(Theme::faded(tint, 0.055));
  painter.setPen(QPen(Theme::faded(tint, 0.2), 1));
  // A pen 1 wide lies half on each side of its path; with the 0.5 inset, a tile 100 wide has its
  // path at 0.5 and 99.5, so the whole line stays inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace brindlet
