#pragma once
// Recognises the short codes of "Typed Text" triggers as they are typed in any app: keeps the
// last characters typed and reports a "typedText" event when they end with an abbreviation,
// then erases the code again with as many BackSpace presses as it has characters when the
// trigger asks for it, through the keyboard (no accessibility service needed). Runs on its
// owner's strand.
//
// It sees every keystroke of the session, passwords too: only the last 48 characters are
// kept, in memory only, never logged, and they are dropped when watching stops.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/time.h"
#include "builtins/helpers/typed_text_buffer.h"
#include "model/run_record.h"
#include "ports/key_presses.h"
#include "ports/keyboard_input.h"

namespace brindlet {

class TypingWatcher {
 public:
  // Waited after a match before the erase goes out.
  static constexpr auto eraseDelay = std::chrono::milliseconds(30);

  TypingWatcher(asio::any_io_executor executor, std::shared_ptr<KeyboardInput> keyboard,
                std::shared_ptr<KeyPresses> keys, std::function<Timestamp()> now, std::function<void(TriggerEvent)> emit,
                std::function<void(std::string)> onProblem);
  ~TypingWatcher();

  // Watches for these abbreviations, each with whether it is erased once typed: listens while
  // there are some (keeping what was typed) and stops listening, forgetting it, when there are
  // none. The first time the keyboard can't be listened to, onProblem hears it in one sentence;
  // each later change tries again, silently.
  void configure(std::map<std::string, bool> abbreviations);
  bool isListening() const { return listening_; }

  static std::string unavailableSentence();

 private:
  struct Erasing;
  void handle(const InputPress& press);
  void erase(std::size_t characters);
  static asio::awaitable<void> eraseLater(std::shared_ptr<Erasing> erasing, std::size_t characters);

  asio::any_io_executor executor_;
  std::shared_ptr<KeyboardInput> keyboard_;
  std::function<Timestamp()> now_;
  std::function<void(TriggerEvent)> emit_;
  std::function<void(std::string)> onProblem_;
  std::shared_ptr<Erasing> erasing_;
  bool listening_ = false;
  bool reportedProblem_ = false;
  TypedBuffer buffer_;
  std::map<std::string, bool> abbreviations_;
};

}  // namespace brindlet
