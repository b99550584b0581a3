/*
 * Sorts each key press through a fixed order of checks: clicks, the erase's own echoes, shortcuts,
 * editing keys, then text that goes into the buffer and is matched against the abbreviations. A
 * match emits its event at once, while the erase runs as a separate coroutine after a short wait.
 * The two sides meet in the shared Erasing count, which the erase raises and the key handler
 * lowers.
 */
#include "monitors/typing_watcher.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <unicode/uchar.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {

namespace {

bool holdsControlCharacter(std::string_view typed) {
  const std::u32string scalars = text::scalars(typed);
  // One such character is enough to count: a carriage return (U+000D) is a control character, a
  // zero-width joiner (U+200D) a format one.
  return std::any_of(scalars.begin(), scalars.end(), [](char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
  });
}

}  // namespace

// What the erase shares with the watcher, and outlives it by: the BackSpace presses it posted
// and the watcher has not seen come back yet.
struct TypingWatcher::Erasing {
  std::shared_ptr<KeyPresses> keys;
  std::size_t posted = 0;
};

TypingWatcher::TypingWatcher(asio::any_io_executor executor,
                             std::shared_ptr<KeyboardInput> keyboard,
                             std::shared_ptr<KeyPresses> keys,
                             std::function<Timestamp()> now,
                             std::function<void(TriggerEvent)> emit,
                             std::function<void(std::string)> onProblem)
    : executor_(std::move(executor)),
      keyboard_(std::move(keyboard)),
      now_(std::move(now)),
      emit_(std::move(emit)),
      onProblem_(std::move(onProblem)),
      erasing_(std::make_shared<Erasing>(Erasing{std::move(keys)})) {}

TypingWatcher::~TypingWatcher() {
  // The listening callback holds a bare pointer to this watcher, so listening has to end before
  // the watcher goes.
  if (listening_ && keyboard_) keyboard_->stop();
}

void TypingWatcher::configure(std::map<std::string, bool> abbreviations) {
  abbreviations_ = std::move(abbreviations);
  if (abbreviations_.empty()) {
    if (listening_) keyboard_->stop();
    listening_ = false;
    buffer_.reset();
    return;
  }
  if (listening_) return;
  // A null keyboard counts as one that can't be listened to, so it takes the same path to the
  // problem report.
  listening_ = keyboard_ && keyboard_->listen(executor_, [this](InputPress press) { handle(press); });
  if (listening_ || reportedProblem_) return;
  reportedProblem_ = true;
  if (onProblem_) onProblem_(unavailableSentence());
}

std::string TypingWatcher::unavailableSentence() {
  return std::string(AppInfo::name) +
         " can only watch what you type on an X11 desktop, so \u201CTyped Text\u201D triggers "
         "won't start.";
}

void TypingWatcher::handle(const InputPress& press) {
  if (press.isButton) {
    if (press.button == 1 || press.button == 3) buffer_.reset();
    return;
  }
  // The session says nothing of who sent a key: the erase's own BackSpace presses are
  // recognised by their count.
  if (press.key == InputPress::Key::backSpace && erasing_->posted > 0) {
    // With three presses posted, the next three BackSpaces stop here and leave the buffer alone; a
    // fourth edits it as the user's own.
    --erasing_->posted;
    return;
  }
  if (press.controlOrSuper) {
    buffer_.reset();
    return;
  }
  if (press.key == InputPress::Key::backSpace) {
    buffer_.backspace();
    return;
  }
  // A key that moves the cursor or ends the text: what was typed before it is no longer in
  // front of the cursor.
  if (press.key == InputPress::Key::movesAway) {
    buffer_.reset();
    return;
  }
  // A press that carries no text leaves the buffer as it is, so it doesn't interrupt a code being
  // typed.
  if (press.text.empty()) return;
  if (holdsControlCharacter(press.text)) {
    buffer_.reset();
    return;
  }
  buffer_.type(press.text);

  std::vector<std::string> candidates;
  for (const auto& [abbreviation, erased] : abbreviations_) candidates.push_back(abbreviation);
  const std::optional<std::string> match = buffer_.match(candidates);
  if (!match) return;
  if (abbreviations_.at(*match)) erase(text::characterCount(*match));
  // This doesn't wait for the erase, which has only been spawned and still has its delay ahead.
  emit_(TriggerEvent("typedText", {{"abbreviation", *match}}, now_()));
}

asio::awaitable<void> TypingWatcher::eraseLater(std::shared_ptr<Erasing> erasing, std::size_t characters) {
  // Being static and holding the shared Erasing rather than the watcher, this coroutine can finish
  // after the watcher is gone.
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  asio::steady_timer wait(executor, eraseDelay);
  co_await wait.async_wait(asio::use_awaitable);
  const KeyCombo backSpace{.keyCode = 51};
  for (std::size_t i = 0; i < characters; ++i) {
    // Counted before the press goes out, so an echo that comes back quickly is already expected
    // and isn't taken for the user's key.
    ++erasing->posted;
    bool pressed = false;
    try {
      pressed = erasing->keys->press(backSpace);
    } catch (const BrindletError&) {
    }
    if (!pressed) {
      // A press that failed has no echo to wait for; left in the count, it would swallow a later
      // BackSpace of the user's.
      --erasing->posted;
      co_return;
    }
  }
}

void TypingWatcher::erase(std::size_t characters) {
  if (!erasing_->keys) return;
  asio::co_spawn(executor_, eraseLater(erasing_, characters), asio::detached);
}

}  // namespace brindlet
