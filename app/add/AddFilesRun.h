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

// The files of one batch that could not be added, by display title.
struct AddFailures {
    QStringList unsupported;  // opened, but neither loader takes them
    QStringList duplicates;   // the list refused them
    QStringList unreadable;   // "title: reason", the system's reason why they cannot be read
    QStringList refused;      // "title: reason", .PDB files that are not sound databases we read
    QStringList rateTooLow;   // "title: rate", sounds slower than the handheld's lowest rate
    bool IsEmpty() const {
        return unsupported.isEmpty() && duplicates.isEmpty() && unreadable.isEmpty() && refused.isEmpty() &&
               rateTooLow.isEmpty();
    }
};

// Loads every pending file into the list behind a progress window "Adding..." that can cancel the
// batch; the main window is disabled meanwhile and always enabled again. A sound database gives
// an entry for each of its sounds. A folder stands for the
// MIDI and WAVE files in and below it, listed within the run so that Cancel stops a long walk.
// Files that cannot be added go to `failures`. A cancel keeps the rows added so far and reports
// nothing of the rest.
void ReadPendingFiles(CAddFilesTarget& target, const QStringList& pending, AddFailures& failures);

// The name a file is shown by in the warnings: its file name with extension.
QString DisplayTitle(const QString& path);

// The display titles of a batch, in order; where two paths share a file name, each such title
// names its folder too, so that the warnings tell the files apart.
QStringList DisplayTitles(const QStringList& paths);

}  // namespace tonaro
