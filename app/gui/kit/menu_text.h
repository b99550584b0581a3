#pragma once
// A menu entry's text as written: "&" is not a mnemonic.
#include <QString>

#include <string>

namespace brindlet {

inline QString menuText(const std::string& text) {
  return QString::fromStdString(text).replace(u'&', QStringLiteral("&&"));
}

}  // namespace brindlet
