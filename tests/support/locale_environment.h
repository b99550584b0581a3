#pragma once
// Sets every locale variable the program reads for one test (unset unless given) and puts the
// old values back afterwards; and the environments under which locale-free behaviour must not
// change.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/scoped_environment.h"

namespace brindlet::testing {

struct LocaleVariables {
  const char* lang = nullptr;
  const char* lcAll = nullptr;
  const char* category = nullptr;       // LC_COLLATE, LC_CTYPE, LC_TIME ...
  const char* categoryValue = nullptr;  // its value, with category
};

class ScopedLocale {
 public:
  explicit ScopedLocale(LocaleVariables v) {
    for (const char* name : {"LC_COLLATE", "LC_CTYPE", "LC_TIME", "LC_NUMERIC", "LC_MONETARY"}) {
      const bool given = v.category != nullptr && std::string_view(name) == v.category;
      set_.push_back(std::make_unique<ScopedEnvironment>(name, given ? v.categoryValue : nullptr));
    }
    set_.push_back(std::make_unique<ScopedEnvironment>("LC_ALL", v.lcAll));
    set_.push_back(std::make_unique<ScopedEnvironment>("LANG", v.lang));
  }

 private:
  std::vector<std::unique_ptr<ScopedEnvironment>> set_;
};

// Where nobody chose a locale (services, cron jobs, containers), where LC_ALL is set but empty,
// and real locales, Turkish included: ICU carries their data, so the system need not have them.
struct NamedLocale {
  const char* label;
  LocaleVariables variables;
};
inline const std::array<NamedLocale, 7> everyKindOfLocale{{
    {"LANG=C.UTF-8", {"C.UTF-8"}},
    {"no locale variables", {}},
    {"LANG=POSIX", {"POSIX"}},
    {"empty LC_ALL", {"en_US.UTF-8", ""}},
    {"en_US.UTF-8", {"en_US.UTF-8"}},
    {"tr_TR.UTF-8", {"tr_TR.UTF-8"}},
    {"de_DE.UTF-8", {"de_DE.UTF-8"}},
}};

// Runs body once in each of them.
template <class Body>
void inEveryKindOfLocale(Body body) {
  for (const NamedLocale& environment : everyKindOfLocale) {
    SCOPED_TRACE(environment.label);
    ScopedLocale locale(environment.variables);
    body();
  }
}

}  // namespace brindlet::testing
