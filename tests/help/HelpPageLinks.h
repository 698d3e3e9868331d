#pragma once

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

}  // namespace tonaro::test
