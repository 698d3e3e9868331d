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

// The topics of the program's controls and dialogs are checked against the real windows in
// MainWindowHelpTest and DialogHelpTest; here the pages themselves.
TEST(HelpTopics, TheContentsAndEveryLinkOfEveryPageResolve) {
    EXPECT_TRUE(Resolves(CHelpTopics::ContentsUrl()));
    EXPECT_FALSE(CHelpTopics::Url(DialogHelpId(kMainForm)));
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    for (const QString& name : pages) {
        const QUrl page(QStringLiteral("qrc:/help/") + name);
        const HelpPageLinks found = HelpPageLinks::OfPage(page);
        EXPECT_FALSE(found.links.empty()) << name.toStdString();
        for (const QUrl& link : found.links) EXPECT_TRUE(Resolves(link)) << "in " << name.toStdString();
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
