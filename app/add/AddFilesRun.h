#pragma once

#include <QStringList>
#include <memory>

class QWidget;

namespace tonaro {

class CAudioRow;

// The list that a batch of files goes into.
class CAddFilesTarget {
public:
    virtual ~CAddFilesTarget() = default;
    // Takes the row when it joins the list; false (the row stays with the caller) when its file
    // is listed already or no free name is left.
    virtual bool AddRow(std::unique_ptr<CAudioRow>& row) = 0;
    virtual QWidget* MainWindow() = 0;
    virtual QWidget* ListWidget() = 0;
};

// Loads every pending file into the list behind a progress window "Adding..." that can cancel the
// batch; the main window is disabled meanwhile and always enabled again. The display titles of
// files that cannot be opened or converted go to `unsupported`, those the list refuses to
// `duplicates`. A cancel keeps the rows added so far and reports nothing of the rest.
void ReadPendingFiles(CAddFilesTarget& target, const QStringList& pending, QStringList& unsupported,
                      QStringList& duplicates);

// The name a file is shown by in the warnings: its file name with extension.
QString DisplayTitle(const QString& path);

}  // namespace tonaro
