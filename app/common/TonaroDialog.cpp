#include "app/common/TonaroDialog.h"

#include "app/common/ResourceIds.h"

namespace tonaro {

namespace {

CTonaroDialog::HelpHook helpHook = nullptr;

}  // namespace

void CTonaroDialog::SetHelpHook(HelpHook hook) {
    helpHook = hook;
}

CTonaroDialog::CTonaroDialog(int dialogId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      dialogId_(dialogId) {
    setObjectName(QStringLiteral("dialog%1").arg(dialogId));
    // A dialog blocks only the window it belongs to, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);
    if (helpHook) helpHook(*this);
}

uint32_t CTonaroDialog::HelpId() const {
    return ids::DialogHelpId(dialogId_);
}

void CTonaroDialog::SetClientSize(int width, int height) {
    setFixedSize(Units().Size(width, height));
}

}  // namespace tonaro
