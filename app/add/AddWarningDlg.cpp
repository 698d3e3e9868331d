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

constexpr qsizetype kColumnNames = 13;
constexpr int kColumnLines = 15;

QString Lines(const QStringList& names, qsizetype first, qsizetype count) {
    QString text;
    for (qsizetype i = first; i < first + count && i < names.size(); ++i) text += names[i] + QLatin1Char('\n');
    return text;
}

// All names when they fit one column, else the first 12 and "...".
QString OneColumn(const QStringList& names) {
    if (names.size() <= kColumnNames) return Lines(names, 0, names.size());
    return Lines(names, 0, kColumnNames - 1) + QStringLiteral("...");
}

// Names that flow from the left column into the right one.
std::pair<QString, QString> TwoColumns(const QStringList& names) {
    const QString left = Lines(names, 0, kColumnNames);
    if (names.size() <= 2 * kColumnNames) return {left, Lines(names, kColumnNames, kColumnNames)};
    return {left, Lines(names, kColumnNames, kColumnNames - 1) + QStringLiteral("...")};
}

QLabel* ColumnText(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * kColumnLines);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

WarningColumns ArrangeWarningColumns(const QStringList& unsupported, const QStringList& duplicates) {
    if (!unsupported.isEmpty() && !duplicates.isEmpty()) {
        return {LoadStr(kIdsUnsupportedHeading), OneColumn(unsupported), LoadStr(kIdsDuplicateHeading),
                OneColumn(duplicates)};
    }
    const bool onlyDuplicates = unsupported.isEmpty();
    const auto [left, right] = TwoColumns(onlyDuplicates ? duplicates : unsupported);
    return {LoadStr(onlyDuplicates ? kIdsDuplicateHeading : kIdsUnsupportedHeading), left, QString(), right};
}

QString ArrangeUnreadableText(const QStringList& unreadable) {
    return OneColumn(unreadable);
}

CAddWarningDlg::CAddWarningDlg(const QStringList& unsupported, const QStringList& duplicates, QWidget* parent,
                               const QStringList& unreadable)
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
    rightHeading->setVisible(!columns.rightHeading.isEmpty());
    auto* grid = new QGridLayout(frame);
    grid->addWidget(leftHeading, 0, 0);
    grid->addWidget(rightHeading, 0, 1);
    grid->addWidget(ColumnText(columns.leftText, QStringLiteral("leftText"), frame), 1, 0);
    grid->addWidget(ColumnText(columns.rightText, QStringLiteral("rightText"), frame), 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    frame->setVisible(!unsupported.isEmpty() || !duplicates.isEmpty());

    auto* unreadableFrame = new QFrame(this);
    unreadableFrame->setFrameShape(QFrame::StyledPanel);
    unreadableFrame->setFrameShadow(QFrame::Sunken);
    auto* unreadableHeading = new QLabel(LoadStr(TemplateText::kUnreadableHeading), unreadableFrame);
    unreadableHeading->setObjectName(QStringLiteral("unreadableHeading"));
    auto* unreadableText = new QLabel(ArrangeUnreadableText(unreadable), unreadableFrame);
    unreadableText->setObjectName(QStringLiteral("unreadableText"));
    unreadableText->setTextFormat(Qt::PlainText);
    unreadableText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* unreadableLayout = new QVBoxLayout(unreadableFrame);
    unreadableLayout->addWidget(unreadableHeading);
    unreadableLayout->addWidget(unreadableText, 1);
    unreadableFrame->setVisible(!unreadable.isEmpty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(frame, 1);
    layout->addWidget(unreadableFrame, 1);
    layout->addWidget(buttons);
    setMinimumWidth(Units().X(257));
}

}  // namespace tonaro
