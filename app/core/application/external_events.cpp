/*
 * Sorts incoming links by kind and gives each to that kind's handler. open tries the three
 * readings in turn and passes the first that fits to handOrKeep, which queues it while the handler
 * is unset. The setters use drain to install a handler and empty its queue into it. The kinds
 * share no state, so handlers can be set in any order.
 */
#include "core/application/external_events.h"

#include <utility>

#include "exchange/macro_exchange.h"
#include "text/url.h"

namespace brindlet {

namespace {

template <class Item, class Handler>
void handOrKeep(Item item, const Handler& handler, std::vector<Item>& waiting) {
  if (handler) {
    handler(std::move(item));
  } else {
    waiting.push_back(std::move(item));
  }
}

template <class Item, class Handler>
void drain(Handler handler, Handler& slot, std::vector<Item>& waiting) {
  // The slot is set and the queue emptied before the first call, so a handler that opens another
  // link doesn't change the list being walked.
  slot = std::move(handler);
  for (auto& item : std::exchange(waiting, {})) slot(std::move(item));
}

// The local path of a file link to a macro file.
std::optional<std::filesystem::path> macroFile(std::string_view link) {
  auto url = Url::parse(link);
  // A missing host, an empty one and localhost all mean this machine.
  if (!url || url->scheme() != "file" || (url->host() && !url->host()->empty() && *url->host() != "localhost")) {
    return std::nullopt;
  }
  std::filesystem::path path(url->path());
  // extension() includes the dot, and a file named only ".brindlet" has none, so it is refused.
  if (path.extension() != "." + std::string(MacroExchange::fileExtension)) return std::nullopt;
  return path;
}

}  // namespace

void ExternalEvents::open(const std::vector<std::string>& uris) {
  for (const std::string& uri : uris) {
    if (auto message = PluginProtocol::eventMessage(uri)) {
      handOrKeep(std::move(*message), handler_, waiting_);
    } else if (auto run = PluginProtocol::runRequest(uri)) {
      handOrKeep(std::move(*run), runHandler_, waitingRuns_);
    } else if (auto file = macroFile(uri)) {
      handOrKeep(std::move(*file), importHandler_, waitingImports_);
    }
  }
}

void ExternalEvents::setHandler(EventHandler handler) { drain(std::move(handler), handler_, waiting_); }

void ExternalEvents::setRunHandler(RunHandler handler) {
  drain(std::move(handler), runHandler_, waitingRuns_);
}

void ExternalEvents::setImportHandler(ImportHandler handler) {
  drain(std::move(handler), importHandler_, waitingImports_);
}

}  // namespace brindlet
