#include "stores/global_store.h"

#include <utility>

#include "base/brindlet_error.h"
#include "model/json.h"
#include "stores/json_file.h"

namespace brindlet {

GlobalStore::GlobalStore(asio::any_io_executor executor, std::optional<SavedFile> file)
    : SerialService(std::move(executor)), file_(std::move(file)) {
  if (!file_) return;
  std::optional<Value::Dict> saved =
      JsonFile::load(*file_, "its global variables", [](const Value& json) -> std::optional<Value::Dict> {
                       if (const Value::Dict* values = json.dictPayload()) return *values;
                       return std::nullopt;
                     });
  if (saved) values_ = std::move(*saved);
}

asio::awaitable<void> GlobalStore::setOnChange(Listener listener) {
  return onStrand(shared_from_this(), [listener = std::move(listener)](GlobalStore& store) mutable {
    store.onChange_ = std::move(listener);
  });
}

asio::awaitable<Value::Dict> GlobalStore::all() {
  return onStrand(shared_from_this(), [](GlobalStore& store) { return store.values_; });
}

asio::awaitable<std::optional<Value>> GlobalStore::get(std::string name) {
  return onStrand(shared_from_this(), [name = std::move(name)](GlobalStore& store) -> std::optional<Value> {
    auto found = store.values_.find(name);
    if (found == store.values_.end()) return std::nullopt;
    return found->second;
  });
}

asio::awaitable<void> GlobalStore::set(std::string name, Value value) {
  return onStrand(shared_from_this(), [name = std::move(name), value = std::move(value)](GlobalStore& store) {
    auto found = store.values_.find(name);
    if (found != store.values_.end() && found->second == value) return;
    Value::Dict before = store.values_;
    store.values_.insert_or_assign(name, value);
    try {
      store.changed();
    } catch (const BrindletError& error) {
      store.values_ = std::move(before);
      throw BrindletError::message("The global variable \u201C" + name + "\u201D wasn't set: " +
                                   error.description());
    }
  });
}

asio::awaitable<void> GlobalStore::remove(std::string name) {
  return onStrand(shared_from_this(), [name = std::move(name)](GlobalStore& store) {
    if (store.values_.erase(name) > 0) store.changed();
  });
}

asio::awaitable<void> GlobalStore::replaceAll(Value::Dict values) {
  return onStrand(shared_from_this(), [values = std::move(values)](GlobalStore& store) {
    if (values == store.values_) return;
    Value::Dict before = std::exchange(store.values_, values);
    try {
      store.changed();
    } catch (const BrindletError&) {
      store.values_ = std::move(before);
      throw;
    }
  });
}

void GlobalStore::changed() {
  assertOnStrand();
  if (file_) {
    std::optional<std::string> text;
    try {
      text = json::write(Value(values_), {.pretty = true,
                                          .escapeSlashes = true,
                                          .nonFiniteAsNull = true,
                                          .tooDeepAsNull = true});
    } catch (const std::exception&) {
      // Values that can't be written stay in memory; the file keeps its last good snapshot.
    }
    if (text) {
      // A file too large to be read back would lose every global at the next start: the
      // change is refused instead, and the caller undoes it.
      JsonFile::refuseUnreadable(*text);
      file_->save(std::move(*text));
    }
  }
  if (onChange_) onChange_(values_);
}

}  // namespace brindlet
