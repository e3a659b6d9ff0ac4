// The item's import page as the user meets it in both headers: the intermediary type chosen
// (what it clears and shows, the header's refusal, the stored choice read back), the transport
// route and its renewal value, the exits and lookups of the clearance state, the exporter and the
// intermediary, and the declaration's additions edited in their own editor, read back from the
// database.
#include <tests/invoice/items/itemscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/items/U_NotaEntradaDetalheItemAdicao.h>
#include <invoice/items/itemimportacaosql.h>

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1's category imports. Item 9550 comes by sea with a renewal value of 25.50, on the
// importer's own account; item 9551 by air, on account and order of intermediary 9552. Supplier
// 9550 (entity 9550) is active, 9551 is not; manufacturer 9553 is the active supplier of entity
// 9563. Entity 9552 is no supplier.
const char *const kImportacaoFixture = R"SQL(
DELETE FROM norva_mat.item_entrada_adicao WHERE id_item_entrada_adicao BETWEEN 9550 AND 9574
    OR sequencial_item_entrada IN
       (SELECT sequencial_item_entrada FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1);
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET importacao = 1, controle_patrimonial = 0,
       objeto_custo_item_nota_entrada = 0, nota_complemento = 0, nota_transferencia_icms = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.estado (uf, nome) VALUES ('SP', 'SÃO PAULO'), ('EX', 'EXTERIOR')
    ON CONFLICT (uf) DO UPDATE SET nome = EXCLUDED.nome;
DELETE FROM norva_ven.entidade WHERE id_entidade BETWEEN 9550 AND 9569 OR codigo_entidade BETWEEN 9550 AND 9569;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa)
VALUES (9550, 9550, 'PACKING GMBH', '1'), (9551, 9551, 'OLD TRADE SA', '1'),
       (9552, 9552, 'TRADING PORTO', '1'), (9563, 9563, 'NORDIC STEEL AB', '1');
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor BETWEEN 9550 AND 9569;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, uf, situacao, id_entidade)
VALUES (9550, 'PACKING GMBH', 'EX', 'A', 9550), (9551, 'OLD TRADE SA', 'EX', 'I', 9551),
       (9553, 'NORDIC STEEL AB', 'EX', 'A', 9563);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'CB', utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria,
       situacao_tributaria_ipi, situacao_tributaria_pis, tipo_di, numero_di, data_registro_di,
       id_entidade_exportador, uf_desembaraco, local_desembaraco, data_desembaraco,
       base_calculo_importacao, despesas_aduaneiras, iof, tpvia_transporte_intermediario,
       import_valor_adicional_renov, import_tipo_intermediador, import_id_entidade_inter)
VALUES (9550, 1, 501, 7, 3, 3, 3, 100, 300, 300, 1102, '000', '49', '72', 0, '2601234567',
        DATE '2026-02-01', 9550, 'SP', 'Santos', DATE '2026-02-03', 50, 2, 1, 1, 25.5, 1, NULL),
       (9551, 1, 501, 7, 3, 3, 3, 100, 300, 300, 1102, '000', '49', '72', 0, '2601234568',
        DATE '2026-02-01', 9550, 'SP', 'Santos', DATE '2026-02-03', 50, 2, 1, 4, 0, 2, 9552);
)SQL";

const QString kSemIntermediador = QStringLiteral(
    "Campo Intermediador não informado.(Aba Importação / Intermediador) \rPor favor, verifique!");

class Importacao : public itemstest::ItemScreen,
                   public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        ItemScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kImportacaoFixture));
        acceptItemTaxes();
        useWordSearchLookup();
    }
    void TearDown() override
    {
        ItemScreen::TearDown();
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET importacao = 0 WHERE "
                           "sequencial_categoria_entrada = 1"));
    }

    bool classico() const { return GetParam() == browse::Generation::Classic; }

    /// The item editor on item stored of document 1 (0: a new item, typed as the header's save
    /// accepts it); the steps run in turn inside it.
    void noItem(double stored, std::vector<InItem> inside)
    {
        if (!stored && !inside.empty()) {
            const InItem primeiro = inside.front();
            inside.front() = [this, primeiro](items::ItemEditor &f, db::Query &q) {
                neutralItemCategory(classico() ? static_cast<header::HeaderFields &>(*classic)
                                               : *e);
                typeNewItem(f, q);
                typeItemTaxes(q);
                primeiro(f, q);
            };
        }
        ItemScreen::inItem(GetParam(), stored, inside);
    }

    /// The import page's sub-page clicked, the page first.
    static void mostra(items::ItemEditor &f, const char *subPagina)
    {
        clickTab(f.TS_Importacao);
        clickTab(f.findChild<ui::TabSheet *>(QString::fromLatin1(subPagina)));
    }

    /// A click on the round box of the group's item of that caption.
    static void escolhe(ui::RadioGroup *grupo, const char *caption)
    {
        for (auto *b : grupo->findChildren<QRadioButton *>())
            if (b->text() == QString::fromUtf8(caption)) {
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                return;
            }
        ADD_FAILURE() << "no item " << caption;
    }

    /// Types text over the edit, then moves the focus on to depois, as leaving it.
    static void digita(QWidget *edit, const QString &text, QWidget *depois)
    {
        focus(edit);
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            retype(edit, text);
        }
        focus(depois);
    }
    /// The first button of a radio group, which takes the focus without being chosen.
    static QWidget *botaoDe(ui::RadioGroup *grupo)
    {
        return grupo->findChildren<QRadioButton *>().value(0);
    }

    QString importacao(double item)
    {
        return value(QStringLiteral(
                         "SELECT concat_ws('/', import_tipo_intermediador, "
                         "coalesce(CAST(CAST(import_id_entidade_inter AS bigint) AS text), '-')) "
                         "FROM "
                         "norva_mat.item_entrada WHERE sequencial_item_entrada = %1")
                         .arg(item))
            .toString();
    }

    /// The stored additions of document 1's items as "number/manufacturer/discount".
    QString additions()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', a.numero_adicao, "
                         "CAST(a.codigo_fabricante AS bigint), a.desconto), ' ' ORDER BY "
                         "a.id_item_entrada_adicao), '') FROM norva_mat.item_entrada_adicao a JOIN "
                         "norva_mat.item_entrada i ON i.sequencial_item_entrada = "
                         "a.sequencial_item_entrada WHERE i.sequencial_nota_entrada = 1"))
            .toString();
    }
};

// The intermediary type as the user chooses it on item 9551 (on account and order of 9552): the
// own account hides the intermediary and clears it; either other type shows it empty, and the
// header refuses to save the item without one; a typed intermediary is saved with its type, and
// the next opening shows the stored choice with its intermediary.
TEST_P(Importacao, IntermediaryTypeChosenByTheUser)
{
    const struct
    {
        const char *caso;
        const char *tipo;     // chosen after "Importação por conta própria"
        const char *digitado; // the intermediary typed, or none
        bool recusa;          // the header refuses the save
        const char *gravado;  // type/intermediary stored
    } casos[] = {
        {"own account", nullptr, nullptr, false, "1/-"},
        {"on account and order again, empty", "Importação por conta e ordem", nullptr, true,
         "2/9552"},
        {"by order with its intermediary", "Importação por encomenda", "9552", false, "3/9552"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        tests::adminExec(QString::fromUtf8(kImportacaoFixture));
        noItem(9551, {[&](items::ItemEditor &f, db::Query &q) {
                   mostra(f, "tsIntermediador");
                   EXPECT_TRUE(f.DBIntermediador->isVisible());
                   EXPECT_EQ(f.DBIntermediador->text(), QStringLiteral("9552"));
                   EXPECT_EQ(f.DBTxtIntermediador->text(), QStringLiteral("TRADING PORTO"));
                   escolhe(f.rgTipoIntermediador, "Importação por conta própria");
                   for (QWidget *w :
                        std::initializer_list<QWidget *>{f.lbIntermediador, f.DBIntermediador,
                                                         f.b_Intermediador, f.DBTxtIntermediador})
                       EXPECT_FALSE(w->isVisible());
                   EXPECT_TRUE(q.fieldByName(QStringLiteral("IMPORT_ID_ENTIDADE_INTER")).isNull());
                   EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME_INTERMEDIADOR")).isNull());
                   if (c.tipo) {
                       escolhe(f.rgTipoIntermediador, c.tipo);
                       EXPECT_TRUE(f.DBIntermediador->isVisible());
                       EXPECT_TRUE(f.b_Intermediador->isVisible());
                       EXPECT_EQ(f.DBIntermediador->text(), QString());
                   }
                   if (c.digitado)
                       digita(f.DBIntermediador, QString::fromLatin1(c.digitado),
                              botaoDe(f.rgTipoIntermediador));
                   if (c.recusa) {
                       dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                               kSemIntermediador);
                       click(f.B_Grava);
                       EXPECT_EQ(QApplication::focusWidget(), f.DBIntermediador);
                   } else {
                       click(f.B_Grava);
                   }
               }});
        dialogs().verifyAllShown();
        EXPECT_EQ(importacao(9551), QString::fromLatin1(c.gravado));
    }
    // the stored choice read back
    noItem(9551, {[&](items::ItemEditor &f, db::Query &) {
               mostra(f, "tsIntermediador");
               EXPECT_EQ(f.rgTipoIntermediador->itemIndex(), 2);
               EXPECT_TRUE(f.DBIntermediador->isVisible());
               EXPECT_EQ(f.DBTxtIntermediador->text(), QStringLiteral("TRADING PORTO"));
           }});
}

// The route as the user chooses it on item 9550 (by sea, 25.50): another route hides the renewal
// value and zeroes it, "Marítima" again shows it with 0; the openings that follow show it by each
// item's own route (9551 by air, then 9550 by sea again).
TEST_P(Importacao, RenewalValueFollowsTheRoute)
{
    auto renovacao = [](items::ItemEditor &f) {
        return f.findChild<ui::DBEdit *>(QStringLiteral("DBEditValorAdicionalRenov"));
    };
    noItem(
        9550, {[&](items::ItemEditor &f, db::Query &q) {
            mostra(f, "tsIntermediador");
            ASSERT_TRUE(renovacao(f)->isVisible());
            EXPECT_EQ(renovacao(f)->text(), QStringLiteral("25,50"));
            escolhe(f.rgViaTransporteIntermediador, "Aérea");
            EXPECT_FALSE(renovacao(f)->isVisible());
            EXPECT_EQ(q.fieldByName(QStringLiteral("IMPORT_VALOR_ADICIONAL_RENOV")).asFloat(), 0);
            EXPECT_EQ(q.fieldByName(QStringLiteral("TPVIA_TRANSPORTE_INTERMEDIARIO")).asFloat(), 4);
            escolhe(f.rgViaTransporteIntermediador, "Marítima");
            EXPECT_TRUE(renovacao(f)->isVisible());
            EXPECT_EQ(renovacao(f)->text(), QStringLiteral("0,00"));
        }});
    const struct
    {
        double item;
        bool visivel;
    } aberturas[] = {{9550, true}, {9551, false}, {9550, true}};
    for (const auto &a : aberturas) {
        SCOPED_TRACE(a.item);
        noItem(a.item, {[&](items::ItemEditor &f, db::Query &q) {
                   mostra(f, "tsIntermediador");
                   EXPECT_EQ(renovacao(f)->isVisible(), a.visivel);
                   // the opening changes no value
                   EXPECT_EQ(
                       q.fieldByName(QStringLiteral("IMPORT_VALOR_ADICIONAL_RENOV")).asFloat(),
                       a.visivel ? 25.5 : 0);
               }});
    }
}

// What the exits leave of typed codes on item 9551: a state by its name (typed in lower case, "EX"
// not among the states: kept as typed, without a name), an active exporter with its name and
// entity (an inactive one as unregistered: both cleared, the code kept), an intermediary by its
// name (an unregistered key cleared). The lookups offer no "EX" and no inactive supplier, and a
// row chosen runs the exit.
TEST_P(Importacao, ExitsAndLookupsKeepOnlyWhatIsRegistered)
{
    const struct
    {
        const char *caso;
        const char *pagina, *edit, *digitado;
        const char *coluna, *esperado; // the edit's column as it stands
        const char *nome, *nomeEsperado;
        const char *chave, *chaveEsperada;
    } casos[] = {
        {"a state typed in lower case", "TabSheet3", "DBEdit66", "sp", "UF_DESEMBARACO", "SP",
         "UF_DESEMBARACO_DESCRICAO", "SÃO PAULO", nullptr, nullptr},
        {"the state abroad", "TabSheet3", "DBEdit66", "EX", "UF_DESEMBARACO", "EX",
         "UF_DESEMBARACO_DESCRICAO", "", nullptr, nullptr},
        {"an active exporter", "TabSheet3", "DBEdtExportador", "9550",
         "CODIGO_FORNECEDOR_EXPORTADOR", "9550", "RAZAO_FORNECEDOR_EXPORTADOR", "PACKING GMBH",
         "ID_ENTIDADE_EXPORTADOR", "9550"},
        {"an inactive exporter", "TabSheet3", "DBEdtExportador", "9551",
         "CODIGO_FORNECEDOR_EXPORTADOR", "9551", "RAZAO_FORNECEDOR_EXPORTADOR", "",
         "ID_ENTIDADE_EXPORTADOR", ""},
        {"a registered intermediary", "tsIntermediador", "DBIntermediador", "9563",
         "IMPORT_ID_ENTIDADE_INTER", "9563", "NOME_INTERMEDIADOR", "NORDIC STEEL AB", nullptr,
         nullptr},
        {"an unregistered intermediary", "tsIntermediador", "DBIntermediador", "9599",
         "IMPORT_ID_ENTIDADE_INTER", "", "NOME_INTERMEDIADOR", "", nullptr, nullptr},
    };
    // a column as text, a number without decimals
    auto texto = [](db::Query &q, const char *coluna) {
        const db::Field &f = q.fieldByName(QString::fromLatin1(coluna));
        bool numero = false;
        const double n = f.asString().toDouble(&numero);
        return f.isNull() ? QString() : numero ? QString::number(n, 'f', 0) : f.asString();
    };
    noItem(9551, {[&](items::ItemEditor &f, db::Query &q) {
               for (const auto &c : casos) {
                   SCOPED_TRACE(c.caso);
                   mostra(f, c.pagina);
                   auto *edit = f.findChild<ui::DBEdit *>(QString::fromLatin1(c.edit));
                   QWidget *depois = QString::fromLatin1(c.pagina) == QLatin1String("TabSheet3")
                                         ? static_cast<QWidget *>(f.DBEdit62)
                                         : botaoDe(f.rgTipoIntermediador);
                   digita(edit, QString::fromLatin1(c.digitado), depois);
                   EXPECT_EQ(texto(q, c.coluna), QString::fromUtf8(c.esperado));
                   EXPECT_EQ(q.fieldByName(QString::fromLatin1(c.nome)).asString(),
                             QString::fromUtf8(c.nomeEsperado));
                   if (c.chave) {
                       EXPECT_EQ(texto(q, c.chave), QString::fromLatin1(c.chaveEsperada));
                   }
               }
               // the lookups: F3 in the edit, the list without what the exits refuse, a row chosen
               const struct
               {
                   const char *pagina, *edit, *colunaLista;
                   QVariant recusado, escolhido;
                   const char *nome, *nomeEsperado;
               } pesquisas[] = {
                   {"TabSheet3", "DBEdit66", "UF", QStringLiteral("EX"), QStringLiteral("SP"),
                    "UF_DESEMBARACO_DESCRICAO", "SÃO PAULO"},
                   {"TabSheet3", "DBEdtExportador", "Código", 9551.0, 9553.0,
                    "RAZAO_FORNECEDOR_EXPORTADOR", "NORDIC STEEL AB"},
                   {"tsIntermediador", "DBIntermediador", "Código", QVariant(), 9550.0,
                    "NOME_INTERMEDIADOR", "PACKING GMBH"},
               };
               for (const auto &p : pesquisas) {
                   SCOPED_TRACE(p.edit);
                   mostra(f, p.pagina);
                   auto *edit = f.findChild<ui::DBEdit *>(QString::fromLatin1(p.edit));
                   focus(edit);
                   bool aberta = false;
                   duringModal([&] { pressKey(edit, Qt::Key_F3); }, {[&] {
                                   aberta = activeDialog<TF_PesquisaGlobal2>() != nullptr;
                                   ASSERT_TRUE(aberta);
                                   db::Query &lista = *F_PesquisaGlobal2->Query;
                                   const QString coluna = QString::fromUtf8(p.colunaLista);
                                   if (!p.recusado.isNull()) {
                                       EXPECT_FALSE(lista.locate(coluna, p.recusado));
                                   }
                                   ASSERT_TRUE(lista.locate(coluna, p.escolhido));
                                   click(F_PesquisaGlobal2->B_OK);
                               }});
                   EXPECT_TRUE(aberta);
                   EXPECT_EQ(q.fieldByName(QString::fromLatin1(p.nome)).asString(),
                             QString::fromUtf8(p.nomeEsperado));
               }
               EXPECT_EQ(texto(q, "ID_ENTIDADE_EXPORTADOR"), QStringLiteral("9563"));
               EXPECT_EQ(texto(q, "IMPORT_ID_ENTIDADE_INTER"), QStringLiteral("9550"));
           }});
}

// The additions of a new item: "Adiciona" stores the item first and the new addition carries its
// key; the addition's post refuses an empty number, then an empty or unregistered manufacturer,
// each with its warning and nothing written; a whole one is stored with the manufacturer's entity,
// which the grid shows. "Exclui" asks and deletes it.
TEST_P(Importacao, AdditionsOfAnItemStillBeingInserted)
{
    QVariant chave;
    noItem(0, {[&](items::ItemEditor &f, db::Query &q) {
               // the declaration the header's save of an import item asks for
               const QVariantMap declaracao{
                   {QStringLiteral("TIPO_DI"), 0},
                   {QStringLiteral("NUMERO_DI"), QStringLiteral("2601234569")},
                   {QStringLiteral("DATA_REGISTRO_DI"), QDate(2026, 2, 1)},
                   {QStringLiteral("UF_DESEMBARACO"), QStringLiteral("SP")},
                   {QStringLiteral("LOCAL_DESEMBARACO"), QStringLiteral("Santos")},
                   {QStringLiteral("DATA_DESEMBARACO"), QDate(2026, 2, 3)},
                   {QStringLiteral("BASE_CALCULO_IMPORTACAO"), 12},
                   {QStringLiteral("DESPESAS_ADUANEIRAS"), 0},
                   {QStringLiteral("IOF"), 0}};
               for (auto it = declaracao.begin(); it != declaracao.end(); ++it)
                   q.fieldByName(it.key()).setValue(it.value());
               mostra(f, "TabSheet3");
               digita(f.DBEdtExportador, QStringLiteral("9550"), f.DBEdit62);
               mostra(f, "tsAdicao");
               ASSERT_EQ(q.state(), db::DataSetState::Insert);
               duringModal(
                   [&] { click(f.SpeedButton12); }, {[&] {
                       auto *a = f.F_NotaEntradaDetalheItemAdicao;
                       ASSERT_TRUE(a->isShowingModal());
                       showAndActivate(a);
                       chave = q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value();
                       EXPECT_EQ(q.state(), db::DataSetState::Edit);
                       EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada "
                                                      "WHERE sequencial_item_entrada = %1")
                                           .arg(chave.toDouble()))
                                     .toInt(),
                                 1);
                       EXPECT_EQ(f.Q_Adicao->state(), db::DataSetState::Insert);
                       EXPECT_EQ(QApplication::focusWidget(), a->DBEdtNumeroAdicao);
                       expectLaidOut(a, a->objectName());
                       const struct
                       {
                           const char *numero, *fabricante, *mensagem;
                       } recusas[] = {
                           {"", "9553", "O campo número adição deve ser informado!"},
                           {"001", "", "Código do Fabricante inválido ou não informado!"},
                           {"001", "9551", "Código do Fabricante inválido ou não informado!"},
                       };
                       for (const auto &r : recusas) {
                           SCOPED_TRACE(r.mensagem);
                           digita(a->DBEdtNumeroAdicao, QString::fromLatin1(r.numero),
                                  a->DBEdtDesconto);
                           digita(a->DBEdtCodFabricante, QString::fromLatin1(r.fabricante),
                                  a->DBEdtDesconto);
                           dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                                   QString::fromUtf8(r.mensagem));
                           click(a->B_Grava);
                           EXPECT_TRUE(a->isVisible());
                       }
                       EXPECT_EQ(additions(), QString());
                       digita(a->DBEdtCodFabricante, QStringLiteral("9553"), a->DBEdtDesconto);
                       EXPECT_EQ(a->DBTxtFabricante->text(), QStringLiteral("NORDIC STEEL AB"));
                       digita(a->DBEdtDesconto, QStringLiteral("12,5"), a->DBEdtNumeroAdicao);
                       click(a->B_Grava);
                   }});
               EXPECT_EQ(additions(), QStringLiteral("001/9563/12.50"));
               EXPECT_EQ(db::column(*f.Q_Adicao, "SEQUENCIAL_ITEM_ENTRADA").value(), chave);
               ui::GridTableView *grade = f.cxGrid2DBTableView1;
               ASSERT_EQ(grade->tableView()->model()->rowCount(), 1);
               EXPECT_EQ(grade->tableView()->model()->index(0, 1).data().toString(),
                         QStringLiteral("9563"));
               dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                       QStringLiteral("Deseja excluir registro?"));
               click(f.SpeedButton14);
               EXPECT_EQ(additions(), QString());
           }});
    dialogs().verifyAllShown();
    EXPECT_FALSE(chave.isNull());
}

// Enter on a listed addition opens it with its manufacturer's supplier code and name (the first
// supplier row of its entity); a changed discount and a manufacturer chosen with F3 among the
// active suppliers are stored.
TEST_P(Importacao, AnAdditionModifiedFromTheGrid)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada_adicao VALUES (9550, 9551, '001', 9563, 0);"
        "INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade) "
        "VALUES (9554, 'NORDIC STEEL FILIAL', 'A', 9563)"));
    noItem(9551, {[&](items::ItemEditor &f, db::Query &) {
               mostra(f, "tsAdicao");
               ui::GridTableView *grade = f.cxGrid2DBTableView1;
               ASSERT_EQ(grade->tableView()->model()->rowCount(), 1);
               clickCell(grade->tableView(), 0, 0);
               auto *a = f.F_NotaEntradaDetalheItemAdicao;
               bool aberta = false;
               duringModal(
                   [&] { pressKey(grade->tableView(), Qt::Key_Return); }, {[&] {
                       aberta = a->isShowingModal();
                       ASSERT_TRUE(aberta);
                       showAndActivate(a);
                       EXPECT_EQ(a->DBEdtNumeroAdicao->text(), QStringLiteral("001"));
                       EXPECT_EQ(a->DBEdtCodFabricante->text(), QStringLiteral("9553"));
                       EXPECT_EQ(a->DBTxtFabricante->text(), QStringLiteral("NORDIC STEEL AB"));
                       digita(a->DBEdtDesconto, QStringLiteral("3,25"), a->DBEdtNumeroAdicao);
                       // another manufacturer from the list of the active suppliers
                       focus(a->DBEdtCodFabricante);
                       duringModal([&] { pressKey(a->DBEdtCodFabricante, Qt::Key_F3); }, {[&] {
                                       ASSERT_TRUE(activeDialog<TF_PesquisaGlobal2>());
                                       db::Query &lista = *F_PesquisaGlobal2->Query;
                                       EXPECT_FALSE(lista.locate(QStringLiteral("Código"), 9551.0));
                                       ASSERT_TRUE(lista.locate(QStringLiteral("Código"), 9550.0));
                                       click(F_PesquisaGlobal2->B_OK);
                                   }});
                       EXPECT_EQ(a->DBTxtFabricante->text(), QStringLiteral("PACKING GMBH"));
                       click(a->B_Grava);
                   }});
               EXPECT_TRUE(aberta);
               EXPECT_EQ(grade->tableView()->model()->rowCount(), 1);
           }});
    EXPECT_EQ(additions(), QStringLiteral("001/9550/3.25"));
}

// A closed document's additions are only shown: the three commands do nothing.
TEST_P(Importacao, AClosedDocumentsAdditionsAreOnlyShown)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada_adicao VALUES (9550, 9551, '001', 9563, 0);"
        "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 1"));
    noItem(9551, {[&](items::ItemEditor &f, db::Query &) {
               f.PageControl1->setActivePage(f.TS_Importacao);
               f.findChild<ui::PageControl *>(QStringLiteral("PageControl2"))
                   ->setActivePage(f.findChild<ui::TabSheet *>(QStringLiteral("tsAdicao")));
               for (ui::SpeedButton *b : {f.SpeedButton12, f.SpeedButton13, f.SpeedButton14}) {
                   SCOPED_TRACE(b->caption().toStdString());
                   EXPECT_TRUE(b->isVisible());
                   EXPECT_FALSE(b->isEnabled());
                   click(b);
                   EXPECT_FALSE(f.F_NotaEntradaDetalheItemAdicao->isVisible());
               }
           }});
    dialogs().verifyAllShown();
    EXPECT_EQ(additions(), QStringLiteral("001/9563/0.00"));
}

// The page as the user sees it: every sub-page laid out, the additions beside their buttons.
TEST_P(Importacao, PageIsLaidOut)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada_adicao VALUES (9550, 9551, '001', 9563, 0)"));
    noItem(9551, {[&](items::ItemEditor &f, db::Query &) {
               for (const char *sub : {"TabSheet3", "TabSheet11", "tsIntermediador", "tsAdicao"}) {
                   SCOPED_TRACE(sub);
                   mostra(f, sub);
                   expectLaidOut(&f, f.objectName());
               }
               EXPECT_EQ(f.cxGrid2DBTableView1->tableView()->model()->rowCount(), 1);
           }});
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Importacao,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

TEST(ItemImportacaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::importacaosql::allTexts());
}

} // namespace
