// The items' apportionment on the unified header: the remainder of the document's discount and
// expenses after the reprocessing of its items, the distribution check of an item's save, and the
// unit-cost re-posts of an imported document's close. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/header/support/importdialogshown.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/importcontext.h>
#include <invoice/browse/importdialog.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, products 300) with three items of 140, 80 and 80 and the first two's
// cost objects: a share of 10 per item rounds to 4.67, 2.67 and 2.67, a cent more than 10.
const char *const kReparte = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL, codigo_pais_empresa = 55;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.nota_entrada SET importada = 0, total_produtos = 300, descontos = 0, despesas_acessorias = 0,
       valor_servico = 0, valor_total = 300 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
TRUNCATE norva_mat.objeto_custo_item_entrada;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (571, 'Boi gordo'), (572, 'Vaca'), (573, 'Novilha')
    ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1) ON CONFLICT (codigo_situacao_tributaria) DO UPDATE SET codigo_tipo_tributacao = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_natureza_operacao, codigo_situacao_tributaria, quantidade_und,
       valor_unitario_item, valor_mercadoria, valor_total, base_calculo_icms, icms, valor_icms_nfe,
       desconto_nota, acrescimo_nota, despesas_acessorias, tributacao_alterada_manual)
VALUES (961, 1, 571, 71, 1102, '000', 10, 14, 140, 140, 140, 0, 0, 0, 0, 0, 0),
       (962, 1, 572, 71, 1102, '000', 4, 20, 80, 80, 80, 0, 0, 0, 0, 0, 0),
       (963, 1, 573, 71, 1102, '000', 5, 16, 80, 80, 80, 0, 0, 0, 0, 0, 0);
INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, sequencial_nota_entrada,
       codigo_material, codigo_almoxarifado, valor)
VALUES (5, 1, 571, 71, 100), (7, 1, 571, 71, 40), (6, 1, 572, 71, 80);
TRUNCATE norva.chamada_pacote, norva.falha_pacote;
)SQL";

// The fixture adds two readers to the header screen. Both query the tables instead of the form's
// datasets, so the tests compare what was stored and not what an open dataset still shows. Each
// packs its rows into one string ordered by key, so a single comparison also catches a missing or
// an extra row.
class Rateio : public HeaderScreen
{
protected:
    /// Items of document 1 as "key:discount/expenses/accessory/unit value" lines.
    QString items()
    {
        // concat_ws skips NULL arguments, and kReparte leaves valor_unitario out of its insert, so
        // an item whose unit value was not written shows three figures instead of four:
        // "961:0.00/4.66/4.66" against "961:4.66/0.00/0.00/13.5330". Joining with || would make
        // the whole item NULL, and string_agg would then drop it from the result.
        return value(QStringLiteral(
                         "SELECT string_agg(sequencial_item_entrada || ':' || concat_ws('/', "
                         "desconto_nota, acrescimo_nota, despesas_acessorias, "
                         "round(valor_unitario, 4)), ' ' ORDER BY sequencial_item_entrada) "
                         "FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// Cost-object rows as "id:value".
    QString costObjects()
    {
        // There is no document filter: the whole table is read, which works because kReparte
        // truncates it before inserting its three rows. Ordering by id puts row 7 last although it
        // is inserted before row 6, and row 7 is where the adjustment is expected.
        return value(QStringLiteral("SELECT string_agg(id_objeto_custo_item_entrada || ':' || "
                                    "valor, ' ' ORDER BY id_objeto_custo_item_entrada) FROM "
                                    "norva_mat.objeto_custo_item_entrada"))
            .toString();
    }
};

// After the reprocessing, the cent its rounded shares miss or exceed goes to the largest item and
// the difference to that item's new value to its cost-object row of the highest id; with a
// discount every item gets the unit value the discount leaves. Items that do not add up to the
// document get no remainder. All of it is the reprocessing's unit: a failure at its end leaves
// items and cost objects as they were.
TEST_F(Rateio, RemainderGoesToTheLargestItemAndItsLastCostObject)
{
    // The expected texts are figures worked out by hand from kReparte's 140, 80 and 80, so
    // changing a value in the fixture means recomputing them all.
    const struct
    {
        const char *name;
        double descontos;
        double despesas;
        // With 10 here the shares are taken over 300 + 10: 140 * 10 / 310 = 4.52 and twice 80 * 10
        // / 310 = 2.58, together 9.68. The 0.32 short of 10 comes from the items not covering the
        // document, not from rounding, so no item receives it and row 7 stays at 40.00.
        double servicos; // VALOR_SERVICO: the items no longer add up to the document
        bool failing;    // the tax regeneration at the end of the run fails
        // The unit value uses the rounded share before the cent is moved: (140 - 4.67) / 10 =
        // 13.5330, where the final 4.66 would give 13.5340. The other two are 77.33 / 4 = 19.3325
        // and 77.33 / 5 = 15.4660. The case with services expects the same unit values, so these
        // still follow the products of 300 and not 310.
        const char *items;
        // Rows 5 and 7 belong to item 961 and add up to 140. Its new value is 140 - 4.66 = 135.34
        // with the discount, so row 7 drops to 35.34, or 140 + 4.66 = 144.66 with the expenses, so
        // row 7 rises to 44.66. Row 6 stays at 80.00 although its item 962 also received a share:
        // the adjustment is limited to the item that takes the remainder.
        const char *costObjects;
    } cases[] = {
        {"discount", 10, 0, 0, false,
         "961:4.66/0.00/0.00/13.5330 962:2.67/0.00/0.00/19.3325 963:2.67/0.00/0.00/15.4660",
         "5:100.00 6:80.00 7:35.34"},
        {"expenses", 0, 10, 0, false, "961:0.00/4.66/4.66 962:0.00/2.67/2.67 963:0.00/2.67/2.67",
         "5:100.00 6:80.00 7:44.66"},
        {"items short of the document", 10, 0, 10, false,
         "961:4.52/0.00/0.00/13.5330 962:2.58/0.00/0.00/19.3325 963:2.58/0.00/0.00/15.4660",
         "5:100.00 6:80.00 7:40.00"},
        {"a failure at the end", 10, 0, 0, true,
         "961:0.00/0.00/0.00 962:0.00/0.00/0.00 963:0.00/0.00/0.00", "5:100.00 6:80.00 7:40.00"},
    };
    // The fixture is run again for each case because a reprocessing changes the very items and
    // cost objects the next case starts from.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kReparte) +
                         QStringLiteral("UPDATE norva_mat.nota_entrada SET valor_servico = %1 "
                                        "WHERE sequencial_nota_entrada = 1;")
                             .arg(c.servicos));
        // This row has to be written after the fixture, which truncates falha_pacote. That same
        // truncation keeps a failure requested by one case from reaching another that runs
        // kReparte later.
        if (c.failing)
            tests::adminExec(QStringLiteral(
                "INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
                "('pkg_tributacao_entrada.gera_tributacao_item', 'Tributação indisponível')"));
        listCompany(1);
        alter(1, {[&] {
                  // what the totals panel's exits hand over
                  e->DBEdit8->field()->setValue(c.descontos);
                  m_data->notaEntrada()
                      .fieldByName(QStringLiteral("DESPESAS_ACESSORIAS"))
                      .setValue(c.despesas);
                  // The recalculation is given the amounts before and after the change. The old
                  // ones are 0 because that is what kReparte stores in the document, so the new
                  // amount is the whole change to apportion.
                  e->old_descontos = 0;
                  e->new_descontos = c.descontos;
                  e->old_despesas_acessorias = 0;
                  e->new_despesas_acessorias = c.despesas;
                  // The failure has to reach the caller as an exception; the rows read back below
                  // then show that the shares already worked out were undone with it. The test
                  // accepts anything derived from std::exception, as the stored result matters
                  // here and not the exact type.
                  if (c.failing)
                      EXPECT_THROW(e->RecalculaImpostoItens(), std::exception);
                  else
                      e->RecalculaImpostoItens();
                  // The discount and expenses were set in the header's row but not posted.
                  // Cancelling drops them, so leaving the header finds no pending change to ask
                  // about. It runs in the failing case too, since EXPECT_THROW does not end the
                  // function.
                  m_data->notaEntrada().cancel();
              }});
        // Read after alter() has returned, when the header's work on the document is over. EXPECT
        // rather than ASSERT lets the remaining cases run after a mismatch.
        EXPECT_EQ(items(), QString::fromUtf8(c.items));
        EXPECT_EQ(costObjects(), QString::fromUtf8(c.costObjects));
    }
}

// Document 1 (products 50) with item 950 of 50 in a category that distributes items over cost
// objects; the cases change it and add its distribution.
const char *const kDistribuicao = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1, exige_os_mnt_aplicacao_direta = 0
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET total_produtos = 50, descontos = 0, despesas_acessorias = 0, valor_servico = 0,
       situacao = 'A' WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
TRUNCATE norva_mat.objeto_custo_item_entrada;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (501, 'Boi gordo')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, desconto_nota, valor_frete, despesas_acessorias, valor_icms_st,
       valor_icms_st_retido)
VALUES (950, 1, 501, 7, 10, 10, 10, 5, 50, 50, 0, 0, 0, 0, 0);
)SQL";

// %1 takes the total distributed and %2 the amount expected of the item, both already formatted
// with a decimal comma. The line break inside the text belongs to the message and must match
// exactly.
const QString kNaoConfere = QStringLiteral("O total do rateio custo ( %1 ) não confere com o \n"
                                           "valor da nota ( %2 ) !");

// The distribution check as the item editor's close runs it on a stored item left unsaved: a
// distribution off by a cent warns and lets the close go on, unless the classic XML import dialog
// is on screen outside an import close (a silent refusal); the expected amount follows the
// document's discount, the freight, the expenses and the retained ST (the editor's total carries
// the item's own ST); a merchandise value of 0 is never refused; a service-order quantity that
// differs from the item's is refused after its error.
TEST_F(Rateio, DistributionCheckOfAnItem)
{
    // The members from the warning on have defaults, so a case spells out its values just up to
    // the last one that differs. They are filled by position: inserting a member in the middle
    // would silently shift the flags of the existing cases.
    const struct
    {
        const char *name;
        const char *sql; // after the fixture
        // Written as "distributed|expected" and split before use. The expected side is derived
        // from the item: in the discount case 50 - 5 + 2 + 3 + 1.5 = 51.50, which equals the
        // distribution, so there is no warning. With an own ST of 4 it is 50 + 4 = 54.00, and the
        // distributed 55.50, which includes the retained 1.5, no longer matches.
        const char *warning = nullptr;
        // Written as "distributed quantity|item quantity". The short case has service-order
        // quantities of 4 and 2.5, hence "6,5|10"; the matching one has 7.5 + 2.5 = 10. Both
        // distribute the full value of 50, so the quantity alone decides.
        const char *error = nullptr;
        // True when the editor must still be on screen after its close button was clicked.
        bool refused = false;
        // On its own this turns the warning about a cent into a silent refusal. It is also set in
        // the case of merchandise 0, where 10 is distributed and the close must still go through
        // without a message.
        bool xmlDialog = false;
        // Set together with the XML dialog it restores the warning, so the same 49.99 against
        // 50.00 closes the editor again.
        bool importClose = false;
        // Decides what happens with merchandise 0 and 10 distributed: with the list closed the
        // editor closes without a message, with it open the mismatch is reported as "10,00|0,00".
        // The expected side is 0,00 although the stored valor_total is still 50.
        bool distributionGrid = false; // the editor's cost-object list is open
    } cases[] = {
        {"matches", "INSERT INTO norva_mat.objeto_custo_item_entrada VALUES (1, 1, 501, 7, NULL, "
                    "NULL, NULL, 30), (2, 1, 501, 7, NULL, NULL, NULL, 20);"},
        {"a cent short warns",
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 49.99);",
         "49,99|50,00"},
        {"a cent short with the XML dialog on screen is refused silently",
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 49.99);",
         nullptr, nullptr, true, true},
        {"a cent short with the XML dialog during an import close warns",
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 49.99);",
         "49,99|50,00", nullptr, false, true, true},
        {"discount share, freight, expenses and retained ST",
         "UPDATE norva_mat.nota_entrada SET descontos = 5, despesas_acessorias = 3 "
         "WHERE sequencial_nota_entrada = 1;"
         "UPDATE norva_mat.item_entrada SET desconto_nota = 5, valor_frete = 2, "
         "despesas_acessorias = 3, valor_icms_st_retido = 1.5 WHERE sequencial_item_entrada = 950;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 51.5);"},
        {"the retained ST left out when the item has its own ST",
         "UPDATE norva_mat.item_entrada SET valor_icms_st = 4, valor_icms_st_retido = 1.5 "
         "WHERE sequencial_item_entrada = 950;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 55.5);",
         "55,50|54,00"},
        {"merchandise 0 is never refused",
         "UPDATE norva_mat.item_entrada SET valor_unitario_item = 0, valor_mercadoria = 0 "
         "WHERE sequencial_item_entrada = 950;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 10);",
         nullptr, nullptr, false, true},
        {"merchandise 0 with the distribution listed warns",
         "UPDATE norva_mat.item_entrada SET valor_unitario_item = 0, valor_mercadoria = 0 "
         "WHERE sequencial_item_entrada = 950;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 10);",
         "10,00|0,00", nullptr, false, false, false, true},
        {"service-order quantity short",
         "UPDATE norva_mat.categoria_nota_entrada SET exige_os_mnt_aplicacao_direta = 1;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor, "
         "quantidade_os_manutencao) VALUES (1, 1, 501, 7, 30, 4), (2, 1, 501, 7, 20, 2.5);",
         nullptr, "6,5|10", true},
        {"service-order quantity matching",
         "UPDATE norva_mat.categoria_nota_entrada SET exige_os_mnt_aplicacao_direta = 1;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor, "
         "quantidade_os_manutencao) VALUES (1, 1, 501, 7, 30, 7.5), (2, 1, 501, 7, 20, 2.5);"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kDistribuicao) + QString::fromUtf8(c.sql));
        // The import context is shared state that outlives a case, so it is emptied before the
        // header is opened.
        browse::importContext().clear();
        // Declared in the loop body so that the dialog lasts through the whole case, the editor's
        // close included, and is released before the next case begins.
        std::unique_ptr<ImportDialogShown> dadosXml;
        if (c.xmlDialog)
            dadosXml = std::make_unique<ImportDialogShown>();
        listCompany(1);
        // Starts as false, so a case that should close the editor fails if the steps inside the
        // modal are never reached.
        bool closed = false;
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  header::ItemServices *item = e->subForms()->item();
                  db::Query &q = *e->Q_Item_Entrada;
                  // The first function opens the editor and the list after it holds what is done
                  // while the editor is modal. All clicks and checks on the editor therefore
                  // belong in the second part.
                  duringModal(
                      [&] {
                          // locate needs an open dataset, and the items may already have been
                          // opened by the change of tab.
                          if (!q.isActive())
                              e->reabreItens();
                          // AlteraRegistro receives the dataset itself and works on its current
                          // row, so the cursor has to be on item 950 first. A failed ASSERT leaves
                          // just this inner function, not the test.
                          ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
                          item->editor()->AlteraRegistro(&q);
                      },
                      {[&] {
                          // the editor's showing opened its cost-object list
                          const QString lista = item->Q_Objeto_Custo_Empenho->sql().text();
                          // The list is closed so that each case decides whether the check finds
                          // it open; its statement is kept in lista to be put back at the end.
                          item->Q_Objeto_Custo_Empenho->close();
                          // The statement reads the cost objects of the whole document, which is
                          // the same as those of item 950, since the fixture leaves document 1
                          // with that one item.
                          if (c.distributionGrid) {
                              // what the editor's cost-object list shows of the item
                              item->Q_Objeto_Custo_Empenho->setSql(QStringLiteral(
                                  "SELECT * FROM norva_mat.objeto_custo_item_entrada "
                                  "WHERE sequencial_nota_entrada = 1 ORDER BY 1"));
                              item->Q_Objeto_Custo_Empenho->open();
                          }
                          // Set just before the close and reset right after the click, so that the
                          // flag covers this one attempt and neither the editor's opening nor the
                          // clean-up below.
                          browse::importContext().FechamentoViaImportacao = c.importClose;
                          // Expected in all the cases, as the item is being edited when the editor
                          // is closed. Answering No leaves the item unsaved and leads on to the
                          // distribution check.
                          dialogs().expectMessage(
                              MessageKind::Confirmation, ModalResult::No,
                              QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                          // For "49,99|50,00" v[0] is the distributed total and v[1] the expected
                          // amount. No case sets both a warning and an error, so at most one
                          // message follows the question about saving.
                          if (c.warning) {
                              const QStringList v = QString::fromUtf8(c.warning).split(u'|');
                              dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                                      kNaoConfere.arg(v[0], v[1]));
                          }
                          if (c.error) {
                              const QStringList v = QString::fromUtf8(c.error).split(u'|');
                              dialogs().expectMessage(
                                  MessageKind::Error, ModalResult::Ok,
                                  QStringLiteral("A quantidade ( %1 ) da ordem de serviço na "
                                                 "distribuição não confere com a \nquantidade "
                                                 "do item ( %2 ) ! Por Favor verifique!")
                                      .arg(v[0], v[1]));
                          }
                          // Messages are counted from this point, so those shown by earlier cases
                          // or by the editor's opening do not enter the comparison below.
                          const std::size_t before = dialogs().shown().size();
                          click(item->editor()->B_Sair);
                          browse::importContext().FechamentoViaImportacao = false;
                          // Taken before the clean-up, which closes a refused editor as well and
                          // would hide the result.
                          closed = !item->form()->isVisible();
                          // One message is the question about saving, plus the warning or the
                          // error if the case names one. This is what proves a silent refusal
                          // silent: the editor stays open and the count is still 1.
                          EXPECT_EQ(dialogs().shown().size() - before,
                                    1u + (c.warning ? 1 : 0) + (c.error ? 1 : 0));
                          // A refused editor would keep the modal, and with it the test, waiting.
                          // Cancelling the edit leaves nothing to save or to check, so the second
                          // click closes it and no further message is expected.
                          if (!closed) {
                              q.cancel();
                              click(item->editor()->B_Sair);
                          }
                          // Closes the list and gives it back the statement read at the start, so
                          // that the replacement does not outlast the case that needed it.
                          item->Q_Objeto_Custo_Empenho->close();
                          item->Q_Objeto_Custo_Empenho->setSql(lista);
                      }});
              }});
        dialogs().verifyAllShown();
        // Compared after the modal has ended and the scripted messages have been verified, from
        // the value recorded at the first click.
        EXPECT_EQ(closed, !c.refused);
    }
}

// The classic header asks the same check when its item editor closes: the cent short warns and
// the editor closes, or with the XML import dialog on screen the close is refused silently.
TEST_F(Rateio, ClassicHeaderAsksTheSameCheck)
{
    // Both passes use the same 49.99 against an item of 50, so the dialog's presence is the one
    // difference between a warning and a refusal.
    for (const bool xmlDialog : {false, true}) {
        SCOPED_TRACE(xmlDialog ? "XML dialog on screen" : "no XML dialog");
        tests::adminExec(QString::fromUtf8(kDistribuicao) +
                         QStringLiteral("INSERT INTO norva_mat.objeto_custo_item_entrada "
                                        "(id_objeto_custo_item_entrada, sequencial_nota_entrada, "
                                        "codigo_material, codigo_almoxarifado, valor) VALUES (1, "
                                        "1, 501, 7, 49.99);"));
        std::unique_ptr<ImportDialogShown> dadosXml;
        if (xmlDialog)
            dadosXml = std::make_unique<ImportDialogShown>();
        listCompany(1, browse::Generation::Classic);
        db::Query &q = *classic->Q_Item_Entrada;
        header::ItemServices *item = classic->itemEditor();
        // The services are dereferenced further down, so the test ends here if the classic header
        // has no item editor.
        ASSERT_TRUE(item);
        // This test does not go through alter(), so it takes the steps itself: the document's
        // dataset is placed on document 1, then the header's controls are set for an existing
        // document and the items tab is selected, all before the item editor is opened.
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        bool closed = false;
        // The expected messages are registered before the editor opens, because they appear during
        // the click inside modifyClassicItem.
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        // The question about saving comes in both passes, the warning just without the dialog.
        // With it the refusal must be silent, so nothing more is announced.
        if (!xmlDialog)
            dialogs().expectMessage(
                MessageKind::Warning, ModalResult::Ok,
                kNaoConfere.arg(QStringLiteral("49,99"), QStringLiteral("50,00")));
        modifyClassicItem(950, [&] {
            click(item->editor()->B_Sair);
            closed = !item->form()->isVisible();
            // As on the unified header, a refused editor is released by cancelling the edit and
            // clicking again; closed keeps the outcome of the first click.
            if (!closed) {
                q.cancel();
                click(item->editor()->B_Sair);
            }
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(closed, !xmlDialog);
    }
}

// Document 1, open and imported, with two stored items of material 501 whose saves pass the
// item checks; their unit cost starts at 99.
const char *const kImportada = R"SQL(
UPDATE norva.config_norva SET valida_situacao_ne_fechamento = 0, aprovacao_pagamento = 0, gerar_item_entrada = 0,
       data_sistema_custo_ne = NULL, codigo_pais_empresa = 55;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.nota_entrada SET importada = 1, situacao = 'A', especie = 'NFE', data_emissao = data_entrada,
       total_produtos = 80, descontos = 0, despesas_acessorias = 0, valor_servico = 0, frete = 0,
       valor_ipi = 0, substituicao_icms = 0, valor_total = 80, valor_imposto_importacao = 0,
       usuario_baixa_divergencia = NULL, data_baixa_divergencia = NULL, justificativa_baixa_divergen = NULL
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0, exige_os_mnt_aplicacao_direta = 0
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.fornecedor SET forma_calculo_difal = NULL, id_entidade = 1100 + codigo_fornecedor;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
TRUNCATE norva_mat.objeto_custo_item_entrada, norva.validacao_nota_pacote, norva_mat.nota_entrada_divergencia;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'CB', utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1, descricao = 'Currais';
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria IN ('000', '040');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria)
VALUES ('000', 'Tributada integralmente', 1, 0, 0), ('040', 'Isenta', 2, 0, 0);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza,
       operacao_st_dief, operacao_st_dief_sem)
VALUES (1102, 'Compra', 'DE', 11, 10) ON CONFLICT (codigo_natureza_operacao) DO NOTHING;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, valor_unitario, codigo_natureza_operacao,
       codigo_situacao_tributaria, operacao_st_dief, icms_diferido, gerar_ciap_bem, valor_icms_st,
       reducao_icms, icms, valor_icms_nfe, situacao_tributaria_ipi, situacao_tributaria_pis)
VALUES (950, 1, 501, 7, 10, 10, 10, 5, 50, 50, 99, 1102, '000', 5, 0, 0, 0, 0, 12, 6, '49', '72'),
       (951, 1, 501, 7, 6, 6, 6, 5, 30, 30, 99, 1102, '000', 5, 0, 0, 0, 0, 12, 3.6, '49', '72');
)SQL";

// The close of an imported document re-posts its items with their unit cost recomputed when the
// first item's situations make the cost depend on a credited tax; an item refused by its checks
// leaves the document with warnings ("V") instead of closed, its unit cost as it was; a database
// failure of a re-post is reported and fails the whole close. A distributed item passes the
// distribution check on the way.
TEST_F(Rateio, UnitCostRepostsOfAnImportedDocumentsClose)
{
    // The items start at a unit cost of 99, far from the recomputed 5.00, so the stored cost tells
    // whether an item was re-posted: 50 / 10 and 30 / 6 both give 5.00.
    const struct
    {
        const char *name;
        const char *sql; // after the fixture
        const char *warning;
        const char *error;
        // "F" is expected when the close succeeds. "A" is the fixture's own value, so finding it
        // after the database failure means that the close left the document untouched.
        const char *situacao;
        // In the distributed case item 950 gets (50 + 2) / 10 = 5.20: the merchandise value and
        // the freight count, not the total of 0. A refused 951 keeps 99.00 while 950 keeps its new
        // 5.00. After the database failure 950 is back at 99.00 too, although the trigger blocks
        // just item 951.
        const char *unitCosts;
    } cases[] = {
        {"taxed ICMS recomputes", "", nullptr, nullptr, "F", "950:5.00 951:5.00"},
        {"nothing creditable",
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040';", nullptr, nullptr,
         "F", "950:99.00 951:99.00"},
        {"a refused item",
         "UPDATE norva_mat.item_entrada SET uf_desembaraco = 'EX' WHERE sequencial_item_entrada = "
         "951;",
         "UF do desembaraço deve ser diferente de EX!", nullptr, "V", "950:5.00 951:99.00"},
        {"a distributed item of total 0 matching its freight",
         "UPDATE norva_mat.item_entrada SET aplicacao_direta = 1, valor_total = 0, valor_frete = 2 "
         "WHERE sequencial_item_entrada = 950;"
         "INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, "
         "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, valor) VALUES (1, 1, "
         "501, 7, 2);",
         nullptr, nullptr, "F", "950:5.20 951:5.00"},
        {"a database failure",
         "CREATE FUNCTION norva_mat.custo_bloqueado() RETURNS trigger LANGUAGE plpgsql AS $$ "
         "BEGIN RAISE EXCEPTION 'Custo bloqueado'; END $$;"
         "CREATE TRIGGER custo_bloqueado BEFORE UPDATE OF valor_unitario ON norva_mat.item_entrada "
         "FOR EACH ROW WHEN (NEW.sequencial_item_entrada = 951) EXECUTE FUNCTION "
         "norva_mat.custo_bloqueado();",
         nullptr, "Custo bloqueado", "A", "950:99.00 951:99.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kImportada) + QString::fromUtf8(c.sql));
        acceptItemTaxes();
        listCompany(1);
        if (c.warning)
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                    QString::fromUtf8(c.warning));
        // Both messages belong to the same attempt: the error comes from the close, the question
        // when the header is left afterwards.
        if (c.error) {
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QString::fromUtf8(c.error));
            // The items' sums the re-posts wrote into the row are not saved: leaving asks.
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        }
        // The second function does nothing unless the divergence list exists and is modal, so all
        // the cases can share it. Without it a close with warnings would be left waiting on that
        // list.
        alter(1, {[&] {
                      neutralItemCategory(*e);
                      click(e->b_conferir_nota);
                  },
                  [&] {
                      // the divergence list a close with warnings shows
                      if (F_Consulta_Divergencia_Detalhe_Novo &&
                          F_Consulta_Divergencia_Detalhe_Novo->isShowingModal())
                          click(F_Consulta_Divergencia_Detalhe_Novo->B_Sair);
                  }});
        dialogs().verifyAllShown();
        // The trigger is dropped before the function it depends on, since PostgreSQL refuses to
        // drop a function still in use. IF EXISTS covers the cases that create neither. Left in
        // place, the trigger would block later updates of item 951's unit cost.
        tests::adminExec(QStringLiteral("DROP TRIGGER IF EXISTS custo_bloqueado ON "
                                        "norva_mat.item_entrada; DROP FUNCTION IF EXISTS "
                                        "norva_mat.custo_bloqueado();"));
        EXPECT_EQ(value(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                       "sequencial_nota_entrada = 1"))
                      .toString(),
                  QString::fromUtf8(c.situacao));
        // Rounding to two decimals fixes the text form, so "5.00" matches whatever scale the
        // stored cost has.
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT string_agg(sequencial_item_entrada || ':' || "
                            "round(valor_unitario, 2), ' ' ORDER BY sequencial_item_entrada) FROM "
                            "norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"))
                      .toString(),
                  QString::fromUtf8(c.unitCosts));
    }
}

} // namespace
} // namespace headertest
