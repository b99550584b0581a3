/*
 * Looks up a run status in one constant table that gives its symbol name and its tint, which is
 * resolved to a colour only when asked for with an appearance. For example, `held` gives
 * "pause.circle" in the secondary text colour.
 */
#include "gui/kit/run_status_icon.h"

#include <variant>

#include "base/enum_table.h"

namespace brindlet::RunStatusIcon {

namespace {

struct Face {
  RunStatus value;
  std::string_view symbol;
  std::variant<Theme::ThemeColor, Theme::Semantic> tint;
};

constexpr EnumTable faces{std::to_array<Face>({
    {RunStatus::running, "circle.dotted", Theme::ThemeColor::blue},
    {RunStatus::success, "checkmark.circle.fill", Theme::ThemeColor::green},
    {RunStatus::failed, "xmark.circle.fill", Theme::ThemeColor::red},
    {RunStatus::cancelled, "stop.circle.fill", Theme::Semantic::secondaryText},
    {RunStatus::skipped, "eye.circle.fill", Theme::ThemeColor::purple},
    {RunStatus::dropped, "arrow.uturn.right.circle.fill", Theme::Semantic::secondaryText},
    {RunStatus::rateLimited, "exclamationmark.triangle.fill", Theme::ThemeColor::yellow},
    {RunStatus::held, "pause.circle", Theme::Semantic::secondaryText},
})};

}  // namespace

std::string_view symbol(RunStatus status) { return faces[status].symbol; }

QColor tint(RunStatus status, Theme::Appearance appearance) {
  // A row's tint holds one of two types; the generic lambda is compiled for both, so each reaches
  // `Theme::color` as its own type.
  return std::visit([&](auto named) { return Theme::color(named, appearance); }, faces[status].tint);
}

}  // namespace brindlet::RunStatusIcon
