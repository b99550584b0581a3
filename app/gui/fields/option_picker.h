#pragma once
// A picker of text values: the choices of a choice setting under their section headings, the
// macros, the payment accounts. It shows the entry whose value equals the bound text exactly,
// none when no entry does, and writes an entry's value when the person picks it.
#include <QComboBox>
#include <QIcon>
#include <QString>

#include <functional>
#include <tuple>
#include <vector>

#include "core/binding.h"

namespace brindlet {

class OptionPicker final : public QComboBox {
 public:
  struct Entry {
    QString label;
    QString value;
    bool dividerBefore = false;
    bool heading = false;  // a section's title, which can't be picked
    QIcon icon{};
  };

  // `picked` runs after each pick's write.
  OptionPicker(Binding<QString> value, std::function<void(const QString&)> picked = {}, QWidget* parent = nullptr);

  // Lists the entries (when they changed) and selects the bound value's.
  void refresh(const std::vector<Entry>& entries);

 private:
  Binding<QString> value_;
  std::function<void(const QString&)> picked_;
  // Each listed row: label, value (none for a heading), icon and divider.
  std::vector<std::tuple<QString, QString, qint64, bool>> listed_;
};

}  // namespace brindlet
