#pragma once
// What a step form shows under its settings: the last run's box, and the outputs listed in its
// details section; and the flow layout's arrangement of the outputs' chips.
#include <string>
#include <vector>

#include "catalogue/output_description.h"
#include "model/run_record.h"
#include "model/step.h"

namespace brindlet {

namespace LastRunBox {
enum class Layout { none, skipped, full };
struct Shown {
  Layout layout = Layout::none;
  std::vector<std::string> keys{};  // the outputs shown, in text order, empty ones left out
  bool operator==(const Shown&) const = default;
};
Shown shown(const StepLog& log);
}  // namespace LastRunBox

// The descriptor's outputs, after "error" when the step continues on error.
std::vector<OutputSpec> stepOutputs(const Step& step, const std::vector<OutputSpec>& outputs);

namespace FlowArrange {
struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};
struct Arranged {
  Size size{};
  std::vector<Point> points{};
};
// Children in reading order, wrapping to a new line when one does not fit (the first of a line
// never wraps); `spacing` between neighbours and between lines.
Arranged arrange(double width, const std::vector<Size>& children, double spacing);
}  // namespace FlowArrange

}  // namespace brindlet
