// Dates people type and dates in files: read, or nothing, never a crash or a wrap-around.
#include <cmath>
#include <cstdlib>

#include "base/time.h"
#include "builtins/helpers/dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TimeZone zone = TimeZone::utc();
  const Timestamp now = *parseIso8601("2026-11-28T14:05:00Z");
  for (const auto date : {DateParsing::parse(text, now, zone), DateFormatting::date(text, now, zone),
                          parseIso8601(text)}) {
    if (!date) continue;
    DateParsing::fields(*date, zone);
    // Every instant read counts back to itself, at the clock's ends too.
    const auto back = fromSecondsSince2001(secondsSince2001(*date));
    if (!back || std::abs(secondsBetween(*back, *date)) > 1e-3) std::abort();
  }
  return 0;
}
