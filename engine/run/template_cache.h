#pragma once
// The parsed templates of the macros' text settings, kept while the engine holds the macros, so
// that carrying out a step does not parse its settings again. Used on the engine's strand only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/uuid.h"
#include "model/macro.h"
#include "model/template.h"

namespace brindlet {

class TemplateCache {
 public:
  // Keeps the template of every text setting that holds a reference in the macros' steps (all
  // branches) and conditions, and drops the others. Texts already kept are not parsed again.
  void keepFor(const std::unordered_map<Uuid, std::shared_ptr<const Macro>>& macros);

  // The template of a text setting that holds a reference: the kept one, or one parsed now (and
  // not kept). Nothing for any other setting.
  std::shared_ptr<const Template> templateOf(const Value& setting) const;

 private:
  using Templates = std::unordered_map<std::string, std::shared_ptr<const Template>>;
  void keep(const Value::Dict& settings, Templates& kept) const;
  void keep(const std::vector<Step>& steps, Templates& kept) const;

  Templates templates_;
};

}  // namespace brindlet
