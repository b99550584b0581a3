// Finding macros by name among many files without reading every file whole.
#include <algorithm>
#include <array>
#include <set>

#include "async/parallel_each.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "model/json.h"
#include "model/json_members.h"
#include "stores/macro_store.h"
#include "text/text.h"

namespace brindlet {

namespace fs = std::filesystem;

namespace {

// What a file's own "id" and "name" members say, read without the rest of it.
struct Glance {
  enum class Verdict { unreadable, plain, unclear } kind = Verdict::unclear;
  std::string name;
  Uuid id;
};

// The text a member's value holds, when it is one.
std::optional<std::string> textOf(std::optional<std::string_view> member) {
  if (!member) return std::nullopt;
  try {
    const Value value = json::parse(*member);
    if (const std::string* text = value.stringPayload()) return *text;
  } catch (const BrindletError&) {
  }
  return std::nullopt;
}

// Unclear where reading the file whole could tell more: it isn't plainly an object, or its id
// or name is missing or not a plain text.
Glance glanceAt(const fs::path& file) {
  std::string text;
  try {
    text = AtomicFile::readWhole(file);
  } catch (const BrindletError&) {
    return {Glance::Verdict::unreadable, {}, {}};
  }
  static constexpr std::array<std::string_view, 2> keys{"id", "name"};
  const auto members = json::topLevelMembers(text, keys);
  if (!members) return {};
  const std::optional<std::string> id = textOf((*members)[0]);
  std::optional<std::string> name = textOf((*members)[1]);
  const std::optional<Uuid> parsedID = id ? Uuid::parse(*id) : std::nullopt;
  if (!parsedID || !name) return {};
  return {Glance::Verdict::plain, std::move(*name), *parsedID};
}

}  // namespace

std::vector<Macro> MacroStore::loadNamed(std::string_view name) const {
  const std::vector<fs::path> files = macroFiles(directory_);
  std::vector<Glance> glances(files.size());
  parallelEach(files.size(), filesPerThread, [&](std::size_t index) { glances[index] = glanceAt(files[index]); });

  // Read whole: the unclear files and those named so, then any others holding the id of a macro
  // so named.
  std::vector<bool> wanted(files.size());
  std::vector<fs::path> first;
  for (std::size_t index = 0; index < files.size(); ++index) {
    const Glance& glance = glances[index];
    wanted[index] = glance.kind == Glance::Verdict::unclear ||
                    (glance.kind == Glance::Verdict::plain && text::caseInsensitiveEqual(glance.name, name));
    if (wanted[index]) first.push_back(files[index]);
  }
  std::vector<FileReading> readings = readEach(std::move(first));
  std::set<Uuid> ids;
  for (const FileReading& reading : readings) {
    if (reading.macro && text::caseInsensitiveEqual(reading.macro->name, name)) ids.insert(reading.macro->id);
  }
  std::vector<fs::path> sharingAnID;
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (!wanted[index] && glances[index].kind == Glance::Verdict::plain && ids.contains(glances[index].id)) {
      sharingAnID.push_back(files[index]);
    }
  }
  for (FileReading& reading : readEach(std::move(sharingAnID))) readings.push_back(std::move(reading));

  // In the folder's order, as loadAll meets them.
  std::vector<FileReading*> pointers;
  for (FileReading& reading : readings) pointers.push_back(&reading);
  std::sort(pointers.begin(), pointers.end(), [](const FileReading* a, const FileReading* b) {
    return a->file.filename() < b->file.filename();
  });
  std::vector<Macro> named;
  for (Macro& macro : chosen(pointers, Readings::spent, nullptr).macros) {
    if (text::caseInsensitiveEqual(macro.name, name)) named.push_back(std::move(macro));
  }
  return named;
}

}  // namespace brindlet
