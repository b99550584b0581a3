#pragma once
// The options of one macro beside its editor: what a new trigger does while it runs, its named
// inputs, how often it ran, whether agents and links may start it, its earlier versions and its
// file. Every control edits the macro through the binding, like the editor.
#include <QScrollArea>

#include <memory>
#include <string>
#include <vector>

#include "core/binding.h"
#include "core/editor/inspector_rules.h"
#include "gui/kit/keyed_column.h"
#include "model/macro.h"

class QCheckBox;
class QLabel;
class QShowEvent;
class QVBoxLayout;

namespace brindlet {

class AppModel;
class SegmentedChoice;

class MacroInspector final : public QScrollArea {
 public:
  MacroInspector(AppModel& app, Binding<Macro> macro, QWidget* parent = nullptr);
  ~MacroInspector() override;
  void refresh();
  // As wide as its widest row (a choice's label can't wrap) beside the scroll bar: it scrolls
  // only up and down.
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Refreshes now when shown, else when next shown.
  void refreshWhenShown();
  QWidget* section(const QString& title, const QString& footer, QVBoxLayout*& rows);
  QWidget* inputRow(const Uuid& inputID);
  void edit(const std::function<void(Macro&)>& change);
  void showUsage(const Macro& macro);
  void showVersions(const Macro& macro);

  AppModel& app_;
  Binding<Macro> macro_;
  Macro current_;
  bool stale_ = false;  // the macro, its usage or its versions changed while hidden
  SegmentedChoice* concurrency_ = nullptr;
  QVBoxLayout* inputs_ = nullptr;
  std::unique_ptr<KeyedColumn<Uuid>> inputRows_;
  QVBoxLayout* usage_ = nullptr;
  std::vector<InspectorRules::Row> shownUsage_;  // what `usage_` shows
  std::string shownNotRun_;
  QCheckBox* agents_ = nullptr;
  QLabel* agentsWarning_ = nullptr;
  QCheckBox* links_ = nullptr;
  QWidget* linkRow_ = nullptr;
  QLabel* link_ = nullptr;
  QVBoxLayout* versions_ = nullptr;
  QLabel* file_ = nullptr;
};

}  // namespace brindlet
