/*
 * Edits a place held as text in a binding, and can fill it from an asynchronous lookup. Typing
 * writes the binding at once, while refresh() goes the other way and copies the binding into the
 * field. Both end in showState(), which derives the button and the hint from the field's text and
 * the two flags finding_ and failed_. locate() sets those flags around a lookup, so a change to
 * either must be followed by showState().
 */
#include "gui/fields/coordinates_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "core/fields/kind_values.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

CoordinatesField::CoordinatesField(Binding<QString> text, const QString& placeholder, Lookup findLocation,
                                   QWidget* parent)
    : QWidget(parent), text_(std::move(text)), findLocation_(std::move(findLocation)) {
  auto* column = Kit::column(this, Space::small);
  auto* row = new QHBoxLayout();
  row->setSpacing(Space::close);
  field_ = new QLineEdit(this);
  field_->setPlaceholderText(placeholder);
  Kit::setTextFont(*field_, Theme::TextStyle::body, QFont::Normal, true);
  // textEdited comes from the user's typing only, so the setText() in refresh() doesn't write the
  // value back.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    text_.set(typed);
    showState();
  });
  row->addWidget(field_, 1);
  locate_ = new QPushButton(this);
  connect(locate_, &QPushButton::clicked, this, &CoordinatesField::locate);
  row->addWidget(locate_);
  column->addLayout(row);
  hint_ = Kit::label(this);
  hint_->setWordWrap(true);
  Kit::setTextFont(*hint_, Theme::TextStyle::caption);
  column->addWidget(hint_);
  // Comes after the field, the button and the hint are made, as showState() uses all three.
  refresh();
  Kit::PaletteFollower::follow(*this, QStringLiteral("stateColours"), [this] { showState(); });
}

void CoordinatesField::refresh() {
  const QString text = text_.get();
  // Setting equal text would still move the cursor to the end, in the middle of the user's typing.
  if (field_->text() != text) field_->setText(text);
  showState();
}

void CoordinatesField::locate() {
  if (finding_ || !findLocation_) return;
  // Set before the lookup is called: should the answer come during the call itself, its finding_ =
  // false is the last word and the button is enabled again.
  finding_ = true;
  failed_ = false;
  showState();
  // The answer may come after the field is gone.
  findLocation_([self = QPointer<CoordinatesField>(this)](std::optional<std::string> found) {
    if (!self) return;
    self->finding_ = false;
    if (found) {
      self->text_.set(QString::fromStdString(*found));
    } else {
      // Stays set until the next lookup starts; the stored text is left as it was.
      self->failed_ = true;
    }
    self->refresh();
  });
}

void CoordinatesField::showState() {
  locate_->setEnabled(!finding_);
  if (finding_) {
    locate_->setIcon(QIcon());
    locate_->setText(QStringLiteral("\u2026"));
    locate_->setAccessibleName(QStringLiteral("Finding where this computer is"));
  } else {
    const QColor tint = Theme::color(Theme::Semantic::primaryText, Theme::appearanceOf(*this));
    locate_->setIcon(QIcon(Theme::symbol("location.fill", tint, Theme::Metrics::fieldButtonSymbol, devicePixelRatioF())));
    locate_->setText(QStringLiteral("Use Where I Am Now"));
    // Replaces the busy state's accessible name, which would otherwise outlast the lookup.
    locate_->setAccessibleName(locate_->text());
  }
  // Judged by the text in the field, with the outcome of the last lookup; no hint hides the label.
  const std::optional<std::string> hint = KindValues::placeHint(field_->text().toStdString(), failed_);
  hint_->setText(hint ? QString::fromStdString(*hint) : QString());
  QPalette palette = hint_->palette();
  palette.setColor(QPalette::WindowText, Theme::color(Theme::ThemeColor::orange, Theme::appearanceOf(*this)));
  hint_->setPalette(palette);
  hint_->setVisible(hint.has_value());
}

}  // namespace brindlet
