#pragma once
// The text the pill text benchmarks convert: 10,000 characters holding 500 references to ten
// step values, each described as a known step value.
#include <QString>

#include <string>

#include "logic/scope.h"

namespace brindlet::bench {

inline QString longPillText() {
  QString text;
  for (int index = 0; index < 500; ++index) {
    text += QStringLiteral("{{step%1.text}}").arg(index % 10);
    while (text.size() < (index + 1) * 20) text += QLatin1Char('a' + static_cast<char>(index % 26));
  }
  return text;
}

inline ReferenceDisplay describeAsStep(const std::string& token) { return {token, VariableOption::Kind::step}; }

}  // namespace brindlet::bench
