#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/common/ResourceIds.h"
#include "app/help/HelpTopics.h"
#include "gui/QtPrinters.h"
#include "help/HelpPageLinks.h"

namespace tonaro::test {
namespace {

using namespace ids;

// Every help identifier the program asks for: the main view's controls, the dialogs, the status bar
// and the frame's parts.
constexpr uint32_t kProgramHelpIds[] = {
    kHelpAdd,
    kHelpDelete,
    kHelpRename,
    kHelpPlay,
    kHelpStop,
    kHelpInstall,
    kHelpList,
    kHelpAdjustRate,
    kHelpAdjustVolume,
    kHelpTimeLabel,
    DialogHelpId(kAboutDlg),
    DialogHelpId(kAddWarningDlg),
    DialogHelpId(kInstallUserDlg),
    DialogHelpId(kInstallDoneDlg),
    DialogHelpId(kInstallFailedDlg),
    DialogHelpId(kProgressDlg),
    DialogHelpId(kPalmDesktopMissingDlg),
    DialogHelpId(kVolumeDlg),
    DialogHelpId(kSampleRateDlg),
    kHelpStatusBar,
    kHelpNothing,
    kHelpNonClientBase + kHitCaption,
    kHelpNonClientBase + kHitMinimizeBox,
    kHelpMaximizeBox,
    kHelpRestoreBox,
    kHelpNonClientBase + kHitBorder,
    kHelpNonClientBase + kHitCloseBox,
    kHelpSizeBox,
};

bool PageExists(const QUrl& url) {
    return url.scheme() == "qrc" && QFile::exists(QLatin1Char(':') + url.path());
}

// The target exists, and so does its section when the link names one.
::testing::AssertionResult Resolves(const QUrl& url) {
    if (!PageExists(url)) return ::testing::AssertionFailure() << "no page " << url.toString().toStdString();
    if (url.hasFragment() && !HelpPageLinks::OfPage(url).sections.contains(url.fragment())) {
        return ::testing::AssertionFailure() << "no section " << url.toString().toStdString();
    }
    return ::testing::AssertionSuccess();
}

TEST(HelpTopics, EveryHelpIdentifierOfTheProgramHasAPage) {
    for (const uint32_t helpId : kProgramHelpIds) {
        const std::optional<QUrl> url = CHelpTopics::Url(helpId);
        ASSERT_TRUE(url) << std::hex << helpId;
        EXPECT_TRUE(Resolves(*url)) << std::hex << helpId;
    }
    EXPECT_TRUE(Resolves(CHelpTopics::ContentsUrl()));
    EXPECT_FALSE(CHelpTopics::Url(DialogHelpId(kMainForm)));
}

TEST(HelpTopics, EveryLinkOfEveryPageResolves) {
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    for (const QString& name : pages) {
        const QUrl page(QStringLiteral("qrc:/help/") + name);
        const HelpPageLinks found = HelpPageLinks::OfPage(page);
        EXPECT_FALSE(found.links.empty()) << name.toStdString();
        for (const QUrl& link : found.links) EXPECT_TRUE(Resolves(link)) << "in " << name.toStdString();
    }
}

}  // namespace
}  // namespace tonaro::test
