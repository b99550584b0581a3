/*
 * Decides what a step form shows below its settings and where the output chips go. The three parts
 * are independent of one another and work only on their arguments.
 */
#include "core/editor/step_form_rules.h"

#include <algorithm>

namespace brindlet {

namespace LastRunBox {

Shown shown(const StepLog& log) {
  Shown result;
  for (const auto& [key, value] : log.outputs) {
    if (!value.stringValue().empty()) result.keys.push_back(key);
  }
  std::sort(result.keys.begin(), result.keys.end());
  // A failed run gets the full box even with no outputs. A skipped one needs a message for its own
  // layout; without one it is treated like the rest, by whether any output has text.
  if (log.status == RunStatus::failed) {
    result.layout = Layout::full;
  } else if (log.status == RunStatus::skipped && log.message) {
    result.layout = Layout::skipped;
  } else {
    result.layout = result.keys.empty() ? Layout::none : Layout::full;
  }
  return result;
}

}  // namespace LastRunBox

std::vector<OutputSpec> stepOutputs(const Step& step, const std::vector<OutputSpec>& outputs) {
  std::vector<OutputSpec> shown;
  if (step.continueOnError) shown.push_back(OutputSpec{.key = "error", .label = "Error message, if it failed"});
  shown.insert(shown.end(), outputs.begin(), outputs.end());
  return shown;
}

namespace FlowArrange {

// With width 100, spacing 10 and children 40x20, 50x30 and 30x20, the second lands at x 50 and
// exactly fits. The third wraps to y 40, below the taller child, and the size is 100x60.
Arranged arrange(double width, const std::vector<Size>& children, double spacing) {
  Arranged arranged;
  double x = 0, y = 0, lineHeight = 0, widest = 0;
  for (const Size& child : children) {
    // Testing `x > 0` lets a child wider than the whole width stand on its own line instead of
    // leaving an empty one.
    if (x > 0 && x + child.width > width) {
      y += lineHeight + spacing;
      x = 0;
      lineHeight = 0;
    }
    arranged.points.push_back({x, y});
    lineHeight = std::max(lineHeight, child.height);
    x += child.width + spacing;
    // `x` already includes the gap after this child, which must not count towards the width.
    widest = std::max(widest, x - spacing);
  }
  arranged.size = {widest, y + lineHeight};
  return arranged;
}

}  // namespace FlowArrange

}  // namespace brindlet
