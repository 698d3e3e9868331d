/*
 * Reads two values from the user's native settings: this program's debug-mode number, and a path
 * stored under another application's settings.
 */
#include "app/main/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tonaro {

namespace {
constexpr const char* kSettingsGroup = "Settings";
constexpr const char* kDebugModeKey = "DebugMode";
}  // namespace

int ReadDebugMode() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication));
    if (settings.format() == QSettings::IniFormat || settings.format() == QSettings::NativeFormat) {
        // An empty group in a file of its own: the place exists, the value does not.
        const QString file = settings.fileName();
        if (!file.isEmpty() && !QFileInfo::exists(file) && QDir().mkpath(QFileInfo(file).absolutePath())) {
            QFile place(file);
            // NewOnly fails when the file already exists, so a file made in the meantime is never
            // overwritten.
            if (place.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                place.write(QByteArray("[") + kSettingsGroup + "]\n");
        }
    }
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    bool number = false;
    const int value = settings.value(QString::fromLatin1(kDebugModeKey), 0).toInt(&number);
    // A value that is not a number counts as 0, and a missing one gets 0 through the default.
    return number ? value : 0;
}

QString FindPalmDesktopPath() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("U.S. Robotics"),
                       QStringLiteral("Pilot Desktop"));
    // Empty when the key is absent, since no default is given.
    return settings.value(QStringLiteral("Core/Path")).toString();
}

}  // namespace tonaro
