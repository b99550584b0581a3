/*
 * Answers D-Bus reads of settings, both methods ending in answer(), which sends an error reply for
 * a missing one.
 */
#include "gui/desktop_settings.h"

namespace brindlet::testing {

QDBusVariant StandInSettingsPortal::ReadOne(const QString& group, const QString& key) {
  return answer({group, key}, QStringLiteral("org.freedesktop.portal.Error.NotFound"));
}

QDBusVariant StandInXfconf::GetProperty(const QString& channel, const QString& property) {
  // A set value hides its default; a property in neither map falls through to the error.
  if (!settings.contains({channel, property}) && defaults.contains({channel, property})) {
    return QDBusVariant(defaults.value({channel, property}));
  }
  return answer({channel, property}, QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound"));
}

}  // namespace brindlet::testing
