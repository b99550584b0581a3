#pragma once
// An item's or a run's status as its symbol in its colour.
#include <QColor>

#include <string_view>

#include "gui/theme/colors.h"
#include "model/run_record.h"

namespace brindlet::RunStatusIcon {

std::string_view symbol(RunStatus status);
QColor tint(RunStatus status, Theme::Appearance appearance);

}  // namespace brindlet::RunStatusIcon
