// The unified header creates its ten forms when it is created, bound to its own sources, and
// releases them in the same order when it is destroyed.
#include "subformlog.h"

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Tributacao_Novo.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using header::SubForm;

// Fixture that opens a database and registers the sub-form and item editor factories before
// building the unified data set and the browse context, which the header is created on.
class RealHeader : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase();
        subforms::registerSubForms();
        items::registerItemEditor();
        m_data = std::make_unique<browse::NotaEntradaDataSet>(browse::Generation::Unified, nullptr);
        m_context = std::make_unique<browse::NotaEntradaBrowseContext>(
            nullptr, *m_data, browse::NotaEntradaBrowseContext::Fields{});
    }
    void TearDown() override
    {
        // Deletions still queued by deleteLater run here, while the context, data set and database
        // those objects may use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The factories are registered anew because the test's wrappers keep a reference to a log
        // local to its body, which is gone by now.
        subforms::registerSubForms();
        items::registerItemEditor();
        // The context was built on the data set, so it goes first and the database last.
        m_context.reset();
        m_data.reset();
        m_db.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<browse::NotaEntradaDataSet> m_data;
    std::unique_ptr<browse::NotaEntradaBrowseContext> m_context;
};

TEST_F(RealHeader, CreatesItsFormsOnItsSourcesAndReleasesThemInOrder)
{
    std::vector<QString> log;
    // The wrappers must be in place before the header is created, since creating it already runs
    // the factories.
    for (int i = 0; i < header::subFormCount; ++i)
        subformstest::logSubForm(static_cast<SubForm>(i), log);
    auto *h = ui::createForm<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *m_context);
    // Creating the header must have set this global; the assertion stops the test before the lines
    // below dereference it.
    ASSERT_NE(F_Nota_Entrada_Detalhe_Item_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_Novo->DS_Item_Entrada, h->DS_Item_Entrada);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_Novo->DBEdit1->dataSource(), h->DS_Item_Entrada);
    ASSERT_NE(F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->DS_Outra_Tributacao,
              h->DS_Outra_Tributacao);
    ASSERT_NE(F_Nota_Entrada_Detalhe_Tributacao_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Tributacao_Novo->ds_grid_tributacao, h->ds_grid_tributacao);
    EXPECT_EQ(log.size(), size_t(header::subFormCount));

    delete h;
    // No event loop runs here, so deferred deletions are delivered by hand before the log is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Fatal on mismatch, because the loop indexes up to twice the count less one.
    ASSERT_EQ(log.size(), size_t(2 * header::subFormCount));
    for (int i = 0; i < header::subFormCount; ++i) {
        // mid(1) drops the sign, leaving the name: with ten forms, entry 2 (created) must name the
        // same form as entry 12 (destroyed).
        EXPECT_EQ(log[i].mid(1), log[header::subFormCount + i].mid(1)) << i;
        EXPECT_TRUE(log[header::subFormCount + i].startsWith(QLatin1Char('-')));
    }
    EXPECT_EQ(log.front(), QStringLiteral("+F_Nota_Entrada_Frete_Novo"));
    EXPECT_EQ(log[2], QStringLiteral("+F_Nota_Entrada_Detalhe_Item_Novo"));
    // The global is back to null, so no pointer to the destroyed form remains.
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_Novo, nullptr);
}

} // namespace
