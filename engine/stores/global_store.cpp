#include "stores/global_store.h"

#include <cassert>

#include "stores/json_file.h"
#include "stores/on_strand.h"

namespace brindlet {

GlobalStore::GlobalStore(asio::any_io_executor executor, std::optional<std::filesystem::path> fileURL)
    : strand_(asio::make_strand(std::move(executor))), fileURL_(std::move(fileURL)) {
  if (!fileURL_) return;
  std::optional<Value> file = JsonFile::read(*fileURL_);
  if (file && file->isDict()) values_ = *file->dictPayload();
}

asio::awaitable<void> GlobalStore::setOnChange(Listener listener) {
  return onStrand(strand_, [this, listener = std::move(listener)]() mutable {
    onChange_ = std::move(listener);
  });
}

asio::awaitable<Value::Dict> GlobalStore::all() {
  return onStrand(strand_, [this] { return values_; });
}

asio::awaitable<std::optional<Value>> GlobalStore::get(std::string name) {
  return onStrand(strand_, [this, name = std::move(name)]() -> std::optional<Value> {
    auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  });
}

asio::awaitable<void> GlobalStore::set(std::string name, Value value) {
  return onStrand(strand_, [this, name = std::move(name), value = std::move(value)] {
    auto found = values_.find(name);
    if (found != values_.end() && found->second == value) return;
    values_.insert_or_assign(name, value);
    changed();
  });
}

asio::awaitable<void> GlobalStore::remove(std::string name) {
  return onStrand(strand_, [this, name = std::move(name)] {
    if (values_.erase(name) > 0) changed();
  });
}

asio::awaitable<void> GlobalStore::replaceAll(Value::Dict values) {
  return onStrand(strand_, [this, values = std::move(values)] {
    if (values == values_) return;
    values_ = values;
    changed();
  });
}

void GlobalStore::changed() {
  assert(strand_.running_in_this_thread());
  if (fileURL_) {
    JsonFile::write(*fileURL_, Value(values_),
                    {.pretty = true, .escapeSlashes = true, .nonFiniteAsNull = true, .tooDeepAsNull = true});
  }
  if (onChange_) onChange_(values_);
}

}  // namespace brindlet
