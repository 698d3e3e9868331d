/*
 * Parameterised tests, run once for English, once for Japanese and once for German, that check
 * that the main window and several dialogs are sized to their translated texts. For each language,
 * SetUp builds a CProgramLanguage after the fixture is set up, and TearDown drops it after the
 * fixture is torn down. ExpectNothingCut shows a window and processes events so that its layout
 * has run. It then checks the window against its screen, each visible label's right edge against
 * the window, and each visible button and one-line label against the width of its own text.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <optional>

#include "AppFixture.h"
#include "app/common/ProgramLanguage.h"
#include "app/common/ProgressDlg.h"
#include "app/common/StringTable.h"
#include "app/install/InstallResultDlgs.h"
#include "app/install/PalmDesktopMissingDlg.h"
#include "app/main/AboutDlg.h"
#include "gui/QtPrinters.h"

namespace tonaro::test {
namespace {

// No button or one-line label of `window` is narrower than its text; labels that wrap may be. The
// window fits its screen, and every label lies wholly inside the window.
void ExpectNothingCut(QWidget& window) {
    window.show();
    QApplication::processEvents();
    EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
    for (const auto* label : window.findChildren<QLabel*>()) {
        // Hidden labels have no laid-out geometry to check.
        if (!label->isVisible()) continue;
        // The label's top-right corner is mapped into window coordinates, so nested labels are
        // measured against the window's own width.
        EXPECT_LE(label->mapTo(&window, QPoint(label->width(), 0)).x(), window.width())
            << label->text().toStdString();
    }
    for (const auto* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        // The caption with a margin at least; sizeHint() would add the style's minimum width.
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        // The style's button margin is added to the text width so that a caption that only just
        // touches the edges still counts as cut.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_GE(button->width(), text + margin) << button->text().toStdString();
    }
    for (const auto* label : window.findChildren<QLabel*>()) {
        // Wrapping labels and empty labels are skipped, because a label that wraps may be narrower
        // than its one-line size hint.
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
}

class TextsFitTest : public AppFixture, public ::testing::WithParamInterface<QLocale::Language> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The language is built from the test parameter only after AppFixture::SetUp has run, and
        // the optional keeps it alive for the whole test.
        language_.emplace(QLocale(GetParam()));
    }
    void TearDown() override {
        AppFixture::TearDown();
        language_.reset();
    }

    std::optional<CProgramLanguage> language_;
};

TEST_P(TextsFitTest, TheMainWindowAndTheDialogsGrowToTheirTexts) {
    Start({Song(QStringLiteral("Morning")), Song(QStringLiteral("Wake up"))});
    {
        SCOPED_TRACE("main window");
        ExpectNothingCut(Frame());
        // Every heading of the list in view beside short names, none behind a scroll.
        ASSERT_TRUE(WaitUntil([this] { return Model().rowCount() == 2; }));
        QApplication::processEvents();
        EXPECT_EQ(List().horizontalScrollBar()->maximum(), 0);
    }
    {
        SCOPED_TRACE("progress");
        CProgressDlg progress(0, 10, &Frame());
        ExpectNothingCut(progress);
    }
    {
        SCOPED_TRACE("about");
        CAboutDlg about(&Frame());
        ExpectNothingCut(about);
    }
    {
        SCOPED_TRACE("install done");
        // A long folder path puts the written-to label under strain in every language.
        const QString folder = QStringLiteral("/home/ann/.local/share/Palm Desktop/Ann Example/Install");
        CInstallDoneDlg done({LoadStr(TemplateText::kInstallDoneTitle), LoadStr(TemplateText::kInstallDoneText),
                              LoadStr(TemplateText::kInstallWrittenTo).arg(folder)},
                             &Frame());
        ExpectNothingCut(done);
    }
    {
        SCOPED_TRACE("Palm Desktop missing");
        CPalmDesktopMissingDlg missing(&Frame(), QStringLiteral("/home/ann/.jpilot"));
        ExpectNothingCut(missing);
    }
}

// Each instance is named by the language's code, so a failure shows which translation does not
// fit.
INSTANTIATE_TEST_SUITE_P(Languages, TextsFitTest,
                         ::testing::Values(QLocale::English, QLocale::Japanese, QLocale::German),
                         [](const auto& info) { return QLocale::languageToCode(info.param).toStdString(); });

}  // namespace
}  // namespace tonaro::test
