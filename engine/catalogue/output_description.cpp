/*
 * Splits an output's label into the name and the example a person sees, and hashes outputs for use
 * as keys. Both halves are cut at the position exampleStart() finds, and a sample takes the place
 * of the example. The hashes draw only on fields that equality compares, so equal outputs hash
 * alike.
 */
#include "catalogue/output_description.h"

#include "base/hash_combine.h"
#include "text/text.h"

namespace brindlet {

namespace {

// Where the example in parentheses at the end of a label begins (the position of its " ("),
// or nothing when the label has none.
std::optional<std::size_t> exampleStart(const std::string& label) {
  if (!label.ends_with(')')) return std::nullopt;
  std::size_t open = label.rfind(" (");
  if (open == std::string::npos) return std::nullopt;
  return open;
}

}  // namespace

const std::string* OutputValues::listKey() const {
  auto listIn = std::get_if<ListIn>(&storage_);
  return listIn ? &listIn->key : nullptr;
}

const std::vector<Choice>* OutputValues::choices() const {
  auto fixed = std::get_if<Fixed>(&storage_);
  return fixed ? &fixed->choices : nullptr;
}

std::size_t OutputValues::hash() const {
  if (auto key = listKey()) return hashCombine(1, std::hash<std::string>()(*key));
  std::size_t seed = 2;
  // The starting values 1 and 2 tell the two forms apart, and the order of the choices counts.
  for (const Choice& c : *choices()) seed = hashCombine(seed, c.hash());
  return seed;
}

std::string OutputSpec::name() const {
  auto open = exampleStart(label);
  return open ? label.substr(0, *open) : label;
}

std::optional<std::string> OutputSpec::example() const {
  if (sample) return sample;
  auto open = exampleStart(label);
  if (!open) return std::nullopt;
  std::string_view inside(label);
  // For "Date (2026-11-28)", open is 4 and the size 17, so 10 characters from position 6 remain:
  // the text without its parentheses.
  inside = inside.substr(*open + 2, inside.size() - *open - 3);
  inside = inside.substr(0, inside.find(", "));
  return std::string(text::trimmedSpacesAndTabs(inside));
}

std::size_t OutputSpec::hash() const {
  std::hash<std::string> h;
  std::size_t seed = hashCombine(h(key), h(label));
  seed = hashCombine(seed, sample ? h(*sample) : 0x5a);
  return hashCombine(seed, values ? values->hash() : 0x7a);
}

}  // namespace brindlet
