/*
 * Asks, through a message box, whether one database may replace an existing file. One table maps
 * the box's standard buttons to answers and is used both to add the buttons and to read the result
 * back.
 */
#include "app/install/ReplaceQuestionBox.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <optional>

#include "app/common/ModalSeams.h"
#include "app/common/StringTable.h"

namespace tonaro {

namespace {

struct ReplaceButton {
    QMessageBox::StandardButton button;
    std::optional<TemplateText> text;  // none: the standard text
    const char* objectName;
    ReplaceAnswer answer;
};

// Cancel keeps Qt's own text; the other three buttons get the program's words.
constexpr ReplaceButton kButtons[] = {
    {QMessageBox::Yes, TemplateText::kButtonReplace, "replaceButton", ReplaceAnswer::kReplace},
    {QMessageBox::No, TemplateText::kButtonSkip, "skipButton", ReplaceAnswer::kSkip},
    {QMessageBox::YesToAll, TemplateText::kButtonReplaceAll, "replaceAllButton", ReplaceAnswer::kReplaceAll},
    {QMessageBox::Cancel, {}, "cancelButton", ReplaceAnswer::kCancel},
};

}  // namespace

ReplaceAnswer CReplaceQuestionBox::AskReplace(const std::string& fileName) {
    QMessageBox box(
        QMessageBox::Question, LoadStr(TemplateText::kReplaceTitle),
        LoadStr(TemplateText::kReplaceText)
            .arg(QString::fromUtf8(fileName.data(), qsizetype(fileName.size())), QDir::toNativeSeparators(folder_)),
        QMessageBox::NoButton, owner_);
    box.setObjectName(QStringLiteral("replaceQuestion"));
    for (const ReplaceButton& entry : kButtons) {
        QAbstractButton* button = box.addButton(entry.button);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        if (entry.text) button->setText(LoadStr(*entry.text));
    }
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // RunDialog's result is compared with each standard button in turn; any value not in the table
    // falls through to Cancel below.
    const int result = CModalSeams::RunDialog(box);
    for (const ReplaceButton& entry : kButtons)
        if (result == entry.button) return entry.answer;
    return ReplaceAnswer::kCancel;
}

}  // namespace tonaro
