// The forms the header creates through the registry: each after a form named as the header, with
// its caption and its header source; created and released in order, nothing left behind when one
// fails; the divergence list over a real database.
#include "subformlog.h"

#include <tests/invoice/items/headerstandin.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Anexos_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Custo_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Documentos_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Ordem_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Tributacao_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Frete_Novo.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/griddelegate.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace ui::test;
using header::SubForm;

/// Lets the forms released so far be destroyed.
void destroyReleased()
{
    // Deferred deletions wait for an event loop, which the test body does not run between its
    // steps, so they are delivered here by hand. A null receiver means the pending deletions of
    // all objects are carried out, not only those of the forms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class SubForms : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        subforms::registerSubForms();
        items::registerItemEditor();
        // The header is only created here. Each test calls createSubForms itself, because some of
        // them first replace factories.
        m_header = std::make_unique<itemstest::HeaderStandIn>();
        m_header->create();
    }
    void TearDown() override
    {
        // The set goes first and its forms are destroyed while the header still exists, because
        // they keep pointers to the header's data sources. A test that has already emptied m_set
        // passes through here without effect.
        m_set.reset();
        destroyReleased();
        // the next test starts from the real factories
        subforms::registerSubForms();
        items::registerItemEditor();
        // Only now does nothing refer to the header's sources any more.
        m_header.reset();
        ScreenTest::TearDown();
    }
    db::DataSource *headerSource(const QString &name)
    {
        // Finds the source by its object name among the header's children and gives nullptr when
        // there is none, so callers check the result before comparing with it.
        return m_header->findChild<db::DataSource *>(name);
    }
    std::unique_ptr<itemstest::HeaderStandIn> m_header;
    // Declared after m_header, so that plain member destruction would also drop the set before the
    // header.
    std::unique_ptr<header::SubFormSet> m_set;
};

TEST_F(SubForms, EachIsCreatedAfterTheHeaderWithItsCaptionAndTheHeadersSource)
{
    m_set = header::createSubForms(*m_header);
    const header::SubFormSet &s = *m_set;
    // One form as seen from its different sides: the service interface the set hands out, the
    // global pointer, and the name under which it is registered. The test checks that all three
    // lead to the same object.
    struct Row
    {
        header::SubFormServices *services;
        ui::Form *global;
        const char *name, *caption;
        const char *source;   // the header's source it edits (none for the list)
        db::DataSource *kept; // the source as the form keeps it
        ui::DBEdit *bound;    // a control of the form the header touches, or none
    };
    // The table can only be built after createSubForms, since its initialisers read members
    // through the global form pointers. Captions are compared exactly, including the trailing
    // blank in that of the tributacao form.
    const Row rows[] = {
        {s.frete(), F_Nota_Entrada_Frete_Novo, "F_Nota_Entrada_Frete_Novo", "Rateio de Frete",
         "DS_Frete_Nota", F_Nota_Entrada_Frete_Novo->DS_Frete_Nota, nullptr},
        {s.ordem(), F_Nota_Entrada_Detalhe_Ordem_Novo, "F_Nota_Entrada_Detalhe_Ordem_Novo",
         "Detalhes Ordem Compra", "DS_Ordem_Compra_Entregue",
         F_Nota_Entrada_Detalhe_Ordem_Novo->DS_Ordem_Compra_Entregue, nullptr},
        {s.item(), F_Nota_Entrada_Detalhe_Item_Novo, "F_Nota_Entrada_Detalhe_Item_Novo",
         "Detalhes Item Entrada", "DS_Item_Entrada",
         F_Nota_Entrada_Detalhe_Item_Novo->DS_Item_Entrada, s.item()->DBEdit1},
        {s.outraTributacao(), F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo,
         "F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo", "Detalhes Imposto", "DS_Outra_Tributacao",
         F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo->DS_Outra_Tributacao,
         s.outraTributacao()->DBEdit4},
        {s.divergencia(), F_Consulta_Divergencia_Detalhe_Novo,
         "F_Consulta_Divergencia_Detalhe_Novo", "Detalhes Divergências", nullptr, nullptr, nullptr},
        {s.custo(), F_Nota_Entrada_Detalhe_Custo_Novo, "F_Nota_Entrada_Detalhe_Custo_Novo",
         "Detalhes Distribuição Financeira", "DS_DistribuicaoCusto",
         F_Nota_Entrada_Detalhe_Custo_Novo->DS_DistribuicaoCusto, s.custo()->DBEdit3},
        {s.historicoEquipamento(), F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo,
         "F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo", "Detalhes Histórico do Equipamento",
         "DS_HistoricoEquip", F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->DS_HistoricoEquip,
         s.historicoEquipamento()->DBEdit4},
        {s.tributacao(), F_Nota_Entrada_Detalhe_Tributacao_Novo,
         "F_Nota_Entrada_Detalhe_Tributacao_Novo", "Nota Entrada Tributação Detalhe ",
         "ds_grid_tributacao", F_Nota_Entrada_Detalhe_Tributacao_Novo->ds_grid_tributacao, nullptr},
        {s.documentos(), F_Nota_Entrada_Detalhe_Documentos_Novo,
         "F_Nota_Entrada_Detalhe_Documentos_Novo", "Detalhes Documentos Relacionados", nullptr,
         nullptr, nullptr},
        {s.anexos(), F_Nota_Entrada_Detalhe_Anexos_Novo, "F_Nota_Entrada_Detalhe_Anexos_Novo",
         "Detalhes Anexos", "DS_NotaEntradaAnexos",
         F_Nota_Entrada_Detalhe_Anexos_Novo->DS_NotaEntradaAnexos, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // An assertion that ends the test, because the next line calls through the pointer.
        ASSERT_NE(r.services, nullptr);
        EXPECT_EQ(r.services->form(), r.global);
        EXPECT_EQ(ui::findForm(QString::fromLatin1(r.name)), r.global);
        EXPECT_EQ(r.global->caption(), QString::fromUtf8(r.caption));
        EXPECT_EQ(r.global->parent(), nullptr); // no owner
        if (r.source) {
            // Without this check a source missing from the header and a null pointer kept by the
            // form would compare equal below, and the row would pass.
            ASSERT_NE(headerSource(QString::fromLatin1(r.source)), nullptr);
            EXPECT_EQ(r.kept, headerSource(QString::fromLatin1(r.source)));
        }
        // Rows that name a control also name a source, so r.kept has already been compared with
        // the header's source at this point.
        if (r.bound) {
            EXPECT_EQ(r.bound->dataSource(), r.kept);
        }
    }
    EXPECT_EQ(s.historicoEquipamento()->editor()->FirstTabField, s.historicoEquipamento()->DBEdit4);

    // This is the release of the SubFormSet, not of the unique_ptr: the set object stays, and with
    // it the reference s. Once the forms are destroyed the pointers in rows dangle, so the loop
    // below reads nothing but the names.
    m_set->release();
    destroyReleased();
    for (const Row &r : rows)
        EXPECT_EQ(ui::findForm(QString::fromLatin1(r.name)), nullptr) << r.name;
    // The global pointers must be null again after destruction, not merely unreachable by name.
    // Four of the ten forms are sampled.
    EXPECT_EQ(F_Nota_Entrada_Frete_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_Novo, nullptr);
    EXPECT_EQ(F_Consulta_Divergencia_Detalhe_Novo, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Anexos_Novo, nullptr);
}

TEST_F(SubForms, AreCreatedAndReleasedInTheHeadersOrder)
{
    // The wrappers write to this local vector when a form is destroyed, so the forms have to be
    // gone before the test body ends. Leaving that to TearDown would be too late.
    std::vector<QString> log;
    for (int i = header::subFormCount - 1; i >= 0; --i) // the order of registration is not it
        subformstest::logSubForm(static_cast<SubForm>(i), log);
    // With the wrappers in place each creation adds one "+" entry.
    m_set = header::createSubForms(*m_header);
    m_set.reset(); // the header's FormDestroy
    destroyReleased();
    const std::vector<QString> names = {
        QStringLiteral("F_Nota_Entrada_Frete_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Ordem_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Item_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo"),
        QStringLiteral("F_Consulta_Divergencia_Detalhe_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Custo_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Tributacao_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Documentos_Novo"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Anexos_Novo")};
    // Ten "+" entries followed by ten "-" entries in the same order, not in reverse:
    // "F_Nota_Entrada_Frete_Novo" is first in both halves, so it is entry 1 and entry 11.
    std::vector<QString> expected;
    for (const QString &n : names)
        expected.push_back(QStringLiteral("+") + n);
    for (const QString &n : names)
        expected.push_back(QStringLiteral("-") + n);
    EXPECT_EQ(log, expected);
}

TEST_F(SubForms, AFailingCreationReleasesTheFormsAlreadyMade)
{
    std::vector<QString> log;
    // The wrapper of Divergencia alone throws. It is fifth in the header's order, so four forms
    // exist by then, and the log holds four "+" and four "-" entries with none for Divergencia
    // itself.
    for (int i = 0; i < header::subFormCount; ++i)
        subformstest::logSubForm(static_cast<SubForm>(i), log,
                                 static_cast<SubForm>(i) == SubForm::Divergencia);
    // The exception leaves m_set empty, so the forms already made can only be released by
    // createSubForms itself on its way out.
    EXPECT_THROW(header::createSubForms(*m_header), std::runtime_error);
    destroyReleased();
    const std::vector<QString> expected = {
        QStringLiteral("+F_Nota_Entrada_Frete_Novo"),
        QStringLiteral("+F_Nota_Entrada_Detalhe_Ordem_Novo"),
        QStringLiteral("+F_Nota_Entrada_Detalhe_Item_Novo"),
        QStringLiteral("+F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo"),
        QStringLiteral("-F_Nota_Entrada_Frete_Novo"),
        QStringLiteral("-F_Nota_Entrada_Detalhe_Ordem_Novo"),
        QStringLiteral("-F_Nota_Entrada_Detalhe_Item_Novo"),
        QStringLiteral("-F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo")};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item_Novo, nullptr);
}

// Three ways in which the factory of a single form can be unusable. Each has to end in
// db::UsageError with no form left over.
TEST_F(SubForms, AMissingOrWrongFactoryIsRefusedAndLeavesNothing)
{
    struct Case
    {
        const char *what;
        header::SubFormFactory factory;
    };
    const Case cases[] = {
        {"no factory", {}},
        {"a factory that makes nothing",
         [](header::HeaderContext &) -> header::SubFormServices * { return nullptr; }},
        {"a factory of another form",
         [](header::HeaderContext &context) -> header::SubFormServices * {
             // This creates a perfectly good form, but it is registered below under Anexos, where
             // a form of another class is expected.
             return ui::createForm<TF_Nota_Entrada_Frete_Novo>(context, nullptr);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Anexos is last in the header's order, which leaves the most room for earlier forms to be
        // left behind. Each pass replaces the factory of the pass before, and TearDown restores
        // the real one.
        header::registerSubFormFactory(SubForm::Anexos, c.factory);
        // Completeness only asks whether a factory is registered: it is false for the empty one
        // and true for the other two, although these fail as well. Creation therefore cannot rely
        // on it and has to refuse their results itself.
        EXPECT_EQ(header::subFormFactoriesComplete(), bool(c.factory));
        EXPECT_THROW(header::createSubForms(*m_header), db::UsageError);
        destroyReleased();
        // The freight form is the first in the order and the documents form the last before
        // Anexos. In the third case the wrong factory makes a further freight form, which must not
        // survive either, neither in the global pointer nor by name.
        EXPECT_EQ(F_Nota_Entrada_Frete_Novo, nullptr);
        EXPECT_EQ(F_Nota_Entrada_Detalhe_Documentos_Novo, nullptr);
        EXPECT_EQ(ui::findForm(QStringLiteral("F_Nota_Entrada_Frete_Novo")), nullptr);
    }
}

// Adds a database connection and rows of divergences to the forms, for the one list that is tested
// with real data.
class DivergenceList : public SubForms
{
protected:
    void SetUp() override
    {
        SubForms::SetUp();
        m_db = tests::openDatabase();
        // Only rows 1 and 2 should be listed for document 1: row 3 has situation R, row 4 is
        // referred to by an occurrence item, and row 5 belongs to document 2. The tables are
        // emptied first so that no other rows show up.
        tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva_mat.nota_entrada_divergencia, norva_mat.nota_entrada_ocorr_item;
INSERT INTO norva_mat.nota_entrada_divergencia (id_nota_entrada_divergencia, sequencial_nota_entrada, descricao, valor_a, valor_b, tipo, situacao)
VALUES (1, 1, 'Preço divergente da ordem', '10,00', '12,00', 'O', 'P'),
       (2, 1, 'Peso acima do pedido', '100', '101', 'A', 'P'),
       (3, 1, 'Resolvida', '1', '2', 'O', 'R'),
       (4, 1, 'Levada a uma ocorrência', '1', '2', 'O', 'P'),
       (5, 2, 'De outro documento', '1', '2', 'O', 'P');
INSERT INTO norva_mat.nota_entrada_ocorr_item (id_nota_entrada_ocorr_item, id_nota_entrada_ocorrencia, id_nota_entrada_divergencia, situacao)
VALUES (1, 1, 4, 'P');
)SQL"));
    }
    void TearDown() override
    {
        // The forms and their queries go before the connection is closed.
        SubForms::TearDown();
        m_db.reset();
    }

    std::unique_ptr<db::Database> m_db;
};

TEST_F(DivergenceList, ShowsTheOpenRowsOfTheDocumentDivergencesInRed)
{
    m_set = header::createSubForms(*m_header);
    TF_Consulta_Divergencia_Detalhe_Novo *f = F_Consulta_Divergencia_Detalhe_Novo;
    // as the close of a document does
    m_set->divergencia()->Q_Compra->close();
    // The parameter is set while the query is closed, and the open that follows fetches the rows
    // for it.
    m_set->divergencia()
        ->Q_Compra->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .setValue(1.0);
    m_set->divergencia()->Q_Compra->open();
    // The defaulted comparison lets the whole list be checked at once, texts and colour together.
    struct Seen
    {
        QString tipo, ocorrencia, valorA, valorB;
        QColor color;
        bool operator==(const Seen &) const = default;
    };
    std::vector<Seen> seen;
    QStringList titles;
    // The step runs while the form is shown modally. It collects into the vectors outside, which
    // are compared after the form has closed, and its final click on B_Sair ends the modal run.
    runModal(*f, {[&] {
        ui::GridTableView *grid = f->grdDivergencias;
        for (int col = 0; col < grid->columnCount(); ++col)
            titles << grid->column(col)->caption();
        for (int row = 0; row < grid->displayedRecordCount(); ++row) {
            // The position on screen is translated into a record index first, since the texts and
            // the style are asked for by record.
            const int r = grid->displayedRecordIndex(row);
            auto text = [&](int col) { return grid->displayedText(r, col); };
            // Both rows are expected in their own colour here, red or black, though one of them
            // has the focus. The white of the focused row is checked separately below.
            auto *delegate = static_cast<ui::GridDelegate *>(grid->tableView()->itemDelegate());
            seen.push_back({text(0), text(1), text(2), text(3),
                            delegate->cellStyle(grid->dataModel()->index(r, 0), false).textColor});
        }
        // the focused row white on navy
        const ui::GridCellStyle focused = grid->cellStyle(grid->focusedRecordIndex(), 1);
        EXPECT_EQ(focused.textColor, QColor(Qt::white));
        EXPECT_EQ(focused.background, QColor(10, 36, 106));
        click(f->B_Sair);
    }});
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Tipo"), QStringLiteral("Ocorrência"),
                                   QStringLiteral("Valor A"), QStringLiteral("Valor B")}));
    // Sorting makes the comparison independent of the order in which the grid lists the rows.
    // "Peso..." comes before "Preço..." because e sorts before r, so the expected list starts with
    // the row of type A.
    std::sort(seen.begin(), seen.end(),
              [](const Seen &a, const Seen &b) { return a.ocorrencia < b.ocorrencia; });
    // The type decides the colour: O is red and A is black.
    const std::vector<Seen> expected = {
        {QStringLiteral("A"), QStringLiteral("Peso acima do pedido"), QStringLiteral("100"),
         QStringLiteral("101"), QColor(Qt::black)},
        {QStringLiteral("O"), QStringLiteral("Preço divergente da ordem"), QStringLiteral("10,00"),
         QStringLiteral("12,00"), QColor(Qt::red)}};
    EXPECT_EQ(seen, expected);
}

} // namespace
