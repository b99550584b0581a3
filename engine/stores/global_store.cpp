#include "stores/global_store.h"

#include <algorithm>
#include <utility>

#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "base/brindlet_error.h"
#include "model/json.h"
#include "stores/json_file.h"

namespace brindlet {

namespace {

constexpr json::WriteOptions fileForm{.pretty = true, .escapeSlashes = true, .nonFiniteAsNull = true, .tooDeepAsNull = true};

// The file's text for a snapshot of the values, made on the saver's thread when its turn comes.
FileSaver::MakeText globalsText(Value values) {
  return [values = std::move(values)] { return json::write(values, fileForm); };
}

}  // namespace

GlobalStore::GlobalStore(asio::any_io_executor executor, std::optional<SavedFile> file)
    : SerialService(std::move(executor)),
      file_(std::move(file)),
      fileBytes_(fileForm),
      writeEnded_(std::make_shared<asio::steady_timer>(strand(), asio::steady_timer::time_point::max())) {
  if (!file_) return;
  std::optional<Value::Dict> saved =
      JsonFile::load(*file_, "its global variables", [](const Value& json) -> std::optional<Value::Dict> {
                       if (const Value::Dict* values = json.dictPayload()) return *values;
                       return std::nullopt;
                     });
  if (saved) values_ = std::move(*saved);
  fileBytes_.reset(values_);
}

// Nothing else reaches the store now: what the file doesn't hold yet goes to the saver, whose
// outcome only the file's `done` hears.
GlobalStore::~GlobalStore() {
  if (file_ && changes_ > handedOver_) file_->save(globalsText(Value(values_)));
}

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
  return onStrand(shared_from_this(), [](GlobalStore& store) {
    if (store.file_ && store.changes_ > store.handedOver_) store.write();
  });
}

void GlobalStore::changed() {
  assertOnStrand();
  if (file_) {
    // A file too large to be read back would lose every global at the next start: the
    // change is refused instead, and the caller undoes it.
    JsonFile::refuseUnreadable(fileBytes_.bytes());
    ++changes_;
    if (ended_ == handedOver_) write();
  }
  if (onChange_) onChange_(values_);
}

void GlobalStore::write() {
  assertOnStrand();
  const std::uint64_t upTo = changes_;
  handedOver_ = upTo;
  // The outcome comes on the saver's thread; a store that has gone hears nothing of it. The
  // callback holds nothing of the store's executor: it may outlive the store and its io context.
  // The store it finds goes on to the strand: were the saver's thread the last to let go of it,
  // the store would end there, and its saver with it, which can't wait for its own thread.
  FileSaver::Done done = [store = weak_from_this(), told = file_->done, upTo](const std::optional<std::string>& failure) {
    if (told) told(failure);
    std::shared_ptr<GlobalStore> alive = store.lock();
    if (!alive) return;
    const Strand strand = alive->strand();
    asio::post(strand, [alive = std::move(alive), upTo] { alive->writeEnded(upTo); });
  };
  file_->saver->save(file_->path, globalsText(Value(values_)), std::move(done), FileSaver::IfFailed::kept);
}

void GlobalStore::writeEnded(std::uint64_t upTo) {
  assertOnStrand();
  ended_ = std::max(ended_, upTo);
  writeEnded_->cancel();
  writeEnded_ = std::make_shared<asio::steady_timer>(strand(), asio::steady_timer::time_point::max());
  if (ended_ == handedOver_ && changes_ > handedOver_) write();
}

asio::awaitable<void> GlobalStore::written() {
  return onStrand(shared_from_this(), [](GlobalStore& store) { return store.onDisk(); });
}

asio::awaitable<void> GlobalStore::onDisk() {
  assertOnStrand();
  const std::uint64_t upTo = changes_;
  const auto waited = asio::experimental::as_tuple(asio::use_awaitable);
  while (ended_ < upTo) {
    const std::shared_ptr<asio::steady_timer> ended = writeEnded_;
    co_await ended->async_wait(waited);
  }
}

}  // namespace brindlet
