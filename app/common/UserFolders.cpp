/*
 * Gives a file dialog its start folder: the standard location if it is an existing directory, else
 * the home folder.
 */
#include "app/common/UserFolders.h"

#include <QDir>
#include <QFileInfo>

namespace tonaro {

QString ExistingUserFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::homePath();
}

}  // namespace tonaro
