#include "stores/global_store.h"

#include <utility>

#include <asio/experimental/as_tuple.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "base/brindlet_error.h"
#include "model/json.h"
#include "stores/json_file.h"

namespace brindlet {

namespace {

constexpr json::WriteOptions fileForm{.pretty = true, .escapeSlashes = true, .nonFiniteAsNull = true, .tooDeepAsNull = true};

}  // namespace

GlobalStore::GlobalStore(asio::any_io_executor executor, std::optional<SavedFile> file,
                         std::chrono::milliseconds writeDelay)
    : SerialService(std::move(executor)), file_(std::move(file)), writeDelay_(writeDelay), fileBytes_(fileForm) {
  if (!file_) return;
  std::optional<Value::Dict> saved =
      JsonFile::load(*file_, "its global variables", [](const Value& json) -> std::optional<Value::Dict> {
                       if (const Value::Dict* values = json.dictPayload()) return *values;
                       return std::nullopt;
                     });
  if (saved) values_ = std::move(*saved);
  fileBytes_.reset(values_);
}

GlobalStore::~GlobalStore() { write(); }

asio::awaitable<void> GlobalStore::setOnChange(Listener listener) {
  return onStrand(shared_from_this(), [listener = std::move(listener)](GlobalStore& store) mutable {
    store.onChange_ = std::move(listener);
  });
}

asio::awaitable<Value::Dict> GlobalStore::all() {
  return onStrand(shared_from_this(), [](GlobalStore& store) { return store.values_; });
}

asio::awaitable<Value::Dict> GlobalStore::some(std::vector<std::string> names) {
  return onStrand(shared_from_this(), [names = std::move(names)](GlobalStore& store) {
    Value::Dict found;
    for (const std::string& name : names) {
      if (auto entry = store.values_.find(name); entry != store.values_.end()) found.insert(*entry);
    }
    return found;
  });
}

asio::awaitable<std::optional<Value>> GlobalStore::get(std::string name) {
  return onStrand(shared_from_this(), [name = std::move(name)](GlobalStore& store) -> std::optional<Value> {
    auto found = store.values_.find(name);
    if (found == store.values_.end()) return std::nullopt;
    return found->second;
  });
}

asio::awaitable<void> GlobalStore::set(std::string name, Value value) {
  return onStrand(shared_from_this(), [name = std::move(name), value = std::move(value)](GlobalStore& store) mutable {
    auto found = store.values_.find(name);
    if (found != store.values_.end() && found->second == value) return;
    // Only the one entry is kept for undoing: the others stay as they are.
    std::optional<Value> before;
    if (found != store.values_.end()) before = std::exchange(found->second, std::move(value));
    else found = store.values_.emplace(name, std::move(value)).first;
    store.fileBytes_.put(name, found->second);
    try {
      store.changed();
    } catch (const BrindletError& error) {
      if (before) {
        found->second = std::move(*before);
        store.fileBytes_.put(name, found->second);
      } else {
        store.values_.erase(found);
        store.fileBytes_.erase(name);
      }
      throw BrindletError::message("The global variable \u201C" + name + "\u201D wasn't set: " +
                                   error.description());
    }
  });
}

asio::awaitable<void> GlobalStore::remove(std::string name) {
  return onStrand(shared_from_this(), [name = std::move(name)](GlobalStore& store) {
    if (store.values_.erase(name) == 0) return;
    store.fileBytes_.erase(name);
    store.changed();
  });
}

asio::awaitable<void> GlobalStore::replaceAll(Value::Dict values) {
  return onStrand(shared_from_this(), [values = std::move(values)](GlobalStore& store) {
    if (values == store.values_) return;
    Value::Dict before = std::exchange(store.values_, values);
    store.fileBytes_.reset(store.values_);
    try {
      store.changed();
    } catch (const BrindletError&) {
      store.values_ = std::move(before);
      store.fileBytes_.reset(store.values_);
      throw;
    }
  });
}

asio::awaitable<void> GlobalStore::writeNow() {
  return onStrand(shared_from_this(), [](GlobalStore& store) { store.write(); });
}

void GlobalStore::changed() {
  assertOnStrand();
  if (file_) {
    // A file too large to be read back would lose every global at the next start: the
    // change is refused instead, and the caller undoes it.
    JsonFile::refuseUnreadable(fileBytes_.bytes());
    if (!std::exchange(writeWaiting_, true)) {
      asio::co_spawn(strand(), writeAfter(weak_from_this(), writeDelay_), asio::detached);
    }
  }
  if (onChange_) onChange_(values_);
}

asio::awaitable<void> GlobalStore::writeAfter(std::weak_ptr<GlobalStore> store, std::chrono::milliseconds delay) {
  const auto executor = co_await asio::this_coro::executor;
  asio::steady_timer timer(executor, delay);
  const auto waited = asio::experimental::as_tuple(asio::use_awaitable);
  co_await timer.async_wait(waited);
  // A store that has gone wrote what waited as it went.
  if (const std::shared_ptr<GlobalStore> alive = store.lock()) alive->write();
}

// On the strand, or from the destructor, when nothing else can reach the store.
void GlobalStore::write() {
  if (!std::exchange(writeWaiting_, false)) return;
  std::string text;
  try {
    text = json::write(Value(values_), fileForm);
  } catch (const std::exception&) {
    return;  // values that can't be written stay in memory; the file keeps its last good snapshot
  }
  file_->save(std::move(text));
}

}  // namespace brindlet
