#pragma once
// The text of a menu entry or a button as written: "&" is not a mnemonic, so "Rock & Roll"
// shows as itself and marks no key.
#include <QString>

#include <string>

namespace brindlet::Kit {

inline QString menuText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }
inline QString menuText(const std::string& text) { return menuText(QString::fromStdString(text)); }

}  // namespace brindlet::Kit
