#include "app/main/AudioListModel.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <numeric>

#include "app/common/CellTexts.h"
#include "app/common/StringTable.h"
#include "palm/SameFile.h"

namespace tonaro {

namespace {

constexpr int kHeadings[CAudioListModel::kColumnCount] = {
    kIdsColumnName, kIdsColumnClass, kIdsColumnRate, kIdsColumnPlayTime, kIdsColumnConvertedSize, kIdsColumnVolume,
};
constexpr Qt::Alignment kAlignments[CAudioListModel::kColumnCount] = {
    Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft,
};
const QColor kShortenedColour(255, 0, 0);

QString CellText(const CAudioRow& row, int column) {
    switch (column) {
        case CAudioListModel::kName:
            return QString::fromStdString(row.GetName());
        case CAudioListModel::kClass:
            return ClassText(row);
        case CAudioListModel::kRate:
            return RateText(row);
        case CAudioListModel::kPlayTime:
            return PlayTimeText(row.PlayTime());
        case CAudioListModel::kSize:
            return SizeText(row.ConvertedSize());
        case CAudioListModel::kVolume:
            return VolumeText(row);
        default:
            return {};
    }
}

}  // namespace

int CAudioListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

int CAudioListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CAudioListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Entry& entry = entries_[size_t(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return CellText(*entry.row, column);
        case Qt::CheckStateRole:
            if (column == kName) return entry.checked ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kAlignments[column] | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if ((column == kPlayTime || column == kSize) && entry.row->IsShortened()) return kShortenedColour;
            return {};
        default:
            return {};
    }
}

QVariant CAudioListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return LoadStr(kHeadings[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(kAlignments[section] | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CAudioListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kName) flags |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return flags;
}

bool CAudioListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != kName) return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void CAudioListModel::Append(std::unique_ptr<CAudioRow> row) {
    const int index = rowCount();
    beginInsertRows({}, index, index);
    entries_.push_back({std::move(row), true});
    endInsertRows();
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::Remove(int index) {
    if (index < 0 || index >= rowCount()) return;
    beginRemoveRows({}, index, index);
    entries_.erase(entries_.begin() + index);
    endRemoveRows();
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::Clear() {
    if (entries_.empty()) return;
    beginResetModel();
    entries_.clear();
    endResetModel();
    Q_EMIT checkedRowsChanged();
}

CAudioRow* CAudioListModel::Row(int index) const {
    return index >= 0 && index < rowCount() ? entries_[size_t(index)].row.get() : nullptr;
}

bool CAudioListModel::IsChecked(int index) const {
    return index >= 0 && index < rowCount() && entries_[size_t(index)].checked;
}

void CAudioListModel::SetChecked(int index, bool checked) {
    if (index < 0 || index >= rowCount() || entries_[size_t(index)].checked == checked) return;
    entries_[size_t(index)].checked = checked;
    const QModelIndex cell = this->index(index, kName);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::SetName(int index, const std::string& name) {
    if (CAudioRow* row = Row(index)) {
        row->SetName(name);
        const QModelIndex cell = this->index(index, kName);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    }
}

void CAudioListModel::RefreshRow(int index) {
    if (index < 0 || index >= rowCount()) return;
    Q_EMIT dataChanged(this->index(index, kRate), this->index(index, kVolume));
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::Sort(const Compare& compare, bool descending) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int sign = compare(*entries_[size_t(a)].row, *entries_[size_t(b)].row);
        return descending ? sign > 0 : sign < 0;
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    std::vector<int> newPosition(entries_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newPosition[size_t(order[i])] = int(i);
        sorted.push_back(std::move(entries_[size_t(order[i])]));
    }
    entries_ = std::move(sorted);
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) to.push_back(this->index(newPosition[size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

uint64_t CAudioListModel::CheckedTotal() const {
    uint64_t total = 0;
    for (const Entry& entry : entries_)
        if (entry.checked) total += entry.row->ConvertedSize();
    return total;
}

int CAudioListModel::FindName(const std::string& name, int except) const {
    for (int i = 0; i < rowCount(); ++i)
        if (i != except && entries_[size_t(i)].row->GetName() == name) return i;
    return -1;
}

int CAudioListModel::FindPath(const std::string& path) const {
    for (int i = 0; i < rowCount(); ++i)
        if (IsSameFile(entries_[size_t(i)].row->SourcePath(), path)) return i;
    return -1;
}

}  // namespace tonaro
