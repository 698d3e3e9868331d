#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <string>

namespace tonaro {

class CAudioListModel;

// The list of audio rows: a report view with check boxes, multiple selection and in-place
// renaming of the first column. A click on a heading sorts by that column, ascending and
// descending in turn, each column keeping its own turn. The view writes the names: an edit only
// reports the typed text.
class CAudioListCtrl final : public QTableView {
    Q_OBJECT

public:
    explicit CAudioListCtrl(QWidget* parent);
    // Remembers the column widths and the sort for the next run.
    ~CAudioListCtrl() override;

    CAudioListModel* Model() const;
    void SetModel(CAudioListModel* model);
    // Column widths from the samples and headings in the list's font; the name takes the rest, and
    // later widens to the longest name up to a share of the view; the last column fills the view.
    // Widths and sort remembered from the last run win.
    void SetUpColumns();
    // How much wider the headings make the columns than the English ones do, for which the
    // list's designed width is made.
    int HeadingsGrowth() const;
    // Starts renaming row `index` in place.
    void BeginRename(int index);
    // The name the row had when renaming began.
    const std::string& NameBeforeEdit() const { return nameBeforeEdit_; }
    bool IsRenaming() const { return state() == QAbstractItemView::EditingState; }
    QWidget* NameEditor() const;
    // Gives the open name editor the keyboard, its text selected, so that typing replaces it.
    void TakeKeyboard();
    // Puts `tip` in the window's message pane as a menu prompt goes there; empty gives it back.
    void ShowStatusTip(const QString& tip);
    // The focused row when it is also selected, else -1.
    int CurrentIndex() const;
    // Selected rows in ascending order.
    std::vector<int> SelectedIndexes() const;
    void SortByColumn(int column);

Q_SIGNALS:
    // Renaming ended with `text` (not cancelled).
    void nameEdited(int row, const QString& text);
    // A double click on a row outside its check box.
    void rowDoubleClicked(int row);

protected:
    using QTableView::edit;
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class CNameDelegate;
    bool IsOnCheckBox(const QModelIndex& index, const QPoint& position) const;
    void ShowSort(int column, bool descending);
    void RestoreColumns();
    // Widens the Name column to fit the names of rows `first` to `last`.
    void FitNames(int first, int last);
    void ApplyNameWidth();
    void OnSectionResized(int column);

    std::array<int, 6> sortDescending_{};  // per column: 0 = the next click sorts ascending
    std::string nameBeforeEdit_;
    int nameBaseWidth_ = 0;         // the Name column's width at set-up; the fit never goes below it
    int nameFit_ = 0;               // the width the longest name listed so far needs
    bool nameWidthChosen_ = false;  // the user sized the Name column: no more fitting
    bool settingWidths_ = false;    // our own resizing, not the user's
    bool columnsSetUp_ = false;
};

}  // namespace tonaro
