// The plugin host's operations are coroutines started on the main thread; an answer reaches
// its caller there, only while the list lives.
#include "core/application/topics/plugin_list.h"

#include <QPointer>

#include <algorithm>
#include <asio/post.hpp>

#include "core/detached_task.h"
#include "logic/step_list.h"

namespace brindlet {

PluginList::PluginList(asio::any_io_executor mainThread, std::shared_ptr<PluginHost> host,
                       const MacroSource& macros, QObject* parent)
    : QObject(parent), main_(std::move(mainThread)), host_(std::move(host)), macros_(macros) {}

// The lists are compared, stored and announced one after the other, so a slot on installedChanged
// still sees the previous `problems_`. An identical report emits nothing.
void PluginList::show(std::vector<PluginHost::Installed> installed, std::vector<std::string> problems) {
  if (installed != installed_) {
    installed_ = std::move(installed);
    Q_EMIT installedChanged();
  }
  if (problems != problems_) {
    problems_ = std::move(problems);
    Q_EMIT problemsChanged();
  }
}

void PluginList::reload() {
  if (!host_) return;
  // The host travels as a coroutine parameter, which keeps it alive until the reload ends, even if
  // this list is destroyed first.
  startDetached(main_, "read the plugins again", [](std::shared_ptr<PluginHost> plugins) -> asio::awaitable<void> {
    co_await plugins->reload();
  }(host_));
}

void PluginList::remove(std::string id) {
  if (!host_) return;
  startDetached(main_, "remove a plugin", [](std::shared_ptr<PluginHost> plugins, std::string id) -> asio::awaitable<void> {
    co_await plugins->remove(std::move(id));
  }(host_, std::move(id)));
}

// Without a host `answer` is not called at all, which differs from being called with nothing.
void PluginList::askIfRunning(PluginManifest manifest, std::function<void(std::optional<bool>)> answer) {
  if (!host_) return;
  startDetached(main_, "ask whether a plugin's app runs",
                [](std::shared_ptr<PluginHost> plugins, PluginManifest manifest, asio::any_io_executor main,
                   QPointer<PluginList> self, std::function<void(std::optional<bool>)> answer) -> asio::awaitable<void> {
                  const std::optional<bool> running = co_await plugins->isRunning(std::move(manifest));
                  // The list is checked on the main thread just before the call, and the answer is
                  // dropped if it is gone. `answer` must hold a function, since calling an empty
                  // std::function throws.
                  asio::post(main, [self, answer = std::move(answer), running] {
                    if (self) answer(running);
                  });
                }(host_, std::move(manifest), main_, QPointer<PluginList>(this), std::move(answer)));
}

std::filesystem::path PluginList::folder() const {
  return host_ ? host_->places().directory : std::filesystem::path();
}

std::vector<Macro> PluginList::macrosUsing(std::string_view pluginID) const {
  // The closing dot keeps ids that merely begin alike apart: for "mail" the prefix "plugin:mail."
  // matches "plugin:mail.send" but not "plugin:mailer.send".
  const std::string prefix = "plugin:" + std::string(pluginID) + ".";
  std::vector<Macro> using_;
  for (const Macro& macro : macros_.macros()) {
    const bool trigger = std::any_of(macro.triggers.begin(), macro.triggers.end(),
                                     [&](const TriggerConfig& t) { return t.type.starts_with(prefix); });
    // Flattened first, because a plugin's step may sit inside another step, where a look at the
    // top level alone would miss it.
    const auto steps = StepList::flattened(macro.actions);
    const bool step = std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.type.starts_with(prefix); });
    // One test for both, so a macro that uses the plugin in triggers and steps alike is listed
    // once.
    if (trigger || step) using_.push_back(macro);
  }
  return using_;
}

}  // namespace brindlet
