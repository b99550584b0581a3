#pragma once
// A wall-clock bound on one regular-expression search, and the text handed to ICU's matcher so
// that the bound holds on any pattern.
//
// ICU checks its own time limit and calls its callbacks only every 10,000 backtracking states
// and once per starting position, while a single step (comparing a backreference, scanning a
// repetition) may read the whole text: on long texts one step between two checks can take
// minutes. The text below is therefore given to the matcher in short pieces, and every new
// piece also looks at the clock. Once the time is up, each reader of the text (the matcher
// reads it through several) sees its own filler character from the next piece on, so every
// step fails within one piece and the search reaches ICU's next check at once; its result is
// then worthless and the caller reports the time-out.
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <chrono>
#include <cstdint>

namespace brindlet {

class SearchDeadline {
 public:
  explicit SearchDeadline(std::chrono::steady_clock::duration limit)
      : end_(std::chrono::steady_clock::now() + limit) {}

  // Whether time is left, looking at the clock.
  bool hasTimeLeft();
  // The same, looking at the clock only every so many calls, for places that are called very
  // often but do little work between calls.
  bool hasTimeLeftCheap();
  bool isOver() const { return over_; }

 private:
  std::chrono::steady_clock::time_point end_;
  std::uint32_t callsSinceClock_ = 0;
  bool over_ = false;
};

// UTF-16 text as a UText read in short pieces, watching the deadline. Both must outlive it and
// every matcher or clone that reads it.
class DeadlineText {
 public:
  DeadlineText(const icu::UnicodeString& text, SearchDeadline& deadline);
  ~DeadlineText();
  DeadlineText(const DeadlineText&) = delete;
  DeadlineText& operator=(const DeadlineText&) = delete;

  UText* get() { return &text_; }

  struct Source {
    const char16_t* units;
    std::int64_t length;
    SearchDeadline* deadline;
    std::int64_t readers = 0;  // how many UTexts read it; each has its own filler
  };

 private:
  Source source_;
  UText text_ = UTEXT_INITIALIZER;
};

}  // namespace brindlet
