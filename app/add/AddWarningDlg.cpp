/*
 * Builds the warnings dialog for one batch. ArrangeWarningColumns decides what fills the two name
 * columns, and ReasonGroup makes a framed group for each kind of failure that carries reasons. The
 * constructor stacks the intro, the column frame, the three groups and OK. All lists are plain,
 * selectable text, cut by the same 13-line rule.
 */
#include "app/add/AddWarningDlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/ResourceIds.h"
#include "app/common/StringTable.h"

namespace tonaro {

namespace {

// Names per column; the label's minimum height is set separately by kColumnLines.
constexpr qsizetype kColumnNames = 13;
constexpr int kColumnLines = 15;

QString Lines(const QStringList& names, qsizetype first, qsizetype count) {
    QString text;
    // A count running past the list's end simply stops at its last name.
    for (qsizetype i = first; i < first + count && i < names.size(); ++i) text += names[i] + QLatin1Char('\n');
    return text;
}

// All names when they fit one column, else the first 12 and "...".
QString OneColumn(const QStringList& names) {
    if (names.size() <= kColumnNames) return Lines(names, 0, names.size());
    // With 20 names this gives the first 12 and "...", with no line break after the "...".
    return Lines(names, 0, kColumnNames - 1) + QStringLiteral("...");
}

// Names that flow from the left column into the right one.
std::pair<QString, QString> TwoColumns(const QStringList& names) {
    const QString left = Lines(names, 0, kColumnNames);
    // With 20 names, the left column gets 13 and the right 7. With 30 names, the right column gets
    // 12 and "...", since the 14th to 26th names fill it.
    if (names.size() <= 2 * kColumnNames) return {left, Lines(names, kColumnNames, kColumnNames)};
    return {left, Lines(names, kColumnNames, kColumnNames - 1) + QStringLiteral("...")};
}

QLabel* ColumnText(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The column keeps room for 15 lines however few names it shows, so both columns line up at
    // one height.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * kColumnLines);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A group of files under its heading, each line "title: reason"; hidden when there are none. Its
// labels are named `name` + "Heading" and `name` + "Text".
QFrame* ReasonGroup(const QString& heading, const QStringList& lines, const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* headingLabel = new QLabel(heading, frame);
    headingLabel->setObjectName(name + QStringLiteral("Heading"));
    // All three groups use the unreadable-files rule, so each shows at most 13 lines.
    auto* text = new QLabel(ArrangeUnreadableText(lines), frame);
    text->setObjectName(name + QStringLiteral("Text"));
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(headingLabel);
    layout->addWidget(text, 1);
    // An empty group is hidden, and the layout gives its space to the others.
    frame->setVisible(!lines.isEmpty());
    return frame;
}

}  // namespace

WarningColumns ArrangeWarningColumns(const QStringList& unsupported, const QStringList& duplicates) {
    // With both kinds present, each gets one column under its own heading.
    if (!unsupported.isEmpty() && !duplicates.isEmpty()) {
        return {LoadStr(kIdsUnsupportedHeading), OneColumn(unsupported), LoadStr(kIdsDuplicateHeading),
                OneColumn(duplicates)};
    }
    const bool onlyDuplicates = unsupported.isEmpty();
    // With one kind, or with none, the names flow across both columns. When both lists are empty,
    // the result is unused because the constructor hides the frame.
    const auto [left, right] = TwoColumns(onlyDuplicates ? duplicates : unsupported);
    return {LoadStr(onlyDuplicates ? kIdsDuplicateHeading : kIdsUnsupportedHeading), left, QString(), right};
}

QString ArrangeUnreadableText(const QStringList& unreadable) {
    return OneColumn(unreadable);
}

CAddWarningDlg::CAddWarningDlg(const QStringList& unsupported, const QStringList& duplicates, QWidget* parent,
                               const QStringList& unreadable, const QStringList& refused,
                               const QStringList& rateTooLow)
    : CTonaroDialog(ids::kAddWarningDlg, parent) {
    setWindowTitle(LoadStr(kIdsWarning));
    const WarningColumns columns = ArrangeWarningColumns(unsupported, duplicates);

    auto* intro = new QLabel(LoadStr(TemplateText::kAddWarningIntro), this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* leftHeading = new QLabel(columns.leftHeading, frame);
    leftHeading->setObjectName(QStringLiteral("leftHeading"));
    auto* rightHeading = new QLabel(columns.rightHeading, frame);
    rightHeading->setObjectName(QStringLiteral("rightHeading"));
    // Without a right heading, the right column continues the left one under a single heading.
    rightHeading->setVisible(!columns.rightHeading.isEmpty());
    auto* grid = new QGridLayout(frame);
    grid->addWidget(leftHeading, 0, 0);
    grid->addWidget(rightHeading, 0, 1);
    grid->addWidget(ColumnText(columns.leftText, QStringLiteral("leftText"), frame), 1, 0);
    grid->addWidget(ColumnText(columns.rightText, QStringLiteral("rightText"), frame), 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The column frame appears only when there are unsupported or duplicate names; the reason
    // groups stand on their own.
    frame->setVisible(!unsupported.isEmpty() || !duplicates.isEmpty());

    QFrame* unreadableFrame =
        ReasonGroup(LoadStr(TemplateText::kUnreadableHeading), unreadable, QStringLiteral("unreadable"), this);
    QFrame* refusedFrame =
        ReasonGroup(LoadStr(TemplateText::kRefusedDatabaseHeading), refused, QStringLiteral("refused"), this);

    QFrame* rateFrame =
        ReasonGroup(LoadStr(TemplateText::kRateTooLowHeading), rateTooLow, QStringLiteral("rateTooLow"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(frame, 1);
    layout->addWidget(unreadableFrame, 1);
    layout->addWidget(refusedFrame, 1);
    layout->addWidget(rateFrame, 1);
    layout->addWidget(buttons);
    setMinimumWidth(Units().X(257));
}

}  // namespace tonaro
