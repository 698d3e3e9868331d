#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <string>

#include "palm/AudioList.h"

namespace tonaro {

// The audio list as the view shows it: it wraps the core's CAudioList, which owns the rows and
// keeps the list's rules, and gives the view the cell texts, the check boxes and the red play
// time and size of shortened entries.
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
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the check state is set through the model; names change through SetName.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Appends a row, checked, under a name of its own; on failure the caller keeps the row.
    ListAddResult Add(std::unique_ptr<CAudioRow>& row);
    // Deletes the row and its item.
    void Remove(int index);
    void Clear();
    CAudioRow* Row(int index) const { return list_.Row(index); }
    bool IsChecked(int index) const { return list_.IsChecked(index); }
    void SetChecked(int index, bool checked);
    void SetName(int index, const std::string& name);
    // The list's rename rule; the cell shows the name it leaves.
    ListRenameResult Rename(int index, const std::string& typed, const std::string& before);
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

private:
    void NameChanged(int index);

    CAudioList list_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
};

}  // namespace tonaro
