/*
 * Presents macros by folder, running timers and the fixed tools as a two-level Qt tree. An index
 * with a null internal pointer is a section; a row's index points to its `Section`. `lay` works
 * out the wanted sections and rows as string keys, and `KeyedRows::reconcile` brings the present
 * keys to them through `Steps`, which announces each change to the views. `placed_` links a
 * macro's id to its position, folded name and folder, and has to be current before `lay` or
 * `indexOf` runs.
 */
#include "core/main_window/sidebar_model.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

#include "core/keyed_rows.h"
#include "core/main_window/sidebar_rules.h"

namespace brindlet {

namespace {

constexpr const char* timersKey = "timers";
constexpr const char* toolsKey = "tools";
constexpr const char* activityKey = "activity";
constexpr const char* variablesKey = "variables";

// The prefix keeps folders apart from the fixed keys: a folder called "timers" has the key
// "folder:timers".
std::string folderKey(const std::string& folder) { return "folder:" + folder; }

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Sections are held by pointer because row indexes carry their address, which has to stay the same
// while `sections_` grows or is reordered.
struct SidebarModel::Section {
  enum class Holds { macros, timers, tools };
  Holds holds = Holds::macros;
  std::string folder;
  std::vector<std::string> rows;
};

// Announces each step of bringing one level of the tree to its wanted keys.
class SidebarModel::Steps final : public KeyedRows::Steps {
 public:
  // An invalid parent means the top level, where `sections_` has to change in step with the keys.
  // Under a valid parent only that section's row keys change.
  Steps(SidebarModel& model, QModelIndex parent, std::function<void(std::size_t, const std::string&)> made = {})
      : model_(model), parent_(parent), made_(std::move(made)) {}

  // `last` is inclusive, as Qt's announcement expects, while `erase` takes an end past it; hence
  // the + 1.
  void remove(std::vector<std::string>& keys, std::size_t first, std::size_t last) override {
    model_.beginRemoveRows(parent_, static_cast<int>(first), static_cast<int>(last));
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(first), keys.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    if (!parent_.isValid()) {
      model_.sections_.erase(model_.sections_.begin() + static_cast<std::ptrdiff_t>(first),
                             model_.sections_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    }
    model_.endRemoveRows();
  }

  // Works for moves towards the front only, as the rotation needs `to` before `from`: taking 2 to
  // 0 turns a, b, c into c, a, b. Qt reads `to` as the row to insert before, which fits the same
  // case.
  void move(std::vector<std::string>& keys, std::size_t from, std::size_t to) override {
    model_.beginMoveRows(parent_, static_cast<int>(from), static_cast<int>(from), parent_, static_cast<int>(to));
    std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(to), keys.begin() + static_cast<std::ptrdiff_t>(from),
                keys.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    if (!parent_.isValid()) {
      std::rotate(model_.sections_.begin() + static_cast<std::ptrdiff_t>(to),
                  model_.sections_.begin() + static_cast<std::ptrdiff_t>(from),
                  model_.sections_.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
    model_.endMoveRows();
  }

  // `added` must not be empty, or the announced last row would come before the first. Three keys
  // added at 2 are announced as rows 2 to 4.
  void insert(std::vector<std::string>& keys, std::size_t at, const std::vector<std::string>& added) override {
    model_.beginInsertRows(parent_, static_cast<int>(at), static_cast<int>(at + added.size() - 1));
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    if (!parent_.isValid()) {
      for (std::size_t i = 0; i < added.size(); ++i) {
        model_.sections_.insert(model_.sections_.begin() + static_cast<std::ptrdiff_t>(at + i),
                                std::make_unique<Section>());
        // Runs before `endInsertRows`, so a view that reads the new section when told of it finds
        // its kind and folder filled in.
        if (made_) made_(at + i, added[i]);
      }
    }
    model_.endInsertRows();
  }

 private:
  SidebarModel& model_;
  QModelIndex parent_;
  std::function<void(std::size_t, const std::string&)> made_;
};

SidebarModel::SidebarModel(AppModel& model, QObject* parent) : QAbstractItemModel(parent), model_(&model) {
  // With no sections yet, the empty diff takes the full path, which fills `placed_` and lays out
  // the tree.
  macrosChanged(MacroListDiff{});
  connect(&model, &AppModel::macroListChanged, this, &SidebarModel::macrosChanged);
  // `lay` adds and removes timer rows but says nothing of a row that stays, so `tick` follows to
  // redraw those whose timer may have changed.
  connect(&model.timers(), &RunningTimers::runningChanged, this, [this] {
    lay();
    tick();
  });
  connect(&model, &AppModel::runsRecorded, this, &SidebarModel::runsRecorded);
  connect(&model, &AppModel::registryChanged, this, [this] { refreshAll(Kind::macro); });
  // `facts` counts a held shortcut as a problem, so a change of conflicts can change a macro's
  // mark.
  connect(&model.shortcuts(), &Shortcuts::conflictsChanged, this, [this] { refreshAll(Kind::macro); });
}

// Defined here, where `Section` is a complete type, because destroying the owning pointers needs
// its definition.
SidebarModel::~SidebarModel() = default;

void SidebarModel::setQuery(const std::string& query) {
  if (query == query_) return;
  query_ = query;
  lay();
}

bool SidebarModel::reordering() const { return SidebarRules::reorderingAllowed(query_); }

void SidebarModel::macrosChanged(const MacroListDiff& diff) {
  const auto& macros = model_->macros();
  if (!sections_.empty() && diff.inserted.empty() && diff.removed.empty() && diff.moved.empty()) {
    // Edits alone leave every macro in its place; the rows move only when a name or a folder
    // changed.
    bool moves = false;
    // Positions in `placed_` still hold on this path, since nothing was inserted, removed or
    // moved. `at` throws for an unknown id, so a changed macro must already have been placed.
    for (const Uuid& id : diff.changed) {
      Placed& known = placed_.at(id.string());
      const Macro& macro = macros[known.place];
      std::string folded = SidebarRules::NameSearch::fold(macro.name);
      // The comparison has to come before the stored name and folder are overwritten. An edit to a
      // macro's steps leaves both alike and skips `lay`.
      moves = moves || folded != known.folded || macro.folder != known.folder;
      known.folded = std::move(folded);
      known.folder = macro.folder;
    }
    if (moves) lay();
  } else {
    // Positions may have shifted for any macro, so the whole map is rebuilt. Folded names are
    // moved over from the old map unless the macro is new or changed, which saves folding them all
    // again.
    std::unordered_map<std::string, Placed> placed;
    placed.reserve(macros.size());
    for (std::size_t i = 0; i < macros.size(); ++i) {
      const std::string id = macros[i].id.string();
      auto known = placed_.find(id);
      const bool changed = known == placed_.end() ||
                           std::find(diff.changed.begin(), diff.changed.end(), macros[i].id) != diff.changed.end();
      placed[id] = Placed{.place = i,
                          .folded = changed ? SidebarRules::NameSearch::fold(macros[i].name) : std::move(known->second.folded),
                          .folder = macros[i].folder};
    }
    // Replaced before `lay`, which looks up the folded name of the macros in the new list when a
    // search is on.
    placed_ = std::move(placed);
    lay();
  }
  // Sent after any new layout, so the indexes are those of the final rows. A macro hidden by the
  // search has no row and is skipped.
  for (const Uuid& id : diff.changed) {
    const QModelIndex row = indexOf(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = id});
    if (row.isValid()) Q_EMIT dataChanged(row, row);
  }
}

// The rows of the batch's macros and the Activity entry, whose badge counts failed runs.
void SidebarModel::runsRecorded(const RunBatch& batch) {
  for (const Uuid& id : batch.macros) {
    const QModelIndex row = indexOf(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = id});
    if (row.isValid()) Q_EMIT dataChanged(row, row);
    // A suspended macro's row is drawn again once its triggers resume.
    if (const auto suspension = model_->suspension(id)) {
      // Rounded up so that the rounding can't cut the wait short: `mark` still gives the suspended
      // mark while the end lies after the present. A rest of 1500.4 ms becomes 1501 ms.
      const auto rest = std::chrono::ceil<std::chrono::milliseconds>(suspension->until - model_->now());
      // The id is copied because the batch is gone when the timer fires, and the row is looked up
      // afresh because it may have moved or vanished. With `this` as the context, Qt drops the
      // call if the model is destroyed first.
      QTimer::singleShot(rest, this, [this, id] {
        const QModelIndex resumed = indexOf(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = id});
        if (resumed.isValid()) Q_EMIT dataChanged(resumed, resumed);
      });
    }
  }
  const QModelIndex activity = indexOf(SidebarItem{.kind = SidebarItem::Kind::activity, .macro = {}});
  if (activity.isValid()) Q_EMIT dataChanged(activity, activity);
}

// Each level is reconciled on its own, so a macro that changes folder is removed from one section
// and inserted in another rather than moved. A persistent index to its old row becomes invalid.
void SidebarModel::lay() {
  const auto& macros = model_->macros();
  const SidebarRules::NameSearch search(query_);
  std::vector<bool> shown(macros.size(), true);
  if (!search.isEmpty()) {
    for (std::size_t i = 0; i < macros.size(); ++i) shown[i] = search.matches(placed_.at(macros[i].id.string()).folded);
  }
  const auto folderSections = SidebarRules::sections(macros, model_->questions().folders(), shown);

  std::vector<std::string> wantedKeys;
  std::vector<Section> wanted;
  for (const auto& folder : folderSections) {
    Section section{.holds = Section::Holds::macros, .folder = folder.folder, .rows = {}};
    // Ids are copied out, so the wanted layout holds no pointers into the macro list.
    for (const Macro* macro : folder.macros) section.rows.push_back(macro->id.string());
    wantedKeys.push_back(folderKey(folder.folder));
    wanted.push_back(std::move(section));
  }
  // The Timers section exists only while a timer runs; the tools section below is added on every
  // layout.
  if (!model_->timers().running().empty()) {
    Section timers{.holds = Section::Holds::timers, .folder = {}, .rows = {}};
    for (const RunningTimer& timer : model_->timers().running()) timers.rows.push_back(timer.id());
    wantedKeys.push_back(timersKey);
    wanted.push_back(std::move(timers));
  }
  wantedKeys.push_back(toolsKey);
  wanted.push_back(Section{.holds = Section::Holds::tools, .folder = {}, .rows = {activityKey, variablesKey}});

  Steps top(*this, {}, [&](std::size_t at, const std::string& key) {
    // Looked up by key because `at` is a position in a half-finished list and may differ from the
    // section's place among the wanted ones. The rows are left empty here; the loop below inserts
    // and announces them.
    const auto source = std::find(wantedKeys.begin(), wantedKeys.end(), key) - wantedKeys.begin();
    sections_[at]->holds = wanted[static_cast<std::size_t>(source)].holds;
    sections_[at]->folder = wanted[static_cast<std::size_t>(source)].folder;
  });
  // Once this is done the section keys equal the wanted keys, so `sections_[i]` and `wanted[i]`
  // are the same section in the loop below. Sections come first because the rows need their
  // parents in place.
  KeyedRows::reconcile(sectionKeys_, wantedKeys, top);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    Steps rows(*this, sectionIndex(i));
    KeyedRows::reconcile(sections_[i]->rows, wanted[i].rows, rows);
  }
}

void SidebarModel::refreshAll(Kind rows) {
  const auto holds = rows == Kind::tool    ? Section::Holds::tools
                     : rows == Kind::timer ? Section::Holds::timers
                                           : Section::Holds::macros;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    // An empty section is skipped because its last row would be -1. Sections are announced one by
    // one, as a `dataChanged` range has to stay under a single parent.
    if (sections_[i]->holds != holds || sections_[i]->rows.empty()) continue;
    const QModelIndex parent = sectionIndex(i);
    Q_EMIT dataChanged(index(0, 0, parent), index(static_cast<int>(sections_[i]->rows.size()) - 1, 0, parent));
  }
}

// Only asks for a redraw; rows come and go through `lay`.
void SidebarModel::tick() { refreshAll(Kind::timer); }

QModelIndex SidebarModel::sectionIndex(std::size_t position) const {
  return createIndex(static_cast<int>(position), 0, nullptr);
}

// Null for a section's index and for an invalid one alike, so callers that must tell them apart
// check `isValid` first.
const SidebarModel::Section* SidebarModel::sectionOf(const QModelIndex& index) const {
  return static_cast<const Section*>(index.internalPointer());
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return row < static_cast<int>(sections_.size()) ? sectionIndex(static_cast<std::size_t>(row)) : QModelIndex{};
  // A parent that carries a section pointer is itself a row, and rows have no children.
  if (parent.internalPointer() != nullptr || parent.row() >= static_cast<int>(sections_.size())) return {};
  Section* section = sections_[static_cast<std::size_t>(parent.row())].get();
  if (row >= static_cast<int>(section->rows.size())) return {};
  return createIndex(row, 0, section);
}

// A section doesn't know its own position, which changes as others come and go, so it is found by
// its address.
QModelIndex SidebarModel::parent(const QModelIndex& child) const {
  const Section* section = child.isValid() ? sectionOf(child) : nullptr;
  if (section == nullptr) return {};
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].get() == section) return sectionIndex(i);
  }
  return {};
}

int SidebarModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(sections_.size());
  // By Qt's convention only column 0 has children.
  if (parent.internalPointer() != nullptr || parent.column() != 0) return 0;
  return static_cast<int>(sections_[static_cast<std::size_t>(parent.row())]->rows.size());
}

int SidebarModel::columnCount(const QModelIndex&) const { return 1; }

// An invalid index also comes out as a section, which is why `macro`, `timer` and `item` test
// validity before relying on this.
SidebarModel::Kind SidebarModel::kind(const QModelIndex& index) const {
  const Section* section = sectionOf(index);
  if (section == nullptr) return Kind::section;
  switch (section->holds) {
    case Section::Holds::macros:
      return Kind::macro;
    case Section::Holds::timers:
      return Kind::timer;
    case Section::Holds::tools:
      return Kind::tool;
  }
  return Kind::tool;
}

std::optional<std::string> SidebarModel::sectionFolder(const QModelIndex& index) const {
  if (!index.isValid() || sectionOf(index) != nullptr) return std::nullopt;
  const Section& section = *sections_[static_cast<std::size_t>(index.row())];
  if (section.holds != Section::Holds::macros) return std::nullopt;
  return section.folder;
}

// The result points into the application's macro list, so it shouldn't be kept beyond a change to
// that list. It is null when the row's id has no place, as for a deleted macro whose row hasn't
// been removed yet.
const Macro* SidebarModel::macro(const QModelIndex& index) const {
  if (!index.isValid() || kind(index) != Kind::macro) return nullptr;
  const auto place = placed_.find(sectionOf(index)->rows[static_cast<std::size_t>(index.row())]);
  return place == placed_.end() ? nullptr : &model_->macros()[place->second.place];
}

// Searched by id because the running timers can change before the rows follow; a row whose timer
// has ended gives null.
const RunningTimer* SidebarModel::timer(const QModelIndex& index) const {
  if (!index.isValid() || kind(index) != Kind::timer) return nullptr;
  const std::string& key = sectionOf(index)->rows[static_cast<std::size_t>(index.row())];
  const auto& timers = model_->timers().running();
  const auto found = std::find_if(timers.begin(), timers.end(), [&](const RunningTimer& t) { return t.id() == key; });
  return found == timers.end() ? nullptr : &*found;
}

RowState::Facts SidebarModel::facts(const Macro& macro) const {
  const auto last = model_->lastRun(macro.id);
  // A shortcut that an earlier trigger keeps is a problem of the trigger, though no lint finds it.
  const auto& held = model_->shortcuts().heldByMacro();
  const auto suspension = model_->suspension(macro.id);
  const bool shortcutHeld = std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                        [&](const TriggerConfig& trigger) { return held.contains(trigger.id); });
  return {.running = model_->isRunning(macro.id),
          .hasIssues = shortcutHeld || !model_->questions().issues(macro).empty(),
          .lastRunFailed = last && last->status == RunStatus::failed,
          .suspendedUntil = suspension ? std::optional(suspension->until) : std::nullopt};
}

int SidebarModel::failedRuns() const { return SidebarRules::failedRuns(model_->runs()); }

// Sections and timer rows give nothing, in line with `flags`, which makes only macros and tools
// selectable.
std::optional<SidebarItem> SidebarModel::item(const QModelIndex& index) const {
  if (const Macro* shown = macro(index)) return SidebarItem{.kind = SidebarItem::Kind::macro, .macro = shown->id};
  if (!index.isValid() || kind(index) != Kind::tool) return std::nullopt;
  const bool activity = sectionOf(index)->rows[static_cast<std::size_t>(index.row())] == activityKey;
  return SidebarItem{.kind = activity ? SidebarItem::Kind::activity : SidebarItem::Kind::variables, .macro = {}};
}

// Gives an invalid index when the item has no row at present, for instance a macro the search
// hides. `folder` is set only for a macro and so also tells the loop which kind of section to look
// in.
QModelIndex SidebarModel::indexOf(const SidebarItem& item) const {
  std::string key;
  std::optional<std::string> folder;
  switch (item.kind) {
    case SidebarItem::Kind::macro: {
      key = item.macro.string();
      const auto place = placed_.find(key);
      if (place == placed_.end()) return {};
      folder = place->second.folder;
      break;
    }
    case SidebarItem::Kind::activity:
      key = activityKey;
      break;
    case SidebarItem::Kind::variables:
      key = variablesKey;
      break;
  }
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& section = *sections_[i];
    // A macro is sought only in the section of the folder recorded in `placed_`, the tools only in
    // theirs.
    if (folder ? (section.holds != Section::Holds::macros || section.folder != *folder)
               : section.holds != Section::Holds::tools) {
      continue;
    }
    const auto row = std::find(section.rows.begin(), section.rows.end(), key);
    if (row != section.rows.end()) return createIndex(static_cast<int>(row - section.rows.begin()), 0, sections_[i].get());
  }
  return {};
}

std::vector<QModelIndex> SidebarModel::timerRows() const {
  std::vector<QModelIndex> rows;
  for (const auto& section : sections_) {
    if (section->holds != Section::Holds::timers) continue;
    for (std::size_t r = 0; r < section->rows.size(); ++r) rows.push_back(createIndex(static_cast<int>(r), 0, section.get()));
  }
  return rows;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  // Read once, so that the mark and its tooltip are judged at the same moment.
  const Timestamp at = now();
  const TimeZone zone = TimeZone::current();
  switch (kind(index)) {
    case Kind::section: {
      const Section& section = *sections_[static_cast<std::size_t>(index.row())];
      if (role == folderRole && section.holds == Section::Holds::macros) return qtext(section.folder);
      if (role != Qt::DisplayRole) return {};
      if (section.holds == Section::Holds::timers) return QStringLiteral("Timers");
      if (section.holds == Section::Holds::tools) return QStringLiteral("Tools");
      return qtext(SidebarRules::heading(section.folder));
    }
    case Kind::macro: {
      const Macro* shown = macro(index);
      // The row can outlast its macro for a moment while a layout is under way.
      if (shown == nullptr) return {};
      if (role == Qt::DisplayRole) return qtext(SidebarRules::shownName(*shown));
      if (role == Qt::AccessibleDescriptionRole) return qtext(RowState::spokenState(*shown, at, zone));
      if (role == Qt::ToolTipRole) {
        const RowState::Facts known = facts(*shown);
        // The mark comes from the same macro, facts and time as the tooltip, which `markTooltip`
        // depends on when it reads the end of a snooze.
        return qtext(RowState::markTooltip(RowState::mark(*shown, known, at), *shown, known, at, zone));
      }
      return {};
    }
    case Kind::timer: {
      const RunningTimer* shown = timer(index);
      if (shown == nullptr) return {};
      if (role == Qt::DisplayRole) return qtext(shown->name);
      if (role == Qt::ToolTipRole) return qtext(RowState::timerTooltip(*shown, at));
      return {};
    }
    case Kind::tool:
      if (role != Qt::DisplayRole) return {};
      // The dereference holds because `item` gives a value for any valid index of a tool row.
      return item(index)->kind == SidebarItem::Kind::activity ? QStringLiteral("Activity")
                                                              : QStringLiteral("Global Variables");
  }
  return {};
}

// Sections take drops but can't be selected or dragged, and macro rows are the only ones that can
// be dragged. `ItemNeverHasChildren` on the rows agrees with `rowCount`, which gives 0 for them.
Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  switch (kind(index)) {
    case Kind::section:
      return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    case Kind::macro:
      return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
             Qt::ItemNeverHasChildren;
    case Kind::timer:
      return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    case Kind::tool:
      return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  }
  return Qt::NoItemFlags;
}

}  // namespace brindlet
