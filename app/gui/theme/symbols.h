#pragma once
// Symbols: the names macros, catalogue entries and views give their icons, each drawn from an
// icon shipped with the program (symbols/, see symbols/COPYING), in any tint at any size. A
// name the table doesn't know, as a stored file may hold, draws a neutral fallback.
#include <QColor>
#include <QPixmap>

#include <string_view>

namespace brindlet::Theme {

// Whether the name has an icon of its own.
bool hasSymbol(std::string_view name);

// The symbol in `tint`, `side` device-independent pixels square, sharp at the device pixel ratio.
QPixmap symbol(std::string_view name, const QColor& tint, int side, qreal devicePixelRatio = 1.0);

}  // namespace brindlet::Theme
