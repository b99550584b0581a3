#include "gui/fields/variable_text_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/fields/pill_text_view.h"
#include "gui/fields/variable_menu.h"
#include "gui/kit/layouts.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

VariableTextField::VariableTextField(Binding<QString> text, const Options& options, QWidget* parent)
    : QWidget(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("variableTextField"));
  auto* row = Kit::row(this, Space::close);
  box_ = new QWidget(this);
  auto* inBox = new QVBoxLayout(box_);
  // Room for the 2-pixel focus border.
  inBox->setContentsMargins(Kit::margins(Space::tiny));
  view_ = new PillTextView(box_);
  view_->setSingleLine(options.singleLine);
  view_->setPlaceholder(options.placeholder);
  view_->setMinimumLines(options.minimumLines);
  Kit::followFont(*view_, QStringLiteral("baseFont"), [view = view_, monospaced = options.monospaced] {
    view->setBaseFont(monospaced ? Theme::font(Theme::TextStyle::callout, QFont::Normal, true)
                                 : Theme::font(Theme::TextStyle::body));
  });
  // The text stands on the box, drawn again under it, so what is behind the box is drawn only
  // when the box is.
  view_->setBackdrop([this](QPainter& painter) {
    painter.translate(-QPointF(view_->viewport()->mapTo(this, QPoint())));
    paintBox(painter);
  });
  inBox->addWidget(view_);
  row->addWidget(box_, 1);
  menu_ = new VariableMenu(
      [view = QPointer<PillTextView>(view_)](const VariableOption& option) {
        if (view) view->insertReference(QString::fromStdString(option.token));
      },
      this);
  auto* menuColumn = new QVBoxLayout();
  menuColumn->setContentsMargins(0, Space::tiny, 0, 0);
  menuColumn->addWidget(menu_);
  menuColumn->addStretch(1);
  row->addLayout(menuColumn);

  view_->onChange = [this](const QString& raw) {
    if (text_.get() != raw) text_.set(raw);
  };
  // The border follows one turn of the event loop later, never inside the change of focus.
  view_->onFocusChange = [this](bool focused) {
    QTimer::singleShot(0, this, [this, focused] {
      focused_ = focused;
      update();
    });
  };
  view_->setRaw(text_.get());
}

void VariableTextField::refresh(const std::vector<VariableOption>& variables) {
  const bool described = variables == variables_;
  if (!described) {
    variables_ = variables;
    view_->describe = [options = variables_](const std::string& token) {
      return ReferenceDisplay::describe(token, options);
    };
    menu_->setVariables(variables_);
  }
  const QString bound = text_.get();
  if (view_->raw() != bound) {
    view_->setRaw(bound);
  } else if (!described) {
    view_->refreshPills();
  }
}

namespace {

// Whether `area` lies where the rounded box of `frame` is its fill alone: clear of the border
// (and its antialiased edge) along each side and of the rounded corners.
bool onlyFill(const QRectF& area, const QRectF& frame, double border) {
  const double clear = border + 1;
  if (!frame.adjusted(clear, clear, -clear, -clear).contains(area)) return false;
  const double corner = Theme::Metrics::rowRadius + clear;
  const QSizeF square(corner, corner);
  for (const QPointF& at : {frame.topLeft(), QPointF(frame.right() - corner, frame.top()),
                            QPointF(frame.left(), frame.bottom() - corner),
                            QPointF(frame.right() - corner, frame.bottom() - corner)}) {
    if (QRectF(at, square).intersects(area)) return false;
  }
  return true;
}

}  // namespace

void VariableTextField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintBox(painter);
}

void VariableTextField::paintBox(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const double border = focused_ ? 2 : 1;
  const QRectF frame = QRectF(box_->geometry()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  // A blink repaints only the cursor, inside the box: there the box is its fill alone, and
  // stroking the whole outline to draw none of it would cost more than the cursor.
  if (painter.hasClipping() && onlyFill(painter.clipBoundingRect(), frame, border)) {
    painter.fillRect(painter.clipBoundingRect(), Theme::color(Theme::Semantic::controlBackground, appearance));
    return;
  }
  QPainterPath shape;
  shape.addRoundedRect(frame, Theme::Metrics::rowRadius, Theme::Metrics::rowRadius);
  painter.fillPath(shape, Theme::color(Theme::Semantic::controlBackground, appearance));
  painter.setPen(QPen(focused_ ? Theme::color(Theme::ThemeColor::brand, appearance)
                               : Theme::color(Theme::Semantic::separator, appearance),
                      border));
  painter.drawPath(shape);
}

}  // namespace brindlet
