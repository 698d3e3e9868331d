#pragma once

#include <QUndoCommand>
#include <string>
#include <utility>
#include <vector>

#include "app/common/StringTable.h"
#include "app/main/AudioListModel.h"
#include "palm/RowOutput.h"

namespace tonaro {

class CAudioRow;

// What the list's undoable edits act on: the rows, and the view that shows and plays them. Edits
// know their rows by address, which stays the same wherever sorting moves a row and while an
// edit holds a row out of the list.
class CListEditTarget {
public:
    virtual CAudioListModel& EditedModel() = 0;
    // A row is about to leave the list or change its sound: a preview of it stops.
    virtual void ReleaseRow(const CAudioRow& row) = 0;
    // Selects the rows at `indexes` (ascending), the focus on the first; none for an empty list.
    virtual void SelectRows(const std::vector<int>& indexes) = 0;

protected:
    ~CListEditTarget() = default;
};

// An edit of the list; its text names it in the Undo and Redo items.
class CListEdit : public QUndoCommand {
public:
    CListEdit(CListEditTarget& target, TemplateText name) : QUndoCommand(LoadStr(name)), target_(target) {}

protected:
    CAudioListModel& Model() const { return target_.EditedModel(); }
    CListEditTarget& Target() const { return target_; }
    // Selects the row alone when the list holds it.
    void SelectRow(const CAudioRow* row) const;

private:
    CListEditTarget& target_;
};

// Rows that join the list (Add) or leave it (Delete): the edit holds the rows while they are out
// of the list, with their places and check states. Taking rows out selects the row that followed
// the first of them (the one before when none follows); putting them back selects them.
class CRowsInOut final : public CListEdit {
public:
    enum class Redo { kPutIn, kTakeOut };
    CRowsInOut(CListEditTarget& target, TemplateText name, std::vector<CAudioRow*> rows, Redo redo);

    void redo() override;
    void undo() override;

private:
    void TakeOut();
    void PutIn();

    std::vector<CAudioRow*> rows_;
    Redo redo_;
    std::vector<HeldRow> held_;  // the rows while out of the list
};

// A new name of a row that the list's rule accepted.
class CRenameRow final : public CListEdit {
public:
    CRenameRow(CListEditTarget& target, CAudioRow& row, std::string before, std::string after)
        : CListEdit(target, TemplateText::kEditRename),
          row_(row),
          before_(std::move(before)),
          after_(std::move(after)) {}

    void redo() override { Name(after_); }
    void undo() override { Name(before_); }

private:
    void Name(const std::string& name);

    CAudioRow& row_;
    std::string before_;
    std::string after_;
};

// Rows checked or unchecked; as only rows of the other state take part, undo gives each its own
// former state back.
class CCheckRows final : public CListEdit {
public:
    // The rows of `rows` whose state differs from `checked`; none when all have it.
    CCheckRows(CListEditTarget& target, const std::vector<int>& rows, bool checked);
    bool IsEmpty() const { return rows_.empty(); }

    void redo() override;
    void undo() override;

private:
    std::vector<int> Indexes() const;

    std::vector<CAudioRow*> rows_;
    bool checked_;
};

// An adjustment's OK: the row's output before and after.
class CAdjustRow final : public CListEdit {
public:
    CAdjustRow(CListEditTarget& target, TemplateText name, CAudioRow& row, CRowOutput before)
        : CListEdit(target, name), row_(row), before_(std::move(before)), after_(row) {}

    void redo() override { Restore(after_); }
    void undo() override { Restore(before_); }

private:
    void Restore(const CRowOutput& output);

    CAudioRow& row_;
    CRowOutput before_;
    CRowOutput after_;
};

}  // namespace tonaro
