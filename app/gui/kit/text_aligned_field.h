#pragma once
// A text field laid out by its text: the field's box reaches out to the leading side by the room
// before its text, so the text starts where the layout's other items start.
#include <QBoxLayout>
#include <QLineEdit>

namespace brindlet::Kit {

// How far in from a line edit's leading edge its text begins: the frame the style draws, the
// field's text margins and the small inner margin every line edit keeps.
int textInset(const QLineEdit& field);

// Adds `field` to `layout`, drawn textInset() further to the leading side than the room the
// layout gives it, over whatever lies there.
void addTextAligned(QBoxLayout& layout, QLineEdit* field);

}  // namespace brindlet::Kit
