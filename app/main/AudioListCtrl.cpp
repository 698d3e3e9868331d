/*
 * Shows the audio rows as a table whose fixed columns are sized from sample texts and whose Name
 * column grows with its contents. Clicking a heading sorts the model with that column's comparison
 * and flips the direction for that column's next click. The heading state, and whether the user
 * chose the Name width, are saved on destruction and restored in SetUpColumns. Renaming goes
 * through CNameDelegate, which holds the typed name to the list's byte limit and emits nameEdited.
 * Key and double-click handlers adjust the selection and report opened rows.
 */
#include "app/main/AudioListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QValidator>
#include <algorithm>
#include <iterator>

#include "app/common/AppSettings.h"
#include "app/common/CellTexts.h"
#include "app/common/StringTable.h"
#include "app/main/AudioListModel.h"
#include "app/main/HandheldLanguage.h"
#include "audio/LegacyCodePage.h"
#include "audio/WaveItem.h"
#include "palm/AudioList.h"
#include "palm/AudioRow.h"

namespace tonaro {

namespace {

// Sort comparisons by column, in ascending sense.
int Sign(auto a, auto b) {
    // A three-way result from operator< alone: Sign(3, 5) is -1, Sign(5, 3) is 1, and equal values
    // give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool IsWave(const CAudioRow& row) {
    return row.Class() == AudioClass::Wave;
}

uint32_t FileRate(const CAudioRow& row) {
    const auto* wave = dynamic_cast<const CWaveItem*>(row.Item());
    // A row whose item is not a CWaveItem counts as rate 0.
    return wave ? wave->GetFileRate() : 0;
}

int CompareNames(const CAudioRow& a, const CAudioRow& b) {
    return QString::fromStdString(a.GetName()).compare(QString::fromStdString(b.GetName()), Qt::CaseInsensitive);
}
int CompareClasses(const CAudioRow& a, const CAudioRow& b) {
    return Sign(int(a.Class()), int(b.Class()));
}
// WAVE rows first, by the rate of their loaded file; SMF rows are alike.
int CompareRates(const CAudioRow& a, const CAudioRow& b) {
    if (IsWave(a) != IsWave(b)) return IsWave(a) ? -1 : 1;
    // Two SMF rows compare equal here, so their order comes from how Sort treats ties.
    return IsWave(a) ? Sign(FileRate(a), FileRate(b)) : 0;
}
int ComparePlayTimes(const CAudioRow& a, const CAudioRow& b) {
    return Sign(a.PlayTime(), b.PlayTime());
}
int CompareSizes(const CAudioRow& a, const CAudioRow& b) {
    return Sign(a.ConvertedSize(), b.ConvertedSize());
}
// WAVE rows first; rows of one class by their volume.
int CompareVolumes(const CAudioRow& a, const CAudioRow& b) {
    if (IsWave(a) != IsWave(b)) return IsWave(a) ? -1 : 1;
    return Sign(a.GetVolume(), b.GetVolume());
}

// SortByColumn indexes this by column number, so the entries follow the model's column order.
constexpr int (*kComparisons[CAudioListModel::kColumnCount])(const CAudioRow&, const CAudioRow&) = {
    CompareNames, CompareClasses, CompareRates, ComparePlayTimes, CompareSizes, CompareVolumes,
};

// The widest text each column must show; the name column takes what is left.
QString WidthSample(int column) {
    switch (column) {
        case CAudioListModel::kClass:
            return QStringLiteral("WAVE");
        case CAudioListModel::kRate:
            return RateText(11025);
        case CAudioListModel::kPlayTime:
            return QStringLiteral("59:59");
        case CAudioListModel::kSize:
            return SizeText(64000);
        case CAudioListModel::kVolume:
            return QStringLiteral("-12 dB");
        default:
            return {};
    }
}

// Pixels added on each side of a measured text.
constexpr int kSystemEdge = 2;
// The Name column widens to fit the names up to this share of the view, in percent.
constexpr int kNameShare = 40;

// Keeps the typed name within the list's byte limit as it is typed or pasted: what was inserted
// last (the characters before the cursor) gives way, whole characters at a time.
class CNameValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        // Clamping keeps the split below inside the text, whatever pos arrives.
        pos = std::clamp(pos, 0, int(input.size()));
        const LegacyCodePage codePage = CurrentLegacyCodePage();
        // The text after the cursor is kept whole; only the head is cut to what the limit leaves.
        // With a limit of L bytes and 10 bytes after the cursor, the head keeps at most L - 10
        // bytes, and the cursor moves to the end of what is kept.
        const size_t tailBytes = EncodeLegacy(input.mid(pos).toStdString(), codePage).size();
        // A tail already over the limit cannot be brought under it by cutting the head, so the
        // input is refused.
        if (tailBytes > CAudioList::kNameBytes) return Invalid;
        const std::string head = input.left(pos).toStdString();
        const std::string kept = CutToLegacyBytes(head, CAudioList::kNameBytes - tailBytes, codePage);
        // Nothing had to be cut: the text and cursor stay as given.
        if (kept.size() == head.size()) return Acceptable;
        const QString keptHead = QString::fromStdString(kept);
        input = keptHead + input.mid(pos);
        pos = int(keptHead.size());
        return Acceptable;
    }
    // A text set from outside (not typed) is cut before it is committed.
    void fixup(QString& input) const override {
        input = QString::fromStdString(CAudioList::FitName(input.toStdString()));
    }
};

}  // namespace

// The in-place name editor. Committing hands the text to the list's owner instead of the model.
class CAudioListCtrl::CNameDelegate final : public QStyledItemDelegate {
public:
    explicit CNameDelegate(CAudioListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("nameEditor"));
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setValidator(new CNameValidator(line));
            // What the handheld cannot show is said as it is typed, in the window's message pane.
            connect(line, &QLineEdit::textChanged, list_, [this](const QString& text) {
                list_->ShowStatusTip(CHandheldLanguageTexts::MissingCharacters(text));
            });
        }
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Clears the missing-characters tip so it does not outlive the editor.
        list_->ShowStatusTip({});
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) Q_EMIT list_->nameEdited(index.row(), line->text());
    }

private:
    CAudioListCtrl* list_;
};

CAudioListCtrl::CAudioListCtrl(QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("audioList"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts only on a click on an already selected cell or the edit key, never on a
    // double click. Double clicks are left for rowDoubleClicked.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font height plus 4 pixels tall and never follow their contents.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no sort indicator until a column is sorted or a sort is restored.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setItemDelegateForColumn(CAudioListModel::kName, new CNameDelegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CAudioListCtrl::SortByColumn);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int /*oldWidth*/, int /*newWidth*/) { OnSectionResized(column); });
}

CAudioListCtrl::~CAudioListCtrl() {
    // Saved only once SetUpColumns has run, so a list whose columns were never sized leaves the
    // saved layout alone.
    if (columnsSetUp_) WriteListColumns({horizontalHeader()->saveState(), nameWidthChosen_});
}

CAudioListModel* CAudioListCtrl::Model() const {
    return static_cast<CAudioListModel*>(model());
}

void CAudioListCtrl::SetModel(CAudioListModel* model) {
    setModel(model);
    // New rows may widen Name, and edits re-measure only when they touch the Name column. A reset
    // forgets the measured width, so Name shrinks back to its base and grows again with later
    // rows.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& /*parent*/, int first, int last) { FitNames(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (from.column() == CAudioListModel::kName) FitNames(from.row(), to.row());
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        nameFit_ = 0;
        ApplyNameWidth();
    });
}

int CAudioListCtrl::HeadingsGrowth() const {
    // Shows how much wider the translated headings make the table than the English ones. Each
    // column contributes the wider of its sample and its heading, translated minus English; the
    // sum is floored at 0. For example, a 40 px sample with a 30 px English and a 55 px translated
    // heading adds 15.
    const QFontMetrics metrics(horizontalHeader()->font());
    int growth = 0;
    for (int column = 0; column < CAudioListModel::kColumnCount; ++column) {
        const int sample = fontMetrics().horizontalAdvance(WidthSample(column));
        const int id = CAudioListModel::HeadingId(column);
        growth += std::max(sample, metrics.horizontalAdvance(LoadStr(id))) -
                  std::max(sample, metrics.horizontalAdvance(LoadEnglishStr(id)));
    }
    return std::max(0, growth);
}

void CAudioListCtrl::SetUpColumns() {
    settingWidths_ = true;
    const QFontMetrics metrics(font());
    const QFontMetrics headingMetrics(horizontalHeader()->font());
    int others = 0;
    // Starts at kClass, so Name is left out and gets the remainder.
    for (int column = CAudioListModel::kClass; column < CAudioListModel::kColumnCount; ++column) {
        const QString heading = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int width =
            std::max(metrics.horizontalAdvance(WidthSample(column)), headingMetrics.horizontalAdvance(heading)) +
            2 * kSystemEdge + 8 + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin);
        setColumnWidth(column, width);
        others += width;
    }
    // Name takes what is left of the visible width, never less than 0. For example, a 600 px view
    // with 350 px of other columns gives 250.
    nameBaseWidth_ = std::max(0, contentsRect().width() - others);
    setColumnWidth(CAudioListModel::kName, nameBaseWidth_);
    horizontalHeader()->setStretchLastSection(true);
    settingWidths_ = false;
    columnsSetUp_ = true;
    // Restoring may replace every width just set; ApplyNameWidth then refits Name unless the user
    // chose its width.
    RestoreColumns();
    ApplyNameWidth();
}

void CAudioListCtrl::RestoreColumns() {
    const ListColumnsSetting saved = ReadListColumns();
    QHeaderView* header = horizontalHeader();
    settingWidths_ = true;
    // settingWidths_ keeps the resize signals of the restore from counting as the user choosing a
    // Name width.
    const bool restored = !saved.headerState.isEmpty() && header->restoreState(saved.headerState);
    settingWidths_ = false;
    if (!restored) return;
    // The saved state carries the heading's behaviour too: ours stands whatever a file says, and
    // every column stays in view.
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    header->setSectionsMovable(false);
    for (int column = 0; column < CAudioListModel::kColumnCount; ++column) {
        // Puts each column back at its own position, undoing any order the saved state held.
        header->moveSection(header->visualIndex(column), column);
        header->showSection(column);
    }
    nameWidthChosen_ = saved.nameWidthChosen;
    const int column = header->sortIndicatorSection();
    if (column < 0 || column >= CAudioListModel::kColumnCount) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    const bool descending = header->sortIndicatorOrder() == Qt::DescendingOrder;
    // sortDescending_ holds the direction of the next click, so after a restored descending sort
    // the next click sorts ascending.
    sortDescending_[size_t(column)] = descending ? 0 : 1;
    ShowSort(column, descending);
}

void CAudioListCtrl::FitNames(int first, int last) {
    auto* delegate = itemDelegateForColumn(CAudioListModel::kName);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, CAudioListModel::kName);
        // Keeps the widest name hint seen so far; it only grows until a model reset.
        if (index.isValid()) nameFit_ = std::max(nameFit_, delegate->sizeHint(option, index).width() + 2 * kSystemEdge);
    }
    ApplyNameWidth();
}

void CAudioListCtrl::ApplyNameWidth() {
    if (!columnsSetUp_ || nameWidthChosen_) return;
    // Name stays between its base width and 40 percent of the viewport, and the base wins when it
    // is larger. For example, base 200, viewport 800 and fit 500 give a limit of 320 and a width
    // of 320.
    const int limit = std::max(nameBaseWidth_, viewport()->width() * kNameShare / 100);
    const int width = std::clamp(nameFit_, nameBaseWidth_, limit);
    // Skipping an unchanged width avoids a needless resize and relayout.
    if (columnWidth(CAudioListModel::kName) == width) return;
    settingWidths_ = true;
    setColumnWidth(CAudioListModel::kName, width);
    settingWidths_ = false;
}

void CAudioListCtrl::OnSectionResized(int column) {
    // Only a resize that does not come from this class's own width setting marks Name as chosen;
    // ApplyNameWidth leaves it alone from then on.
    if (column == CAudioListModel::kName && columnsSetUp_ && !settingWidths_) nameWidthChosen_ = true;
}

void CAudioListCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // The 40 percent limit depends on the viewport, so each resize refits Name.
    ApplyNameWidth();
}

void CAudioListCtrl::BeginRename(int index) {
    const QModelIndex cell = model()->index(index, CAudioListModel::kName);
    if (!cell.isValid()) return;
    setFocus();
    // Only the focus moves: with a modifier held (Ctrl+R) the view's own move would toggle the
    // row's selection, and the commands of the row would go with it.
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    // AllEditTriggers bypasses the view's own edit triggers, so a command can start the rename on
    // any row.
    if (!edit(cell, AllEditTriggers, nullptr)) return;
    TakeKeyboard();
}

void CAudioListCtrl::ShowStatusTip(const QString& tip) {
    QStatusTipEvent event(tip);
    // Sent to the top-level window instead of this view, so the tip reaches the window's message
    // pane; an empty tip clears it.
    QCoreApplication::sendEvent(window(), &event);
}

void CAudioListCtrl::TakeKeyboard() {
    auto* editor = qobject_cast<QLineEdit*>(NameEditor());
    if (!editor) return;
    // A menu that started the rename may have taken the activation with it.
    if (!window()->isActiveWindow()) window()->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
    // Selecting the whole name lets the first keystroke replace it.
    editor->selectAll();
}

QWidget* CAudioListCtrl::NameEditor() const {
    // A closed editor lingers until deleted later; the open one belongs to the current row's name.
    if (!IsRenaming()) return nullptr;
    return indexWidget(model()->index(currentIndex().row(), CAudioListModel::kName));
}

bool CAudioListCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool starting = index.isValid() && index.column() == CAudioListModel::kName && state() != EditingState;
    // The name is read before QTableView::edit opens the editor and kept only if editing really
    // started. The EditingState check stops a running edit from overwriting nameBeforeEdit_.
    const std::string before = starting && Model()->Row(index.row()) ? Model()->Row(index.row())->GetName() : "";
    const bool editing = QTableView::edit(index, trigger, event);
    if (starting && editing) nameBeforeEdit_ = before;
    return editing;
}

int CAudioListCtrl::CurrentIndex() const {
    const QModelIndex current = currentIndex();
    // The focused row counts only while it is selected; a focused but unselected row gives -1.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {})) return -1;
    return current.row();
}

std::vector<int> CAudioListCtrl::SelectedIndexes() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // Sorted ascending, whatever order the selection model reports.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CAudioListCtrl::SortByColumn(int column) {
    if (column < 0 || column >= CAudioListModel::kColumnCount || !Model()) return;
    const bool descending = sortDescending_[size_t(column)] != 0;
    // The stored flag is this click's direction and flips afterwards, so clicks on one heading
    // alternate: a flag of 0 sorts ascending and leaves 1 for the next click.
    Model()->Sort(kComparisons[column], descending);
    sortDescending_[size_t(column)] ^= 1;
    ShowSort(column, descending);
}

void CAudioListCtrl::ShowSort(int column, bool descending) {
    horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Model()->MarkSorted(column, descending);
}

bool CAudioListCtrl::IsOnCheckBox(const QModelIndex& index, const QPoint& position) const {
    if (index.column() != CAudioListModel::kName) return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The style gives the indicator's rectangle only when the option says the cell has one, hence
    // the HasCheckIndicator feature added above.
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    // The check box and everything left of the name's text.
    return position.x() < box.right() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

void CAudioListCtrl::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    // A move that stays on the focused row (Home on the first row, any move in a list of one)
    // selects it, so that the keyboard alone reaches every row's commands.
    constexpr int kMoves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    const bool move = std::find(std::begin(kMoves), std::end(kMoves), event->key()) != std::end(kMoves);
    // Only unmodified moves: with Shift or Ctrl held, the view's own selection handling stands.
    if (move && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && !selectionModel()->hasSelection())
        selectionModel()->select(currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CAudioListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on the check box or left of the name goes to the base class instead of
    // emitting rowDoubleClicked.
    if (index.isValid() && event->button() == Qt::LeftButton && !IsOnCheckBox(index, event->position().toPoint())) {
        Q_EMIT rowDoubleClicked(index.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace tonaro
