#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace tonaro::test {

// The links and the named sections of one help page as the help window reads it.
struct HelpPageLinks {
    QList<QUrl> links;  // resolved against the page
    QStringList sections;

    static HelpPageLinks Of(const QTextDocument& document, const QUrl& page) {
        HelpPageLinks found;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isAnchor()) continue;
                if (!format.anchorHref().isEmpty()) found.links.push_back(page.resolved(QUrl(format.anchorHref())));
                found.sections += format.anchorNames();
            }
        }
        return found;
    }

    // Reads a page of the built-in help; no links when it does not exist.
    static HelpPageLinks OfPage(const QUrl& page) {
        QFile file(QLatin1Char(':') + page.path());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        return Of(document, page);
    }
};

// The built-in page exists, and so does its section when the link names one.
inline ::testing::AssertionResult Resolves(const QUrl& url) {
    if (url.scheme() != "qrc" || !QFile::exists(QLatin1Char(':') + url.path()))
        return ::testing::AssertionFailure() << "no page " << url.toString().toStdString();
    if (url.hasFragment() && !HelpPageLinks::OfPage(url).sections.contains(url.fragment()))
        return ::testing::AssertionFailure() << "no section " << url.toString().toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace tonaro::test
