/*
 * The row keeps the value's full text in whole_ and may put a shortened form of it in the field;
 * cut_ records which of the two is on show. setValue() sets both, and the event filter swaps the
 * full text in when the field takes the focus. Return and the remove button go out through the
 * commit and remove callbacks, either of which may be left empty. The row does not alter its value
 * itself: new text comes in through setValue().
 */
#include "gui/main_window/globals_row.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <limits>

#include "core/main_window/globals_rules.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "core/qt_text.h"
#include "text/text.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int referenceWidth = 240;
constexpr int kindWidth = 70;
constexpr int trashSide = 14;

}  // namespace

GlobalRow::GlobalRow(const std::string& name, const Value& value, QWidget* parent)
    : QWidget(parent), name_(name), field_(new QLineEdit(this)), kind_(Kit::label(this)), trash_(new QToolButton(this)) {
  setObjectName(QStringLiteral("global-") + toQt(name));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(Kit::margins(Space::roomy, Space::small));
  layout->setSpacing(Space::regular);
  auto* reference = Kit::label(toQt(GlobalsRules::reference(name)), this);
  reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Kit::setTextFont(*reference, Theme::TextStyle::body, QFont::Normal, true);
  reference->setFixedWidth(referenceWidth);
  layout->addWidget(reference);

  field_->setPlaceholderText(QStringLiteral("value"));
  // A value of any length is edited and kept whole.
  field_->setMaxLength(std::numeric_limits<int>::max());
  field_->setAccessibleName(QStringLiteral("Value of ") + toQt(name));
  // Focus events go to the field rather than to the row, so the row has to watch them through a
  // filter.
  field_->installEventFilter(this);
  layout->addWidget(field_, 1);
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    // While cut_ is set the field holds just a beginning, and storing that would lose the rest of
    // the value.
    if (commit && !cut_) commit(name_, field_->text().toStdString());
  });

  Kit::setTextFont(*kind_, Theme::TextStyle::caption);
  kind_->setForegroundRole(QPalette::PlaceholderText);
  kind_->setFixedWidth(kindWidth);
  layout->addWidget(kind_);

  trash_->setAutoRaise(true);
  trash_->setAccessibleName(QStringLiteral("Remove ") + toQt(name));
  trash_->setToolTip(trash_->accessibleName());
  connect(trash_, &QToolButton::clicked, this, [this] {
    if (remove) remove(name_);
  });
  layout->addWidget(trash_);
  Kit::PaletteFollower::follow(*this, QStringLiteral("trash"), [this] { drawTrash(); });
  // Comes last because it writes to field_ and kind_. The field has no focus yet, so a long value
  // starts out shortened.
  setValue(value);
}

void GlobalRow::setValue(const Value& value) {
  whole_ = value.stringValue();
  // With the focus the field gets the full text, so cut_ comes out false and Return goes on
  // working when a value arrives during editing.
  const std::string shown = field_->hasFocus() ? whole_ : text::truncated(whole_, previewCharacters);
  cut_ = shown.size() != whole_.size();
  const QString text = toQt(shown);
  // Setting equal text would still move the cursor to the end and drop the selection and undo
  // history.
  if (field_->text() != text) field_->setText(text);
  const QString kind = toQt(value.typeName());
  if (kind_->text() != kind) kind_->setText(kind);
}

bool GlobalRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::FocusIn && cut_) {
    // Once cleared, cut_ stays false until the next setValue(), so a draft survives the field
    // losing and regaining the focus.
    cut_ = false;
    field_->setText(toQt(whole_));
  }
  return QWidget::eventFilter(watched, event);
}

void GlobalRow::drawTrash() {
  const QColor tint = Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this));
  trash_->setIcon(QIcon(Theme::symbol("trash", tint, trashSide, devicePixelRatioF())));
}

}  // namespace brindlet
