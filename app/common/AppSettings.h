#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <optional>
#include <string>

#include "audio/LegacyCodePage.h"

namespace tonaro {

// Where the program's settings live: QSettings of this organization and application, group
// "Settings" (DebugMode and the places below). On Windows that is the registry key of the same names.
inline constexpr const char* kSettingsOrganization = "ZELKAN Utility for creating Palm sound databases";
inline constexpr const char* kSettingsApplication = "Tonaro 2";

// The setting DebugMode, 0 when missing or not a number. The program never writes it, but makes
// its place on the first run so that it can be set by hand.
int ReadDebugMode();

// Where DebugMode 1 dumps the payloads: DebugFileDump in the program's folder of the user's data,
// $XDG_DATA_HOME/tonaro2 (~/.local/share/tonaro2 when that is unset).
QString DebugDumpFolder();

// Places remembered between runs, beside DebugMode in the same group.
QByteArray ReadMainWindowGeometry();
void WriteMainWindowGeometry(const QByteArray& geometry);

// The folders the file dialogs start in.
enum class RememberedFolder { Add, Save, Export };
// The folder last used for `which` while it is still a folder, else the desktop's `fallback`
// folder when the user has one, else the home folder.
QString ReadRememberedFolder(RememberedFolder which, QStandardPaths::StandardLocation fallback);
void WriteRememberedFolder(RememberedFolder which, const QString& folder);

// The name of the user last chosen to install for; empty when none was.
QString ReadLastInstallUser();
void WriteLastInstallUser(const QString& name);

// The folder of the Palm Desktop software: the "Path" value of the Palm Desktop's settings
// (organization "U.S. Robotics", application "Pilot Desktop", group "Core"), in the file system's
// encoding; nothing when it is missing, empty or too long for the libraries.
std::optional<std::string> FindPalmDesktopPath();
// Sets that "Path" value, where the folder stand-in of the Palm Desktop libraries reads it.
void WritePalmDesktopPath(const QString& folder);

// The handheld's language that names are stored in (value "HandheldCodePage": "western" or
// "japanese"); none when never chosen or not one of them, and then the locale decides.
std::optional<LegacyCodePage> ReadHandheldCodePage();
void WriteHandheldCodePage(LegacyCodePage codePage);

// The list's column widths and sort as its heading saved them (group "Settings", values
// "ListColumns" and "ListNameWidthChosen"); an empty state when never saved.
struct ListColumnsSetting {
    QByteArray headerState;
    bool nameWidthChosen = false;  // the user sized the Name column: it no longer fits the names
};
ListColumnsSetting ReadListColumns();
void WriteListColumns(const ListColumnsSetting& columns);

}  // namespace tonaro
