// The asset page's series and plates and its location history as the user meets them in both
// headers: the series grid's rows edited and written at once (never added or removed), closed on
// a closed document; location rows added, typed, looked up and removed; the sum above the
// purchase quantity, the close's question and the close's hand-out of the cost objects to the
// item's assets, checked in the database.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/items/itemscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemlocalizacaosql.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QCoreApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1's category acquires assets. Item 6950 (three units of material 501) has three assets,
// 6951 to 6953, each with its series row; item 6955 has none yet. Cost objects 6960 and 6961 are
// active, 6962 is not.
const char *const kLocalizacaoFixture = R"SQL(
DELETE FROM norva_fis.localizacao_bem WHERE sequencial_item_entrada BETWEEN 6950 AND 6999;
DELETE FROM norva_mat.item_entrada_bem WHERE sequencial_item_entrada BETWEEN 6950 AND 6999;
DELETE FROM norva_fis.bem WHERE id_bem BETWEEN 6950 AND 6999 OR sequencial_item_entrada BETWEEN 6950 AND 6999;
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo BETWEEN 6950 AND 6999;
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 6950 AND 6999;
UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 1, operacao_controle_patrimonial = 'A',
       nota_complemento = 0, nota_transferencia_icms = 0, objeto_custo_item_nota_entrada = 0, importacao = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'CB', utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (6960, 'Curral', 1), (6961, 'Pasto', 1), (6962, 'Antigo', 0);
-- the assets first: a stored item of the category without them gets them from the database
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao, sequencial_item_entrada, codigo_objeto_custo)
VALUES (6951, 6951, 'Trator', 6950, NULL), (6952, 6952, 'Trator', 6950, NULL),
       (6953, 6953, 'Trator', 6950, NULL);
INSERT INTO norva_mat.item_entrada_bem (id_item_entrada_bem, sequencial_item_entrada, id_bem, numero_serie)
VALUES (6951, 6950, 6951, 'S-1'), (6952, 6950, 6952, NULL), (6953, 6950, 6953, NULL);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, codigo_natureza_operacao, codigo_situacao_tributaria, codigo_bem_inicial,
       situacao_tributaria_ipi, situacao_tributaria_pis)
VALUES (6950, 1, 501, 7, 3, 3, 3, 100, 300, 1102, '000', 6951, '49', '72');
-- item 6955: three units still without a first code, so without assets or series rows
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, codigo_natureza_operacao, codigo_situacao_tributaria,
       situacao_tributaria_ipi, situacao_tributaria_pis, detalhes)
VALUES (6955, 1, 501, 7, 3, 3, 3, 100, 300, 1102, '000', '49', '72', 'antes');
)SQL";

class Localizacao : public itemstest::ItemScreen,
                    public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        ItemScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kLocalizacaoFixture));
        acceptItemTaxes();
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
    }
    void TearDown() override
    {
        ItemScreen::TearDown();
        if (m_pesquisa2)
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa2.reset();
    }

    bool classico() const { return GetParam() == browse::Generation::Classic; }
    items::ItemEditor *editor() const { return itemEditor(GetParam()); }

    /// "Modifica" on item of document 1 in the header of the generation.
    void inItem(const std::vector<InItem> &inside, double item = 6950)
    {
        ItemScreen::inItem(GetParam(), item, inside);
    }

    /// The sub-page's tab clicked, every page it lies on first.
    static void showPage(items::ItemEditor &f, const char *page)
    {
        clickTab(f.findChild<ui::TabSheet *>(QStringLiteral("TabSheet1")));
        auto *sheet = f.findChild<ui::TabSheet *>(QString::fromLatin1(page));
        if (QString::fromLatin1(page) == QLatin1String("tsObjetoCusto"))
            clickTab(f.findChild<ui::TabSheet *>(QStringLiteral("tsLocalizacao")));
        clickTab(sheet);
    }

    /// The item's stored series rows as "serial/plate" in key order.
    QString series()
    {
        return value(QStringLiteral(
                         "SELECT string_agg(coalesce(numero_serie, '-') || '/' || "
                         "coalesce(numero_placa_registro, '-'), ' ' ORDER BY id_item_entrada_bem) "
                         "FROM norva_mat.item_entrada_bem WHERE sequencial_item_entrada = 6950"))
            .toString();
    }
    /// The item's stored location rows as "cost object x quantity" in key order.
    QString locations()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(coalesce(CAST(codigo_objeto_custo AS text), "
                         "'-') || 'x' || coalesce(CAST(quantidade AS text), '-'), ' ' ORDER BY "
                         "id_localizacao_bem), '') FROM norva_fis.localizacao_bem WHERE "
                         "sequencial_item_entrada = 6950"))
            .toString();
    }
    /// The cost objects of assets 6951 to 6953 ("-" for none).
    QString assets()
    {
        return value(
                   QStringLiteral(
                       "SELECT string_agg(coalesce(CAST(codigo_objeto_custo AS text), '-'), ' ' "
                       "ORDER BY id_bem) FROM norva_fis.bem WHERE sequencial_item_entrada = 6950"))
            .toString();
    }

    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

const QString kPerguntaSoma = QStringLiteral(
    "A soma das quantidades informada na aba Patrimônio->Localização->Objeto Custo deverá ser "
    "igual a quantidade Compra do Item da Nota! Deseja continuar?");
const QString kSomaAcima = QStringLiteral(
    "A soma das quantidades não poderá ultrapassar a quantidade Compra do Item da Nota! ");

// The series grid lists the database's rows in key order with their asset codes; a serial
// number typed and its row left is written at once (the item itself not saved); adding or
// removing a row is refused without a word.
TEST_P(Localizacao, SeriesRowsAreEditedAndWrittenAtOnceButNeverAddedOrRemoved)
{
    inItem({[this](items::ItemEditor &f, db::Query &) {
        showPage(f, "TabSheet7");
        db::Query &s = *f.Q_SeriePlaca;
        ASSERT_TRUE(s.isActive());
        QStringList linhas;
        for (int i = 0; i < s.recordCount(); ++i)
            linhas << f.dbgSeriePlaca->dataModel()->displayText(i, 0) + QLatin1Char(':') +
                          f.dbgSeriePlaca->dataModel()->displayText(i, 1);
        EXPECT_EQ(linhas.join(QLatin1Char(' ')), QStringLiteral("1:6951 2:6952 3:6953"));
        EXPECT_FALSE(f.dbgSeriePlaca->isReadOnly());
        QTableView *t = f.dbgSeriePlaca;
        typeIntoCell(t, 1, 2, QStringLiteral("S-2"));
        clickCell(t, 2, 3);
        typeIntoCell(t, 2, 3, QStringLiteral("ABC-1234"));
        clickCell(t, 0, 2);
        EXPECT_EQ(series(), QStringLiteral("S-1/- S-2/- -/ABC-1234"));
        EXPECT_THROW(s.insert(), db::Abort);
        EXPECT_EQ(s.state(), db::DataSetState::Browse);
        EXPECT_THROW(s.deleteRecord(), db::Abort);
        EXPECT_EQ(s.recordCount(), 3);
    }});
    EXPECT_EQ(series(), QStringLiteral("S-1/- S-2/- -/ABC-1234"));
}

// A closed document shows its series rows without letting them be typed.
TEST_P(Localizacao, ASeriesGridOfAClosedDocumentIsReadOnly)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 1"));
    inItem({[](items::ItemEditor &f, db::Query &) {
        // the lower pages are closed with the document: the sub-page is reached by code
        f.findChild<ui::PageControl *>(QStringLiteral("pcPatrimonio"))
            ->setActivePage(f.findChild<ui::TabSheet *>(QStringLiteral("TabSheet7")));
        f.pcPatrimonioChange(nullptr);
        EXPECT_EQ(f.Q_SeriePlaca->recordCount(), 3);
        EXPECT_TRUE(f.dbgSeriePlaca->isReadOnly());
        EXPECT_FALSE(f.AdicionaHistorico1->isEnabled());
        EXPECT_FALSE(f.ExcluiHistorico1->isEnabled());
    }});
}

// The cost object typed into a location row, or chosen by its button: registered and active, its
// name; inactive or unknown, no name and no message. The rows are written as soon as they are
// left, and a row whose cost object does not exist is no longer listed once read again.
TEST_P(Localizacao, ACostObjectTypedOrChosenShowsItsNameOnlyWhenActive)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, sequencial_item_entrada, "
        "codigo_objeto_custo, quantidade) VALUES (6970, 6950, 6960, 1), (6971, 6950, 6961, 1), "
        "(6972, 6950, 6961, 1)"));
    const struct
    {
        const char *name;
        const char *typed; // nullptr: chosen in the lookup
        const char *shown;
    } cases[] = {
        {"chosen in the lookup", nullptr, "Curral"},
        {"an active cost object", "6961", "Pasto"},
        {"an inactive one", "6962", ""},
        {"an unknown one", "6999", ""},
        {"chosen in the lookup again", nullptr, "Curral"},
    };
    inItem({[&](items::ItemEditor &f, db::Query &) {
        showPage(f, "tsObjetoCusto");
        QTableView *t = f.cxGrid1->tableView();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            focus(t);
            if (c.typed) {
                typeIntoCell(t, 0, 0, QString::fromUtf8(c.typed));
                pressKey(t, Qt::Key_Tab);
            } else {
                clickCell(t, 0, 2);
                const QRect r = t->visualRect(t->model()->index(0, 0));
                duringModal(
                    [&] {
                        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                          QPoint(r.right() - 5, r.center().y()));
                    },
                    {[] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal2>());
                        ASSERT_TRUE(
                            F_PesquisaGlobal2->Query->locate(QStringLiteral("Código"), 6960.0));
                        click(F_PesquisaGlobal2->B_OK);
                    }});
            }
            EXPECT_EQ(f.Q_Localizacao_Bem->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                      QString::fromUtf8(c.shown));
        }
        clickCell(t, 1, 2);
        EXPECT_EQ(locations(), QStringLiteral("6960x1 6961x1 6961x1"));
        focus(t);
        typeIntoCell(t, 1, 0, QStringLiteral("6999"));
        pressKey(t, Qt::Key_Tab);
        clickCell(t, 2, 2);
        EXPECT_EQ(locations(), QStringLiteral("6960x1 6999x1 6961x1"));
        f.Q_Localizacao_Bem->close();
        f.Q_Localizacao_Bem->open();
        EXPECT_EQ(f.Q_Localizacao_Bem->recordCount(), 2);
        // two units listed of three: the close asks
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, kPerguntaSoma);
    }});
    dialogs().verifyAllShown();
}

// "Exclui" asks first; No keeps the row, Yes removes it from the database at once. Both the
// button and the grid's pop-up item do it.
TEST_P(Localizacao, RemovingALocationAsksAndWritesAtOnce)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, sequencial_item_entrada, "
        "codigo_objeto_custo, quantidade) VALUES (6970, 6950, 6960, 2), (6971, 6950, 6961, 1)"));
    inItem({[this](items::ItemEditor &f, db::Query &) {
        showPage(f, "tsObjetoCusto");
        QTableView *t = f.cxGrid1->tableView();
        clickCell(t, 1, 1);
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Deseja excluir registro?"));
        click(f.b_ExcluiHistorico);
        dialogs().verifyAllShown();
        EXPECT_EQ(locations(), QStringLiteral("6960x2 6961x1"));
        clickCell(t, 1, 1);
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                QStringLiteral("Deseja excluir registro?"));
        chooseFromPopup(t->viewport(), QStringLiteral("Exclui"));
        dialogs().verifyAllShown();
        EXPECT_EQ(locations(), QStringLiteral("6960x2"));
        // two of three placed: the close asks, and goes on
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, kPerguntaSoma);
    }});
    dialogs().verifyAllShown();
}

// A quantity that takes the sum above the item's purchase quantity is an error; the row stays as
// typed.
TEST_P(Localizacao, ASumAboveThePurchaseQuantityIsAnErrorAndTheRowStays)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, sequencial_item_entrada, "
        "codigo_objeto_custo, quantidade) VALUES (6970, 6950, 6960, 2), (6971, 6950, 6961, 1)"));
    inItem({[this](items::ItemEditor &f, db::Query &) {
        showPage(f, "tsObjetoCusto");
        QTableView *t = f.cxGrid1->tableView();
        typeIntoCell(t, 1, 2, QStringLiteral("1"));
        clickCell(t, 0, 2);
        EXPECT_EQ(f.qtde_objeto.toDouble(), 3.0);
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kSomaAcima);
        typeIntoCell(t, 1, 2, QStringLiteral("4"));
        clickCell(t, 0, 2);
        dialogs().verifyAllShown();
        EXPECT_EQ(locations(), QStringLiteral("6960x2 6961x4"));
        EXPECT_EQ(f.qtde_objeto.toDouble(), 6.0);
        // the close asks about the sum; No keeps the editor open
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No, kPerguntaSoma);
    }});
    dialogs().verifyAllShown();
    // nothing handed out: the close was abandoned
    EXPECT_EQ(assets(), QStringLiteral("- - -"));
}

// The close hands the item's assets out to its locations in key order, each row continuing where
// the previous one stopped, written at once whatever the item's save does.
TEST_P(Localizacao, TheCloseHandsTheAssetsOutToTheLocations)
{
    const struct
    {
        const char *name;
        const char *rows; // (id, item, cost object, quantity) rows of the item
        const char *assets;
        bool question;
    } cases[] = {
        {"2 + 1 over three assets", "(6970, 6950, 6960, 2), (6971, 6950, 6961, 1)",
         "6960 6960 6961", false},
        {"a row of 0 gives none", "(6970, 6950, 6960, 0), (6971, 6950, 6961, 1)", "6961 6999 6999",
         true},
        {"more than the assets: the last ones give nothing",
         "(6970, 6950, 6960, 2), (6971, 6950, 6961, 5), (6972, 6950, 6960, 1)", "6960 6960 6961",
         true},
        {"a row below 0 gives none and takes none back",
         "(6970, 6950, 6960, -1), (6971, 6950, 6961, 3)", "6961 6961 6961", true},
        {"a row whose cost object does not exist is passed over",
         "(6970, 6950, 6998, 1), (6971, 6950, 6961, 3)", "6961 6961 6961", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kLocalizacaoFixture));
        tests::adminExec(
            QStringLiteral("UPDATE norva_fis.bem SET codigo_objeto_custo = 6999 WHERE "
                           "sequencial_item_entrada = 6950;"
                           "INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, "
                           "sequencial_item_entrada, codigo_objeto_custo, quantidade) VALUES ") +
            QString::fromUtf8(c.rows));
        if (c.question)
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, kPerguntaSoma);
        inItem({[](items::ItemEditor &, db::Query &) {}});
        dialogs().verifyAllShown();
        EXPECT_EQ(assets(), QString::fromUtf8(c.assets));
    }
}

/// What the intermediate post does with item 6955: its unit value, whether it is stored.
struct Armazenamento
{
    const char *name;
    double unitario;
    bool guarda;
};
const Armazenamento kArmazenamentos[] = {
    {"a unit value: stored first", 100, true},
    {"a unit value of 0: the CIAP check refuses, nothing stored", 0, false},
};
QString recusaCiap()
{
    return QStringLiteral("ATENÇÃO! O valor ICMS unitário do CIAP 0,00 (Aba Patrimônio) deve ser "
                          "menor que o valor unitário do item 0,00");
}

// The series grid of an item without rows: opening it stores the item as the screen shows it
// (its first code typed), and the rows the database made for it are shown; a refused store
// leaves the grid empty.
TEST_P(Localizacao, OpeningTheSeriesOfAnItemWithoutRowsStoresItFirst)
{
    for (const Armazenamento &c : kArmazenamentos) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kLocalizacaoFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET valor_unitario_item = "
                                        "%1 WHERE sequencial_item_entrada = 6955")
                             .arg(c.unitario));
        inItem(
            {[&](items::ItemEditor &f, db::Query &) {
                showPage(f, "tsCiap");
                EXPECT_TRUE(f.Q_SeriePlaca->isEmpty());
                retype(f.findChild<QWidget *>(QStringLiteral("DBEdit34")), QStringLiteral("6955"));
                if (!c.guarda)
                    dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, recusaCiap());
                clickTab(f.findChild<ui::TabSheet *>(QStringLiteral("TabSheet7")));
                dialogs().verifyAllShown();
                EXPECT_EQ(f.Q_SeriePlaca->recordCount(), c.guarda ? 3 : 0);
                EXPECT_EQ(value(QStringLiteral("SELECT coalesce(CAST(codigo_bem_inicial AS text), "
                                               "'-') FROM norva_mat.item_entrada WHERE "
                                               "sequencial_item_entrada = 6955"))
                              .toString(),
                          c.guarda ? QStringLiteral("6955") : QStringLiteral("-"));
            }},
            6955);
    }
}

// "Adiciona" stores the item first and then gives the grid a new row, numbered by the sequence
// and written with the item's key when it is left; a refused store adds nothing.
TEST_P(Localizacao, AddingALocationStoresTheItemFirst)
{
    for (const Armazenamento &c : kArmazenamentos) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kLocalizacaoFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET valor_unitario_item = "
                                        "%1 WHERE sequencial_item_entrada = 6955")
                             .arg(c.unitario));
        inItem({[&](items::ItemEditor &f, db::Query &q) {
                   showPage(f, "tsObjetoCusto");
                   q.fieldByName(QStringLiteral("DETALHES")).setAsString(QStringLiteral("depois"));
                   if (!c.guarda)
                       dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, recusaCiap());
                   click(f.b_AdicionaHistorico);
                   dialogs().verifyAllShown();
                   EXPECT_EQ(value(QStringLiteral("SELECT detalhes FROM norva_mat.item_entrada "
                                                  "WHERE sequencial_item_entrada = 6955"))
                                 .toString(),
                             c.guarda ? QStringLiteral("depois") : QStringLiteral("antes"));
                   EXPECT_EQ(f.Q_Localizacao_Bem->state(),
                             c.guarda ? db::DataSetState::Insert : db::DataSetState::Browse);
                   if (!c.guarda)
                       return;
                   QTableView *t = f.cxGrid1->tableView();
                   focus(t);
                   typeIntoCell(t, 0, 0, QStringLiteral("6960"));
                   pressKey(t, Qt::Key_Tab);
                   typeIntoCell(t, 0, 2, QStringLiteral("3"));
                   pressKey(t, Qt::Key_Tab);
                   // the pop-up's "Adiciona" leaves the row for a new one
                   chooseFromPopup(t->viewport(), QStringLiteral("Adiciona"));
                   EXPECT_EQ(
                       value(QStringLiteral(
                                 "SELECT string_agg(codigo_objeto_custo || 'x' || quantidade, "
                                 "' ') FROM norva_fis.localizacao_bem WHERE "
                                 "sequencial_item_entrada = 6955"))
                           .toString(),
                       QStringLiteral("6960x3"));
                   EXPECT_EQ(f.qtde_objeto.toDouble(), 3.0);
               }},
               6955);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Localizacao,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

TEST(LocalizacaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::localizacaosql::allTexts());
}

} // namespace
