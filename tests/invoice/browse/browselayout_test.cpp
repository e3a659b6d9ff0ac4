// Both browses as the user sees them: every control at its size, every title and value of the
// list whole, at the size each opens with and at 1024x768, and their look against references.
#include "fixture.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>

#include <platform/db/database.h>
#include <platform/ui/button.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_screentest.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;

class BrowseLayout : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        browsetest::loadFixture();
        // the fixture's days before today, counted back from a fixed day, so that what the list
        // shows does not follow the day the suite runs
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                           "data_entrada = data_entrada - (current_date - DATE '2026-03-02'), "
                           "data_emissao = data_emissao - (current_date - DATE '2026-03-02')"));
        m_db = tests::openDatabase();
    }

    /// The browse shown at its own size, listing the fixed days as its first showing lists the
    /// days up to today; then each size: the layout, the list's titles and values, the look.
    void expectLaidOut(ui::Form *browse, ui::DateEdit *from, ui::DateEdit *to, QWidget *search,
                       const QString &name)
    {
        showAndActivate(browse);
        typeDate(from, QDate(2026, 1, 1));
        typeDate(to, QDate(2026, 3, 2));
        click(search);
        const QSize ownSize = browse->size();
        const struct
        {
            const char *what;
            QSize size;
            const char *suffix;
        } sizes[] = {{"at its own size", ownSize, ""}, {"at 1024x768", {1024, 768}, "_1024"}};
        for (const auto &z : sizes) {
            SCOPED_TRACE(z.what);
            browse->showNormal();
            browse->resize(z.size);
            QCoreApplication::processEvents();
            const QStringList faults = checkLayout(browse) + elidedGridValues(browse);
            EXPECT_TRUE(faults.isEmpty())
                << "the " << name.toStdString() << " browse " << z.what << " (" << browse->width()
                << "x" << browse->height() << "):\n"
                << faults.join(QLatin1Char('\n')).toStdString();
            const int flash = QApplication::cursorFlashTime();
            QApplication::setCursorFlashTime(0);
            expectLooksLike(browse, QStringLiteral("invoice/browse"),
                            QStringLiteral("browse_") + name + QLatin1String(z.suffix));
            QApplication::setCursorFlashTime(flash);
        }
    }

    std::unique_ptr<db::Database> m_db;
};

// Every command of the tool bar in the base's look (flat, bold) and as high as the bar.
TEST_F(BrowseLayout, TheToolBarCommandsLookAlikeAndFillTheBar)
{
    std::unique_ptr<TF_Nota_Entrada_Novo> unified(ui::createForm<TF_Nota_Entrada_Novo>(nullptr));
    std::unique_ptr<TF_Nota_Entrada> classic(ui::createForm<TF_Nota_Entrada>(nullptr));
    for (TF_EntryGrid2 *f : std::initializer_list<TF_EntryGrid2 *>{unified.get(), classic.get()}) {
        SCOPED_TRACE(f->objectName().toStdString());
        showAndActivate(f);
        QCoreApplication::processEvents();
        for (QWidget *w : f->ToolBar1->buttons()) {
            auto *b = qobject_cast<ui::SpeedButton *>(w);
            if (!b || !b->isVisible())
                continue;
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_EQ(b->font(), f->B_Novo->font());
            EXPECT_EQ(b->isFlat(), f->B_Novo->isFlat());
            EXPECT_EQ(b->palette().color(QPalette::ButtonText),
                      f->B_Novo->palette().color(QPalette::ButtonText));
            EXPECT_EQ(b->y(), 0);
            EXPECT_EQ(b->height(), f->ToolBar1->height());
            EXPECT_GE(b->height(), b->minimumSizeHint().height());
        }
        f->hide();
    }
}

TEST_F(BrowseLayout, TheUnifiedBrowseShowsEveryControlAndValueWhole)
{
    std::unique_ptr<TF_Nota_Entrada_Novo> f(ui::createForm<TF_Nota_Entrada_Novo>(nullptr));
    expectLaidOut(f.get(), f->DataInicialEd, f->DataFinalEd, f->btnLocaliza,
                  QStringLiteral("unified"));
}

TEST_F(BrowseLayout, TheClassicBrowseShowsEveryControlAndValueWhole)
{
    std::unique_ptr<TF_Nota_Entrada> f(ui::createForm<TF_Nota_Entrada>(nullptr));
    expectLaidOut(f.get(), f->DataInicialEd, f->DataFinalEd, f->b_executa,
                  QStringLiteral("classic"));
}

} // namespace
