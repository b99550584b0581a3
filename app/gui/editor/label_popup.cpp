/*
 * Builds a popup with one text field and hands its text to the caller's callback. Return in the
 * field and the Rename button both end in commit(), which closes the popup and then calls back;
 * Cancel closes it without calling back.
 */
#include "gui/editor/label_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {
constexpr int fieldWidth = 260;
}

LabelPopup::LabelPopup(const std::string& label, const std::string& actionName,
                       std::function<void(const std::string&)> commit, QWidget* parent)
    : QFrame(parent, Qt::Popup), commit_(std::move(commit)) {
  setObjectName(QStringLiteral("labelPopup"));
  // The popup deletes itself once closed, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Kit::margins(Space::loose));
  column->setSpacing(Space::medium);
  auto* heading = Kit::label(QStringLiteral("Call this step"), this);
  Kit::setTextFont(*heading, Theme::TextStyle::body, QFont::Bold);
  column->addWidget(heading);
  field_ = new QLineEdit(QString::fromStdString(label), this);
  field_->setObjectName(QStringLiteral("labelField"));
  field_->setAccessibleName(QStringLiteral("Call this step"));
  // Shown while the field is empty: the action's name, or "Step" when the action has none.
  field_->setPlaceholderText(QString::fromStdString(actionName.empty() ? "Step" : actionName));
  field_->setFixedWidth(fieldWidth);
  // The constructor's parameter commit hides the method of that name and has already been moved
  // from, so the method is reached through this.
  connect(field_, &QLineEdit::returnPressed, this, [this] { this->commit(); });
  column->addWidget(field_);
  auto* note = Kit::label(this);
  note->setText(QString::fromStdString(
      "Only a name to read it by. What it does, and how later steps refer to it, stay the same. Leave it empty to "
      "call it \u201C" + actionName + "\u201D."));
  note->setWordWrap(true);
  // The wrapped note gets the field's width, so its lines break where the field ends.
  note->setFixedWidth(fieldWidth);
  Kit::setTextFont(*note, Theme::TextStyle::caption);
  note->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(note);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(cancel);
  auto* rename = new QPushButton(QStringLiteral("Rename"), this);
  rename->setDefault(true);
  connect(rename, &QPushButton::clicked, this, [this] { this->commit(); });
  buttons->addWidget(rename);
  column->addLayout(buttons);
}

void LabelPopup::commit() {
  const auto text = field_->text().toStdString();
  // Closing only schedules the deletion for the event loop, so commit_ can still be called below,
  // with the popup already off the screen.
  close();
  if (commit_) commit_(text);
}

}  // namespace brindlet
