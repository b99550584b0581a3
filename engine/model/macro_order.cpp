/*
 * Rearranges a macro list and reads and writes its id order as JSON. The list functions take the
 * list by value and hand back the result; the two moves change the macro's folder as well as its
 * place. load passes the file's content through decode and turns unusable content into an empty
 * order, while save writes what text builds.
 */
#include "model/macro_order.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "base/atomic_file.h"
#include "model/json.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::MacroOrder {

namespace {

std::vector<Macro>::iterator firstWithId(std::vector<Macro>& macros, const Uuid& id) {
  return std::find_if(macros.begin(), macros.end(), [&](const Macro& m) { return m.id == id; });
}

}  // namespace

std::vector<Macro> arranged(std::vector<Macro> macros, const std::vector<Uuid>& order) {
  std::unordered_map<Uuid, std::size_t> positions;
  // emplace ignores an id it already holds, so a repeated id keeps its first position.
  for (std::size_t i = 0; i < order.size(); ++i) positions.emplace(order[i], i);
  auto position = [&](const Macro& m) {
    auto found = positions.find(m.id);
    // Macros the order lacks all share the largest position, and the stable sort keeps them as
    // they came. An empty order therefore changes nothing.
    return found == positions.end() ? std::numeric_limits<std::size_t>::max() : found->second;
  };
  std::stable_sort(macros.begin(), macros.end(),
                   [&](const Macro& a, const Macro& b) { return position(a) < position(b); });
  return macros;
}

std::vector<Macro> movedOnto(std::vector<Macro> macros, const Uuid& dragged, const Uuid& target) {
  if (dragged == target) return macros;
  auto from = firstWithId(macros, dragged);
  auto onto = firstWithId(macros, target);
  if (from == macros.end() || onto == macros.end()) return macros;
  // Taken before the erase, which shifts later macros and invalidates the iterators. With A B C D,
  // A dragged onto C goes to index 2 of B C D and gives B C A D, so it lands after the target; D
  // dragged onto B gives A D B C, before it.
  const auto targetIndex = onto - macros.begin();
  Macro moving = std::move(*from);
  moving.folder = onto->folder;
  macros.erase(from);
  macros.insert(macros.begin() + targetIndex, std::move(moving));
  return macros;
}

std::vector<Macro> movedToStartOf(std::vector<Macro> macros, const Uuid& dragged, std::string_view folder) {
  auto from = firstWithId(macros, dragged);
  if (from == macros.end()) return macros;
  Macro moving = std::move(*from);
  moving.folder = std::string(folder);
  macros.erase(from);
  // Searched after the erase, so a macro already in this folder cannot be found as its own
  // neighbour.
  auto first = std::find_if(macros.begin(), macros.end(),
                            [&](const Macro& m) { return text::canonicallyEqual(m.folder, folder); });
  macros.insert(first, std::move(moving));
  return macros;
}

std::optional<std::vector<Uuid>> decode(const Value& json) {
  const Value::List* items = json.listPayload();
  if (items == nullptr) return std::nullopt;
  std::vector<Uuid> order;
  for (const Value& item : *items) {
    const std::string* text = item.stringPayload();
    if (text == nullptr) return std::nullopt;
    if (auto id = Uuid::parse(*text)) order.push_back(*id);
  }
  return order;
}

std::vector<Uuid> load(const std::filesystem::path& file) {
  AtomicFile::removeLeftoversOf(file);
  std::optional<std::string> content = AtomicFile::read(file);
  if (!content) return {};
  try {
    return decode(json::parse(*content)).value_or(std::vector<Uuid>{});
  } catch (const BrindletError&) {
    return {};
  }
}

std::string text(const std::vector<Uuid>& order) {
  Value::List ids;
  ids.reserve(order.size());
  for (const Uuid& id : order) ids.emplace_back(id.string());
  return json::write(Value(std::move(ids)));
}

void save(const std::vector<Uuid>& order, const std::filesystem::path& file) {
  try {
    AtomicFile::write(file, text(order));
  } catch (const std::exception&) {
    // The old file stays until the order changes again.
  }
}

}  // namespace brindlet::MacroOrder
