/*
 * Lays out the editor of one macro and keeps it in step with the application. The constructor
 * builds all sections once and connects the change signals; after that refresh() is the one path
 * by which they are updated. Edits go through the shared EditorContext, and signals from the
 * application bring their effects back to refresh(). Where something outside this macro changed,
 * the context is told with othersChanged() before the refresh. The toolbar stays outside the
 * scroll area; everything else sits in a centred column inside it.
 */
#include "gui/editor/macro_editor_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "base/brindlet_error.h"
#include "core/application/app_model.h"
#include "core/editor/editor_texts.h"
#include "core/editor/macro_edits.h"
#include "core/extras/onboarding_guide.h"
#include "core/main_window/snooze.h"
#include "gui/editor/condition_card.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/editor_header.h"
#include "gui/editor/editor_tip.h"
#include "gui/editor/editor_toolbar.h"
#include "gui/editor/permission_banner.h"
#include "gui/editor/step_list_view.h"
#include "gui/editor/stepping_bar.h"
#include "gui/editor/test_values_sheet.h"
#include "gui/editor/trigger_card.h"
#include "gui/kit/item_picker.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/section_block.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/kit/washed_box.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "stores/user_defaults.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// The notes in the editor's sections: the snooze, and what to do while a section is empty.
constexpr Kit::LabelStyle noteStyle{.text = Theme::TextStyle::callout, .secondary = true, .wraps = true};

// A trigger without a category of its own takes the theme's group for its type; if there is none
// either, the category stays empty.
std::vector<PickerItem> triggerItems(const Registry& registry) {
  std::vector<PickerItem> items;
  for (const TriggerDefinition& trigger : registry.triggers()) {
    const TriggerDescriptor& d = trigger.descriptor;
    std::string category = d.category;
    if (category.empty()) category = std::string(Theme::triggerGroup(d.type).value_or(""));
    items.push_back({.id = d.type, .name = d.name, .summary = d.summary, .icon = d.icon, .category = category,
                     .tint = Theme::trigger});
  }
  return items;
}

std::vector<PickerItem> conditionItems(const Registry& registry) {
  std::vector<PickerItem> items;
  for (const ConditionDefinition& condition : registry.conditions()) {
    const ConditionDescriptor& d = condition.descriptor;
    items.push_back({.id = d.type, .name = d.name, .summary = d.summary, .icon = d.icon, .category = {},
                     .tint = Theme::condition});
  }
  return items;
}

template <class Item>
std::vector<Uuid> idsOf(const std::vector<Item>& items) {
  std::vector<Uuid> ids;
  for (const Item& item : items) ids.push_back(item.id);
  return ids;
}

}  // namespace

// Members are initialised in the order the header declares them: context_ has to come before
// toolbar_, which is given context_->editor.
MacroEditorView::MacroEditorView(AppModel& app, Binding<Macro> macro, ViewServices services, QWidget* parent)
    : QWidget(parent),
      context_(std::make_unique<EditorContext>(app, std::move(macro), std::move(services))),
      toolbar_(new EditorToolbar(context_->editor, this)),
      scroll_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("macroEditor"));
  auto* stack = Kit::column(this, 0);
  stack->addWidget(toolbar_);
  stack->addWidget(scroll_, 1);
  // The canvas follows the viewport's width, which gives the stretches on both sides room to
  // centre the column.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The column is no stop of its own for Tab, only what it holds: Tab brings each into view.
  scroll_->setFocusPolicy(Qt::NoFocus);
  // With the bar always there, the column does not shift sideways when opening a card makes the
  // page taller than the view.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A window narrower than the column's least width scrolls it sideways rather than cutting it off.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* canvas = new QWidget(scroll_);
  auto* centring = Kit::row(canvas);
  auto* column = new QWidget(canvas);
  column->setObjectName(QStringLiteral("editorColumn"));
  // As wide as the words it holds were designed to have, at the desktop's text size.
  Kit::followFont(*column, QStringLiteral("columnWidth"),
                  [column] { column->setMaximumWidth(Theme::widthAt(Theme::Metrics::pageColumnWidth)); });
  auto* regions = new QVBoxLayout(column);
  regions->setContentsMargins(Kit::margins(Space::pageMargin));
  regions->setSpacing(Space::pageMargin);
  // The column has the only stretch factor, so it takes the width first; once it reaches its
  // maximum, the two outer stretches share what is left equally.
  centring->addStretch();
  centring->addWidget(column, 1);
  centring->addStretch();

  header_ = new EditorHeader(*context_, [this] { showTestValues(); }, column);
  regions->addWidget(header_);
  stepping_ = new SteppingBar(*context_, column);
  regions->addWidget(stepping_);
  banner_ = new PermissionBanner(app.permissions(), column);
  regions->addWidget(banner_);
  regions->addWidget(makeTip(column));
  regions->addWidget(makeSnoozeBanner(column));
  regions->addWidget(makeWhen(column));
  regions->addWidget(makeOnlyIf(column));
  regions->addWidget(makeDo(column));
  regions->addStretch();
  scroll_->setWidget(canvas);

  // Ctrl+R runs the macro from anywhere in the window: the sidebar and its search too.
  auto* run = new QShortcut(QKeySequence(QStringLiteral("Ctrl+R")), this, nullptr, nullptr, Qt::WindowShortcut);
  connect(run, &QShortcut::activated, this, [this] { header_->runIfIdle(); });

  // What every card reads changed; the editor's own state and this macro's changes and runs
  // are read by each card for itself.
  const auto again = [this] {
    // Comes before the refresh, so that the cards refreshed next read again what lies outside this
    // macro.
    context_->othersChanged();
    refresh();
  };
  const auto shown = [this] { refresh(); };
  connect(&app, &AppModel::macroListChanged, this, [this](const MacroListDiff& diff) {
    const Uuid id = context_->current().id;
    const auto mentions = [&](const std::vector<Uuid>& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // True when the list holds an id besides this macro's. With only this macro in it, 1 > 1 is
    // false; with this one and another, 2 > 1 is true; with only another, 1 > 0 is true.
    const auto others = [&](const std::vector<Uuid>& ids) { return ids.size() > (mentions(ids) ? 1U : 0U); };
    // A card may name another macro; it reads the list again at the next refresh.
    if (others(diff.changed) || others(diff.inserted) || !diff.removed.empty()) context_->othersChanged();
    // A change to other macros alone does not refresh here; the mark set above waits for the next
    // refresh.
    if (mentions(diff.changed) || mentions(diff.inserted)) refresh();
  });
  connect(&app, &AppModel::runsRecorded, this, [this](const RunBatch& batch) {
    // A batch can cover several macros; those without this one are ignored.
    if (batch.macros.contains(context_->current().id)) refresh();
  });
  connect(&context_->stepper, &Stepper::steppingChanged, this, again);
  connect(&app, &AppModel::registryChanged, this, [this] {
    context_->othersChanged();
    refresh();
    // The add buttons sit at different depths in the sections, so they are searched for among all
    // descendants and told that their lists are out of date.
    for (AddButton* add : findChildren<AddButton*>()) add->itemsChanged();
  });
  connect(&context_->shortcuts, &Shortcuts::conflictsChanged, this, again);
  connect(&context_->globals, &GlobalVariables::valuesChanged, this, again);
  connect(&context_->payments, &PaymentAccounts::accountsChanged, this, again);
  connect(&context_->editor, &EditorState::expandedChanged, this, shown);
  connect(&context_->editor, &EditorState::openOtherwiseChanged, this, shown);
  connect(&context_->editor, &EditorState::draggingStepChanged, this, shown);
  // Site icons and app images are optional services; without them there is nothing to listen to.
  if (SiteIcons* sites = context_->services.sites) connect(sites, &SiteIcons::changed, this, again);
  if (AppImages* apps = context_->services.apps) connect(&apps->catalog(), &AppCatalog::changed, this, again);
  // The first fill comes last, because refresh() uses the header, banner, sections and keyed
  // columns without checking that they exist.
  refresh();
}

QWidget* MacroEditorView::makeTip(QWidget* parent) {
  // The binding's closures hold this shared pointer and a copy of the key, so they need neither
  // the view nor the context.
  const std::shared_ptr<UserDefaults> defaults = context_->app.defaults();
  const std::string key(OnboardingGuide::showEditorTipKey);
  auto* tip = new EditorTip(Binding<bool>([defaults, key] { return defaults->boolValue(key); },
                                          [defaults, key](bool shown) {
                                            // Unwritable settings keep the tip for the next time.
                                            try {
                                              defaults->set(key, Value(shown));
                                            } catch (const BrindletError&) {
                                            }
                                          }),
                            parent);
  // The tip follows the setting: the guide turns it on after it selects its macro, and closing
  // one tip hides every other.
  connect(&context_->app, &AppModel::defaultChanged, tip, [tip, key](const std::string& changed) {
    if (changed == key) tip->refresh();
  });
  // The signal reports later changes only, so the present value is read once here.
  tip->refresh();
  return tip;
}

// The column goes before what its views share.
MacroEditorView::~MacroEditorView() { delete scroll_->takeWidget(); }

QWidget* MacroEditorView::makeSnoozeBanner(QWidget* parent) {
  snooze_ = new Kit::WashedBox(8, parent);
  snooze_->setObjectName(QStringLiteral("snoozeBanner"));
  auto* row = new QHBoxLayout(snooze_);
  row->setContentsMargins(Kit::margins(Space::regular));
  auto* moon = Kit::label(snooze_);
  showSymbol(*moon, "moon.zzz.fill", 14, [](const QWidget& w) { return w.palette().color(QPalette::PlaceholderText); });
  row->addWidget(moon);
  snoozeText_ = Kit::label({}, noteStyle, snooze_);
  row->addWidget(snoozeText_, 1);
  auto* wake = new QPushButton(QStringLiteral("Wake Now"), snooze_);
  wake->setObjectName(QStringLiteral("wakeNow"));
  // Only the macro is changed here; the banner's visibility is set in refresh() from the macro's
  // snooze.
  connect(wake, &QPushButton::clicked, this, [this] { context_->edit([](Macro& m) { m.snoozedUntil.reset(); }); });
  row->addWidget(wake);
  return snooze_;
}

QWidget* MacroEditorView::makeWhen(QWidget* parent) {
  auto* section = new SectionBlock("When", "Any one of these starts the macro", Theme::trigger, parent);
  section->setObjectName(QStringLiteral("whenSection"));
  auto* holder = new QWidget(section);
  triggerColumn_ = Kit::column(holder, Space::medium);
  noTriggers_ = Kit::label({}, noteStyle, holder);
  noTriggers_->setObjectName(QStringLiteral("noTriggers"));
  triggerColumn_->addWidget(noTriggers_);
  // The note for an empty list holds index 0 of the column, so the cards start at 1. The row of
  // add buttons is appended afterwards and stays below them.
  triggers_ = std::make_unique<KeyedColumn<Uuid>>(*triggerColumn_, 1);
  auto* adds = new QHBoxLayout();
  adds->setSpacing(Space::medium);
  AppModel& app = context_->app;
  // The list is built from the registry when the function is called, not now, so it can reflect a
  // registry that has changed since. The local addTrigger hides the method of that name, hence
  // this->addTrigger in the second function.
  auto* addTrigger = new AddButton("Add Trigger", [&app] { return triggerItems(app.registry()); },
                                   [this](const std::string& type) { this->addTrigger(type); }, holder);
  addTrigger->setObjectName(QStringLiteral("addTrigger"));
  adds->addWidget(addTrigger);
  // The way to add the first condition: the "Only if" section, with its own button, is hidden
  // while the macro has none. Both buttons have the same object name, and refresh() shows this one
  // exactly when it hides that section.
  addConditionBeside_ = new AddButton("Add Condition", [&app] { return conditionItems(app.registry()); },
                                      [this](const std::string& type) { addCondition(type); }, holder);
  addConditionBeside_->setObjectName(QStringLiteral("addCondition"));
  adds->addWidget(addConditionBeside_);
  adds->addStretch();
  triggerColumn_->addLayout(adds);
  section->content()->addWidget(holder);
  return section;
}

QWidget* MacroEditorView::makeOnlyIf(QWidget* parent) {
  onlyIf_ = new SectionBlock("Only if", "All of these must be true (not checked when you run it by hand)",
                             Theme::condition, parent);
  onlyIf_->setObjectName(QStringLiteral("onlyIfSection"));
  auto* holder = new QWidget(onlyIf_);
  conditionColumn_ = Kit::column(holder, Space::medium);
  // Nothing stands above the condition cards, so they start at index 0; the add button is appended
  // after them.
  conditions_ = std::make_unique<KeyedColumn<Uuid>>(*conditionColumn_, 0);
  AppModel& app = context_->app;
  auto* add = new AddButton("Add Condition", [&app] { return conditionItems(app.registry()); },
                            [this](const std::string& type) { addCondition(type); }, holder);
  add->setObjectName(QStringLiteral("addCondition"));
  conditionColumn_->addWidget(add, 0, Qt::AlignLeft);
  onlyIf_->content()->addWidget(holder);
  return onlyIf_;
}

QWidget* MacroEditorView::makeDo(QWidget* parent) {
  auto* section = new SectionBlock("Do", "Steps run from top to bottom", Theme::ThemeColor::blue, parent);
  section->setObjectName(QStringLiteral("doSection"));
  noSteps_ = Kit::label(QString::fromUtf8(EditorTexts::noSteps), noteStyle, section);
  section->content()->addWidget(noSteps_);
  steps_ = new StepListView(*context_, std::nullopt, Branch::main, section);
  section->content()->addWidget(steps_);
  return section;
}

void MacroEditorView::addTrigger(const std::string& type) {
  std::optional<MacroEdits::Added> added;
  // The new item's id is carried out of the edit through added, which stays empty if nothing was
  // added.
  context_->edit([&](Macro& m) { added = MacroEdits::addTrigger(m, type, context_->app.registry()); });
  // Expanded after the edit, when the item is already in the macro. Only an item marked as opening
  // is expanded, so others arrive closed.
  if (added && added->opens) context_->editor.expand({added->id});
}

void MacroEditorView::addCondition(const std::string& type) {
  std::optional<MacroEdits::Added> added;
  context_->edit([&](Macro& m) { added = MacroEdits::addCondition(m, type, context_->app.registry()); });
  if (added && added->opens) context_->editor.expand({added->id});
}

void MacroEditorView::refresh() {
  // The context is brought up to date first, because everything below reads the macro and its
  // surroundings through it.
  context_->refresh();
  const Macro& macro = context_->current();
  AppModel& app = context_->app;
  header_->refresh();
  const auto& stepping = app.stepper().stepping();
  // The stepper belongs to the application and may be stepping through another macro; the bar
  // appears only when the ids match.
  const bool steppingHere = stepping && stepping->macroID == macro.id;
  stepping_->setVisible(steppingHere);
  if (steppingHere) stepping_->refresh(stepping->pausedBefore);
  banner_->setMacro(&macro);
  // Read once, so that the test for the snooze and the text about its end use the same moment.
  const Timestamp now = app.now();
  const bool snoozed = macro.isSnoozed(now);
  snooze_->setVisible(snoozed);
  if (snoozed) {
    // Reached only while snoozed, which is what allows snoozedUntil to be dereferenced.
    const std::string end = Snooze::describe(*macro.snoozedUntil, now, TimeZone::current());
    snoozeText_->setText(QString::fromStdString(EditorTexts::snoozed(end)));
  }

  noTriggers_->setVisible(macro.triggers.empty());
  noTriggers_->setText(QString::fromStdString(EditorTexts::noTriggers(macro.showInMenuBar)));
  // The cards are matched to the triggers before the loop below, so a card made just now gets its
  // first contents in the same pass.
  triggers_->reconcile(idsOf(macro.triggers), [this](const Uuid& id) { return new TriggerCard(*context_, id); });
  // The column stores plain QWidget pointers; the cast holds because the function above makes
  // nothing but trigger cards.
  for (const auto& [id, card] : triggers_->views()) static_cast<ItemCard*>(card)->refresh();

  // This and the next line are opposites: with no conditions the button beside "Add Trigger"
  // shows, and from the first condition on the whole section does.
  addConditionBeside_->setVisible(macro.conditions.empty());
  onlyIf_->setVisible(!macro.conditions.empty());
  conditions_->reconcile(idsOf(macro.conditions), [this](const Uuid& id) { return new ConditionCard(*context_, id); });
  for (const auto& [id, card] : conditions_->views()) static_cast<ItemCard*>(card)->refresh();

  noSteps_->setVisible(macro.actions.empty());
  steps_->refresh(macro.actions);
}

void MacroEditorView::showTestValues() {
  // One sheet at a time: a second request does nothing while the first still exists.
  if (sheet_ != nullptr) return;
  auto* sheet = new TestValuesSheet(context_->app, context_->current(), this);
  sheet_ = sheet;
  // Clearing the pointer on destruction, not on closing, keeps it valid for as long as the sheet
  // exists and lets a new one be opened afterwards.
  connect(sheet, &QObject::destroyed, this, [this] { sheet_ = nullptr; });
  sheet->open();
}

// sheet_ is only ever set to a TestValuesSheet or null, so the cast holds; with no sheet the
// result is null.
TestValuesSheet* MacroEditorView::testValuesSheet() const { return static_cast<TestValuesSheet*>(sheet_); }

}  // namespace brindlet
