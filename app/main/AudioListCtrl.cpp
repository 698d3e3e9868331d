#include "app/main/AudioListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>
#include <iterator>

#include "app/common/CellTexts.h"
#include "app/common/StringTable.h"
#include "app/main/AudioListModel.h"
#include "audio/WaveItem.h"
#include "palm/AudioRow.h"

namespace tonaro {

namespace {

// Sort comparisons by column, in ascending sense.
int Sign(auto a, auto b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool IsWave(const CAudioRow& row) {
    return row.Class() == AudioClass::Wave;
}

uint32_t FileRate(const CAudioRow& row) {
    const auto* wave = dynamic_cast<const CWaveItem*>(row.Item());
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

constexpr int (*kComparisons[CAudioListModel::kColumnCount])(const CAudioRow&, const CAudioRow&) = {
    CompareNames, CompareClasses, CompareRates, ComparePlayTimes, CompareSizes, CompareVolumes,
};

// The widest text each column must show; the name column takes what is left.
QString WidthSample(int column) {
    switch (column) {
        case CAudioListModel::kClass:
            return QStringLiteral("WAVE");
        case CAudioListModel::kRate:
            return QStringLiteral("11.025 kHz");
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

constexpr int kSystemEdge = 2;

}  // namespace

// The in-place name editor. Committing hands the text to the list's owner instead of the model.
class CAudioListCtrl::CNameDelegate final : public QStyledItemDelegate {
public:
    explicit CNameDelegate(CAudioListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setObjectName(QStringLiteral("nameEditor"));
        return editor;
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
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegateForColumn(CAudioListModel::kName, new CNameDelegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CAudioListCtrl::SortByColumn);
}

CAudioListModel* CAudioListCtrl::Model() const {
    return static_cast<CAudioListModel*>(model());
}

void CAudioListCtrl::SetModel(CAudioListModel* model) {
    setModel(model);
}

void CAudioListCtrl::SetUpColumns() {
    const QFontMetrics metrics(font());
    const QFontMetrics headingMetrics(horizontalHeader()->font());
    int others = 0;
    for (int column = CAudioListModel::kClass; column < CAudioListModel::kColumnCount; ++column) {
        const QString heading = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int width =
            std::max(metrics.horizontalAdvance(WidthSample(column)), headingMetrics.horizontalAdvance(heading)) +
            2 * kSystemEdge + 8 + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin);
        setColumnWidth(column, width);
        others += width;
    }
    setColumnWidth(CAudioListModel::kName, std::max(0, contentsRect().width() - others));
}

void CAudioListCtrl::BeginRename(int index) {
    const QModelIndex cell = model()->index(index, CAudioListModel::kName);
    if (!cell.isValid()) return;
    setFocus();
    // Only the focus moves: with a modifier held (Ctrl+R) the view's own move would toggle the
    // row's selection, and the commands of the row would go with it.
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    if (!edit(cell, AllEditTriggers, nullptr)) return;
    TakeKeyboard();
}

void CAudioListCtrl::TakeKeyboard() {
    auto* editor = qobject_cast<QLineEdit*>(NameEditor());
    if (!editor) return;
    // A menu that started the rename may have taken the activation with it.
    if (!window()->isActiveWindow()) window()->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
}

QWidget* CAudioListCtrl::NameEditor() const {
    // A closed editor lingers until deleted later; the open one belongs to the current row's name.
    if (!IsRenaming()) return nullptr;
    return indexWidget(model()->index(currentIndex().row(), CAudioListModel::kName));
}

bool CAudioListCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool starting = index.isValid() && index.column() == CAudioListModel::kName && state() != EditingState;
    const std::string before = starting && Model()->Row(index.row()) ? Model()->Row(index.row())->GetName() : "";
    const bool editing = QTableView::edit(index, trigger, event);
    if (starting && editing) nameBeforeEdit_ = before;
    return editing;
}

int CAudioListCtrl::CurrentIndex() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {})) return -1;
    return current.row();
}

std::vector<int> CAudioListCtrl::SelectedIndexes() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CAudioListCtrl::SortByColumn(int column) {
    if (column < 0 || column >= CAudioListModel::kColumnCount || !Model()) return;
    Model()->Sort(kComparisons[column], sortDescending_[size_t(column)] != 0);
    sortDescending_[size_t(column)] ^= 1;
}

bool CAudioListCtrl::IsOnCheckBox(const QModelIndex& index, const QPoint& position) const {
    if (index.column() != CAudioListModel::kName) return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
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
    if (move && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && !selectionModel()->hasSelection())
        selectionModel()->select(currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CAudioListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton && !IsOnCheckBox(index, event->position().toPoint())) {
        Q_EMIT rowDoubleClicked(index.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace tonaro
