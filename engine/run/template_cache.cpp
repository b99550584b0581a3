/*
 * Keeps parsed templates by their text, so equal settings in different macros share one. keepFor
 * walks conditions and nested steps into a fresh map, while templateOf serves lookups and parses
 * what isn't kept.
 */
#include "run/template_cache.h"

namespace brindlet {

void TemplateCache::keepFor(const std::unordered_map<Uuid, std::shared_ptr<const Macro>>& macros) {
  Templates kept;
  for (const auto& [id, macro] : macros) {
    for (const ConditionConfig& condition : macro->conditions) keep(condition.params, kept);
    keep(macro->actions, kept);
  }
  // Replaced only after the walk, because templateOf looks in the old map to reuse what was parsed
  // before.
  templates_ = std::move(kept);
}

std::shared_ptr<const Template> TemplateCache::templateOf(const Value& setting) const {
  const std::string* text = setting.stringPayload();
  // Text without "{{" holds no reference, so it needs no template.
  if (!text || text->find("{{") == std::string::npos) return nullptr;
  if (auto found = templates_.find(*text); found != templates_.end()) return found->second;
  return std::make_shared<const Template>(*text);
}

void TemplateCache::keep(const Value::Dict& settings, Templates& kept) const {
  for (const auto& [key, value] : settings) {
    if (std::shared_ptr<const Template> parsed = templateOf(value)) kept.try_emplace(*value.stringPayload(), std::move(parsed));
  }
}

void TemplateCache::keep(const std::vector<Step>& steps, Templates& kept) const {
  for (const Step& step : steps) {
    keep(step.params, kept);
    keep(step.children, kept);
    keep(step.elseChildren, kept);
  }
}

}  // namespace brindlet
