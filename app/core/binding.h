#pragma once
// A two-way binding the views read and write through: a value of the application object,
// reached by a handle that holds the object weakly. Once the object is gone, reading gives
// what the binding was made for and writing does nothing.
#include <functional>
#include <utility>

namespace brindlet {

template <class T>
class Binding {
 public:
  Binding(std::function<T()> read, std::function<void(T)> write)
      : read_(std::move(read)), write_(std::move(write)) {}

  T get() const { return read_(); }
  // Takes the value, so a caller done with it hands it over without a copy.
  void set(T value) const { write_(std::move(value)); }

 private:
  std::function<T()> read_;
  std::function<void(T)> write_;
};

}  // namespace brindlet
