/*
 * Adapts the core list in `list_` to Qt's table model. `data` and `headerData` turn each row into
 * cell text, check state, alignment, tooltip and colour, while a clicked check box only emits
 * `checkRequested` and leaves the decision to the owner. Every change to the rows is wrapped in
 * the matching begin/end insert, remove or reset call around the list's own call, then followed by
 * `checkedRowsChanged` so the checked total can be read again. `TakeRows` and `PutRows` work as a
 * pair: the held rows carry their old index and check state, so they can go back where they were.
 * `Sort` reorders `list_` and moves persistent indexes so that selection and focus follow their
 * rows.
 */
#include "app/main/AudioListModel.h"

#include <QColor>
#include <QString>
#include <algorithm>

#include "app/common/CellTexts.h"
#include "app/common/StringTable.h"
#include "app/main/HandheldLanguage.h"

namespace tonaro {

namespace {

// Indexed by the `Column` values, so the entries must stay in the enum's order; `HeadingId` and
// `headerData` read it.
constexpr int kHeadings[CAudioListModel::kColumnCount] = {
    kIdsColumnName, kIdsColumnClass, kIdsColumnRate, kIdsColumnPlayTime, kIdsColumnConvertedSize, kIdsColumnVolume,
};
// Horizontal alignment per column, in `Column` order; `data` and `headerData` add vertical
// centring to it.
constexpr Qt::Alignment kAlignments[CAudioListModel::kColumnCount] = {
    Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
};
// Foreground of the play time and size cells of a shortened row.
const QColor kShortenedColour(255, 0, 0);

// The text a column shows and edits; a column outside `Column` gives an empty string.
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
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : list_.Count();
}

int CAudioListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CAudioListModel::data(const QModelIndex& index, int role) const {
    // An invalid index, or a row the list doesn't have, gives an empty variant for every role.
    const CAudioRow* row = index.isValid() ? list_.Row(index.row()) : nullptr;
    if (!row) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Display and edit share one text, so the name editor opens holding the shown name.
            return CellText(*row, column);
        case Qt::CheckStateRole:
            // The check box exists only in the Name column, and its state is read from the list
            // each time rather than kept in the model.
            if (column == kName) return list_.IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kAlignments[column] | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            // A name that lost characters to the code page tells what it was given as.
            if (const QString given = CHandheldLanguageTexts::GivenName(*row); column == kName && !given.isEmpty())
                return given;
            // The class and rate of a converted sound tell what it came from.
            if (column == kClass || column == kRate) {
                // The origin text comes first here, before the empty answer, for the Class and
                // Rate columns alike.
                if (const QString origin = OriginText(*row); !origin.isEmpty()) return origin;
            }
            return {};
        case Qt::ForegroundRole:
            // Only the two columns a shortening changes turn red.
            if ((column == kPlayTime || column == kSize) && row->IsShortened()) return kShortenedColour;
            return {};
        default:
            return {};
    }
}

int CAudioListModel::HeadingId(int column) {
    // There is no range check, so `column` must be from 0 to `kColumnCount` - 1.
    return kHeadings[column];
}

QVariant CAudioListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headings and sections outside the columns have no data.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return LoadStr(kHeadings[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(kAlignments[section] | Qt::AlignVCenter);
    // The sort arrow, told to a screen reader.
    if (role == Qt::AccessibleDescriptionRole && section == sortColumn_)
        return LoadStr(sortDescending_ ? TemplateText::kSortedDescending : TemplateText::kSortedAscending);
    return {};
}

Qt::ItemFlags CAudioListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the Name cell can be checked or edited; the other cells can only be selected.
    if (index.column() == kName) flags |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return flags;
}

bool CAudioListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only a check-state write on the Name cell is taken. It returns true without changing the
    // row: the box changes only when the owner calls `SetChecked`, whose `dataChanged` repaints
    // it.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != kName) return false;
    Q_EMIT checkRequested(index.row(), value.toInt() == Qt::Checked);
    return true;
}

ListAddResult CAudioListModel::Add(std::unique_ptr<CAudioRow>& row) {
    // A null row counts as already listed. `Admit` decides on the rest, and on any result but
    // `kAdded` the pointer is not moved, so the caller keeps the row.
    if (!row) return ListAddResult::kAlreadyListed;
    const ListAddResult result = list_.Admit(*row);
    if (result != ListAddResult::kAdded) return result;
    // New rows always go at the end, so the insert position is the old count.
    const int index = rowCount();
    beginInsertRows({}, index, index);
    list_.Append(std::move(row));
    endInsertRows();
    Q_EMIT checkedRowsChanged();
    return result;
}

void CAudioListModel::Remove(int index) {
    if (!list_.Row(index)) return;
    beginRemoveRows({}, index, index);
    list_.Remove(index);
    endRemoveRows();
    Q_EMIT checkedRowsChanged();
}

std::vector<HeldRow> CAudioListModel::TakeRows(const std::vector<int>& indexes) {
    std::vector<HeldRow> held;
    held.reserve(indexes.size());
    // From the end, one run of adjacent rows at a time: the rows before a run keep their indexes,
    // and a whole list goes in one step.
    for (size_t end = indexes.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && indexes[begin - 1] == indexes[begin] - 1) --begin;
        const int first = indexes[begin];
        const int count = int(end - begin);
        // A run out of range ends the loop early and returns only the rows taken so far.
        if (first < 0 || first + count > rowCount()) return held;
        std::vector<bool> checks;
        // The check states must be read before `Take`, while the rows are still in the list.
        for (int i = first; i < first + count; ++i) checks.push_back(list_.IsChecked(i));
        beginRemoveRows({}, first, first + count - 1);
        std::vector<std::unique_ptr<CAudioRow>> rows = list_.Take(first, count);
        endRemoveRows();
        // Pushed last to first, so for {1, 2, 5} `held` becomes [5, 2, 1] and the reverse below
        // gives list order [1, 2, 5].
        for (int i = count - 1; i >= 0; --i) held.push_back({first + i, checks[size_t(i)], std::move(rows[size_t(i)])});
        end = begin;
    }
    std::reverse(held.begin(), held.end());
    Q_EMIT checkedRowsChanged();
    return held;
}

void CAudioListModel::PutRows(std::vector<HeldRow>& rows) {
    // One run of adjacent indexes at a time, as they were taken.
    for (size_t begin = 0; begin < rows.size();) {
        size_t end = begin + 1;
        while (end < rows.size() && rows[end].index == rows[end - 1].index + 1) ++end;
        // Clamped to the count, so an index past the current end appends the run.
        const int first = std::min(rows[begin].index, rowCount());
        beginInsertRows({}, first, first + int(end - begin) - 1);
        for (size_t i = begin; i < end; ++i)
            list_.Insert(first + int(i - begin), std::move(rows[i].row), rows[i].checked);
        endInsertRows();
        begin = end;
    }
    // The rows have all been moved out, so the emptied entries are dropped.
    rows.clear();
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::Clear() {
    // An empty list sends no reset and no signal.
    if (list_.Count() == 0) return;
    beginResetModel();
    list_.Clear();
    endResetModel();
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::SetChecked(int index, bool checked) {
    // When the list's `SetChecked` reports false, the view gets no notice.
    if (!list_.SetChecked(index, checked)) return;
    const QModelIndex cell = this->index(index, kName);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::SetChecked(const std::vector<int>& indexes, bool checked) {
    int first = rowCount();
    int last = -1;
    for (const int index : indexes)
        if (list_.SetChecked(index, checked)) {
            first = std::min(first, index);
            last = std::max(last, index);
        }
    if (last < 0) return;
    // One notice spans the lowest to the highest changed row. For changes at rows {7, 2, 4} it
    // covers rows 2 to 7, unchanged rows between included.
    Q_EMIT dataChanged(this->index(first, kName), this->index(last, kName), {Qt::CheckStateRole});
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::SetName(int index, const std::string& name) {
    if (CAudioRow* row = Row(index)) {
        row->SetName(name);
        NameChanged(index);
    }
}

ListRenameResult CAudioListModel::Rename(int index, const std::string& typed, const std::string& before) {
    const ListRenameResult result = list_.Rename(index, typed, before);
    // Other results leave the name as it was, so the cell needs no repaint.
    if (result == ListRenameResult::kRestored || result == ListRenameResult::kRenamed) NameChanged(index);
    return result;
}

int CAudioListModel::RefitNames() {
    // Only the rows whose stored name changed are repainted; the count below looks at every row.
    for (const int index : list_.RefitNames()) NameChanged(index);
    int lossy = 0;
    for (int i = 0; i < list_.Count(); ++i) lossy += !CHandheldLanguageTexts::GivenName(*list_.Row(i)).isEmpty();
    return lossy;
}

void CAudioListModel::NameChanged(int index) {
    const QModelIndex cell = this->index(index, kName);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void CAudioListModel::RefreshRow(int index) {
    if (index < 0 || index >= rowCount()) return;
    // Repaints columns `kRate` through `kVolume`; Name and Class are not included.
    Q_EMIT dataChanged(this->index(index, kRate), this->index(index, kVolume));
    Q_EMIT checkedRowsChanged();
}

void CAudioListModel::MarkSorted(int column, bool descending) {
    const int before = sortColumn_;
    sortColumn_ = column;
    sortDescending_ = descending;
    // Moving from column 2 to column 4 refreshes both headings, so column 2 loses its
    // screen-reader description.
    if (before >= 0 && before != column) Q_EMIT headerDataChanged(Qt::Horizontal, before, before);
    if (column >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void CAudioListModel::Sort(const Compare& compare, bool descending) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> newPosition = list_.Sort(compare, descending);
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // `newPosition` maps an old row to its new row. With {2, 0, 1}, a persistent index on row 0
    // moves to row 2 and keeps its column.
    for (const QModelIndex& index : from) to.push_back(this->index(newPosition[size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace tonaro
