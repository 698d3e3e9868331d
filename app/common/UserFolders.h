#pragma once

#include <QStandardPaths>
#include <QString>

namespace tonaro {

// Where a file dialog first opens: the desktop's `location` (Music, Documents) when the user has
// that folder, else the home folder. Qt names such folders whether or not they exist, and a file
// dialog pointed at a missing one offers its name as the file to open.
QString ExistingUserFolder(QStandardPaths::StandardLocation location);

}  // namespace tonaro
