// From a keystroke in the item picker's search field to its filtered, grouped list, over 500
// entries made from the built-in catalogue (goal: under 4 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "builtins/standard_registry.h"
#include "core/kit/item_picker_model.h"

namespace brindlet {
namespace {

// Builds one model before timing starts; each timed pass then sets a single query and reads the
// row count. The registry is copied in rounds until the list is long enough, and rounds after the
// first add " 1", " 2" and so on to type and name, so repeated entries stay distinct.
std::vector<PickerItem> fiveHundredItems() {
  const Registry registry = Builtins::standardRegistry();
  std::vector<PickerItem> items;
  for (int copy = 0; items.size() < 500; ++copy) {
    const std::string suffix = copy == 0 ? "" : " " + std::to_string(copy);
    for (const auto& action : registry.actions()) {
      items.push_back({action.descriptor.type + suffix, action.descriptor.name + suffix, action.descriptor.summary,
                       action.descriptor.icon, action.descriptor.category, Theme::tint(action.descriptor.category)});
    }
    for (const auto& trigger : registry.triggers()) {
      // The group is looked up by the type without its suffix, so copies join the group of the
      // first; a type with no group gets an empty one.
      items.push_back({trigger.descriptor.type + suffix, trigger.descriptor.name + suffix, trigger.descriptor.summary,
                       trigger.descriptor.icon, std::string(Theme::triggerGroup(trigger.descriptor.type).value_or("")),
                       Theme::trigger});
    }
  }
  // A round is added whole and can pass 500, so the surplus is cut.
  items.resize(500);
  return items;
}

void KeystrokeToFilteredList(benchmark::State& state) {
  // QCoreApplication keeps using argc and argv for as long as it lives, hence the statics.
  static int argc = 1;
  static char name[] = "brindlet-bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  ItemPickerModel model(fiveHundredItems());
  const QStringList typed{"o", "op", "ope", "open", "open ", "open a", "open ap"};
  std::size_t keystroke = 0;
  for (auto _ : state) {
    // The eighth pass wraps from "open ap" back to "o", so the time is an average over narrowing
    // and widening queries.
    model.setQuery(typed[static_cast<qsizetype>(keystroke++ % static_cast<std::size_t>(typed.size()))]);
    benchmark::DoNotOptimize(model.rowCount());
  }
}
BENCHMARK(KeystrokeToFilteredList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
