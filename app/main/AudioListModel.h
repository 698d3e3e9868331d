#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "palm/AudioRow.h"

namespace tonaro {

// The rows of the audio list: it owns every CAudioRow with its check state and gives the view the
// cell texts, the check boxes and the red play time and size of shortened entries.
class CAudioListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column : int { kName, kClass, kRate, kPlayTime, kSize, kVolume, kColumnCount };
    // A three-way comparison of two rows for sorting: below 0, 0 or above 0.
    using Compare = std::function<int(const CAudioRow&, const CAudioRow&)>;

    explicit CAudioListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the check state is set through the model; names change through SetName.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Appends a row, checked.
    void Append(std::unique_ptr<CAudioRow> row);
    // Deletes the row and its item.
    void Remove(int index);
    void Clear();
    CAudioRow* Row(int index) const;
    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);
    void SetName(int index, const std::string& name);
    // Recomputes the cells of the sampling rate, play time, size and volume columns.
    void RefreshRow(int index);
    // Orders the rows by `compare`, keeping selection and focus on the same rows.
    void Sort(const Compare& compare, bool descending);
    // The sum of the converted sizes of the checked rows.
    uint64_t CheckedTotal() const;
    // The index of the first row whose name is exactly `name`, other than `except`; -1 when none.
    int FindName(const std::string& name, int except = -1) const;
    // The index of the first row whose source is the file `path` names; -1 when none.
    int FindPath(const std::string& path) const;

Q_SIGNALS:
    // A check box changed, a row came or went: the checked total may differ.
    void checkedRowsChanged();

private:
    struct Entry {
        std::unique_ptr<CAudioRow> row;
        bool checked;
    };
    std::vector<Entry> entries_;
};

}  // namespace tonaro
