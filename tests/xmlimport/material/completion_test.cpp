// A mapping row completed from the material a user types or picks, in both generations: name,
// units, factor and quantities, warehouse and direct application, the distribution panel, the
// purchase unit, and a material that is not active.
#include "materialfixture.h"

#include <xmlimport/resolucaomaterial.h>

#include <shell/error.h>

#include <platform/ui/groupbox.h>
#include <platform/ui/memo.h>

#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace ui::test;

namespace materialtest {
namespace {

// Writing ProdutoPara in a row of RxMemoryData sets off the completion of its other fields. The
// tests reach it through the grid cell, the lookup button, the field itself or a walk over the
// rows, then make a row current and compare its fields. Most run for both generations, since the
// two refuse a material differently.
class Completion : public MaterialFixture
{
};

// The cases share one form, a row for each, and are typed one after the other. A row is therefore
// completed while its neighbours already hold other materials.
TEST_F(Completion, ATypedMaterialCompletesItsRow)
{
    struct Case
    {
        const char *name;
        Item item;
        const char *material;
        // The purchase unit is the document's in upper case, cx becoming CX, when the material
        // converts from it and it is registered. Otherwise the stock unit stands, as for DZ. For
        // fd the unit is UN although the factor is the 20 of the document unit.
        const char *descricao, *unidadeMaterial, *unidadeEstoque;
        // The converted quantity is the factor times the purchase quantity, rounded to three
        // decimals: 0.3333 x 3 is 0.9999 and becomes 1, 20 x 3 is 60.
        double fator, compra, convertida, almoxarifado;
        int direta;
    } cases[] = {
        {"10 boxes (cx) of a material that converts from CX at 12",
         {"A", "cx", 10},
         "601",
         "Parafuso",
         "CX",
         "UN",
         12,
         10,
         120,
         7,
         0},
        {"0.3333 x 3, three decimals",
         {"B", "PC", 3},
         "605",
         "Óleo",
         "PC",
         "UN",
         0.3333,
         3,
         1,
         7,
         0},
        {"0.4 x 12.5", {"C", "lt", 12.5}, "605", "Óleo", "LT", "UN", 0.4, 12.5, 5, 7, 0},
        {"0.0125 to three decimals: a half goes to the even neighbour",
         {"H", "GR", 1},
         "605",
         "Óleo",
         "GR",
         "UN",
         0.0125,
         1,
         0.012,
         7,
         0},
        {"a document unit it does not convert from: the stock unit's factor stays",
         {"D", "DZ", 2},
         "601",
         "Parafuso",
         "UN",
         "UN",
         1,
         2,
         2,
         7,
         0},
        {"a document unit it converts from that is no registered unit: the stock unit first, then "
         "the document unit's factor, the quantities by the factor that won",
         {"I", "fd", 3},
         "601",
         "Parafuso",
         "UN",
         "UN",
         20,
         3,
         60,
         7,
         0},
        {"its warehouse of another company: the company's lowest with stock, one without company "
         "counting as the company's",
         {"E", "KG", 4},
         "602",
         "Cabo de aço",
         "KG",
         "KG",
         1,
         4,
         4,
         5,
         0},
        {"stocked only in another company's warehouse: its own",
         {"F", "KG", 1},
         "603",
         "Arame",
         "KG",
         "KG",
         1,
         1,
         1,
         9,
         0},
        {"a material of direct application",
         {"G", "UN", 1},
         "606",
         "Serviço de solda",
         "UN",
         "UN",
         1,
         1,
         1,
         7,
         1},
    };
    // The item code is what finds the row again later, so it has to differ from case to case; the
    // letters need not be in order.
    std::vector<Item> itens;
    for (const Case &c : cases)
        itens.push_back(c.item);
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        newForm(g, itens);
        onScreen({[&] {
            for (const Case &c : cases) {
                SCOPED_TRACE(c.name);
                typeInto(c.item.codigo, "ProdutoPara", QString::fromLatin1(c.material));
                EXPECT_EQ(form->RxMemoryData->state(), db::DataSetState::Browse)
                    << "the completion posts the row";
                // text() and number() name just a column and read the current row, so the row is
                // made current before anything is compared.
                row(c.item.codigo);
                EXPECT_EQ(text("ProdutoPara"), QString::fromLatin1(c.material));
                EXPECT_EQ(text("DescricaoProdutoPara"), QString::fromUtf8(c.descricao));
                EXPECT_EQ(text("UnidadeMaterial"), QString::fromLatin1(c.unidadeMaterial));
                EXPECT_EQ(text("UnidadeEstoque"), QString::fromLatin1(c.unidadeEstoque));
                EXPECT_DOUBLE_EQ(number("FatorConversao"), c.fator);
                EXPECT_DOUBLE_EQ(number("QuantidadeCompra"), c.compra);
                EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), c.convertida);
                EXPECT_DOUBLE_EQ(number("CodigoAlmoxarifado"), c.almoxarifado);
                EXPECT_EQ(int(number("AplicacaoDireta")), c.direta);
                EXPECT_EQ(!form->GBDistribuicao->isHidden(), c.direta == 1)
                    << "the distribution panel follows the row";
            }
        }});
    }
}

// The refusal empties the code as well as the description, so that no row keeps a material the
// import could not use.
TEST_F(Completion, AMaterialNotActiveIsRefusedAndTheRowLosesIt)
{
    const QString texto = QStringLiteral("Material não existe ou está bloqueado!");
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        newForm(g, {{"A", "UN", 1}});
        // The list of shown boxes goes on growing over both generations, so the checks below count
        // from here rather than from zero.
        const size_t antes = dialogs().shown().size();
        // Classic: the box "Material". Unified: raised, so the error dialog.
        const ui::MessageKind tipo = g == xmlimport::Geracao::Classic ? ui::MessageKind::Information
                                                                      : ui::MessageKind::Error;
        // Two announcements for the two codes typed below: 604 exists but is blocked, 6x4 is not a
        // number. Both must end in the same refusal.
        dialogs().expectMessage(tipo, ui::ModalResult::Ok, texto);
        dialogs().expectMessage(tipo, ui::ModalResult::Ok, texto);
        onScreen({[&] {
            // Blocked, and no material code at all.
            for (const char *codigo : {"604", "6x4"}) {
                SCOPED_TRACE(codigo);
                typeInto("A", "ProdutoPara", QString::fromLatin1(codigo));
                row("A");
                EXPECT_EQ(text("ProdutoPara"), QString());
                EXPECT_EQ(text("DescricaoProdutoPara"), QString());
            }
        }});
        ASSERT_EQ(dialogs().shown().size(), antes + 2);
        EXPECT_EQ(dialogs().shown()[antes].text, texto);
        // The title is compared for the classic form alone, whose own box it is; the unified
        // form's text arrives through the error dialog.
        if (g == xmlimport::Geracao::Classic) {
            EXPECT_EQ(dialogs().shown()[antes].title, QStringLiteral("Material"));
        }
    }
}

// The orders listed in the memo decide the warehouse and the direct application.
TEST_F(Completion, TheListedOrdersGiveWarehouseAndDirectApplication)
{
    // The expected pair shows who decided. For 601 on order 2024/77 the request gives 8 and 1,
    // while 605, which is not on that order, falls back to its own 7 and 0.
    struct Case
    {
        const char *name;
        const char *ordem;
        // Marks the listed orders as direct orders. With 2024/78 this turns the result for 602
        // from its own warehouse 9 into none, because that warehouse belongs to another company.
        bool diretas;
        const char *material;
        double almoxarifado;
        int direta;
    } cases[] = {
        {"an order from a request of direct application into 8", "2024/77", false, "601", 8, 1},
        {"a material on none of the listed orders: its own", "2024/77", false, "605", 7, 0},
        {"an item without request: not direct, the material's warehouse", "2024/78", false, "602",
         9, 0},
        {"direct orders: the item applied directly, the material's warehouse", "2024/78", true,
         "605", 7, 1},
        {"direct orders, the material's warehouse of another company: none", "2024/78", true, "602",
         0, 0},
        {"no orders listed", "", false, "601", 7, 0},
    };
    for (xmlimport::Geracao g : kGeracoes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << nomeGeracao(g) << ": " << c.name);
            // A new form for each case, so that neither the memo nor a warehouse set by the case
            // before can reach this one.
            newForm(g, {{"A", "UN", 1}});
            load();
            *diretas = c.diretas;
            // The memo has to be filled before the material is written, because the completion
            // looks at the listed orders when it runs. In the last case it holds one empty line,
            // which counts as no order.
            form->Memo_OrdemCompra->setLines({QString::fromLatin1(c.ordem)});
            row("A");
            form->RxMemoryData->edit();
            // Setting the field is enough to start the completion: no cell is edited and no post
            // is called before the values are read.
            form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                .setValue(QString::fromLatin1(c.material));
            EXPECT_DOUBLE_EQ(number("CodigoAlmoxarifado"), c.almoxarifado);
            EXPECT_EQ(int(number("AplicacaoDireta")), c.direta);
        }
    }
}

// The material button: the events of the typed code, then the direct application from the
// material or from the document's orders, and the distribution panel.
TEST_F(Completion, TheMaterialButtonSetsTheDirectApplicationAndThePanel)
{
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        newForm(g, {{"A", "UN", 1}, {"B", "UN", 1}, {"C", "UN", 2}});
        // Filled by the first step and read by later ones, so it must live outside the lambdas.
        db::Query *c = nullptr;
        onScreen(
            {[&] {
                 c = form->RxMDistribuicaoCusto;
                 // 606 gets two rows and 601 one, so the record count alone tells which material
                 // the filter is on.
                 for (const char *m : {"606", "601", "606"}) {
                     c->append();
                     c->fieldByName(QStringLiteral("ProdutoPara")).setValue(QString::fromLatin1(m));
                     c->post();
                 }
                 // The click ends its step: the lookup it opens is what the next step picks from,
                 // and the row is compared in the step after that.
                 clickButton("A", "ProdutoPara");
             },
             [&] { pick(QStringLiteral("solda")); },
             [&] {
                 row("A");
                 EXPECT_EQ(text("ProdutoPara"), QStringLiteral("606"));
                 EXPECT_EQ(int(number("AplicacaoDireta")), 1);
                 EXPECT_FALSE(form->GBDistribuicao->isHidden());
                 EXPECT_TRUE(c->filtered());
                 EXPECT_EQ(c->recordCount(), 2) << "the material's distribution rows";
                 clickButton("B", "ProdutoPara");
             },
             [&] { pick(QStringLiteral("Parafuso")); },
             [&] {
                 // Row B takes 601 with no order listed, which gives the baseline for row C: not
                 // direct, and the panel that 606 had opened is hidden again.
                 row("B");
                 EXPECT_EQ(text("ProdutoPara"), QStringLiteral("601"));
                 EXPECT_EQ(int(number("AplicacaoDireta")), 0);
                 EXPECT_TRUE(form->GBDistribuicao->isHidden());
                 // The document named an order of the supplier whose process asked the
                 // material for direct application.
                 form->RxMemoryOrdemCompra->append();
                 // The document's order is written with a dash and the memo's with a slash. With
                 // both in place, row C gets the direct application for the same 601 that left row
                 // B without it.
                 form->RxMemoryOrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
                     .setValue(QStringLiteral("2024-77"));
                 form->RxMemoryOrdemCompra->post();
                 form->Memo_OrdemCompra->setLines({QStringLiteral("2024/77")});
                 clickButton("C", "ProdutoPara");
             },
             // With orders the lookup searches the order column.
             [&] { pick(QStringLiteral("2024/77")); },
             [&] {
                 row("C");
                 EXPECT_EQ(text("ProdutoPara"), QStringLiteral("601"));
                 EXPECT_EQ(int(number("AplicacaoDireta")), 1);
                 EXPECT_FALSE(form->GBDistribuicao->isHidden());
                 // The filter has moved on from the two rows of 606 to the single one of 601.
                 EXPECT_EQ(c->recordCount(), 1);
             }});
    }
}

// The purchase unit: the button's unit and its factor; a typed unit the material does not
// convert from is refused; a typed factor gives the quantities.
TEST_F(Completion, PurchaseUnitAndFactorCells)
{
    const QString recusa = QStringLiteral("Unidade de Medida não cadastrada para este material!");
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        newForm(g, {{"A", "cx", 10}});
        const size_t antes = dialogs().shown().size();
        onScreen({[&] {
                      // The starting point is 10 cx of 601, which comes out as CX. Taking the unit
                      // Unidade from the button must then replace the factor as well as the unit:
                      // 10 x 1 gives 10.
                      typeInto("A", "ProdutoPara", QStringLiteral("601"));
                      row("A");
                      EXPECT_EQ(text("UnidadeMaterial"), QStringLiteral("CX"));
                      clickButton("A", "UnidadeMaterial");
                  },
                  [&] { pick(QStringLiteral("Unidade")); },
                  [&] {
                      row("A");
                      EXPECT_EQ(text("UnidadeMaterial"), QStringLiteral("UN"));
                      EXPECT_DOUBLE_EQ(number("FatorConversao"), 1);
                      EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), 10);
                      EXPECT_EQ(form->RxMemoryData->state(), db::DataSetState::Browse);
                      // Announced just before the typed DZ, the one entry of this test that may be
                      // refused. The count at the end confirms that neither the pick nor the typed
                      // factor opened a box.
                      dialogs().expectMessage(g == xmlimport::Geracao::Classic
                                                  ? ui::MessageKind::Information
                                                  : ui::MessageKind::Error,
                                              ui::ModalResult::Ok, recusa);
                      typeInto("A", "UnidadeMaterial", QStringLiteral("DZ"));
                      row("A");
                      EXPECT_EQ(text("UnidadeMaterial"), QStringLiteral("UN"))
                          << "the refused unit is not written";
                      // The factor is typed with a decimal comma. It leaves the purchase quantity
                      // at 10 and changes the converted one to 10 x 2.5 = 25, even after the unit
                      // was refused.
                      typeInto("A", "FatorConversao", QStringLiteral("2,5"));
                      row("A");
                      EXPECT_DOUBLE_EQ(number("QuantidadeCompra"), 10);
                      EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), 25);
                  }});
        ASSERT_EQ(dialogs().shown().size(), antes + 1);
        EXPECT_EQ(dialogs().shown()[antes].text, recusa);
        if (g == xmlimport::Geracao::Classic) {
            EXPECT_EQ(dialogs().shown()[antes].title, QStringLiteral("Atenção"));
        }
    }
}

// Every row again: a material blocked since is refused with the box and the next row goes on,
// or raised in the Multi-CTe batch; the unified form passes the document unit as it stands.
TEST_F(Completion, EveryRowCompletedAgain)
{
    const QString texto = QStringLiteral("Material não existe ou está bloqueado!");
    // Puts A on 601 and B on 603 and leaves C without a material. The first UPDATE takes back what
    // an earlier call did to the two materials, since this runs several times on the same
    // database.
    auto prepara = [&](xmlimport::Geracao g) {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.material SET situacao = 'D', nome = "
                                        "'Parafuso' WHERE codigo_material IN (601, 603)"));
        newForm(g, {{"A", "cx", 10}, {"B", "KG", 1}, {"C", "UN", 1}});
        load();
        for (const char *r : {"A", "B"}) {
            row(r);
            form->RxMemoryData->edit();
            form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                .setValue(QString::fromLatin1(r == std::string_view("A") ? "601" : "603"));
        }
        // The materials change after the rows were completed, so the rows still hold the old name
        // and the code now blocked until something completes them again.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.material SET situacao = 'B' WHERE "
                                        "codigo_material = 603; UPDATE norva_mat.material SET "
                                        "nome = 'Parafuso zincado' WHERE codigo_material = 601"));
        // The current row matters: the unified form does nothing when it stands on a row without
        // material, so the callers that need a walk start from B.
        row("B");
    };
    // Each generation has its own entry point for the walk, with the same effect on rows that hold
    // a material except for the document unit.
    auto todas = [&] {
        if (form->geracao() == xmlimport::Geracao::Unified)
            form->AtualizaDadosMateriais();
        else
            form->atualizaMateriais();
    };
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        prepara(g);
        dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
        const size_t antes = dialogs().shown().size();
        todas();
        // One box for three rows: B is refused, and C, which has no material, is passed over
        // without a message.
        ASSERT_EQ(dialogs().shown().size(), antes + 1);
        EXPECT_EQ(dialogs().shown()[antes].title, QStringLiteral("Material"));
        EXPECT_EQ(text("ProdutoDe"), QStringLiteral("B")) << "back on the row it was on";
        EXPECT_EQ(text("ProdutoPara"), QString());
        row("A");
        EXPECT_EQ(text("DescricaoProdutoPara"), QStringLiteral("Parafuso zincado"));
        // The classic form turns cx into CX before looking for the unit. The unified one passes cx
        // as it stands, finds no registered unit and keeps UN.
        EXPECT_EQ(text("UnidadeMaterial"),
                  g == xmlimport::Geracao::Classic ? QStringLiteral("CX") : QStringLiteral("UN"));
        // The quantity is the same in both generations, 12 x 10, because the factor of the
        // document unit is found even where its name is not taken over.
        EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), 120);
    }
    // On a row without material the unified form completes nothing; the classic one every row.
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        prepara(g);
        row("C");
        const bool classica = g == xmlimport::Geracao::Classic;
        // The box belongs to the blocked material of row B. The unified form, standing on C, never
        // gets to B, so announcing it there would leave an expected box unshown.
        if (classica)
            dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
        todas();
        row("A");
        // The old name proves that the unified form did not touch row A either.
        EXPECT_EQ(text("DescricaoProdutoPara"),
                  classica ? QStringLiteral("Parafuso zincado") : QStringLiteral("Parafuso"));
    }
    // Starts from B again, because on C the unified form would return without raising and the
    // batch case would prove nothing.
    prepara(xmlimport::Geracao::Unified);
    browse::importContext().ImportacaoMultiCTe = true;
    try {
        form->AtualizaDadosMateriais();
        // Reached only when the walk came back without an exception. The catch then makes sure
        // that the text of the box and of the raised error agree.
        ADD_FAILURE() << "the batch raises";
    } catch (const shell::Error &e) {
        EXPECT_EQ(e.message(), texto);
    }
}

// The classic grid's material cell: a typed code goes into its row, then every row is completed
// again (a material blocked since: the box, and its row loses it). An emptied cell completes no
// other row.
TEST_F(Completion, ACodeTypedIntoTheClassicGridCompletesEveryRow)
{
    const QString texto = QStringLiteral("Material não existe ou está bloqueado!");
    newForm(xmlimport::Geracao::Classic, {{"A", "cx", 10}, {"B", "KG", 1}, {"C", "PC", 3}});
    const size_t antes = dialogs().shown().size();
    onScreen({[&] {
        // A and B get their materials while both are still active. What changes in them later can
        // therefore come only from the walk that the code typed into C sets off.
        for (const auto &[r, material] : {std::pair{"A", "601"}, std::pair{"B", "603"}}) {
            row(r);
            form->RxMemoryData->edit();
            form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                .setValue(QString::fromLatin1(material));
        }
        tests::adminExec(QStringLiteral("UPDATE norva_mat.material SET situacao = 'B' WHERE "
                                        "codigo_material = 603; UPDATE norva_mat.material SET "
                                        "nome = 'Parafuso zincado' WHERE codigo_material = 601"));
        dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
        typeInto("C", "ProdutoPara", QStringLiteral("605"));
        // The single box is B's. Typing into C must not bring a second one, although C is
        // completed too.
        ASSERT_EQ(dialogs().shown().size(), antes + 1);
        EXPECT_EQ(dialogs().shown()[antes].title, QStringLiteral("Material"));
        EXPECT_EQ(form->RxMemoryData->state(), db::DataSetState::Browse);
        // The walk moves the current row over the others, so it has to return to the row the user
        // was typing in.
        EXPECT_EQ(text("ProdutoDe"), QStringLiteral("C")) << "back on the typed row";
        EXPECT_EQ(text("ProdutoPara"), QStringLiteral("605"));
        EXPECT_EQ(text("DescricaoProdutoPara"), QStringLiteral("Óleo"));
        EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), 1);
        row("B");
        EXPECT_EQ(text("ProdutoPara"), QString());
        EXPECT_EQ(text("DescricaoProdutoPara"), QString());
        row("A");
        EXPECT_EQ(text("DescricaoProdutoPara"), QStringLiteral("Parafuso zincado"));
        EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), 120);

        // A second new name for 601 serves as a probe: if emptying the cell of C started another
        // walk, row A would show it.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.material SET nome = 'Parafuso inox' "
                                        "WHERE codigo_material = 601"));
        const int r = gridRow("C");
        clickCell(table(), r, column("ProdutoPara"));
        // F2 opens the cell's editor, Ctrl+A and Delete empty it, and Return hands the empty text
        // to the row.
        pressKey(table(), Qt::Key_F2);
        pressKey(table(), Qt::Key_A, Qt::ControlModifier);
        pressKey(table(), Qt::Key_Delete);
        pressKey(table(), Qt::Key_Return);
        row("C");
        EXPECT_EQ(text("ProdutoPara"), QString());
        row("A");
        // Row A keeps the name from the first walk, so the emptied cell reached no other row, and
        // the count below shows that it opened no box.
        EXPECT_EQ(text("DescricaoProdutoPara"), QStringLiteral("Parafuso zincado"));
        EXPECT_EQ(dialogs().shown().size(), antes + 1);
    }});
}

// A walk over every row inside one run (document units as registered, so that both policies read
// them alike): rows of one material in other units, another material between them; each row gets
// what its own completion gave it. A later walk of the same run, starting on the material the
// first one ended on, takes the orders listed at its start.
TEST_F(Completion, AWalkInOneRunGivesEachRowItsOwnValues)
{
    // The fields a completion writes, compared as one line of name=value pairs so that a
    // difference names its field.
    const char *campos[] = {"DescricaoProdutoPara", "UnidadeEstoque",   "UnidadeMaterial",
                            "FatorConversao",       "QuantidadeCompra", "QuantidadeConvertida",
                            "CodigoAlmoxarifado",   "AplicacaoDireta"};
    // 601 appears with CX, UN and FD, at 12, 1 and 20, and 605 stands between them. A factor or
    // unit kept from the row before would show at once: B would get 24 instead of 2.
    struct Case
    {
        const char *row;
        const char *material;
        double fator;
        double convertida;
        // Expected with order 2024/77 listed: 601 is on it and gets warehouse 8 and the direct
        // application, 605 is not and keeps 7 and 0.
        double almoxarifadoPelaOrdem;
        int diretaPelaOrdem;
    } cases[] = {
        {"A", "601", 12, 120, 8, 1}, {"B", "601", 1, 2, 8, 1}, {"C", "605", 0.3333, 1, 7, 0},
        {"D", "601", 20, 20, 8, 1},  {"E", "601", 1, 4, 8, 1},
    };
    auto valores = [&] {
        QStringList linha;
        for (const char *c : campos)
            linha << QString::fromLatin1(c) + QLatin1Char('=') + text(c);
        return linha.join(QLatin1Char(' '));
    };
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        newForm(g,
                {{"A", "CX", 10}, {"B", "UN", 2}, {"C", "PC", 3}, {"D", "FD", 1}, {"E", "UN", 4}});
        load();
        // Listed before the rows are completed one by one, so that the reference values and the
        // walk see the same orders.
        form->Memo_OrdemCompra->setLines({QStringLiteral("2024/77")});
        // 601 distributed already: the walk proposes no share of it
        form->RxMDistribuicaoCusto->append();
        form->RxMDistribuicaoCusto->fieldByName(QStringLiteral("ProdutoPara"))
            .setValue(QStringLiteral("601"));
        form->RxMDistribuicaoCusto->post();
        // each row completed alone, outside a run
        std::map<std::string, QString> sozinha;
        for (const Case &c : cases) {
            row(c.row);
            form->RxMemoryData->edit();
            form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                .setValue(QString::fromLatin1(c.material));
            form->RxMemoryData->post();
            // The reference is taken before the run below is opened, so it cannot contain anything
            // that a run kept.
            sozinha[c.row] = valores();
        }
        // The run lasts as long as this object, here to the end of the loop body; the walk has to
        // happen while it lives.
        xmlimport::LeiturasMotor::Execucao execucao(form->leiturasMotor);
        form->atualizaMateriaisDasOrdens();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.row);
            row(c.row);
            EXPECT_EQ(valores(), sozinha[c.row]);
            EXPECT_DOUBLE_EQ(number("FatorConversao"), c.fator);
            EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), c.convertida);
            EXPECT_DOUBLE_EQ(number("CodigoAlmoxarifado"), c.almoxarifadoPelaOrdem);
            EXPECT_EQ(int(number("AplicacaoDireta")), c.diretaPelaOrdem);
        }
    }
    // one material only, so that the second walk starts on the material the first ended on
    for (xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        // Two units of the same material, 601, so there is no other material between the walks
        // that would make the run look at the orders anew.
        newForm(g, {{"A", "CX", 10}, {"B", "UN", 2}});
        load();
        form->RxMDistribuicaoCusto->append();
        form->RxMDistribuicaoCusto->fieldByName(QStringLiteral("ProdutoPara"))
            .setValue(QStringLiteral("601"));
        form->RxMDistribuicaoCusto->post();
        for (const char *r : {"A", "B"}) {
            row(r);
            form->RxMemoryData->edit();
            form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                .setValue(QStringLiteral("601"));
            form->RxMemoryData->post();
        }
        // Opened once, outside the loop, because both walks have to share the run.
        xmlimport::LeiturasMotor::Execucao execucao(form->leiturasMotor);
        // The first walk lists the order and gives 8 and 1. The second empties the memo and must
        // return to 7 and 0, although material and run are the same, so what was found for an
        // order may not outlast its walk.
        for (const auto &[ordem, almoxarifado, direta] :
             {std::tuple{"2024/77", 8.0, 1}, std::tuple{"", 7.0, 0}}) {
            form->Memo_OrdemCompra->setLines({QString::fromLatin1(ordem)});
            form->atualizaMateriaisDasOrdens();
            for (const char *r : {"A", "B"}) {
                SCOPED_TRACE(std::string(r) + " with the orders " + ordem);
                row(r);
                EXPECT_DOUBLE_EQ(number("CodigoAlmoxarifado"), almoxarifado);
                EXPECT_EQ(int(number("AplicacaoDireta")), direta);
            }
        }
    }
}

// Within one engine run a material is read once, however many rows take it.
TEST_F(Completion, OneRunReadsAMaterialOnce)
{
    newForm(xmlimport::Geracao::Unified, {{"A", "cx", 10}, {"B", "cx", 5}, {"C", "UN", 1}});
    load();
    xmlimport::LeiturasMotor::Execucao execucao(form->leiturasMotor);
    // Writes the material and returns the number of reads so far, a running total and not the
    // reads of this one row.
    auto escreve = [&](const char *r, const char *material) {
        row(r);
        form->RxMemoryData->edit();
        form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
            .setValue(QString::fromLatin1(material));
        return form->leiturasMotor.leituras();
    };
    const int primeira = escreve("A", "601");
    // Without this the equality below would also hold if nothing were counted at all.
    EXPECT_GT(primeira, 0);
    EXPECT_EQ(escreve("B", "601"), primeira);
    // What is shared is the reading, not the result: row B works out its own quantity, 5 x 12.
    EXPECT_DOUBLE_EQ(number("QuantidadeConvertida"), 60);
    // A material not asked for before has to raise the count, so the run keeps readings by
    // material rather than stopping after the first.
    EXPECT_GT(escreve("C", "605"), primeira);
}

// What a run kept is its own: the next walk reads each material again, whichever it asks first.
TEST_F(Completion, ANewRunReadsTheMaterialsAgain)
{
    // The changes add up, since the database and the form are used for all cases: once 605 has the
    // factor 0.5 and then the new name, the later cases expect them too. They touch both the first
    // material of the walk, 601, and the last, 605.
    struct Case
    {
        const char *mudanca;
        double fatorA, fatorC;
        const char *nomeC;
    } cases[] = {
        {"", 12, 0.3333, "Óleo"},
        {"UPDATE norva_mat.conversao_unidade SET fator_conversao = 0.5 WHERE codigo_material = 605 "
         "AND unidade_medida_conversao = 'PC'",
         12, 0.5, "Óleo"},
        {"UPDATE norva_mat.material SET nome = 'Óleo fino' WHERE codigo_material = 605", 12, 0.5,
         "Óleo fino"},
        {"UPDATE norva_mat.conversao_unidade SET fator_conversao = 24 WHERE codigo_material = 601 "
         "AND unidade_medida_conversao = 'CX'",
         24, 0.5, "Óleo fino"},
    };
    newForm(xmlimport::Geracao::Unified, {{"A", "CX", 10}, {"C", "PC", 3}});
    load();
    for (const auto &[r, material] : {std::pair{"A", "601"}, std::pair{"C", "605"}}) {
        row(r);
        form->RxMemoryData->edit();
        form->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
            .setValue(QString::fromLatin1(material));
        form->RxMemoryData->post();
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mudanca);
        // The first case has no statement: it fixes the values before any change, 12 and 0.3333.
        if (*c.mudanca)
            tests::adminExec(QString::fromUtf8(c.mudanca));
        {
            // The inner block ends the run before the rows are read, so the next case opens a new
            // one. With a single run around the loop the changed factors would not have to show.
            xmlimport::LeiturasMotor::Execucao execucao(form->leiturasMotor);
            form->atualizaMateriaisDasOrdens();
        }
        row("A");
        // Stays at 12 until the last case sets the factor of CX to 24, which shows that the first
        // material of a walk is read anew as well.
        EXPECT_DOUBLE_EQ(number("FatorConversao"), c.fatorA);
        row("C");
        EXPECT_DOUBLE_EQ(number("FatorConversao"), c.fatorC);
        EXPECT_EQ(text("DescricaoProdutoPara"), QString::fromUtf8(c.nomeC));
    }
}

} // namespace
} // namespace materialtest
