#pragma once
// What the application's windows show, apart from the data they show it of: the sidebar's
// selection, the open cards, the inspector, the sheets, the drags and the open Otherwise
// branches. Every property has its own change signal; every assignment is published. It lives
// on the main thread, beside the application object that owns it.
#include <QObject>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/binding.h"
#include "model/macro.h"

namespace brindlet {

// What the main window's sidebar has selected.
struct SidebarItem {
  enum class Kind { macro, activity, variables };
  Kind kind = Kind::activity;
  Uuid macro{};  // for Kind::macro
  friend bool operator==(const SidebarItem&, const SidebarItem&) = default;
};

class EditorState final : public QObject {
  Q_OBJECT

 public:
  // `now` is the clock live rearranging is throttled by.
  explicit EditorState(std::function<Timestamp()> now, QObject* parent = nullptr);

  const std::optional<SidebarItem>& selection() const { return selection_; }
  void setSelection(std::optional<SidebarItem> selection) {
    publish(selection_, std::move(selection), &EditorState::selectionChanged);
  }
  // Open cards, the inspector, shown Otherwise branches, sheets, drags.
  const std::set<Uuid>& expanded() const { return expanded_; }
  void setExpanded(std::set<Uuid> ids) { publish(expanded_, std::move(ids), &EditorState::expandedChanged); }
  // Opens the cards (with those already open).
  void expand(const std::set<Uuid>& ids);
  bool showInspector() const { return showInspector_; }
  void setShowInspector(bool shown) { publish(showInspector_, shown, &EditorState::showInspectorChanged); }
  const std::set<Uuid>& openOtherwise() const { return openOtherwise_; }
  void setOpenOtherwise(std::set<Uuid> ids) {
    publish(openOtherwise_, std::move(ids), &EditorState::openOtherwiseChanged);
  }
  bool showNewMacro() const { return showNewMacro_; }
  void setShowNewMacro(bool shown) { publish(showNewMacro_, shown, &EditorState::showNewMacroChanged); }
  bool showFeedback() const { return showFeedback_; }
  void setShowFeedback(bool shown) { publish(showFeedback_, shown, &EditorState::showFeedbackChanged); }
  bool showUpdate() const { return showUpdate_; }
  void setShowUpdate(bool shown) { publish(showUpdate_, shown, &EditorState::showUpdateChanged); }
  const std::optional<Uuid>& draggingMacro() const { return draggingMacro_; }
  void setDraggingMacro(std::optional<Uuid> id) { publish(draggingMacro_, id, &EditorState::draggingMacroChanged); }
  const std::optional<Uuid>& draggingStep() const { return draggingStep_; }
  void setDraggingStep(std::optional<Uuid> id) { publish(draggingStep_, id, &EditorState::draggingStepChanged); }

  // Whether a trigger, condition or step card is open.
  Binding<bool> expandedBinding(const Uuid& cardID);
  // Shows or hides the inspector; its first showing comes without animation.
  void toggleInspector();
  bool inspectorAnimates() const { return inspectorAnimates_; }

  // Dragging. What the window's drag carries: the dragged id's text, and what to call when the
  // drag is over (it ends this drag's state only while no newer drag has begun).
  struct DragItem {
    std::string text;
    std::function<void()> onEnd;
  };
  DragItem beginDrag(const Uuid& macroID);
  DragItem beginStepDrag(const Uuid& stepID);
  // A drop, the drag's end or any click in the application's windows.
  void endDrag();
  // Whether a live move onto the target (nothing: a folder section) may happen now.
  bool mayRearrange(const std::optional<Uuid>& target);

 Q_SIGNALS:
  void selectionChanged();
  void expandedChanged();
  void showInspectorChanged();
  void openOtherwiseChanged();
  void showNewMacroChanged();
  void showFeedbackChanged();
  void showUpdateChanged();
  void draggingMacroChanged();
  void draggingStepChanged();

 private:
  template <class T>
  void publish(T& field, T value, void (EditorState::*changed)()) {
    field = std::move(value);
    Q_EMIT(this->*changed)();
  }
  DragItem beginDrag(std::optional<Uuid> macro, std::optional<Uuid> step);

  std::function<Timestamp()> now_;
  std::optional<SidebarItem> selection_;
  std::set<Uuid> expanded_;
  bool showInspector_ = false;
  std::set<Uuid> openOtherwise_;
  bool showNewMacro_ = false;
  bool showFeedback_ = false;
  bool showUpdate_ = false;
  std::optional<Uuid> draggingMacro_;
  std::optional<Uuid> draggingStep_;
  bool inspectorOpenedBefore_ = false;
  bool inspectorAnimates_ = true;
  Uuid dragToken_ = Uuid::random();
  Timestamp lastLiveMove_ = Timestamp::min();
  std::optional<Uuid> lastDisplaced_;
  QObject* clickWatcher_ = nullptr;  // a child, installed at the first drag
};

}  // namespace brindlet
