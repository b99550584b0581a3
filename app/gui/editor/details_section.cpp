/*
 * Shows or hides a body of content below a clickable line. The open state isn't kept here but in
 * the shared `MacroQuestions`: a click changes it there, and its signal brings each section
 * connected to it up to date through `refresh`.
 */
#include "gui/editor/details_section.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/application/topics/macro_questions.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/view_modifiers.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

DetailsSection::DetailsSection(MacroQuestions& questions, const QString& title, QWidget* parent)
    : QWidget(parent), questions_(questions), title_(title) {
  setObjectName(QStringLiteral("details"));
  auto* column = Kit::column(this, Space::medium);
  toggle_ = Kit::label(this);
  toggle_->setObjectName(QStringLiteral("detailsToggle"));
  Kit::setTextFont(*toggle_, Theme::TextStyle::callout);
  toggle_->setForegroundRole(QPalette::PlaceholderText);
  // The visible text begins with a triangle, so assistive tools are given the plain title instead.
  toggle_->setAccessibleName(title);
  opensOnClick(*toggle_, [this] { questions_.setShowStepDetails(!questions_.showStepDetails()); });
  column->addWidget(toggle_);
  body_ = new QWidget(this);
  content_ = Kit::column(body_, Space::regular);
  column->addWidget(body_);
  connect(&questions_, &MacroQuestions::showStepDetailsChanged, this, [this] { refresh(); });
  refresh();
}

void DetailsSection::refresh() {
  const bool open = questions_.showStepDetails();
  // A triangle pointing down marks the open section, one pointing right the closed one.
  toggle_->setText((open ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) + title_);
  body_->setVisible(open);
}

}  // namespace brindlet
