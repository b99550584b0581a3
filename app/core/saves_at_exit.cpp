#include "core/saves_at_exit.h"

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace brindlet {

namespace {

// What Qt's X11 platform says, in either of its two forms, just before it calls exit(1).
constexpr char displayLost[] = "The X11 connection broke";

struct ArmedSaves {
  const SavesAtExit* owner;
  std::thread::id thread;
  std::function<void()> saves;  // empty once they have run
};

// The saves armed now, oldest first, and the message handler that was in place before ours.
struct Armed {
  std::mutex lock;
  std::vector<ArmedSaves> saves;
  QtMessageHandler next = nullptr;
};

Armed& armed() {
  static Armed* const instance = new Armed;  // never destroyed: messages come until the very end
  return *instance;
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  Armed& now = armed();
  QtMessageHandler next = nullptr;
  {
    const std::lock_guard guard(now.lock);
    next = now.next;
  }
  next(type, context, message);
  if (!message.startsWith(QLatin1String(displayLost))) return;
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard guard(now.lock);
    for (auto armedSaves = now.saves.rbegin(); armedSaves != now.saves.rend(); ++armedSaves) {
      if (armedSaves->thread == std::this_thread::get_id() && armedSaves->saves) {
        due.push_back(std::exchange(armedSaves->saves, nullptr));
      }
    }
  }
  for (const std::function<void()>& saves : due) saves();
}

}  // namespace

SavesAtExit::SavesAtExit(std::function<void()> saves) {
  Armed& now = armed();
  const std::lock_guard guard(now.lock);
  // Put in place once, for good: Qt returns its default handler when none was set.
  if (now.next == nullptr) now.next = qInstallMessageHandler(onQtMessage);
  now.saves.push_back(ArmedSaves{this, std::this_thread::get_id(), std::move(saves)});
}

SavesAtExit::~SavesAtExit() {
  Armed& now = armed();
  const std::lock_guard guard(now.lock);
  std::erase_if(now.saves, [this](const ArmedSaves& armedSaves) { return armedSaves.owner == this; });
}

}  // namespace brindlet
