#pragma once
// The macro whose files the fixtures macro.json and macro-version.json hold.
#include "model/macro.h"

namespace brindlet::testing {

inline Macro fetchMacro() {
  Step step;
  step.id = *Uuid::parse("C0FFEE00-1111-4222-8333-444455557777");
  step.type = "http";
  step.name = "fetch";
  step.params = {{"url", Value("https://example.com/a")}};
  Macro macro;
  macro.id = *Uuid::parse("C0FFEE00-1111-4222-8333-444455556666");
  macro.name = "Fetch";
  macro.snoozedUntil = fromSecondsSince2001(100.5);
  macro.actions = {step};
  return macro;
}

}  // namespace brindlet::testing
