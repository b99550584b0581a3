// Opening the settings form of the step with the most settings in the catalogue: making the
// form, showing its values and laying it out, as the editor does when a step card opens.
#include <benchmark/benchmark.h>

#include <QWidget>

#include "actions/system_items.h"
#include "gui/fields/param_form.h"

namespace brindlet {
namespace {

const ActionDefinition& stepWithMostSettings(const Registry& registry) {
  const ActionDefinition* most = &registry.actions().front();
  for (const ActionDefinition& action : registry.actions()) {
    if (action.descriptor.params.size() > most->descriptor.params.size()) most = &action;
  }
  return *most;
}

void openParamForm(benchmark::State& state) {
  const Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  const ActionDefinition& step = stepWithMostSettings(registry);
  Value::Dict params;
  QWidget window;
  window.resize(520, 800);
  window.show();
  for (auto _ : state) {
    auto* form = new ParamForm(step.descriptor.params,
                               {[&] { return params; }, [&](const Value::Dict& written) { params = written; }}, {},
                               nullptr, &window);
    form->refresh({});
    form->show();
    benchmark::DoNotOptimize(form->sizeHint());
    form->adjustSize();
    delete form;
  }
  state.SetLabel(step.descriptor.type + ", " + std::to_string(step.descriptor.params.size()) + " settings");
}
BENCHMARK(openParamForm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brindlet
