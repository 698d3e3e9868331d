#pragma once

#include "app/common/PlayEvents.h"
#include "app/common/TonaroDialog.h"

class QLabel;
class QPushButton;

namespace tonaro {

class CAudioRow;
class CPreviewPlayer;

// The frame of both adjustment dialogs: a working copy of one entry's sound that Play previews
// through the view's player, with the time label counting, and that OK hands to the entry. OK,
// Cancel, Escape and the close box stop the preview first. While the preview plays, the controls
// that change the working copy are disabled.
class CAdjustDialog : public CTonaroDialog {
    Q_OBJECT

public:
    // OK: stop, commit, close with Accepted (Rejected when nothing could be committed).
    void accept() override;
    void reject() override;

protected:
    CAdjustDialog(int dialogId, CAudioRow& row, CPreviewPlayer& player, QWidget* parent);

    CAudioRow& Row() const { return row_; }
    CPreviewPlayer& Player() const { return player_; }
    CPlayReceiver& Receiver() { return receiver_; }
    QPushButton* PlayButton() const { return play_; }
    QPushButton* StopButton() const { return stop_; }
    QLabel* TimeLabel() const { return time_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The title from string `titleId` ("%s - ...") with the entry's name, fitted to the caption of
    // the dialog at its current width.
    void FitTitle(int titleId);
    // Tab order: the dialog's own controls `first`, then Stop, Play, OK and Cancel.
    void ChainTabOrder(const QList<QWidget*>& first);
    // Stops a playing preview and gives Play back the focus.
    void StopPreview();
    // Stops the player only; derived dialogs call it in their destructors, before their working
    // copy goes.
    void StopPlayer();

    // Brings the working copy up to the dialog's settings and plays it to Receiver().
    virtual void StartPreview() = 0;
    virtual void EnableAdjusting(bool enabled) = 0;
    // Hands the working copy to the entry; false when nothing was committed.
    virtual bool Commit() = 0;

    bool event(QEvent* event) override;

private:
    void OnPlay();
    // Stop, Play and the adjusting controls as the player's state asks.
    void ShowPlayState();
    QPushButton* MakeButton(const QString& text, const char* name);

    CAudioRow& row_;
    CPreviewPlayer& player_;
    CWindowPlayReceiver receiver_;
    QPushButton* stop_;
    QPushButton* play_;
    QLabel* time_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace tonaro
