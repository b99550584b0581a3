#pragma once
// The New Macro sheet: the gallery's examples for the chosen audience and the search, under
// their headings in two columns, and "Start from Blank". Picking one hands its template to
// `create` and closes the sheet; Cancel and Escape close it without creating anything.
#include <QDialog>

#include <functional>
#include <string>

#include "catalogue/registry.h"
#include "core/binding.h"
#include "templates/macro_template.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace brindlet {

class SegmentedChoice;

class NewMacroSheet final : public QDialog {
 public:
  // `audience` is the stored raw audience ("GalleryAudience"); `create` makes the macro (the
  // application object's create).
  NewMacroSheet(const Registry& registry, Binding<std::string> audience,
                std::function<void(const MacroTemplate&)> create, QWidget* parent = nullptr);

  // The catalogue changed (plugins came or went): the list follows.
  void setRegistry(const Registry& registry);

  static constexpr int width = 660;
  static constexpr int listHeight = 430;

 private:
  void refill();
  void pick(const MacroTemplate& example);

  Registry registry_;
  Binding<std::string> audience_;
  std::function<void(const MacroTemplate&)> create_;
  SegmentedChoice* segments_ = nullptr;
  QLineEdit* search_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
};

}  // namespace brindlet
