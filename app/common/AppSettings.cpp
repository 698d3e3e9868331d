/*
 * Reads and writes the program's remembered values through QSettings in the user scope. Each call
 * opens a fresh QSettings object on the same organization and application, so no state is kept
 * between calls. Most values sit in the "Settings" group through ReadSetting and WriteSetting,
 * which join group and key into one path; the list's columns use the same store with keys that
 * already carry the group. ReadDebugMode also prepares an empty group in the settings file on
 * first use. The path of the handheld's desktop software is kept in another application's settings
 * and is turned into a folder by PalmDesktopFolderFromPath.
 */
#include "app/common/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "app/common/UserFolders.h"
#include "palm/PalmDesktop.h"

namespace tonaro {

namespace {
// Joined with "/" to each key by ReadSetting and WriteSetting, so DebugMode is stored as
// "Settings/DebugMode".
constexpr const char* kSettingsGroup = "Settings";
constexpr const char* kDebugModeKey = "DebugMode";
constexpr const char* kMainWindowGeometryKey = "MainWindowGeometry";
constexpr const char* kLastInstallUserKey = "LastInstallUser";
constexpr const char* kHandheldCodePageKey = "HandheldCodePage";

// Indexes by the enum's value (Add 0 gives "AddFolder", Export 2 gives "ExportFolder"), so the
// array must keep the enum's order.
const char* FolderKey(RememberedFolder which) {
    constexpr const char* kKeys[] = {"AddFolder", "SaveFolder", "ExportFolder"};
    return kKeys[int(which)];
}

// A new object on each call; its destructor writes pending changes, so a WriteSetting takes effect
// when the temporary is destroyed at the end of that statement.
QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                     QString::fromLatin1(kSettingsApplication));
}

// An invalid QVariant when the key was never written; callers convert it to an empty or default
// value.
QVariant ReadSetting(const char* key) {
    return ProgramSettings().value(QString::fromLatin1(kSettingsGroup) + QLatin1Char('/') + QLatin1String(key));
}

void WriteSetting(const char* key, const QVariant& value) {
    ProgramSettings().setValue(QString::fromLatin1(kSettingsGroup) + QLatin1Char('/') + QLatin1String(key), value);
}

// Settings of another application, not the program's own store.
QSettings PalmDesktopSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("U.S. Robotics"),
                     QStringLiteral("Pilot Desktop"));
}
// A path with a group: the "Path" value inside group "Core".
constexpr const char* kPalmDesktopPathKey = "Core/Path";
}  // namespace

int ReadDebugMode() {
    QSettings settings = ProgramSettings();
    // Only file-based formats report a settings file whose place can be made in advance.
    if (settings.format() == QSettings::IniFormat || settings.format() == QSettings::NativeFormat) {
        // An empty group in a file of its own: the place exists, the value does not.
        const QString file = settings.fileName();
        // The folder is made first, so that a first run can create the file.
        if (!file.isEmpty() && !QFileInfo::exists(file) && QDir().mkpath(QFileInfo(file).absolutePath())) {
            QFile place(file);
            // NewOnly fails if the file appeared meanwhile, so an existing file is never
            // overwritten.
            if (place.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                place.write(QByteArray("[") + kSettingsGroup + "]\n");
        }
    }
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    bool number = false;
    // The default 0 covers a missing key; a stored text such as "abc" fails toInt and also gives
    // 0, while "3" gives 3.
    const int value = settings.value(QString::fromLatin1(kDebugModeKey), 0).toInt(&number);
    return number ? value : 0;
}

QByteArray ReadMainWindowGeometry() {
    return ReadSetting(kMainWindowGeometryKey).toByteArray();
}

void WriteMainWindowGeometry(const QByteArray& geometry) {
    WriteSetting(kMainWindowGeometryKey, geometry);
}

QString ReadRememberedFolder(RememberedFolder which, QStandardPaths::StandardLocation fallback) {
    const QString folder = ReadSetting(FolderKey(which)).toString();
    // A remembered folder is used only while it is still a directory; a deleted folder or an
    // unwritten key falls back to ExistingUserFolder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return ExistingUserFolder(fallback);
}

void WriteRememberedFolder(RememberedFolder which, const QString& folder) {
    WriteSetting(FolderKey(which), folder);
}

std::optional<LegacyCodePage> ReadHandheldCodePage() {
    // LegacyCodePageNamed decides whether the stored text names a code page.
    return LegacyCodePageNamed(ReadSetting(kHandheldCodePageKey).toString().toStdString());
}

void WriteHandheldCodePage(LegacyCodePage codePage) {
    // Stored by name rather than number, so that ReadHandheldCodePage reads it back through
    // LegacyCodePageNamed.
    WriteSetting(kHandheldCodePageKey, QString::fromLatin1(LegacyCodePageName(codePage)));
}

QString ReadLastInstallUser() {
    return ReadSetting(kLastInstallUserKey).toString();
}

void WriteLastInstallUser(const QString& name) {
    WriteSetting(kLastInstallUserKey, name);
}

// The folder is only named here, not created.
QString DebugDumpFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("tonaro2/DebugFileDump"));
}

std::optional<std::string> FindPalmDesktopPath() {
    const QVariant value = PalmDesktopSettings().value(QString::fromLatin1(kPalmDesktopPathKey));
    // Only a missing value is turned away here; PalmDesktopFolderFromPath judges the text after
    // encodeName has converted it to the file system's encoding.
    if (!value.isValid()) return std::nullopt;
    return PalmDesktopFolderFromPath(QFile::encodeName(value.toString()).toStdString());
}

void WritePalmDesktopPath(const QString& folder) {
    // Writes into the other application's settings, where FindPalmDesktopPath reads it.
    PalmDesktopSettings().setValue(QString::fromLatin1(kPalmDesktopPathKey), folder);
}

namespace {
// Same organization and application as ProgramSettings, so the list's keys share the program's
// store.
QSettings ListSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsOrganization),
                     QString::fromLatin1(kSettingsApplication));
}
constexpr const char* kListColumnsKey = "Settings/ListColumns";
constexpr const char* kListNameWidthChosenKey = "Settings/ListNameWidthChosen";
}  // namespace

ListColumnsSetting ReadListColumns() {
    // A missing header state gives an empty QByteArray, and a missing flag gives false.
    const QSettings settings = ListSettings();
    return {settings.value(QString::fromLatin1(kListColumnsKey)).toByteArray(),
            settings.value(QString::fromLatin1(kListNameWidthChosenKey), false).toBool()};
}

void WriteListColumns(const ListColumnsSetting& columns) {
    // Both values go through one object, so they are written together when it is destroyed.
    QSettings settings = ListSettings();
    settings.setValue(QString::fromLatin1(kListColumnsKey), columns.headerState);
    settings.setValue(QString::fromLatin1(kListNameWidthChosenKey), columns.nameWidthChosen);
}

}  // namespace tonaro
