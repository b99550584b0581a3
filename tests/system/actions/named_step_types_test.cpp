// Every step type the fixtures and the benchmarks name is one the shipped catalogue has: a
// macro read from a fixture, or built by a benchmark, would otherwise check or measure a step
// nobody can make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "logic/regex.h"
#include "model/json.h"
#include "system/actions/shipped_catalogue.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

const fs::path sourceFolder = fs::path(BRINDLET_FIXTURES).parent_path().parent_path();

std::string textOf(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The "type" of every step a document holds: the items of its "actions", "children",
// "elseChildren" and "steps" (a run's logged steps) lists, at any depth.
void collectStepTypes(const Value& node, std::vector<std::string>& types) {
  if (const Value::List* list = node.listPayload()) {
    for (const Value& item : *list) collectStepTypes(item, types);
    return;
  }
  const Value::Dict* dict = node.dictPayload();
  if (dict == nullptr) return;
  for (const auto& [key, value] : *dict) {
    const Value::List* items = value.listPayload();
    if (items != nullptr && (key == "actions" || key == "children" || key == "elseChildren" || key == "steps")) {
      for (const Value& item : *items) {
        const Value::Dict* step = item.dictPayload();
        const auto type = step == nullptr ? Value::Dict::const_iterator() : step->find(std::string_view("type"));
        if (step != nullptr && type != step->end() && type->second.isString()) types.push_back(type->second.stringValue());
      }
    }
    collectStepTypes(value, types);
  }
}

std::vector<std::string> matches(std::string_view pattern, const std::string& text) {
  std::vector<std::string> found;
  for (const std::vector<std::string>& match : Regex::compile(pattern)->allMatches(text)) found.push_back(match[1]);
  return found;
}

// The step types a benchmark's source names: a step's `.type = "..."` (on a line that is not a
// trigger's or a descriptor's), the first argument of makeStep, sampleStep and step, and a
// "type" in a step written as JSON or as a dictionary. The types the file registers itself (a
// descriptor's) are left out.
std::vector<std::string> benchmarkStepTypes(const std::string& source) {
  std::vector<std::string> types;
  std::string lines;
  for (std::size_t start = 0; start < source.size();) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    const std::string line = source.substr(start, end - start);
    if (line.find("trigger") == std::string::npos && line.find("descriptor") == std::string::npos) lines += line + "\n";
    start = end + 1;
  }
  for (std::string& type : matches(R"(\.type = "([^"]+)\")", lines)) types.push_back(std::move(type));
  for (const char* pattern : {R"((?<![A-Za-z0-9_])(?:makeStep|sampleStep|step)\("([^"]+)\")", R"(\{"type":"([^"]+)\")"}) {
    for (std::string& type : matches(pattern, source)) types.push_back(std::move(type));
  }
  for (const std::string& entry : matches(R"(\{"type", ([^}]*)\})", source)) {
    for (std::string& type : matches(R"("([^"]+)\")", entry)) types.push_back(std::move(type));
  }
  const std::vector<std::string> own = matches(R"(\.descriptor = \{\.type = "([^"]+)\")", source);
  std::erase_if(types, [&](const std::string& type) { return std::find(own.begin(), own.end(), type) != own.end(); });
  return types;
}

// Each "file: type" whose type the catalogue lacks, the files' paths from the source folder.
std::vector<std::string> unknownTypes(const Registry& catalogue, const fs::path& file,
                                      const std::vector<std::string>& types) {
  std::vector<std::string> unknown;
  for (const std::string& type : types) {
    if (catalogue.action(type) == nullptr) unknown.push_back(fs::relative(file, sourceFolder).string() + ": " + type);
  }
  return unknown;
}

std::vector<fs::path> filesUnder(const fs::path& folder, const std::set<std::string>& extensions) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && extensions.contains(entry.path().extension().string())) files.push_back(entry.path());
  }
  return files;
}

TEST(NamedStepTypes, EveryStepOfAFixtureIsOfATypeTheCatalogueHas) {
  const Registry catalogue = testing::shippedCatalogue();
  std::vector<std::string> unknown;
  std::size_t named = 0;
  for (const fs::path& file : filesUnder(BRINDLET_FIXTURES, {".json", ".brindlet"})) {
    std::vector<std::string> types;
    collectStepTypes(json::parse(textOf(file)), types);
    named += types.size();
    for (std::string& line : unknownTypes(catalogue, file, types)) unknown.push_back(std::move(line));
  }
  EXPECT_GT(named, 5u);
  EXPECT_EQ(unknown, std::vector<std::string>{});

  std::vector<std::string> planted;
  collectStepTypes(json::parse(R"({"entries": [{"steps": [{"type": "notify"}]}],
                                   "actions": [{"type": "if", "children": [{"type": "httpRequest"}]}]})"),
                   planted);
  EXPECT_EQ(planted, (std::vector<std::string>{"if", "httpRequest", "notify"}));
}

TEST(NamedStepTypes, EveryStepABenchmarkBuildsIsOfATypeTheCatalogueHas) {
  const Registry catalogue = testing::shippedCatalogue();
  std::vector<std::string> unknown;
  std::size_t named = 0;
  for (const fs::path& file : filesUnder(sourceFolder / "bench", {".cpp", ".h"})) {
    const std::vector<std::string> types = benchmarkStepTypes(textOf(file));
    named += types.size();
    for (std::string& line : unknownTypes(catalogue, file, types)) unknown.push_back(std::move(line));
  }
  EXPECT_GT(named, 10u);
  EXPECT_EQ(unknown, std::vector<std::string>{});

  const std::string planted = R"source(
    TriggerConfig trigger; trigger.type = "app";
    ActionDefinition note() { return {.descriptor = {.type = "note"}}; }
    Step a{.type = "showNotification", .name = "a"};
    made.type = "wait";
    makeStep("note", "n1"); textStep("title", "Step 1"); step("repeat", "r1");
    R"({"type":"http","name":"post"})";
    {"type", i % 3 == 0 ? "notification" : "setVariable"},
  )source";
  EXPECT_EQ(benchmarkStepTypes(planted),
            (std::vector<std::string>{"showNotification", "wait", "repeat", "http", "notification", "setVariable"}));
}

}  // namespace
}  // namespace brindlet
