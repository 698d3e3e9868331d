#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "palm/AudioList.h"

namespace tonaro {

// The audio list as the view shows it: it wraps the core's CAudioList, which owns the rows and
// keeps the list's rules, and gives the view the cell texts, the check boxes and the red play
// time and size of shortened entries.
// A row out of the list with where it stood and its check state, to be put back as it was.
struct HeldRow {
    int index;
    bool checked;
    std::unique_ptr<CAudioRow> row;
};

class CAudioListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column : int { kName, kClass, kRate, kPlayTime, kSize, kVolume, kColumnCount };
    using Compare = CAudioList::Compare;

    explicit CAudioListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The string number of a column's heading.
    static int HeadingId(int column);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A click on a check box asks for the change through checkRequested; names change through SetName.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Appends a row, checked, under a name of its own; on failure the caller keeps the row.
    ListAddResult Add(std::unique_ptr<CAudioRow>& row);
    // Deletes the row and its item.
    void Remove(int index);
    void Clear();
    // Takes the rows at `indexes` (ascending) out of the list, in list order.
    std::vector<HeldRow> TakeRows(const std::vector<int>& indexes);
    // Puts held rows back at their indexes, in ascending order of index.
    void PutRows(std::vector<HeldRow>& rows);
    int IndexOf(const CAudioRow* row) const { return list_.IndexOf(row); }
    CAudioRow* Row(int index) const { return list_.Row(index); }
    bool IsChecked(int index) const { return list_.IsChecked(index); }
    void SetChecked(int index, bool checked);
    // The same for many rows, with one notice to the view and the total.
    void SetChecked(const std::vector<int>& indexes, bool checked);
    void SetName(int index, const std::string& name);
    // The list's rename rule; the cell shows the name it leaves.
    ListRenameResult Rename(int index, const std::string& typed, const std::string& before);
    // Stores every name again for the code page now chosen; returns how many rows show a "?" for
    // a character that code page lacks.
    int RefitNames();
    // Recomputes the cells of the sampling rate, play time, size and volume columns.
    void RefreshRow(int index);
    // Orders the rows by `compare`, keeping selection and focus on the same rows.
    void Sort(const Compare& compare, bool descending);
    // The column whose order the list shows (-1 none), as the headings tell a screen reader.
    void MarkSorted(int column, bool descending);
    uint64_t CheckedTotal() const { return list_.CheckedTotal(); }
    std::vector<InstallListEntry> InstallEntries() const { return list_.InstallEntries(); }

Q_SIGNALS:
    // A check box changed, a row came or went: the checked total may differ.
    void checkedRowsChanged();
    // A check box was clicked: the row's owner decides and calls SetChecked.
    void checkRequested(int index, bool checked);

private:
    void NameChanged(int index);

    CAudioList list_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
};

}  // namespace tonaro
