/*
 * Holds the variables last passed to `show` and sends edits to the store without touching that
 * copy, so an edit appears in `values_` only once `show` brings it back.
 */
#include "core/application/topics/global_variables.h"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include "core/detached_task.h"

namespace brindlet {

GlobalVariables::GlobalVariables(asio::any_io_executor mainThread, std::shared_ptr<GlobalStore> store, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), store_(std::move(store)) {}

void GlobalVariables::show(Value::Dict values) {
  values_ = std::move(values);
  Q_EMIT valuesChanged();
}

void GlobalVariables::set(const std::string& name, Value value) {
  // The data are parameters, not captures: a coroutine keeps its parameters in its own frame,
  // while captures would die with the temporary lambda.
  startDetached(main_, "set the variable", [](std::shared_ptr<GlobalStore> globals, std::string name, Value value) -> asio::awaitable<void> {
    co_await globals->set(std::move(name), std::move(value));
  }(store_, name, std::move(value)));
}

void GlobalVariables::remove(const std::string& name) {
  startDetached(main_, "remove the variable", [](std::shared_ptr<GlobalStore> globals, std::string name) -> asio::awaitable<void> {
    co_await globals->remove(std::move(name));
  }(store_, name));
}

void GlobalVariables::writeNow() {
  // Must not be called on the store's strand: the wait would block the very strand the coroutine
  // needs.
  asio::co_spawn(store_->strand(), [](std::shared_ptr<GlobalStore> globals) -> asio::awaitable<void> {
    co_await globals->writeNow();
  }(store_), asio::use_future).wait();
}

}  // namespace brindlet
