#pragma once
// A one-shot wait: one coroutine awaits a value that another party hands over once. When the
// handing side is dropped without handing anything over, the waiter gets the fallback given
// at creation, so it never waits forever.
#include <asio/awaitable.hpp>
#include <memory>
#include <utility>

#include "async/completion.h"

namespace brindlet {

template <class T>
class OneShotCompleter {
 public:
  explicit OneShotCompleter(detail::Completer<T> completer) : completer_(std::move(completer)) {}
  // Resumes the waiter (on its own executor) with `value`; only the first call counts.
  void complete(T value) { completer_.complete(detail::Outcome<T>::value(std::move(value))); }

 private:
  detail::Completer<T> completer_;
};

template <class T>
struct OneShot {
  // Await once; gives the completed value or the fallback.
  asio::awaitable<T> value;
  OneShotCompleter<T> completer;
};

template <class T>
OneShot<T> makeOneShot(T fallback) {
  auto completion = std::make_shared<detail::Completion<T>>();
  return OneShot<T>{
      detail::awaitCompletion(completion),
      OneShotCompleter<T>(detail::Completer<T>(
          completion, detail::Outcome<T>::value(std::move(fallback))))};
}

}  // namespace brindlet
