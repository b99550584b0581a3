#pragma once
// Our text is UTF-8 in std::string; Qt's is QString. The one way across.
#include <QString>

#include <string_view>

namespace brindlet {

inline QString toQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace brindlet
