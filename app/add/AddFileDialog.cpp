/*
 * Builds the Add command's file dialog and checks that the chosen files fit the command's name
 * buffer. FileDialogFilter turns a '|'-separated name/patterns list into Qt filters, and
 * SelectionBufferBytes measures the selection the way the buffer stores it.
 */
#include "app/add/AddFileDialog.h"

#include <QFile>
#include <QFileInfo>

#include "app/common/ModalSeams.h"
#include "app/common/StringTable.h"

namespace tonaro {

namespace {

constexpr qsizetype kNameBufferBytes = 33280;

}  // namespace

QString FileDialogFilter(const QString& filterList) {
    const QStringList parts = filterList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // Entries are read in name/patterns pairs, so a trailing name without patterns is dropped. For
    // example, "MIDI|*.mid;*.midi|All|*.*" gives "MIDI (*.mid *.midi);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns += pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
        filters += parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

qsizetype SelectionBufferBytes(const QStringList& files) {
    if (files.isEmpty()) return 0;
    // The folder comes from the first file only, as the dialog returns one folder. For
    // "/a/b/x.mid" and "/a/b/y.wav": 4+1 for the folder, 5+1 and 5+1 for the names, plus 1 more,
    // gives 17 bytes.
    qsizetype bytes = QFile::encodeName(QFileInfo(files.front()).absolutePath()).size() + 1;
    for (const QString& file : files) bytes += QFile::encodeName(QFileInfo(file).fileName()).size() + 1;
    return bytes + 1;
}

AddFileChoice ChooseFilesToAdd(QWidget* owner, const QString& folder) {
    QStringList files =
        CModalSeams::GetOpenFileNames(owner, folder, FileDialogFilter(LoadStr(TemplateText::kAddFilter)));
    // An oversized selection returns no files, only the tooMany flag.
    if (SelectionBufferBytes(files) > kNameBufferBytes) return {{}, true};
    return {files, false};
}

}  // namespace tonaro
