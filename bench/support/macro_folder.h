#pragma once
// A Macros folder as a person with many macros has it: files of about 1.4 KB, the built-in
// trigger types in turn, each setting at its default (or a sample text), two steps each.
#include <filesystem>
#include <string>

#include "base/atomic_file.h"
#include "builtins/standard_registry.h"
#include "model/macro.h"

namespace brindlet::bench {

inline Step sampleStep(std::string type, std::string name, Value::Dict params) {
  Step step;
  step.id = Uuid::random();
  step.type = std::move(type);
  step.name = std::move(name);
  step.params = std::move(params);
  return step;
}

// Writes `count` macro files into `folder` (made when missing).
inline void writeMacroFolder(const std::filesystem::path& folder, int count) {
  std::filesystem::create_directories(folder);
  const Registry catalogue = Builtins::standardRegistry();
  const auto& triggers = catalogue.triggers();
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const TriggerDefinition& definition = triggers[static_cast<std::size_t>(i) % triggers.size()];
    TriggerConfig trigger;
    trigger.id = Uuid::random();
    trigger.type = definition.descriptor.type;
    for (const ParamSpec& param : definition.descriptor.params) {
      const bool empty = param.defaultValue.isString() && param.defaultValue.stringPayload()->empty();
      trigger.params.insert_or_assign(param.key, empty ? Value("sample " + n) : param.defaultValue);
    }
    Macro macro;
    macro.id = Uuid::random();
    macro.name = "Macro number " + n + " (" + definition.descriptor.name + ")";
    macro.icon = "bolt.fill";
    macro.color = "blue";
    macro.folder = "Folder " + std::to_string(i % 10);
    macro.triggers = {std::move(trigger)};
    macro.actions = {
        sampleStep("setVariable", "set1", {{"name", "latest"}, {"value", "{{trigger.time}} from macro " + n}}),
        sampleStep("notification", "notify1",
                   {{"title", "Macro " + n + " ran"}, {"body", "It ran because {{trigger.type}} happened."}}),
    };
    AtomicFile::write(folder / (macro.id.string() + ".json"), macro.toJson());
  }
}

}  // namespace brindlet::bench
