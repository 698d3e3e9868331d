#pragma once

#include <QUrl>
#include <QMainWindow>

class QPushButton;
class QTextBrowser;

namespace tonaro {

// The help pages in a window of their own, with Back, Forward and Contents. It has no owner, so
// that a dialog which blocks the main window leaves it usable, and it does not keep the program
// running once the main window has closed. A main window, so that screen readers present it as one.
class CHelpWindow final : public QMainWindow {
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
