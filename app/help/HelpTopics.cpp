/*
 * Maps help identifiers to pages in the built-in help resource, using a translation in the current
 * program language where one exists. Url searches kTopics in order and returns none for an
 * identifier that is not listed. ContentsUrl always names index.html. PageUrl checks that the
 * translated file exists under :/help/, ignoring any #section. If it does not, PageUrl falls back
 * to the page at the top of the help folder.
 */
#include "app/help/HelpTopics.h"

#include <QFile>
#include <algorithm>
#include <iterator>

#include "app/common/ProgramLanguage.h"
#include "app/common/ResourceIds.h"

namespace tonaro {

namespace {

using namespace ids;

struct Topic {
    uint32_t helpId;
    const char* page;  // relative to the help folder, with an optional "#section"
};

// Identifiers must be unique here: find_if returns the first match, so a later duplicate would
// never be used.
constexpr Topic kTopics[] = {
    // The main view's controls.
    {kHelpAdd, "add.html"},
    {kHelpDelete, "delete.html"},
    {kHelpRename, "rename.html"},
    {kHelpAdjustRate, "adjust-rate.html"},
    {kHelpAdjustVolume, "adjust-volume.html"},
    {kHelpPlay, "play.html"},
    {kHelpStop, "stop.html"},
    {kHelpInstall, "install.html"},
    {kHelpList, "list.html"},
    {kHelpTimeLabel, "play-time.html"},
    // The dialogs.
    {DialogHelpId(kAboutDlg), "about.html"},
    {DialogHelpId(kAddWarningDlg), "add-warning.html"},
    {DialogHelpId(kInstallUserDlg), "install-user.html"},
    {DialogHelpId(kInstallDoneDlg), "install-done.html"},
    {DialogHelpId(kInstallFailedDlg), "install-failed.html"},
    {DialogHelpId(kProgressDlg), "progress.html"},
    {DialogHelpId(kPalmDesktopMissingDlg), "palm-desktop-missing.html"},
    {DialogHelpId(kVolumeDlg), "volume.html"},
    {DialogHelpId(kSampleRateDlg), "sample-rate.html"},
    {DialogHelpId(kExportDlg), "export.html"},
    // The status bar and the window frame; anything else of the main window shows the window.
    {kHelpStatusBar, "status-bar.html"},
    {kHelpNothing, "window.html"},
    {kHelpNonClientBase + kHitCaption, "window.html#caption"},
    {kHelpNonClientBase + kHitMinimizeBox, "window.html#minimize"},
    {kHelpMaximizeBox, "window.html#maximize"},
    {kHelpRestoreBox, "window.html#restore"},
    {kHelpNonClientBase + kHitCloseBox, "window.html#close"},
    {kHelpNonClientBase + kHitBorder, "window.html#border"},
    {kHelpSizeBox, "window.html#size"},
};

// The page in the program's language where there is one, else the English page.
QUrl PageUrl(const char* page) {
    // For example, if Current() returns de, window.html#caption becomes de/window.html#caption,
    // and the existence test looks for :/help/de/window.html with the fragment removed.
    const QString translated = CProgramLanguage::Current() + QLatin1Char('/') + QLatin1String(page);
    if (QFile::exists(QStringLiteral(":/help/") + translated.section(QLatin1Char('#'), 0, 0)))
        return QUrl(QStringLiteral("qrc:/help/") + translated);
    return QUrl(QStringLiteral("qrc:/help/") + QLatin1String(page));
}

}  // namespace

QUrl CHelpTopics::ContentsUrl() {
    return PageUrl("index.html");
}

std::optional<QUrl> CHelpTopics::Url(uint32_t helpId) {
    const auto found = std::find_if(std::begin(kTopics), std::end(kTopics),
                                    [helpId](const Topic& topic) { return topic.helpId == helpId; });
    // Returning none lets CHelpService::ShowTopic fall back to the contents page.
    if (found == std::end(kTopics)) return std::nullopt;
    return PageUrl(found->page);
}

}  // namespace tonaro
