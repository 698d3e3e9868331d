/*
 * Implements the list's undoable edits on a CListEditTarget. Each edit keeps row addresses and
 * looks up their current indexes in the model whenever it runs, skipping rows the list no longer
 * holds. Add and Delete move rows between the model and the edit's held store. Rename and adjust
 * rewrite one row, and check or uncheck flips only the rows whose state differed.
 */
#include "app/main/ListEdits.h"

#include <algorithm>

#include "palm/AudioRow.h"

namespace tonaro {

void CListEdit::SelectRow(const CAudioRow* row) const {
    const int index = Model().IndexOf(row);
    // A row that the list no longer holds leaves the selection unchanged.
    if (index >= 0) target_.SelectRows({index});
}

CRowsInOut::CRowsInOut(CListEditTarget& target, TemplateText name, std::vector<CAudioRow*> rows, Redo redo)
    : CListEdit(target, name), rows_(std::move(rows)), redo_(redo) {}

void CRowsInOut::redo() {
    // Add and Delete share this class: the direction decides which half redo does, and undo does
    // the other.
    if (redo_ == Redo::kPutIn)
        PutIn();
    else
        TakeOut();
}

void CRowsInOut::undo() {
    if (redo_ == Redo::kPutIn)
        TakeOut();
    else
        PutIn();
}

void CRowsInOut::TakeOut() {
    std::vector<int> indexes;
    indexes.reserve(rows_.size());
    for (const CAudioRow* row : rows_)
        if (const int index = Model().IndexOf(row); index >= 0) indexes.push_back(index);
    // When none of the rows is in the list, nothing is taken and held_ keeps its earlier contents.
    if (indexes.empty()) return;
    std::sort(indexes.begin(), indexes.end());
    // Previews stop before the rows leave, while the indexes still point at them.
    for (const int index : indexes) Target().ReleaseRow(*Model().Row(index));
    held_ = Model().TakeRows(indexes);
    // Taking row 1 of five leaves four rows and selects index 1, the row that followed. Taking
    // rows 3 and 4 of five leaves three rows, and min(3, 2) selects index 2. An emptied list gives
    // -1 and no selection.
    const int next = std::min(indexes.front(), Model().rowCount() - 1);
    Target().SelectRows(next >= 0 ? std::vector<int>{next} : std::vector<int>{});
}

void CRowsInOut::PutIn() {
    // With nothing held, as before any take-out, the list and the selection stay as they are.
    if (held_.empty()) return;
    Model().PutRows(held_);
    std::vector<int> indexes;
    for (const CAudioRow* row : rows_)
        if (const int index = Model().IndexOf(row); index >= 0) indexes.push_back(index);
    // Indexes are found after PutRows puts the rows back in their places, and they are sorted
    // because SelectRows wants them ascending.
    std::sort(indexes.begin(), indexes.end());
    Target().SelectRows(indexes);
}

void CRenameRow::Name(const std::string& name) {
    const int index = Model().IndexOf(&row_);
    if (index < 0) return;
    Model().SetName(index, name);
    SelectRow(&row_);
}

CCheckRows::CCheckRows(CListEditTarget& target, const std::vector<int>& rows, bool checked)
    : CListEdit(target, checked ? TemplateText::kEditCheck : TemplateText::kEditUncheck), checked_(checked) {
    for (const int index : rows)
        if (Model().Row(index) && Model().IsChecked(index) != checked) rows_.push_back(Model().Row(index));
}

void CCheckRows::redo() {
    Model().SetChecked(Indexes(), checked_);
}

void CCheckRows::undo() {
    Model().SetChecked(Indexes(), !checked_);
}

std::vector<int> CCheckRows::Indexes() const {
    std::vector<int> indexes;
    indexes.reserve(rows_.size());
    // The indexes are found again at every run because sorting may have moved the rows since the
    // edit was made.
    for (const CAudioRow* row : rows_) indexes.push_back(Model().IndexOf(row));
    return indexes;
}

void CAdjustRow::Restore(const CRowOutput& output) {
    const int index = Model().IndexOf(&row_);
    if (index < 0) return;
    // A preview of the row stops before its sound changes.
    Target().ReleaseRow(row_);
    // If restoring fails, the row is neither refreshed nor selected.
    if (!output.RestoreTo(row_)) return;
    Model().RefreshRow(index);
    SelectRow(&row_);
}

}  // namespace tonaro
