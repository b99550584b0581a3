#pragma once
// Which named colour a pill is drawn in, by its tint key (the kind of value it refers to).
#include <QString>

#include "core/theme/theme_rules.h"

namespace brindlet::PillText {

// trigger orange, input indigo, local purple, step blue, global teal, builtin green; red for a
// reference that wasn't recognised (and any key this table doesn't know).
Theme::ThemeColor color(const QString& tintKey);

}  // namespace brindlet::PillText
