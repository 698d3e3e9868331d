#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tonaro {

struct AddFileChoice {
    QStringList files;     // in the order the dialog returns them; empty when cancelled
    bool tooMany = false;  // the selection exceeds what the Add command takes at once
};

// The Add command's open-file dialog: MIDI and WAVE files first, multiple selection, starting in
// `folder`. A selection whose names would not fit the command's 33280-byte name buffer (folder,
// then each name, each ended by a zero byte, and one more zero byte) is refused as too many.
AddFileChoice ChooseFilesToAdd(QWidget* owner, const QString& folder);

// The dialog's filters from a "Name|patterns|...||" list, as "Name (*.a *.b)". The file dialogs
// match them in either letter case, so SONG.MID is offered too.
QString FileDialogFilter(const QString& filterList);

// Bytes the selection takes in the command's name buffer.
qsizetype SelectionBufferBytes(const QStringList& files);

}  // namespace tonaro
