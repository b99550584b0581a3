/*
 * Wraps a callback for save outcomes around a flag that copies of the returned function share.
 */
#include "root/reported_once.h"

#include <memory>
#include <optional>
#include <utility>

namespace brindlet::Composition {

FileSaver::Done reportedOnce(std::string what, std::function<void(std::string)> told) {
  auto failing = std::make_shared<bool>(false);  // only the saver's thread reads and writes it
  return [what = std::move(what), told = std::move(told), failing](const std::optional<std::string>& failure) {
    // Read before it is overwritten: fail, fail, succeed, fail tells at the first and fourth.
    const bool wasFailing = *failing;
    *failing = failure.has_value();
    if (failure && !wasFailing && told) told("Couldn't save " + what + ": " + *failure);
  };
}

}  // namespace brindlet::Composition
