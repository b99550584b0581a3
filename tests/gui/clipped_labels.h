#pragma once
// The word-wrapped labels in a widget that are given less height than their lines need, each
// named with its text and the two heights, so a failing check says what is cut.
#include <QLabel>

#include <string>
#include <vector>

namespace brindlet::testing {

inline std::vector<std::string> squeezedLabels(const QWidget& widget) {
  std::vector<std::string> cut;
  for (const QLabel* label : widget.findChildren<QLabel*>()) {
    if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty()) continue;
    const int needed = label->heightForWidth(label->width());
    if (label->height() < needed) {
      cut.push_back(label->text().toStdString() + " (" + std::to_string(label->height()) + " of " +
                    std::to_string(needed) + ")");
    }
  }
  return cut;
}

}  // namespace brindlet::testing
