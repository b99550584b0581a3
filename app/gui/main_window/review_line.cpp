/*
 * Lays out one step of the review as a column: an optional OTHERWISE heading above a row of
 * number, badge and content. The constructor reads the line once and adds widgets just for the
 * parts it has; afterwards the fonts and colours follow the theme, but the content stays. The two
 * label classes at the top paint a rounded background and then let QLabel draw the text over it. A
 * tick leaves through the callback together with the step's id.
 */
#include "gui/main_window/review_line.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/text_font.h"
#include "gui/main_window/review_labels.h"
#include "gui/theme/metrics.h"
#include "gui/theme/review_metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

namespace Metrics = Theme::ReviewMetrics;

// The change mark: its word on a capsule of its colour.
class ChangeTag final : public ReviewLabels::InkLabel {
 public:
  ChangeTag(MacroReview::Change change, QWidget* parent)
      : InkLabel(Review::tagText(change), Review::tagTint(change), parent), tint_(Review::tagTint(change)) {
    setObjectName(QStringLiteral("tag"));
    Kit::setTextFont(*this, Theme::TextStyle::smallCaption, QFont::DemiBold);
    // The margins count in the label's size, so the capsule, which fills the whole rect, reaches
    // past the word on all sides.
    setContentsMargins(Metrics::tagPaddingX, Metrics::tagPaddingY, Metrics::tagPaddingX, Metrics::tagPaddingY);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Looked up at each paint, so after a change of appearance a repaint is enough to bring the
    // capsule in line with its word.
    painter.setBrush(Theme::faded(ReviewLabels::colour(tint_, *this), Metrics::tagFill));
    // Half the height as radius makes the ends half circles: a tag 18 high gets a radius of 9.
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    // QLabel opens its own painter on this widget, and a widget takes one painter at a time, so
    // this one has to end first.
    painter.end();
    QLabel::paintEvent(event);
  }

 private:
  Theme::ThemeColor tint_;
};

// A step's script: selectable monospaced text on a faint rounded tile.
class CodeBlock final : public ReviewLabels::InkLabel {
 public:
  CodeBlock(const std::string& code, QWidget* parent) : InkLabel(code, Theme::Semantic::primaryText, parent) {
    setObjectName(QStringLiteral("code"));
    setWordWrap(true);
    Kit::setTextFont(*this, Theme::TextStyle::callout, QFont::Normal, true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setContentsMargins(Metrics::codePadding, Metrics::codePadding, Metrics::codePadding, Metrics::codePadding);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::faded(ReviewLabels::colour(Theme::Semantic::primaryText, *this), Metrics::codeFill));
    painter.drawRoundedRect(rect(), Metrics::codeRadius, Metrics::codeRadius);
    // Ended before QLabel paints the text, as in ChangeTag.
    painter.end();
    QLabel::paintEvent(event);
  }
};

// The symbol and colour that stand before a risk's title. `symbol` points at a string literal, so
// nothing has to own it.
struct RiskMark {
  const char* symbol;
  Theme::ThemeColor tint;
};

// There is no default case, so a compiler can warn about a level added later. `reaches` breaks out
// to the last return, which also serves a value outside the enumerators.
RiskMark riskMark(MacroExchange::Risk::Level level) {
  switch (level) {
    case MacroExchange::Risk::Level::code: return {"terminal.fill", Theme::ThemeColor::red};
    case MacroExchange::Risk::Level::changes: return {"pencil.circle.fill", Theme::ThemeColor::orange};
    case MacroExchange::Risk::Level::reaches: break;
  }
  return {"globe", Theme::ThemeColor::orange};
}

// The summary's text with its references tinted; every part escaped.
QString styledSummary(const std::string& summary, const QWidget& drawnIn) {
  QString html;
  for (const Summary::Run& run : Summary::styled(summary)) {
    // The label reads this text as markup, so a run such as "<b>" has to become "&lt;b&gt;" to be
    // shown as it was written.
    const QString part = QString::fromStdString(run.text).toHtmlEscaped();
    if (!run.tint) {
      html += part;
      continue;
    }
    const Theme::ThemeColor tint = *run.tint == Summary::Tint::trigger ? Theme::trigger : Theme::ThemeColor::brand;
    // Both values go into one arg() call, which fills the two places in a single pass. With two
    // chained calls, a "%1" inside the summary's own text could be taken for a place to fill.
    html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                .arg(ReviewLabels::colour(tint, drawnIn).name(), part);
  }
  return html;
}

// A style's font, struck through or not.
Kit::FontOf struck(Theme::TextStyle style, QFont::Weight weight, bool isStruck) {
  // Returns a function instead of a font, so its holder can make the font again when the text size
  // changes. The captures are copies and stay valid after this call.
  return [style, weight, isStruck] {
    QFont font = Theme::font(style, weight);
    font.setStrikeOut(isStruck);
    return font;
  };
}

// A style's font.
Kit::FontOf styled(Theme::TextStyle style, QFont::Weight weight = QFont::Normal) { return struck(style, weight, false); }

}  // namespace

ReviewLine::ReviewLine(const Review::Line& line, std::function<void(const Uuid&, bool)> ticked, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("reviewLine"));
  auto* column = Kit::column(this, Space::snug);
  if (line.startsOtherwise) {
    auto* otherwise = ReviewLabels::text("OTHERWISE", styled(Theme::TextStyle::smallCaption, QFont::DemiBold),
                                         Theme::Semantic::secondaryText, this);
    // The heading hangs from the level above its steps: at depth 2 it is indented by one
    // indentPerLevel plus otherwiseIndent, while the step itself is indented by two levels. This
    // counts on a depth of at least 1.
    otherwise->setContentsMargins((line.depth - 1) * Metrics::indentPerLevel + Metrics::otherwiseIndent, 0, 0, 0);
    column->addWidget(otherwise);
  }

  // Holds everything but the OTHERWISE heading, so the dimming of a removed step at the end leaves
  // the heading at full strength.
  auto* proper = new QWidget(this);
  auto* row = new QHBoxLayout(proper);
  row->setContentsMargins(line.depth * Metrics::indentPerLevel, 0, 0, 0);
  row->setSpacing(Space::medium);
  if (line.number) {
    auto* number = ReviewLabels::text(std::to_string(*line.number), styled(Theme::TextStyle::caption),
                                      Theme::Semantic::tertiaryText, proper);
    number->setObjectName(QStringLiteral("number"));
    number->setWordWrap(false);
    // With a fixed width and right alignment, the badges of numbered rows at one depth line up,
    // whether the number is 9 or 10.
    number->setFixedWidth(Metrics::numberWidth);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    number->setContentsMargins(0, Space::small, 0, 0);
    row->addWidget(number, 0, Qt::AlignTop);
  }
  row->addWidget(new IconBadge(line.icon, line.tint, Metrics::lineBadge, proper), 0, Qt::AlignTop);

  auto* content = new QVBoxLayout;
  content->setSpacing(Space::tiny);
  row->addLayout(content, 1);

  auto* titleLine = new QHBoxLayout;
  titleLine->setSpacing(Space::close);
  auto* title = ReviewLabels::text(line.title, struck(Theme::TextStyle::body, QFont::Medium, line.removed()),
                                   Theme::Semantic::primaryText, proper);
  title->setObjectName(QStringLiteral("title"));
  titleLine->addWidget(title);
  if (line.caption) {
    titleLine->addWidget(ReviewLabels::text(*line.caption, styled(Theme::TextStyle::caption),
                                            Theme::Semantic::secondaryText, proper));
  }
  if (line.change != MacroReview::Change::same) titleLine->addWidget(new ChangeTag(line.change, proper));
  if (line.risk) {
    const RiskMark mark = riskMark(line.risk->level);
    // The last argument keeps the risk on one line beside the title.
    QWidget* risk = ReviewLabels::symbolLine(mark.symbol, line.risk->title,
                                             styled(Theme::TextStyle::caption, QFont::Medium), mark.tint, proper,
                                             false);
    risk->setObjectName(QStringLiteral("risk"));
    titleLine->addWidget(risk);
  }
  // Takes the spare width, so the marks stay next to the title instead of spreading over the line.
  titleLine->addStretch(1);
  content->addLayout(titleLine);

  if (line.was) {
    auto* was = ReviewLabels::text(*line.was, struck(Theme::TextStyle::callout, QFont::Normal, true),
                                   Theme::Semantic::tertiaryText, proper);
    was->setObjectName(QStringLiteral("was"));
    // Cuts a long earlier value after two lines: with a line spacing of 16 the label is at most 32
    // high. The limit is tied to the font, so larger text still gets its two lines.
    Kit::followFont(*was, QStringLiteral("twoLines"),
                    [was] { was->setMaximumHeight(QFontMetrics(was->font()).lineSpacing() * 2); });
    content->addWidget(was);
  }
  if (!line.summary.empty()) {
    auto* summary = ReviewLabels::text("", struck(Theme::TextStyle::callout, QFont::Normal, line.removed()),
                                       Theme::Semantic::secondaryText, proper);
    summary->setObjectName(QStringLiteral("summary"));
    // InkLabel set the plain format; the coloured spans need rich text, which is why
    // styledSummary() escapes each run.
    summary->setTextFormat(Qt::RichText);
    // Its references' colours are in the text, so the text is made again in each appearance.
    Kit::PaletteFollower::follow(*summary, QStringLiteral("summaryColours"), [summary, text = line.summary] {
      summary->setText(styledSummary(text, *summary));
    });
    // Set from the summary itself, since the label's text holds markup and its first name was
    // taken before the summary was filled in.
    summary->setAccessibleName(QString::fromStdString(Summary::plain(line.summary)));
    content->addWidget(summary);
  }
  if (line.code) {
    auto* code = new CodeBlock(*line.code, proper);
    content->addWidget(code);
  }
  for (const std::string& warning : line.warnings) {
    QWidget* shown = ReviewLabels::symbolLine("exclamationmark.triangle.fill", warning,
                                              styled(Theme::TextStyle::callout, QFont::Medium), Theme::ThemeColor::red,
                                              proper);
    shown->setObjectName(QStringLiteral("warning"));
    content->addWidget(shown);
  }
  // On other lines tick_ stays null, so callers of tick() have to check it.
  if (line.needsTick) {
    tick_ = new QCheckBox(QStringLiteral("I've read this and it's what I want"), proper);
    tick_->setObjectName(QStringLiteral("tick"));
    Kit::setTextFont(*tick_, Theme::TextStyle::callout);
    // Copies the id, because the line belongs to the caller. `ticked` is called without a check,
    // so a line that needs a tick must come with a callback that is set.
    connect(tick_, &QCheckBox::toggled, this,
            [id = line.id, ticked = std::move(ticked)](bool isTicked) { ticked(id, isTicked); });
    content->addWidget(tick_);
  }
  column->addWidget(proper);
  if (line.removed()) {
    // The effect covers `proper` with all its children, and setGraphicsEffect() gives it to that
    // widget to own.
    auto* dimmed = new QGraphicsOpacityEffect(proper);
    dimmed->setOpacity(Metrics::removedOpacity);
    proper->setGraphicsEffect(dimmed);
  }
}

}  // namespace brindlet
