#pragma once
// The windows' labels. Text from a file, an agent or a plugin is shown as written, never read
// as markup: `label` shows plain text. `richLabel` is only for rich text the program composes,
// which escapes (toHtmlEscaped) whatever it puts in from outside.
#include <QLabel>

namespace brindlet::Kit {

QLabel* label(const QString& text, QWidget* parent = nullptr);
QLabel* label(QWidget* parent = nullptr);
QLabel* richLabel(const QString& html, QWidget* parent = nullptr);

}  // namespace brindlet::Kit
