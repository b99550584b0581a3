/*
 * Shows one macro's settings in a scrolling form and writes changes back through a binding. The
 * constructor builds the sections and ends by calling refresh(), which copies the macro into
 * `current_` and fills the controls from it. A control doesn't alter `current_`: it goes through
 * edit(), which changes a fresh copy and hands that to the binding, and the form catches up when
 * the app model reports the macro as changed. Reports that arrive while the form is hidden set
 * `stale_`, and showEvent() then does one refresh for all of them.
 */
#include "gui/editor/macro_inspector.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/app_info.h"
#include "base/relative_time.h"
#include "core/application/app_model.h"
#include "core/editor/inspector_rules.h"
#include "core/qt_text.h"
#include "exchange/agent_safety.h"
#include "gui/kit/file_manager.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/relative_times.h"
#include "gui/kit/segmented_choice.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"
#include "plugins/plugin_protocol.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// Pairs each policy with its wording. The position in this list is also the id of the radio
// button: the constructor turns a chosen index into a policy (1 gives `queue`) and refresh() turns
// the policy back into an index. The macro stores the policy and not the index, so entries can be
// reordered here without changing what a macro means.
const std::vector<std::pair<ConcurrencyPolicy, QString>>& policies() {
  static const std::vector<std::pair<ConcurrencyPolicy, QString>> all = {
      {ConcurrencyPolicy::drop, QStringLiteral("Ignore the new trigger")},
      {ConcurrencyPolicy::queue, QStringLiteral("Run after the current one finishes")},
      {ConcurrencyPolicy::parallel, QStringLiteral("Run at the same time")}};
  return all;
}

}  // namespace

// `current_` is read from `macro_`, so `macro_` has to be declared before it in the class: members
// are initialised in the order of their declaration.
MacroInspector::MacroInspector(AppModel& app, Binding<Macro> macro, QWidget* parent)
    : QScrollArea(parent), app_(app), macro_(std::move(macro)), current_(macro_.get()) {
  setObjectName(QStringLiteral("macroInspector"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setSpacing(Space::large);

  QVBoxLayout* rows = nullptr;
  // section() points `rows` at the new group's layout, so the same variable serves several
  // sections in turn. Sections that are filled again later pass a member instead (`inputs_`,
  // `usage_`, `versions_`), which keeps their layout within reach after the constructor.
  column->addWidget(section(QStringLiteral("If triggered while already running"), {}, rows));
  concurrency_ = new SegmentedChoice(SegmentedChoice::Look::radios, QStringLiteral("Behaviour"), form);
  for (std::size_t i = 0; i < policies().size(); ++i) concurrency_->add(static_cast<int>(i), policies()[i].second);
  concurrency_->onChosen = [this](int index) {
    edit([&](Macro& m) { m.concurrency = policies()[static_cast<std::size_t>(index)].first; });
  };
  rows->addWidget(concurrency_);

  column->addWidget(section(QStringLiteral("Inputs"),
                            QStringLiteral("Values another macro can pass in with \u201CRun Macro\u201D. Use them as "
                                           "{{input.name}}. Return a result with \u201CStop & Return\u201D."),
                            inputs_));
  inputRows_ = std::make_unique<KeyedColumn<Uuid>>(*inputs_);
  auto* add = new QPushButton(QStringLiteral("Add Input"), form);
  add->setObjectName(QStringLiteral("addInput"));
  showSymbol(*add, "plus", 12, [](const QWidget& w) { return w.palette().color(QPalette::ButtonText); });
  connect(add, &QPushButton::clicked, this, [this] {
    // The name is worked out from the inputs of the copy being edited, so it takes account of
    // inputs added since the last refresh. The id isn't given here and comes from MacroInput's own
    // default; the rows are keyed by it.
    edit([](Macro& m) { m.inputs.push_back(MacroInput{.name = InputNames::next(m.inputs), .defaultValue = Value("")}); });
  });
  inputs_->addWidget(add, 0, Qt::AlignLeft);

  column->addWidget(section(QStringLiteral("Use"), {}, usage_));

  column->addWidget(section(QStringLiteral("AI agents"),
                            QStringLiteral("An agent you've connected in Settings \u203A Plugins gets this macro as "
                                           "something it can use, with its inputs. Each run shows in Activity as "
                                           "started by \u201CAI agent\u201D. Leave it off for anything you wouldn't "
                                           "want an agent to start."),
                            rows));
  agents_ = new QCheckBox(QStringLiteral("Agents can run this macro"), form);
  agents_->setObjectName(QStringLiteral("allowsAgents"));
  connect(agents_, &QCheckBox::toggled, this, [this](bool on) { edit([&](Macro& m) { m.allowsAgents = on; }); });
  rows->addWidget(agents_);
  agentsWarning_ = Kit::label({}, {.text = Theme::TextStyle::caption, .wraps = true}, form);
  agentsWarning_->setObjectName(QStringLiteral("agentsWarning"));
  Kit::tintText(*agentsWarning_, Theme::ThemeColor::red);
  rows->addWidget(agentsWarning_);

  column->addWidget(section(QStringLiteral("Links"),
                            QStringLiteral("Lets scripts, launchers, a Stream Deck or a bookmark run this macro by "
                                           "opening its link. Leave it off for anything you wouldn't want started by "
                                           "a link in a web page or document."),
                            rows));
  links_ = new QCheckBox(QStringLiteral("Can be started by a link"), form);
  links_->setObjectName(QStringLiteral("allowsLinks"));
  connect(links_, &QCheckBox::toggled, this, [this](bool on) { edit([&](Macro& m) { m.allowsLinks = on; }); });
  rows->addWidget(links_);
  linkRow_ = new QWidget(form);
  auto* linkRow = Kit::row(linkRow_);
  link_ = Kit::label({}, {.text = Theme::TextStyle::caption, .wraps = true}, linkRow_);
  link_->setObjectName(QStringLiteral("runLink"));
  Kit::setTextFont(*link_, Theme::TextStyle::caption, QFont::Normal, true);
  link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  linkRow->addWidget(link_, 1);
  auto* copy = new QPushButton(QStringLiteral("Copy"), linkRow_);
  copy->setObjectName(QStringLiteral("copyLink"));
  connect(copy, &QPushButton::clicked, this, [this] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Uses `current_`, as the label beside the button does, so the copied link is the one on
    // display.
    clipboard->setText(toQt(PluginProtocol::runLink(current_)));
  });
  linkRow->addWidget(copy);
  rows->addWidget(linkRow_);

  column->addWidget(section(QStringLiteral("Earlier versions"), {}, versions_));

  column->addWidget(section(QStringLiteral("File"), {}, rows));
  file_ = Kit::label({}, {.text = Theme::TextStyle::caption, .wraps = true}, form);
  Kit::setTextFont(*file_, Theme::TextStyle::caption, QFont::Normal, true);
  file_->setForegroundRole(QPalette::PlaceholderText);
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rows->addWidget(file_);
  auto* reveal = new QPushButton(QStringLiteral("Show in File Manager"), form);
  reveal->setObjectName(QStringLiteral("showInFileManager"));
  // The file is named after the macro's id, not its name, so renaming the macro doesn't change the
  // path built here. The label above shows the file name alone, without the directory.
  connect(reveal, &QPushButton::clicked, this,
          [this] { revealInFileManager(AppInfo::macrosDirectory() / (current_.id.string() + ".json")); });
  rows->addWidget(reveal, 0, Qt::AlignLeft);
  column->addStretch();
  setWidget(form);

  // Hidden (the window's inspector closed), it catches up when it is shown: a keystroke in the
  // editor changes the macro, and reading its usage, versions and link for each costs the key.
  connect(&app_, &AppModel::macroListChanged, this, [this](const MacroListDiff& diff) {
    // Changes to other macros are passed over. An edit made in this form comes back the same way,
    // so refresh() has to cope with running while the user is still typing in one of its fields.
    if (std::find(diff.changed.begin(), diff.changed.end(), current_.id) != diff.changed.end()) refreshWhenShown();
  });
  // The signal is taken without asking which macro ran, so a run of another macro refreshes this
  // form too; showUsage() then finds its rows unchanged and leaves them alone.
  connect(&app_, &AppModel::usageChanged, this, [this] { refreshWhenShown(); });
  connect(&app_.versions(), &MacroVersions::changed, this, [this] {
    if (isVisible()) {
      // The versions are the one part that changed, so a visible form rebuilds that section alone,
      // from the macro as last refreshed.
      showVersions(current_);
    } else {
      stale_ = true;
    }
  });
  // Needs every control above to exist, since it fills them all without checking for null.
  refresh();
  // The usage rows are worked out against the app's current time, so their text can go out of date
  // though neither the macro nor its usage has changed.
  Kit::refreshWhileShown(*this, [this] { showUsage(current_); });
}

// Takes the form out and deletes it while this class's members still exist. Left to the base
// class, the form would go after them, and a signal sent by a control on its way out could reach a
// handler that uses a destroyed member.
MacroInspector::~MacroInspector() { delete takeWidget(); }

void MacroInspector::refreshWhenShown() {
  if (isVisible()) {
    refresh();
  } else {
    stale_ = true;
  }
}

void MacroInspector::showEvent(QShowEvent* event) {
  // Runs before the base class handles the event, so the form is brought up to date ahead of being
  // shown.
  if (stale_) refresh();
  QScrollArea::showEvent(event);
}

// With the horizontal scroll bar switched off, anything wider than the viewport would be cut off
// with no way to reach it. The width therefore adds the form's minimum, the vertical bar and the
// frame on both sides: a form of 240 with a bar of 14 and no frame asks for 254. The height stays
// the scroll area's own, as the form can scroll that way.
QSize MacroInspector::minimumSizeHint() const {
  const QSize scrolling = QScrollArea::minimumSizeHint();
  const int across = widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
  return {std::max(scrolling.width(), across), scrolling.height()};
}

// Returns the holder to put in the form and hands the layout for the section's contents back
// through `rows`, overwriting what it pointed to. The footer sits below the group box, not inside
// it, and an empty one adds no label.
QWidget* MacroInspector::section(const QString& title, const QString& footer, QVBoxLayout*& rows) {
  auto* holder = new QWidget(this);
  auto* column = Kit::column(holder);
  auto* group = new QGroupBox(title, holder);
  rows = new QVBoxLayout(group);
  column->addWidget(group);
  if (!footer.isEmpty()) {
    column->addWidget(Kit::label(footer, {.text = Theme::TextStyle::caption, .secondary = true, .wraps = true}, holder));
  }
  return holder;
}

// Starts from the binding's present value and not from `current_`, which may be behind while the
// form is hidden or a refresh is still to come; writing that copy back would undo newer changes.
// The whole macro is set at once, so `change` should touch just the field it is about.
void MacroInspector::edit(const std::function<void(Macro&)>& change) {
  Macro changed = macro_.get();
  change(changed);
  macro_.set(changed);
}

// The handlers capture the input's id by value, as the reference ends with this call while the row
// lives on. Looking the input up by id rather than by position keeps a row tied to its own input
// when others are added or removed. If the id is gone, the loops match nothing.
QWidget* MacroInspector::inputRow(const Uuid& inputID) {
  auto* row = new QWidget();
  row->setObjectName(QStringLiteral("inputRow"));
  auto* line = Kit::row(row, Space::close);
  auto* name = new QLineEdit(row);
  name->setObjectName(QStringLiteral("inputName"));
  name->setPlaceholderText(QStringLiteral("name"));
  name->setAccessibleName(QStringLiteral("name"));
  Kit::setTextFont(*name, Theme::TextStyle::body, QFont::Normal, true);
  connect(name, &QLineEdit::textEdited, this, [this, inputID, name](const QString& text) {
    const std::string kept = InputNames::sanitize(text.toStdString());
    // The field is rewritten only if sanitizing altered the text, because setText() moves the
    // cursor to the end. The old position is put back afterwards, and QLineEdit limits it to the
    // new length if the text got shorter. setText() doesn't emit textEdited, so this handler isn't
    // entered again.
    if (kept != text.toStdString()) {
      const int at = name->cursorPosition();
      name->setText(toQt(kept));
      name->setCursorPosition(at);
    }
    edit([&](Macro& m) {
      for (MacroInput& input : m.inputs) {
        if (input.id == inputID) input.name = kept;
      }
    });
  });
  line->addWidget(name, 1);
  auto* fallback = new QLineEdit(row);
  fallback->setObjectName(QStringLiteral("inputDefault"));
  fallback->setPlaceholderText(QStringLiteral("default"));
  fallback->setAccessibleName(QStringLiteral("default"));
  connect(fallback, &QLineEdit::textEdited, this, [this, inputID](const QString& text) {
    edit([&](Macro& m) {
      for (MacroInput& input : m.inputs) {
        if (input.id == inputID) input.defaultValue = Value(text.toStdString());
      }
    });
  });
  line->addWidget(fallback, 1);
  auto* remove = new QToolButton(row);
  remove->setAutoRaise(true);
  remove->setAccessibleName(QStringLiteral("Remove"));
  showSymbol(*remove, "minus.circle.fill", 14, [](const QWidget& w) { return w.palette().color(QPalette::PlaceholderText); });
  connect(remove, &QToolButton::clicked, this, [this, inputID] {
    edit([&](Macro& m) { std::erase_if(m.inputs, [&](const MacroInput& input) { return input.id == inputID; }); });
  });
  line->addWidget(remove);
  return row;
}

// Reads the macro anew and brings every control in line with it. `current_` is replaced first, as
// the link button, the file button and the usage updates work from it between refreshes.
void MacroInspector::refresh() {
  stale_ = false;
  current_ = macro_.get();
  const Macro& macro = current_;
  for (std::size_t i = 0; i < policies().size(); ++i) {
    if (policies()[i].first == macro.concurrency) concurrency_->setChosen(static_cast<int>(i));
  }
  std::vector<Uuid> ids;
  for (const MacroInput& input : macro.inputs) ids.push_back(input.id);
  // Rows are matched to inputs by id, and this has to come before the loop below, which expects a
  // row for each input.
  inputRows_->reconcile(ids, [this](const Uuid& id) { return inputRow(id); });
  for (const MacroInput& input : macro.inputs) {
    QWidget* row = inputRows_->view(input.id);
    auto* name = row->findChild<QLineEdit*>(QStringLiteral("inputName"));
    // Text that already matches is left alone. After a keystroke the macro holds what the field
    // shows, and setting it again would throw the cursor to the end and drop the field's undo
    // history. The default below is compared for the same reason.
    if (name->text().toStdString() != input.name) name->setText(toQt(input.name));
    auto* fallback = row->findChild<QLineEdit*>(QStringLiteral("inputDefault"));
    if (fallback->text().toStdString() != input.defaultValue.stringValue()) fallback->setText(toQt(input.defaultValue.stringValue()));
  }
  showUsage(macro);
  {
    // setChecked() emits toggled when the state changes, and the handler for that writes the
    // macro. Blocking the signal keeps a refresh from turning into an edit; the links box below
    // needs the same.
    const QSignalBlocker quiet(agents_);
    agents_->setChecked(macro.allowsAgents);
  }
  // Which inputs reach code is looked at only while agents may run the macro. Otherwise there is
  // no warning and the label is hidden.
  const auto warning = macro.allowsAgents
                           ? InspectorRules::agentsWarning(AgentSafety::inputsReachingCode(macro, app_.registry()))
                           : std::nullopt;
  agentsWarning_->setVisible(warning.has_value());
  if (warning) {
    agentsWarning_->setText(toQt(*warning));
  }
  {
    const QSignalBlocker quiet(links_);
    links_->setChecked(macro.allowsLinks);
  }
  linkRow_->setVisible(macro.allowsLinks);
  link_->setText(toQt(PluginProtocol::runLink(macro)));
  showVersions(macro);
  file_->setText(toQt(macro.id.string() + ".json"));
}

// Rebuilds the section only if its text would differ from what is shown. A macro with no usage
// entry is treated as one with a default MacroUsage. If that yields no rows, a single sentence
// about not having run takes their place.
void MacroInspector::showUsage(const Macro& macro) {
  const auto found = app_.usage().find(macro.id);
  const MacroUsage usage = found != app_.usage().end() ? found->second : MacroUsage{};
  const auto rows = InspectorRules::usageRows(usage, app_.now());
  const std::string notRun = rows.empty() ? InspectorRules::notRunYet(macro) : std::string();
  // The count covers the first call: the remembered values start out empty and could match by
  // chance while the layout still has nothing in it.
  if (usage_->count() > 0 && rows == shownUsage_ && notRun == shownNotRun_) return;
  shownUsage_ = rows;
  shownNotRun_ = notRun;
  Kit::clear(*usage_);
  if (rows.empty()) {
    usage_->addWidget(Kit::label(toQt(notRun),
                                 {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, this));
    return;
  }
  for (const InspectorRules::Row& row : rows) {
    auto* line = new QHBoxLayout();
    line->addWidget(Kit::label(toQt(row.label), {.text = Theme::TextStyle::body, .wraps = true}, this));
    line->addStretch();
    QLabel* value = Kit::label(toQt(row.value), {.text = Theme::TextStyle::body, .wraps = true}, this);
    if (row.red) Kit::tintText(*value, Theme::ThemeColor::red);
    line->addWidget(value);
    usage_->addLayout(line);
  }
}

// Clears and rebuilds the list on each call, without comparing. Versions are taken from the front
// of the list, up to the limit in InspectorRules, and each is described relative to the macro's
// present name.
void MacroInspector::showVersions(const Macro& macro) {
  Kit::clear(*versions_);
  const auto& versions = app_.versions().of(macro.id);
  if (versions.empty()) {
    versions_->addWidget(Kit::label(QStringLiteral("None yet. A copy is kept each time you come back to change this macro."),
                                    {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, this));
    return;
  }
  const TimeZone zone = TimeZone::current();
  for (std::size_t i = 0; i < std::min(versions.size(), InspectorRules::versionsShown); ++i) {
    const MacroHistory::Version& version = versions[i];
    auto* line = new QHBoxLayout();
    auto* text = new QVBoxLayout();
    text->setSpacing(0);
    text->addWidget(Kit::label(toQt(zone.format(version.date, DateStyle::mediumStyle, DateStyle::shortStyle)),
                               {.text = Theme::TextStyle::body, .wraps = true}, this));
    text->addWidget(Kit::label(toQt(InspectorRules::versionDetail(version.macro, macro.name)),
                               {.text = Theme::TextStyle::caption, .secondary = true, .wraps = true}, this));
    line->addLayout(text, 1);
    auto* restore = new QPushButton(QStringLiteral("Restore"), this);
    restore->setToolTip(QStringLiteral("Put the macro back to how it was then. Edit \u203A Undo brings today's back."));
    // Captures the version by value: `version` refers into the app's list, which can change while
    // the button is still there.
    connect(restore, &QPushButton::clicked, this, [this, version] { app_.restore(version); });
    line->addWidget(restore);
    versions_->addLayout(line);
  }
}

}  // namespace brindlet
