/*
 * Measures and paints the lines of a tree view according to the kind the model gives for an index.
 * sizeHint and paint switch on the same kinds and share their helpers: StepLayout wraps a step's
 * texts for one width, and textLine picks the text, font and colour of error and returned lines.
 * The two methods must stay in step, since the view reserves the height that sizeHint gives and
 * paint draws into it. Nothing is kept between calls; fonts, heights and colours are worked out
 * anew.
 */
#include "gui/main_window/activity_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTreeView>

#include <algorithm>
#include <climits>

#include "core/main_window/activity_model.h"
#include "core/main_window/activity_text.h"
#include "gui/kit/focus_ring.h"
#include "gui/kit/run_status_icon.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "core/qt_text.h"

namespace brindlet {

namespace {

using Theme::TextStyle;

constexpr int columnGap = Theme::Metrics::Space::medium;
constexpr int headerSpacing = Theme::Metrics::Space::close;
constexpr int verticalPadding = Theme::Metrics::Space::small;
constexpr int runIcon = 16;
constexpr int stepIcon = 11;
constexpr int indentPerLevel = 18;
constexpr int outputLineLimit = 4;

// The cast is unchecked: the index must come straight from an ActivityModel. With a proxy model in
// between, index.model() would be the proxy and this would read the wrong type.
const ActivityModel& modelOf(const QModelIndex& index) { return *static_cast<const ActivityModel*>(index.model()); }

// The width the line's text may take: the view's, less the tree's indentation of the line.
int widthFor(const QStyleOptionViewItem& option, const QModelIndex& index) {
  const auto* view = qobject_cast<const QTreeView*>(option.widget);
  if (view == nullptr) return std::max(option.rect.width(), 200);
  const int depth = index.parent().isValid() ? 2 : 1;
  return std::max(view->viewport()->width() - view->indentation() * depth, 120);
}

// TextWrapAnywhere also breaks a long word or path that has no spaces, which word wrap alone would
// let run past the width. The limit only cuts the height: with a line spacing of 15 and a limit of
// 4, a text that needs 135 gives 60.
int wrappedHeight(const QFont& font, const QString& text, int width, int lineLimit = INT_MAX) {
  const QFontMetrics metrics(font);
  const int height = metrics.boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap | Qt::TextWrapAnywhere, text).height();
  return lineLimit == INT_MAX ? height : std::min(height, metrics.lineSpacing() * lineLimit);
}

QColor colour(Theme::Semantic role, const QStyleOptionViewItem& option) {
  return Theme::onRow(Theme::color(role, Theme::appearanceOf(option)), option);
}

QColor colour(Theme::ThemeColor named, const QStyleOptionViewItem& option) {
  return Theme::onRow(Theme::color(named, Theme::appearanceOf(option)), option);
}

// The texts of a step line, laid out for one width.
struct StepLayout {
  QFont labelFont = Theme::font(TextStyle::callout, QFont::Medium);
  QFont nameFont;
  QFont durationFont = Theme::font(TextStyle::caption, QFont::Normal, true);
  QFont messageFont = Theme::font(TextStyle::callout);
  QFont outputFont = Theme::font(TextStyle::caption, QFont::Normal, true);
  int textLeft = 0;
  int textWidth = 0;
  int headerHeight = 0;
  int messageHeight = 0;
  std::vector<std::pair<QString, int>> outputs;  // each line's text and height

  StepLayout(const StepLog& log, int width) {
    // Without a label the name heads the line and takes the callout style; beside a label it steps
    // back to the caption style.
    nameFont = log.label.empty() ? Theme::font(TextStyle::callout, QFont::Normal, true)
                                 : Theme::font(TextStyle::caption, QFont::Normal, true);
    // Counted from the line's left edge, indent included: an indent of 2 puts the icon at 36 and
    // the text at 47 plus columnGap.
    textLeft = log.indent * indentPerLevel + stepIcon + columnGap;
    // Deep nesting in a narrow view would leave little or no width to wrap in. A width of 120 with
    // an indent of 4 leaves less than 37, so 60 is used and the text runs past the view's edge.
    textWidth = std::max(width - textLeft, 60);
    headerHeight = std::max({QFontMetrics(labelFont).height(), QFontMetrics(nameFont).height()});
    if (log.message) messageHeight = wrappedHeight(messageFont, toQt(*log.message), textWidth);
    for (const std::string& line : ActivityText::outputLines(log.outputs)) {
      const QString text = toQt(line);
      outputs.emplace_back(text, wrappedHeight(outputFont, text, textWidth, outputLineLimit));
    }
  }

  // An absent message keeps the height 0 and so adds no gap either. A change to the order or
  // spacing of the texts here has to be made in paintStep too, or they would no longer fit the
  // row.
  int height() const {
    int total = headerHeight;
    if (messageHeight > 0) total += Theme::Metrics::Space::tiny + messageHeight;
    for (const auto& output : outputs) total += Theme::Metrics::Space::tiny + output.second;
    return total + 2 * verticalPadding;
  }
};

// The box's width alone sets the symbol's size, so the box has to be square. The device's pixel
// ratio is passed on so that the icon is made for the screen it is drawn on.
void drawIcon(QPainter& painter, RunStatus status, const QRect& box, const QStyleOptionViewItem& option) {
  const QColor tint = Theme::onRow(RunStatusIcon::tint(status, Theme::appearanceOf(option)), option);
  painter.drawPixmap(box.topLeft(), Theme::symbol(RunStatusIcon::symbol(status), tint, box.width(), painter.device()->devicePixelRatioF()));
}

// Draws `text` from `x` on the line's middle; gives where the next piece starts.
int drawPiece(QPainter& painter, const QRect& line, int x, const QString& text, const QFont& font, const QColor& colour) {
  painter.setFont(font);
  painter.setPen(colour);
  const int width = QFontMetrics(font).horizontalAdvance(text);
  painter.drawText(QRect(x, line.top(), width + 1, line.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
  // The gap is added after the last piece too; a caller that wants a closer one takes the
  // difference off again.
  return x + width + columnGap;
}

// The right-hand texts are placed first because their widths decide how much room is left for the
// macro's name and trigger.
void paintRun(QPainter& painter, const QStyleOptionViewItem& option, const RunRecord& run) {
  const QRect line = option.rect.adjusted(0, verticalPadding, -columnGap, -verticalPadding);
  drawIcon(painter, run.status, QRect(line.left(), line.center().y() - runIcon / 2, runIcon, runIcon), option);
  // Right to left: the start time, then the duration.
  const QFont callout = Theme::font(TextStyle::callout);
  int right = line.right();
  const QString time = ActivityText::timeOfDay(run.startedAt, QLocale());
  right -= QFontMetrics(callout).horizontalAdvance(time);
  drawPiece(painter, line, right, time, callout, colour(Theme::Semantic::secondaryText, option));
  if (const auto duration = ActivityText::runDuration(run)) {
    const QString text = toQt(*duration);
    // Moves left by the gap and the text's own width, so right is again the left edge of the
    // leftmost text placed so far. A run without a duration leaves it at the start time's edge.
    right -= columnGap + QFontMetrics(callout).horizontalAdvance(text);
    drawPiece(painter, line, right, text, callout, colour(Theme::Semantic::tertiaryText, option));
  }
  painter.save();
  // Cuts a long name or trigger one columnGap before the right-hand texts instead of letting it
  // run beneath them. The restore at the end lifts the clip, and the antialiasing set for the
  // capsule with it.
  painter.setClipRect(QRect(line.left(), line.top(), right - columnGap - line.left(), line.height()));
  int x = line.left() + runIcon + columnGap;
  x = drawPiece(painter, line, x, toQt(run.macroName), Theme::font(TextStyle::body, QFont::Medium),
                colour(Theme::Semantic::primaryText, option));
  x = drawPiece(painter, line, x, toQt(run.trigger), Theme::font(TextStyle::body), colour(Theme::Semantic::secondaryText, option));
  if (run.isDryRun) {
    // "nothing was changed" on a faint purple capsule.
    const QFont caption = Theme::font(TextStyle::caption);
    const QString text = QStringLiteral("nothing was changed");
    const QFontMetrics metrics(caption);
    // The capsule is 12 wider and 2 taller than its text: a text of 100 by 14 gives 112 by 16,
    // which leaves 6 at either side once centred, and ends rounded with a radius of 8.
    const QRect pill(x, line.center().y() - metrics.height() / 2 - 1, metrics.horizontalAdvance(text) + 12, metrics.height() + 2);
    const QColor purple = colour(Theme::ThemeColor::purple, option);
    QPainterPath capsule;
    capsule.addRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule, Theme::faded(purple, 0.15));
    painter.setFont(caption);
    painter.setPen(purple);
    painter.drawText(pill, Qt::AlignCenter, text);
  }
  painter.restore();
}

void paintStep(QPainter& painter, const QStyleOptionViewItem& option, const StepLog& log, int width) {
  // Takes the width from widthFor, as sizeHint does, so the texts wrap into the heights the row
  // was given.
  const StepLayout layout(log, width);
  const int left = option.rect.left() + log.indent * indentPerLevel;
  int y = option.rect.top() + verticalPadding;
  // Both left and textLeft count the indent, so it is taken off once. With an indent of 2 the
  // header starts at 47 plus columnGap from the row's edge; without the subtraction it would be 83
  // plus columnGap.
  const QRect header(left + layout.textLeft - log.indent * indentPerLevel, y, layout.textWidth, layout.headerHeight);
  drawIcon(painter, log.status, QRect(left, header.center().y() - stepIcon / 2, stepIcon, stepIcon), option);
  int x = header.left();
  if (!log.label.empty()) {
    // drawPiece has already moved on by columnGap; taking off the difference leaves headerSpacing
    // between the pieces of a step's header.
    x = drawPiece(painter, header, x, toQt(log.label), layout.labelFont, colour(Theme::Semantic::primaryText, option)) -
        (columnGap - headerSpacing);
  }
  x = drawPiece(painter, header, x, toQt(log.name), layout.nameFont,
                colour(log.label.empty() ? Theme::Semantic::primaryText : Theme::Semantic::secondaryText, option)) -
      (columnGap - headerSpacing);
  if (const auto duration = ActivityText::stepDuration(log)) {
    drawPiece(painter, header, x, toQt(*duration), layout.durationFont, colour(Theme::Semantic::tertiaryText, option));
  }
  // QRect::bottom() is the last row inside the rectangle: a header at 10 with a height of 16 has
  // its bottom at 25, so the next free row is 26.
  y = header.bottom() + 1;
  // Draws one wrapped text and moves y, captured by reference, below it, so the calls must come in
  // the order the texts appear.
  const auto block = [&](const QString& text, int height, const QFont& font, const QColor& pen) {
    y += 2;
    painter.setFont(font);
    painter.setPen(pen);
    const QRect area(header.left(), y, layout.textWidth, height);
    painter.save();
    painter.setClipRect(area);
    // The rectangle is far taller than the area so that the clip alone decides where the text
    // ends: an output that wraps to nine lines shows its first four. Half of INT_MAX leaves room
    // to add the top coordinate without overflowing an int.
    painter.drawText(QRect(area.left(), area.top(), area.width(), INT_MAX / 2), Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    painter.restore();
    y += height;
  };
  if (log.message) {
    const QColor pen = log.status == RunStatus::failed ? colour(Theme::ThemeColor::red, option)
                                                       : colour(Theme::Semantic::secondaryText, option);
    block(toQt(*log.message), layout.messageHeight, layout.messageFont, pen);
  }
  for (const auto& [text, height] : layout.outputs) {
    block(text, height, layout.outputFont, colour(Theme::Semantic::secondaryText, option));
  }
}

// The error's and the returned value's lines: one wrapped text.
struct TextLine {
  QString text;
  QFont font;
  QColor colour;
};

// Serves paint and sizeHint alike, so both use the same text and font. It is only for error and
// returned lines, and reads run.error or the returned text without a check: the model must give
// such a line only to a run that has the value.
TextLine textLine(const QStyleOptionViewItem& option, const QModelIndex& index) {
  const ActivityModel& model = modelOf(index);
  const RunRecord& run = model.run(index);
  if (model.line(index) == ActivityModel::Line::error) {
    // The error's text is red only when the run failed; with another status it takes the secondary
    // colour.
    const QColor pen = run.status == RunStatus::failed ? colour(Theme::ThemeColor::red, option)
                                                       : colour(Theme::Semantic::secondaryText, option);
    return {toQt(*run.error), Theme::font(TextStyle::body), pen};
  }
  return {toQt(*ActivityText::returned(run.returnValue)), Theme::font(TextStyle::callout, QFont::Normal, true),
          colour(Theme::Semantic::secondaryText, option)};
}

}  // namespace

void ActivityDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // The style draws just the panel behind the line, such as the selection; the texts are drawn
  // below by the delegate's own functions.
  background.text.clear();
  const QWidget* widget = option.widget;
  // An option may come without a widget; the application's style then stands in.
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

  // Fonts, pens and clips set for this line are undone by the restore at the end, so they do not
  // reach the next line the view paints.
  painter->save();
  const ActivityModel& model = modelOf(index);
  switch (model.line(index)) {
    case ActivityModel::Line::run:
      paintRun(*painter, option, model.run(index));
      break;
    case ActivityModel::Line::step:
      paintStep(*painter, option, model.step(index), widthFor(option, index));
      break;
    case ActivityModel::Line::error:
    case ActivityModel::Line::returned: {
      const TextLine line = textLine(option, index);
      painter->setFont(line.font);
      painter->setPen(line.colour);
      painter->drawText(option.rect.adjusted(0, verticalPadding, -columnGap, -verticalPadding),
                        Qt::TextWordWrap | Qt::TextWrapAnywhere, line.text);
      break;
    }
  }
  // The keyboard's place: the current line is ringed while the list has the focus, in the brand
  // colour or, on a selected line whose fill is the brand colour, in the highlighted text's.
  if (option.state & QStyle::State_HasFocus) {
    Kit::drawFocusRing(*painter, option.rect, colour(Theme::ThemeColor::brand, option), 4);
  }
  painter->restore();
}

QSize ActivityDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ActivityModel& model = modelOf(index);
  const int width = widthFor(option, index);
  switch (model.line(index)) {
    case ActivityModel::Line::run: {
      const int text = QFontMetrics(Theme::font(TextStyle::body, QFont::Medium)).height();
      // The taller of text and icon decides: a text height of 19 beats the icon's 16 and gives 23
      // plus the padding above and below.
      return {width, std::max(text, runIcon) + 2 * verticalPadding + 4};
    }
    case ActivityModel::Line::step:
      return {width, StepLayout(model.step(index), width).height()};
    case ActivityModel::Line::error:
    case ActivityModel::Line::returned: {
      const TextLine line = textLine(option, index);
      // columnGap comes off the width because paint keeps it free at the right; measured at the
      // full width, a text could wrap to one line more than its row has room for.
      return {width, wrappedHeight(line.font, line.text, width - columnGap) + 2 * verticalPadding};
    }
  }
  return {};
}

}  // namespace brindlet
