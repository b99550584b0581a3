#pragma once
// The panel where a person picks a macro's colour from the palette and its icon from 64
// symbols, or leaves either "Automatic". It writes the macro's `color` and `icon` through the
// binding at once and keeps nothing of its own; `refresh` redraws it from the macro.
#include <QWidget>

#include <vector>

#include "catalogue/registry.h"
#include "core/binding.h"
#include "model/macro.h"

class QAbstractButton;

namespace brindlet {

class SymbolCell;

class MacroStylePicker final : public QWidget {
 public:
  MacroStylePicker(Binding<Macro> macro, const Registry& registry, QWidget* parent = nullptr);

  // Shows the macro as it is now: ticks, rings and the marked symbol.
  void refresh();

 private:
  QWidget* section(const QString& title, QAbstractButton*& automatic, QWidget* choices);
  void change(const std::function<void(Macro&)>& edit);

  Binding<Macro> macro_;
  const Registry& registry_;
  QAbstractButton* automaticColor_ = nullptr;
  QAbstractButton* automaticIcon_ = nullptr;
  std::vector<QAbstractButton*> swatches_;
  std::vector<SymbolCell*> symbols_;
};

}  // namespace brindlet
