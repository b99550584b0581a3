/*
 * Builds one step's card and keeps it matching the macro. refresh() gathers what the card reads
 * besides its step, compares that and the step with what was last shown, and redraws the header
 * and form through showStep() only on a difference, while the nested lists are refreshed every
 * time. Changes go the other way: the menu, the label popup and a drag over the card edit the
 * macro through the context, naming the step by its id. The card also keeps no open state of its
 * own, since the editor holds which steps are expanded and which one is being dragged.
 */
#include "gui/editor/step_card.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/editor/macro_edits.h"
#include "gui/editor/branch_row.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/label_popup.h"
#include "gui/editor/step_form.h"
#include "gui/kit/card_shell.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/menu_text.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/reordering.h"
#include "gui/kit/symbol_tint.h"
#include "gui/theme/fonts.h"

#include "gui/kit/text_font.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "logic/known_values.h"
#include "logic/macro_editing.h"
#include "logic/step_list.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// Fades the widget, or shows it as it is (no effect, so nothing extra is drawn).
void fade(QWidget& widget, double opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
  if (opacity >= 1.0) {
    // Removing the effect also deletes it, as a widget owns its graphics effect, so the next fade
    // has to make a new one.
    if (effect != nullptr) widget.setGraphicsEffect(nullptr);
    return;
  }
  if (effect == nullptr) {
    // The effect is reused between calls; installing another would delete the one in place.
    effect = new QGraphicsOpacityEffect(&widget);
    widget.setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

}  // namespace

StepCard::StepCard(EditorContext& context, const Uuid& id, QWidget* parent)
    : QWidget(parent), context_(context), id_(id) {
  setObjectName(QStringLiteral("stepCard"));
  setProperty("itemID", QString::fromStdString(id.string()));
  auto* column = Kit::column(this, Space::medium);
  // The shell sits in a holder because a widget has room for just one graphics effect and the two
  // fades differ: the holder dims while the step is dragged, and the nested lists below it dim
  // while the step is off.
  holder_ = new QWidget(this);
  auto* holding = Kit::column(holder_);
  shell_ = new CardShell(holder_);
  holding->addWidget(shell_);
  column->addWidget(holder_);
  shell_->setMenu([this](QMenu& menu) { fillMenu(menu); });
  shell_->setDragProvider([this] { return context_.editor.beginStepDrag(id_); });
  // The shell is the drop target, but its drag events are handled here through eventFilter().
  shell_->setAcceptDrops(true);
  shell_->installEventFilter(this);
  // Toggling only records the new state in the editor; showStep() reads it back from there and
  // opens or closes the shell.
  connect(shell_, &CardShell::toggled, this, [this](bool open) { context_.editor.expandedBinding(id_).set(open); });
}

// Takes a snapshot by value, so it can be kept and compared at the next refresh. Anything new that
// showStep() or the form comes to read must be added here too, or the card keeps its old look when
// only that changes.
StepCard::Inputs StepCard::inputs(const Step& step) const {
  const EditorEnvironment& environment = context_.environment();
  Inputs now;
  now.revision = context_.revision();
  now.seen = context_.scope().seenBy(id_);
  if (const auto issues = environment.macroIssues.find(id_); issues != environment.macroIssues.end()) {
    now.issues = issues->second;
  }
  if (const auto log = environment.lastRunSteps.find(id_); log != environment.lastRunSteps.end()) now.lastRun = log->second;
  now.paused = environment.pausedStep == id_;
  now.dragged = context_.editor.draggingStep() == id_;
  now.open = context_.editor.expanded().contains(id_);
  // A closed card leaves these empty, so changes to them do not redraw it. Opening it changes the
  // open flag itself, which is enough to bring the form up to date.
  if (now.open) {
    now.known = MacroEdits::knownValues(step, context_.current(), context_.app.registry());
    if (const Macro* ran = step.type == "runMacro" ? MacroEdits::runTarget(step.params, context_.app.macros()) : nullptr) {
      // Copies the name and inputs instead of keeping the pointer, so the next comparison sees the
      // old values even after that macro was edited.
      now.ran.emplace(ran->name, ran->inputs);
    }
  }
  return now;
}

// The first call always shows the step, because shownStep_ is still empty and so differs from any
// step.
void StepCard::refresh(const Step& step) {
  const ActionDefinition* action = context_.app.registry().action(step.type);
  // A picture follows settings read as it is drawn, so those cards always look again.
  Inputs now = inputs(step);
  if (pictured_ || now != shownInputs_ || shownStep_ != step) {
    showStep(step, action);
    shownInputs_ = std::move(now);
    shownStep_ = step;
  }
  // A type the registry doesn't know has no descriptor, so it counts as having no nested steps and
  // takes the tint of an empty category.
  const bool flows = action != nullptr && action->descriptor.hasChildren;
  const Theme::ThemeColor tint = Theme::tint(action != nullptr ? action->descriptor.category : "");
  // The lists are refreshed even when the card was skipped, as the cards inside compare inputs of
  // their own. Once made, the branch area stays and is only hidden if the step stops being a flow
  // step.
  if (flows || branches_ != nullptr) refreshBranches(step, tint, flows && action->descriptor.hasElse);
  if (branches_ != nullptr) branches_->setVisible(flows);
}

void StepCard::showStep(const Step& step, const ActionDefinition* action) {
  const CardFacts facts = CardRules::step(context_.current(), step, context_.cards());
  shell_->setFace(context_.face(facts));
  // Tells the next refresh() whether it may trust the comparison alone.
  pictured_ = facts.picture.kind != ItemPicture::Source::Kind::none;
  const bool open = context_.editor.expanded().contains(id_);
  // The content is made the first time the card opens and then kept. A step whose type is unknown
  // gets a line of text in place of a form.
  if (open && form_ == nullptr && unavailable_ == nullptr) {
    if (action != nullptr) {
      form_ = new StepForm(context_, id_);
      shell_->setContent(form_);
    } else {
      auto* text = Kit::label(QStringLiteral("This action type isn't available in this version."));
      text->setForegroundRole(QPalette::PlaceholderText);
      unavailable_ = text;
      shell_->setContent(text);
    }
  }
  shell_->setExpanded(open);
  // A form in a closed card is left stale on purpose; it catches up when the card opens.
  if (form_ != nullptr && action != nullptr && open) form_->refresh(step, action->descriptor);
  shell_->placeFormInTabOrder();
  fade(*holder_, context_.editor.draggingStep() == id_ ? 0.35 : 1.0);
}

// Makes the branch area on the first call, so main_ and otherwiseButton_ exist whenever branches_
// does, while otherwise_ may still be null.
void StepCard::refreshBranches(const Step& step, Theme::ThemeColor tint, bool hasElse) {
  if (branches_ == nullptr) {
    branches_ = new QWidget(this);
    auto* column = Kit::column(branches_, Space::medium);
    main_ = new BranchRow(context_, id_, Branch::main, branches_);
    column->addWidget(main_);
    otherwiseButton_ = new QToolButton(branches_);
    otherwiseButton_->setObjectName(QStringLiteral("otherwise"));
    otherwiseButton_->setAutoRaise(true);
    otherwiseButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    otherwiseButton_->setText(QStringLiteral("Otherwise\u2026"));
    Kit::setTextFont(*otherwiseButton_, Theme::TextStyle::callout);
    otherwiseButton_->setToolTip(QStringLiteral("Add steps for when this isn't true"));
    Kit::showTextSecondary(*otherwiseButton_);
    showSymbol(*otherwiseButton_, "arrow.triangle.branch", 14, [](const QWidget& w) { return w.palette().color(QPalette::PlaceholderText); });
    // Changes no step: it marks this one as having its Otherwise list open, which lets the list
    // show while it is still empty.
    connect(otherwiseButton_, &QToolButton::clicked, this, [this] {
      auto open = context_.editor.openOtherwise();
      open.insert(id_);
      context_.editor.setOpenOtherwise(std::move(open));
    });
    auto* indented = new QHBoxLayout();
    indented->setContentsMargins(Space::otherwiseIndent, 0, 0, 0);
    indented->addWidget(otherwiseButton_);
    indented->addStretch();
    column->addLayout(indented);
    qobject_cast<QVBoxLayout*>(layout())->addWidget(branches_);
  }
  // The main list is headed "Then" only where the step can also have an Otherwise list to tell it
  // from.
  main_->refresh(step.children, tint, hasElse ? std::optional<QString>(QStringLiteral("Then")) : std::nullopt);
  // With an else branch, either the button or the list shows. No else steps and no mark in the
  // editor gives the button; one else step gives the list, marked or not. Without an else branch
  // neither shows.
  const bool showOtherwise =
      hasElse && (!step.elseChildren.empty() || context_.editor.openOtherwise().contains(id_));
  otherwiseButton_->setVisible(hasElse && !showOtherwise);
  // The Otherwise list is made the first time it shows.
  if (showOtherwise && otherwise_ == nullptr) {
    otherwise_ = new BranchRow(context_, id_, Branch::otherwise, branches_);
    branches_->layout()->addWidget(otherwise_);
  }
  if (otherwise_ != nullptr) otherwise_->setVisible(showOtherwise);
  if (showOtherwise) otherwise_->refresh(step.elseChildren, tint, QStringLiteral("Otherwise"));
  fade(*branches_, step.isEnabled ? 1.0 : 0.5);
}

// Runs as a drag comes over this card and moves the dragged step at once, before any drop. Nothing
// happens when no step is being dragged or when the card is the dragged step's own.
void StepCard::entered() {
  const auto dragged = context_.editor.draggingStep();
  if (!dragged || *dragged == id_) return;
  if (!context_.editor.mayRearrange(id_)) return;
  Reordering::moveLive(*window(), objectName(),
                       [&] { context_.edit([&](Macro& m) { moveStepOnto(m, *dragged, id_); }); });
}

// Returning false lets the event go on to its usual handling, so only drag events on the shell are
// taken here.
bool StepCard::eventFilter(QObject* watched, QEvent* event) {
  if (watched != shell_ || !Reordering::isDragEvent(event)) return false;
  // Dropping only ends the drag, because entered() has already put the step in its place.
  const Reordering::Target target{.accepts = context_.editor.draggingStep().has_value(),
                                  .entered = [this] { entered(); },
                                  .dropped = [this] { context_.editor.endDrag(); }};
  return target.handle(event);
}

QWidget* StepCard::labelPopup() const { return popup_; }

// Looks the step up by id when called and does nothing if the macro no longer has it.
void StepCard::rename() {
  const Step* step = StepList::find(context_.current().actions, id_);
  if (step == nullptr) return;
  const ActionDefinition* action = context_.app.registry().action(step->type);
  auto* popup = new LabelPopup(step->label, action != nullptr ? action->descriptor.name : "",
                               [this](const std::string& text) {
                                 context_.edit([&](Macro& m) { MacroEdits::setLabel(m, id_, text); });
                               },
                               this);
  popup_ = popup;
  // Clears the pointer when the popup goes, so labelPopup() doesn't return a deleted widget.
  connect(popup, &QObject::destroyed, this, [this] { popup_ = nullptr; });
  popup->adjustSize();
  popup->move(shell_->mapToGlobal(QPoint(0, shell_->height())));
  popup->show();
  popup->field()->setFocus();
}

void StepCard::fillMenu(QMenu& menu) {
  const Step* found = StepList::find(context_.current().actions, id_);
  if (found == nullptr) return;
  const Step step = *found;
  // The card is the receiver of the connection, so an entry does nothing once the card is gone.
  const auto act = [this, &menu](const QString& text, std::function<void(Macro&)> change) {
    QAction* action = menu.addAction(text);
    connect(action, &QAction::triggered, this, [this, change = std::move(change)] { context_.edit(change); });
    return action;
  };
  QAction* rename = menu.addAction(QStringLiteral("Rename\u2026"));
  // Written with this-> because the local action of the same name hides the method.
  connect(rename, &QAction::triggered, this, [this] { this->rename(); });
  menu.addSeparator();
  // The entries run after this function has returned, so they capture the id and the registry
  // pointer by value, not references to locals.
  const Uuid id = id_;
  act(QStringLiteral("Move Up"), [id](Macro& m) { shiftStep(m, id, -1); });
  act(QStringLiteral("Move Down"), [id](Macro& m) { shiftStep(m, id, 1); });
  const Registry* registry = &context_.app.registry();
  act(QStringLiteral("Duplicate"), [id, registry](Macro& m) { duplicateStep(m, id, *registry); });
  const auto sources = KnownValues::sources(found, context_.current(), *registry);
  if (!sources.empty()) {
    menu.addSeparator();
    for (const KnownValues::Source& source : sources) {
      // Each entry holds its own copy of the source, since the list of sources ends with this
      // function.
      act(Kit::menuText("Add If Steps for \u201C" + source.output + "\u201D"),
          [id, source, registry](Macro& m) { MacroEdits::insertIfStepsAfter(m, id, source, *registry); });
    }
  }
  menu.addSeparator();
  // The text names what the click will do, the opposite of the state the step had when the menu
  // was filled.
  act(step.isEnabled ? QStringLiteral("Turn Off This Step") : QStringLiteral("Turn On This Step"),
      [id](Macro& m) { MacroEdits::toggleEnabled(m, id); });
  act(step.continueOnError ? QStringLiteral("Stop the Macro If This Fails") : QStringLiteral("Keep Going If This Fails"),
      [id](Macro& m) { MacroEdits::toggleContinueOnError(m, id); });
  menu.addSeparator();
  act(QStringLiteral("Delete"), [id](Macro& m) { removeStep(m, id); });
}

}  // namespace brindlet
