#pragma once

#include <QPointer>
#include <QString>

#include "palm/InstallRun.h"

class QWidget;

namespace tonaro {

// Save Databases to Folder's question before a database replaces a file of the user's folder: a
// message box with Replace (the default), Skip, Replace All and Cancel; Esc and the close box
// cancel.
class CReplaceQuestionBox final : public CReplaceQuestion {
public:
    CReplaceQuestionBox(QString folder, QWidget* owner) : folder_(std::move(folder)), owner_(owner) {}
    ReplaceAnswer AskReplace(const std::string& fileName) override;

private:
    QString folder_;  // as the user sees it
    QPointer<QWidget> owner_;
};

}  // namespace tonaro
