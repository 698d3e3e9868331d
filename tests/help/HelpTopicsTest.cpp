#include <gtest/gtest.h>

#include <QDir>

#include "app/common/ProgramLanguage.h"
#include "app/common/ResourceIds.h"
#include "app/help/HelpTopics.h"
#include "gui/QtPrinters.h"
#include "help/HelpPageLinks.h"

namespace tonaro::test {
namespace {

using namespace ids;

// The English pages, and the translations that link back to them for the pages they lack.
constexpr const char* kHelpFolders[] = {"help", "help/ja", "help/de"};

// The topics of the program's controls and dialogs are checked against the real windows in
// MainWindowHelpTest and DialogHelpTest; here the pages themselves.
TEST(HelpTopics, TheContentsAndEveryLinkOfEveryPageResolve) {
    EXPECT_TRUE(Resolves(CHelpTopics::ContentsUrl()));
    EXPECT_FALSE(CHelpTopics::Url(DialogHelpId(kMainForm)));
    for (const char* folder : kHelpFolders) {
        SCOPED_TRACE(folder);
        const QString root = QStringLiteral("/") + QLatin1String(folder) + QLatin1Char('/');
        const QStringList pages = QDir(QLatin1Char(':') + root).entryList({QStringLiteral("*.html")});
        ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
        for (const QString& name : pages) {
            const QUrl page(QStringLiteral("qrc:") + root + name);
            const HelpPageLinks found = HelpPageLinks::OfPage(page);
            EXPECT_FALSE(found.links.empty()) << name.toStdString();
            for (const QUrl& link : found.links) EXPECT_TRUE(Resolves(link)) << "in " << name.toStdString();
        }
    }
}

// Every page and section that F1 reaches in the main window is there in each translation.
TEST(HelpTopics, TheTranslationsHoldEveryTopicOfTheMainWindow) {
    const uint32_t mainWindowTopics[] = {
        kHelpAdd,
        kHelpDelete,
        kHelpRename,
        kHelpAdjustRate,
        kHelpAdjustVolume,
        kHelpPlay,
        kHelpStop,
        kHelpInstall,
        kHelpList,
        kHelpTimeLabel,
        kHelpStatusBar,
        kHelpNothing,
        kHelpNonClientBase + kHitCaption,
        kHelpNonClientBase + kHitMinimizeBox,
        kHelpMaximizeBox,
        kHelpRestoreBox,
        kHelpNonClientBase + kHitCloseBox,
        kHelpNonClientBase + kHitBorder,
        kHelpSizeBox,
    };
    for (const char* language : {"ja", "de"}) {
        for (const uint32_t helpId : mainWindowTopics) {
            const std::optional<QUrl> english = CHelpTopics::Url(helpId);
            ASSERT_TRUE(english) << helpId;
            QUrl translated(QStringLiteral("qrc:/help/%1/%2").arg(QLatin1String(language), english->fileName()));
            translated.setFragment(english->fragment());
            EXPECT_TRUE(Resolves(translated));
        }
    }
}

// In Japanese or German a page of help/<language>/ opens where there is one, at the same section;
// the English page stands in for a page not translated.
TEST(HelpTopics, PagesOfTheProgramsLanguageComeFirst) {
    for (const QLocale::Language language : {QLocale::Japanese, QLocale::German}) {
        const CProgramLanguage catalogue{QLocale(language)};
        SCOPED_TRACE(catalogue.Name().toStdString());
        ASSERT_NE(catalogue.Name(), QStringLiteral("en"));
        const QDir translated(QStringLiteral(":/help/") + catalogue.Name());
        const struct {
            QUrl url;
            const char* page;
            const char* section;
        } cases[] = {
            {CHelpTopics::ContentsUrl(), "index.html", ""},
            {*CHelpTopics::Url(kHelpNothing), "window.html", ""},
            {*CHelpTopics::Url(kHelpNonClientBase + kHitCaption), "window.html", "caption"},
        };
        for (const auto& [url, page, section] : cases) {
            const QString folder =
                translated.exists(QLatin1String(page)) ? catalogue.Name() + QLatin1Char('/') : QString();
            EXPECT_EQ(url.toString(QUrl::RemoveFragment), QStringLiteral("qrc:/help/") + folder + QLatin1String(page));
            EXPECT_EQ(url.fragment(), QLatin1String(section));
            EXPECT_TRUE(Resolves(url)) << page;
        }
    }
}

}  // namespace
}  // namespace tonaro::test
