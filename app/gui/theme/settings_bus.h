#pragma once
// The desktop's settings over the session bus, through QtDBus: the settings portal's
// (org.freedesktop.portal.Settings) and, on XFCE, its settings daemon's (xfconf). Each question
// is asked without waiting and answered on the Qt thread.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace brindlet::Theme::SettingsBus {

// GNOME's settings of the desktop's interface, in the portal.
inline const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
// xfconf's channel of what xfsettingsd announces as XSETTINGS.
inline const QString xsettingsChannel = QStringLiteral("xsettings");

// What the bus wraps a setting's value in (a variant in a variant) taken off.
QVariant unwrapped(QVariant value);

// `answer` hears the setting's value, unwrapped; never when there is none (no portal, no such
// key) or once `context` has gone. ReadOne first; a portal older than it answers Read.
void readPortal(QObject& context, const QString& group, const QString& key,
                std::function<void(const QVariant&)> answer);

// The same for a property of one of xfconf's channels (its GetProperty, which answers the
// system's default where the person set none).
void readXfconf(QObject& context, const QString& channel, const QString& property,
                std::function<void(const QVariant&)> answer);

// Connects the portal's SettingChanged(group, key, value), or xfconf's `signal`
// (PropertyChanged(channel, property, value), PropertyRemoved(channel, property)), to
// `receiver`'s `slot`, which takes the QDBusMessage.
void followPortal(QObject& receiver, const char* slot);
void followXfconf(QObject& receiver, const QString& signal, const char* slot);

}  // namespace brindlet::Theme::SettingsBus
