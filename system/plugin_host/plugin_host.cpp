// The host's conversation with plugin apps: announcements, events, and requests with their
// answers. Each request is completed exactly once, by the first of its answer, its time-out
// and the cancellation of its run: each of the three first takes the request out of `pending_`
// on the strand, so the later ones find nothing.
#include "plugin_host/plugin_host.h"

#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <utility>

#include "base/atomic_file.h"
#include "base/uuid.h"
#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {


// A free coroutine with parameters by value, so its frame owns what it needs after the transport's
// lambda has returned. From the lock on, it holds the host until the request ends.
asio::awaitable<Value::Dict> requestThrough(std::weak_ptr<PluginHost> weak, PluginManifest manifest,
                                            PluginManifest::Action action, Value::Dict params,
                                            CancellationToken cancellation) {
  const std::shared_ptr<PluginHost> host = weak.lock();
  if (!host) throw BrindletError::message("Plugins aren't available");
  co_return co_await host->request(std::move(manifest), std::move(action), std::move(params),
                                   std::move(cancellation));
}

}  // namespace

// A request waiting on the strand: its coroutine sleeps on `wake` until finish() sets the
// answer and cancels the wait.
struct PluginHost::Pending {
  // `wake` is set to the furthest time there is, so in practice it ends only by being cancelled.
  // Both timers run on the strand, like finish().
  explicit Pending(const asio::strand<asio::any_io_executor>& strand)
      : wake(strand, asio::steady_timer::time_point::max()), timeout(strand) {}
  asio::steady_timer wake;
  asio::steady_timer timeout;
  CancellationRegistration cancellation;
  // Written by finish() before it cancels `wake` and read by send() after waking, both on the
  // strand, so it needs no lock.
  Answer answer;
};

// The host must be owned by a shared pointer from the start: its methods use shared_from_this()
// and weak_from_this().
std::shared_ptr<PluginHost> PluginHost::create(asio::any_io_executor executor, std::shared_ptr<Bus> bus,
                                               Places places, Callbacks callbacks) {
  return std::shared_ptr<PluginHost>(
      new PluginHost(std::move(executor), std::move(bus), std::move(places), std::move(callbacks)));
}

// Subscribes to nothing: weak_from_this() is still empty in a constructor, so handlers made here
// could never reach the host. That is left to startNow().
PluginHost::PluginHost(asio::any_io_executor executor, std::shared_ptr<Bus> bus, Places places,
                       Callbacks callbacks)
    : SerialService(std::move(executor)),
      bus_(std::move(bus)),
      places_(std::move(places)),
      callbacks_(std::move(callbacks)) {}

PluginHost::~PluginHost() = default;

asio::awaitable<void> PluginHost::reload() {
  return onStrand(shared_from_this(), [](PluginHost& host) { host.reloadNow(); });
}

asio::awaitable<void> PluginHost::remove(std::string id) {
  return onStrand(shared_from_this(), [id = std::move(id)](PluginHost& host) { host.removeNow(id); });
}

asio::awaitable<std::vector<PluginHost::Installed>> PluginHost::plugins() {
  return onStrand(shared_from_this(), [](PluginHost& host) {
    host.assertOnStrand();
    // Catches up with a reload still due, so a plugin announced just before is in the list. The
    // caller gets a copy, which later reloads don't touch.
    if (host.reloadDue_) host.reloadNow();
    return host.plugins_;
  });
}

asio::awaitable<std::vector<std::string>> PluginHost::problems() {
  return onStrand(shared_from_this(), [](PluginHost& host) {
    host.assertOnStrand();
    return host.problems_;
  });
}

asio::awaitable<void> PluginHost::start() {
  return onStrand(shared_from_this(), [](PluginHost& host) { host.startNow(); });
}

asio::awaitable<bool> PluginHost::receive(PluginEventMessage message) {
  return onStrand(shared_from_this(),
                  [message = std::move(message)](PluginHost& host) { return host.receiveNow(message); });
}

// Holds the host weakly, so a transport kept somewhere doesn't keep the host alive; once the host
// is gone, its requests throw.
PluginTransport PluginHost::transport() {
  return [weak = weak_from_this()](PluginManifest manifest, PluginManifest::Action action,
                                   Value::Dict params, CancellationToken cancellation) {
    return requestThrough(weak, std::move(manifest), std::move(action), std::move(params),
                          std::move(cancellation));
  };
}

// Gives nothing when it can't tell, for want of a bus or a bundle id, and false when the name has
// no owner. requestOnStrand() refuses only on false.
asio::awaitable<std::optional<bool>> PluginHost::isRunning(PluginManifest manifest) {
  if (!manifest.bundleID || manifest.bundleID->empty() || !bus_) co_return std::nullopt;
  try {
    co_return co_await bus_->nameHasOwner(*manifest.bundleID);
  } catch (const BrindletError&) {
    // A name the bus refuses to look up has no owner.
  }
  co_return false;
}

void PluginHost::startNow() {
  assertOnStrand();
  if (started_) return;
  // Set before the reload, since watchAppOwners(), which the reload calls, does nothing until
  // then.
  started_ = true;
  reloadNow();
  if (!bus_) return;
  // The handlers are delivered on the strand, as their assertOnStrand() demands, and hold the host
  // weakly, so a subscription doesn't keep alive the host that owns it.
  const auto on = [this](std::string_view name, void (PluginHost::*handle)(const std::string&)) {
    subscriptions_.push_back(bus_->observe(
        std::string(name), strand(), [weak = weak_from_this(), handle](std::string object) {
          if (auto host = weak.lock()) ((*host).*handle)(object);
        }));
  };
  on(PluginProtocol::announce, &PluginHost::announceReceived);
  on(PluginProtocol::event, &PluginHost::eventReceived);
  on(PluginProtocol::response, &PluginHost::responseReceived);
  // Posted last, once the three observers are in place, so an app that reacts at once is heard.
  bus_->post(std::string(PluginProtocol::hello), "");
}

// Builds the new set beside the old one, moving over the subscriptions still wanted. Watching {a,
// b} and given b, c, b, it keeps b, subscribes to c, skips the second b and drops a with the old
// map.
void PluginHost::watchAppOwners(const std::vector<std::string>& bundleIDs) {
  assertOnStrand();
  if (!started_ || !bus_) return;
  std::map<std::string, BusSubscription> watching;
  for (const std::string& bundleID : bundleIDs) {
    if (watching.contains(bundleID)) continue;
    // extract() moves the map's node as it is, so the subscription isn't interrupted, even when
    // this reload was started by its own callback.
    if (auto kept = appOwners_.extract(bundleID)) {
      watching.insert(std::move(kept));
      continue;
    }
    // An app that takes its name has started: its manifest may be new.
    watching.emplace(bundleID, bus_->observeOwner(bundleID, strand(), [weak = weak_from_this()](bool owned) {
      if (auto host = weak.lock(); host && owned) host->reloadNow();
    }));
  }
  appOwners_ = std::move(watching);
}

void PluginHost::announceReceived(const std::string& object) {
  assertOnStrand();
  std::string name = "A plugin";
  // Measured before anything is parsed, so an oversized announcement costs no parsing.
  if (object.size() > PluginManifest::largestFile) {
    addProblem(name + " wasn't added: its announcement is larger than " +
               AtomicFile::sizeText(PluginManifest::largestFile) + ", the most a manifest may be.");
    return;
  }
  try {
    // Read apart from the manifest, so that a problem can name a plugin whose manifest doesn't
    // load. If this fails, the general name stays and load() below judges the text.
    const Value sent = json::parse(object);
    if (const Value* named = sent.find("name")) name = named->stringValue();
  } catch (const BrindletError&) {
  }
  try {
    // Stripped of commands just as readFolder() strips the stored copy; otherwise a repeated
    // announcement would differ from the installed one and be written again.
    const PluginManifest manifest = PluginManifest::load(object).withoutCommands();
    const auto installed = std::find_if(plugins_.begin(), plugins_.end(),
                                        [&](const Installed& p) { return p.id() == manifest.id; });
    // A plugins-folder file beats an announced copy anyway, and an equal manifest brings nothing
    // new, so neither causes a write or a reload.
    if (installed != plugins_.end() &&
        (installed->source == Installed::Source::file || installed->manifest == manifest)) {
      return;
    }
    if (const auto refusal = announcementRefusal(manifest.id, object.size())) {
      addProblem(name + " wasn't added: " + *refusal + " Remove one on the Plugins page first.");
      return;
    }
    // Kept as sent; discovery drops the actions that run code whenever it reads the copy. The
    // id is a valid plugin id (load checks it), so it can name a file.
    AtomicFile::write(places_.directory / "Announced" / (manifest.id + ".json"), object);
    // Counted at once, so that another announcement arriving before the reload is measured against
    // it; the reload then rebuilds the table from the folder.
    announced_.insert_or_assign(manifest.id, object.size());
    reloadSoon();
  } catch (const std::exception& error) {
    addProblem(name + " announced an invalid manifest: " + error.what());
  }
}

// Gives the end of a sentence that the caller begins. The limit on their number holds for new ids
// only, so a known plugin can still update when the table is full.
std::optional<std::string> PluginHost::announcementRefusal(const std::string& id, std::size_t bytes) const {
  const auto stored = announced_.find(id);
  if (stored == announced_.end() && announced_.size() >= maxAnnounced) {
    return "no more than " + std::to_string(maxAnnounced) + " plugins can announce themselves.";
  }
  std::uintmax_t total = bytes;
  for (const auto& [other, size] : announced_) {
    // The copy about to be replaced doesn't count: with a at 300 bytes and b at 200, a new a of
    // 250 makes 450, not 750.
    if (other != id) total += size;
  }
  if (total > maxAnnouncedBytes) {
    return "the announced plugins can take no more than " + AtomicFile::sizeText(maxAnnouncedBytes) + " together.";
  }
  return std::nullopt;
}

void PluginHost::reloadSoon() {
  assertOnStrand();
  // One posted reload serves a whole burst: three announcements handled before it runs cause a
  // single reading of the folders. reloadNow() clears the flag.
  if (reloadDue_) return;
  reloadDue_ = true;
  asio::post(strand(), [weak = weak_from_this()] {
    // An event or a question may have caught up with it already.
    if (const std::shared_ptr<PluginHost> host = weak.lock(); host && host->reloadDue_) host->reloadNow();
  });
}

void PluginHost::eventReceived(const std::string& object) {
  if (const auto message = PluginEventMessage::decode(object)) receiveNow(*message);
}

// True when an installed plugin declares the event, whether or not a callback is set. Events
// missing from the manifest are turned away, so triggers see only declared ones.
bool PluginHost::receiveNow(const PluginEventMessage& message) {
  assertOnStrand();
  // An event knows every plugin announced before it.
  if (reloadDue_) reloadNow();
  const auto installed = std::find_if(plugins_.begin(), plugins_.end(),
                                      [&](const Installed& p) { return p.id() == message.plugin; });
  if (installed == plugins_.end()) return false;
  const auto& events = installed->manifest.events;
  if (std::none_of(events.begin(), events.end(),
                   [&](const PluginManifest::Event& e) { return e.key == message.event; })) {
    return false;
  }
  if (callbacks_.onEvent) {
    callbacks_.onEvent(TriggerEvent(PluginProtocol::triggerType(message.plugin, message.event),
                                    message.payload.value_or(Value::Dict{}),
                                    std::chrono::system_clock::now()));
  }
  return true;
}

asio::awaitable<Value::Dict> PluginHost::request(PluginManifest manifest, PluginManifest::Action action,
                                                 Value::Dict params, CancellationToken cancellation) {
  return onStrand(shared_from_this(), [manifest = std::move(manifest), action = std::move(action),
                                       params = std::move(params),
                                       cancellation = std::move(cancellation)](PluginHost& host) mutable {
    // Hands over a shared pointer, kept in the coroutine's frame, so the host outlives the wait.
    return requestOnStrand(host.shared_from_this(), std::move(manifest), std::move(action),
                           std::move(params), std::move(cancellation));
  });
}

// A request on the host's strand: it may give the strand up while it waits.
asio::awaitable<Value::Dict> PluginHost::requestOnStrand(std::shared_ptr<PluginHost> host, PluginManifest manifest,
                                             PluginManifest::Action action, Value::Dict params,
                                             CancellationToken cancellation) {
  const std::optional<bool> running = co_await host->isRunning(manifest);
  // An unknown state isn't equal to false, so the request is still sent and the time-out decides.
  if (running == false) {
    throw BrindletError::message(manifest.name + " isn't running");
  }
  // send() takes these by reference, which holds because they live in this frame until it has
  // finished.
  Answer answer = co_await host->send(manifest, action, std::move(params), cancellation);
  if (answer.cancelled) throw CancelledError();
  if (answer.error) throw BrindletError::message(std::move(*answer.error));
  co_return std::move(answer.outputs);
}

// Runs from here to the co_await without giving up the strand, so no finish() can come between the
// steps. While it waits, the strand is free for other requests and for the answer itself.
asio::awaitable<PluginHost::Answer> PluginHost::send(const PluginManifest& manifest,
                                                     const PluginManifest::Action& action,
                                                     Value::Dict params,
                                                     const CancellationToken& cancellation) {
  assertOnStrand();
  const std::string id = Uuid::random().string();
  const std::string body = PluginRequest{id, action.key, std::move(params)}.json();
  // Pending before it is posted, so that an answer that comes at once finds it.
  const auto pending = std::make_shared<Pending>(strand());
  pending_.emplace(id, pending);
  if (bus_) bus_->post(PluginProtocol::request(manifest.id), body);

  const std::string late =
      manifest.name + " didn't answer within " + Value::format(action.timeout) + " seconds";
  // The time-out is in seconds and may have a fraction: 2.5 becomes 2500 milliseconds.
  pending->timeout.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(action.timeout)));
  pending->timeout.async_wait([weak = weak_from_this(), id, late](std::error_code error) {
    // finish() cancels this timer, which arrives here as an error and is ignored. If the timer had
    // already expired, finish() finds no entry and does nothing.
    if (auto host = weak.lock(); host && !error) host->finish(id, Answer{.error = late});
  });
  pending->cancellation = cancellation.onCancel([weak = weak_from_this(), id, strand = strand()] {
    // Posted, not called directly: finish() must run on the strand, and cancelling `wake` before
    // the wait below has begun would wake nobody.
    asio::post(strand, [weak, id] {
      if (auto host = weak.lock()) host->finish(id, Answer{.cancelled = true});
    });
  });
  // Being cancelled is the normal way for this wait to end; as_tuple hands that back as a value,
  // where it would otherwise be thrown.
  co_await pending->wake.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
  co_return std::move(pending->answer);
}

// An answer that can't be decoded is dropped, and its request goes on waiting. An error wins over
// outputs, and an answer with neither succeeds with an empty dictionary.
void PluginHost::responseReceived(const std::string& object) {
  const auto response = PluginResponse::decode(object);
  if (!response) return;
  if (response->error) {
    finish(response->id, Answer{.error = response->error});
  } else {
    finish(response->id, Answer{.outputs = response->outputs.value_or(Value::Dict{})});
  }
}

void PluginHost::finish(const std::string& id, Answer answer) {
  assertOnStrand();
  const auto entry = pending_.find(id);
  if (entry == pending_.end()) return;
  // Taken out before the entry is erased, so the timers stay valid for the lines below.
  const std::shared_ptr<Pending> pending = std::move(entry->second);
  pending_.erase(entry);
  pending->answer = std::move(answer);
  pending->timeout.cancel();
  // Comes after the answer is set, as it lets send() go on. The coroutine resumes later through
  // the strand, not inside this call.
  pending->wake.cancel();
}

}  // namespace brindlet
