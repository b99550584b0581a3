#pragma once
// What a person is shown of a label, a button or a menu entry: a label's text as Qt lays it out
// (rich text read as the document it makes), a button's or an entry's as assistive technology
// reads it (a mnemonic's "&" gone, "&&" one "&").
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>

namespace brindlet::testing {

inline QString shownText(const QLabel& label) {
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
  if (!rich) return label.text();
  QTextDocument document;
  document.setHtml(label.text());
  return document.toPlainText();
}

// The shown texts of every label inside a widget.
inline QStringList labelTexts(const QWidget& widget) {
  QStringList texts;
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts.push_back(shownText(*label));
  return texts;
}

// A message box's informative text as shown.
inline QString informativeText(const QMessageBox& box) {
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  return label != nullptr ? shownText(*label) : QString();
}

inline QString accessibleName(QObject& object) {
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&object);
  return shown != nullptr ? shown->text(QAccessible::Name) : QString();
}

// The names of a menu's entries, in order.
inline QStringList entryNames(QMenu& menu) {
  QStringList names;
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&menu);
  for (int index = 0; shown != nullptr && index < shown->childCount(); ++index) {
    names.push_back(shown->child(index)->text(QAccessible::Name));
  }
  return names;
}

}  // namespace brindlet::testing
