#include <gtest/gtest.h>

#include <QDir>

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

}  // namespace
}  // namespace tonaro::test
