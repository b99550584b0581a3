/*
 * Serves one UTF-16 string to ICU through a table of UText functions, showing a bounded piece at a
 * time. ICU asks for a piece through access, which counts towards the next clock look and then
 * calls showPiece to point the UText at real text or at filler. The original UText and its clones
 * share one Source through their context pointer, and with it the deadline, its call counter and
 * the number of readers. Once the deadline is over it stays over, so later pieces hold filler
 * alone.
 */
#include "logic/search_deadline.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brindlet {

namespace {

// Units in one piece of the text; a surrogate pair at either edge makes it one unit longer
// there.
constexpr std::int64_t pieceUnits = 512;
// Room for a piece widened at both edges: 512 + 2 units, 1028 bytes.
constexpr std::size_t fillerBytes = (pieceUnits + 2) * sizeof(char16_t);
// The filler of a reader is a private-use character of its own.
constexpr char16_t firstFiller = 0xE000;
constexpr std::uint32_t callsPerClockLook = 64;

using Source = DeadlineText::Source;

const Source& sourceOf(const UText* text) { return *static_cast<const Source*>(text->context); }

// Points the UText at the piece [start, limit) with its position at index.
void showPiece(UText* text, std::int64_t start, std::int64_t limit, std::int64_t index) {
  const Source& source = sourceOf(text);
  // A piece that ends on a lead surrogate takes in the next unit, so that no pair is split between
  // two pieces.
  if (limit < source.length && start < limit && U16_IS_LEAD(source.units[limit - 1])) ++limit;
  // With the index inside a pair, the start moves back one unit and the chunk offset below becomes
  // 1 instead of 0.
  if (start > 0 && start < limit && U16_IS_TRAIL(source.units[start])) --start;
  text->chunkNativeStart = start;
  text->chunkNativeLimit = limit;
  text->chunkLength = static_cast<int32_t>(limit - start);
  text->chunkOffset = static_cast<int32_t>(index - start);
  // Native indexes are UTF-16 units here, so ICU may turn any offset in the chunk into an index by
  // plain addition.
  text->nativeIndexingLimit = text->chunkLength;
  if (source.deadline->isOver()) {
    auto* filler = static_cast<char16_t*>(text->pExtra);
    // Readers 0, 1 and 2 get U+E000, U+E001 and U+E002, so two of them never agree on a filler
    // unit; the mask makes the numbers repeat after 4096 readers.
    std::fill_n(filler, text->chunkLength, static_cast<char16_t>(firstFiller + (text->a & 0xFFF)));
    text->chunkContents = filler;
  } else {
    text->chunkContents = source.units + start;
  }
}

UBool U_CALLCONV access(UText* text, int64_t index, UBool forward) {
  const Source& source = sourceOf(text);
  // Called for its effect alone: it may set the flag that showPiece reads.
  source.deadline->hasTimeLeftCheap();
  index = std::clamp<std::int64_t>(index, 0, source.length);
  if (forward) {
    if (index == source.length) {
      // At the end there is no unit to read forward, yet ICU still needs a valid chunk: for length
      // 1000 it gets [488, 1000) with offset 512, and false.
      showPiece(text, std::max<std::int64_t>(0, index - pieceUnits), index, index);
      return false;
    }
    showPiece(text, index, std::min(source.length, index + pieceUnits), index);
    return true;
  }
  if (index == 0) {
    showPiece(text, 0, std::min(source.length, pieceUnits), 0);
    return false;
  }
  // Going backward, the unit before index must be in the chunk, so the piece ends at index.
  showPiece(text, std::max<std::int64_t>(0, index - pieceUnits), index, index);
  return true;
}

int64_t U_CALLCONV nativeLength(UText* text) { return sourceOf(text).length; }

UText* U_CALLCONV clone(UText* destination, const UText* original, UBool deep, UErrorCode* status) {
  if (U_FAILURE(*status)) return destination;
  // A deep clone would need its own copy of the text; this one can only share it.
  if (deep) {
    *status = U_UNSUPPORTED_ERROR;
    return destination;
  }
  UText* copy = utext_setup(destination, fillerBytes, status);
  if (U_FAILURE(*status)) return copy;
  copy->pFuncs = original->pFuncs;
  copy->context = original->context;
  // The original is reader 0 and the first clone 1. The number must be set before access, which
  // may already write filler with it.
  copy->a = ++static_cast<Source*>(const_cast<void*>(original->context))->readers;
  access(copy, original->chunkNativeStart + original->chunkOffset, true);
  return copy;
}

int32_t U_CALLCONV extract(UText* text, int64_t start, int64_t limit, UChar* destination,
                           int32_t capacity, UErrorCode* status) {
  if (U_FAILURE(*status)) return 0;
  const Source& source = sourceOf(text);
  start = std::clamp<std::int64_t>(start, 0, source.length);
  // A limit before start is raised to start, so the length is never negative.
  limit = std::clamp<std::int64_t>(limit, start, source.length);
  const auto length = static_cast<int32_t>(limit - start);
  // Asked for the length alone, ICU hands no buffer (null, capacity 0).
  if (const int32_t copied = std::min(length, capacity); copied > 0) {
    std::memcpy(destination, source.units + start, static_cast<std::size_t>(copied) * sizeof(char16_t));
  }
  // The full length is returned even when less was copied: 5 units into a capacity of 4 copy 4,
  // report an overflow and return 5.
  if (length < capacity) {
    destination[length] = 0;
  } else {
    *status = length == capacity ? U_STRING_NOT_TERMINATED_WARNING : U_BUFFER_OVERFLOW_ERROR;
  }
  access(text, limit, true);
  return length;
}

int64_t U_CALLCONV offsetToNative(const UText* text) {
  return text->chunkNativeStart + text->chunkOffset;
}

int32_t U_CALLCONV nativeToOffset(const UText* text, int64_t index) {
  return static_cast<int32_t>(index - text->chunkNativeStart);
}

const UTextFuncs pieceFunctions = {
    .tableSize = sizeof(UTextFuncs),
    .reserved1 = 0,
    .reserved2 = 0,
    .reserved3 = 0,
    .clone = clone,
    .nativeLength = nativeLength,
    .access = access,
    .extract = extract,
    .replace = nullptr,
    .copy = nullptr,
    .mapOffsetToNative = offsetToNative,
    .mapNativeIndexToUTF16 = nativeToOffset,
    .close = nullptr,
    .spare1 = nullptr,
    .spare2 = nullptr,
    .spare3 = nullptr,
};

}  // namespace

bool SearchDeadline::hasTimeLeft() {
  callsSinceClock_ = 0;
  // Once over, the clock is no longer read and the answer can't change back.
  if (!over_ && std::chrono::steady_clock::now() >= end_) over_ = true;
  return !over_;
}

bool SearchDeadline::hasTimeLeftCheap() {
  // Calls 1 to 63 after a look answer from the flag; the 64th reads the clock.
  if (++callsSinceClock_ < callsPerClockLook) return !over_;
  return hasTimeLeft();
}

DeadlineText::DeadlineText(const icu::UnicodeString& text, SearchDeadline& deadline)
    : source_{text.getBuffer(), text.length(), &deadline} {
  UErrorCode status = U_ZERO_ERROR;
  // Allocates the filler buffer that showPiece finds in pExtra; utext_close frees it.
  utext_setup(&text_, fillerBytes, &status);
  if (U_FAILURE(status)) throw std::bad_alloc();
  text_.pFuncs = &pieceFunctions;
  text_.context = &source_;
  text_.a = 0;
  // ICU reads the chunk fields directly, so a first piece must be in place before the UText is
  // handed out.
  access(&text_, 0, true);
}

DeadlineText::~DeadlineText() { utext_close(&text_); }

}  // namespace brindlet
