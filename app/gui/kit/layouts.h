#pragma once
// Helpers for the views' layouts.
#include <QBoxLayout>
#include <QMargins>

namespace brindlet::Kit {

// A column and a row without margins, `spacing` apart (the style's spacing where none is given).
QVBoxLayout* column(QWidget* parent = nullptr, int spacing = -1);
QHBoxLayout* row(QWidget* parent = nullptr, int spacing = -1);

// Margins of one size all round, or of one size left and right and another above and below.
constexpr QMargins margins(int all) { return {all, all, all, all}; }
constexpr QMargins margins(int across, int down) { return {across, down, across, down}; }

// Empties a layout: its widgets and the layouts nested in it are deleted at once, and so are the
// widgets those hold.
void clear(QLayout& layout);
// Empties a layout at once and deletes its widgets (and those of the layouts nested in it) once
// the event loop is back: for a refill that answers a signal one of them sent (a button clicked).
void clearLater(QLayout& layout);

}  // namespace brindlet::Kit
