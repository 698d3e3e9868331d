#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace tonaro {

// The help pages in a window of their own, with Back, Forward and Contents. It has no owner, so
// that a dialog which blocks the main window leaves it usable.
class CHelpWindow final : public QWidget {
    Q_OBJECT

public:
    CHelpWindow();

    // Opens `url` and brings the window to the front.
    void ShowPage(const QUrl& url);
    QUrl Source() const;

private:
    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    QPushButton* contents_;
};

}  // namespace tonaro
