// The tax-situation application as the user meets it: a value typed and left (the freight's exit
// asks for every base and value) applies the item's three situations to the row and to the tax
// edits; the header's call (no flag) and the gate; the ST groups, the rate-difference edits, the
// credit boxes once per changed situation, the ICMS relief, the supplier's injunction; the
// company whose tax is inside the price saving an item twice. Both generations where they differ.
#include "headerstandin.h"
#include "regrasligadas.h"

#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/items/U_NotaEntradaRotinas.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemregras.h>
#include <invoice/items/itemsituacaosql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using Unified = TF_Nota_Entrada_Detalhe_Item_Novo;
using Classic = TF_Nota_Entrada_Detalhe_Item;

// Document 1 of company 1, supplier 10, category 95: products 1000, discount 50, expenses 20.
// Its item 11: 1000 of merchandise, no freight, ICMS "000" at 12 %, IPI "00" at 5 % (IPI value
// 50, outside the ICMS base), PIS/COFINS "50" at 1,65 and 7,6 %, ISS at 2 %. Supplier 11 holds
// the court order; the company takes the stated ICMS out of the PIS base only.
const char *const kFixture = R"SQL(
UPDATE norva.config_norva SET codigo_pais_empresa = 55;
TRUNCATE norva_mat.nota_entrada CASCADE;
DELETE FROM norva_fis.empresa;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, deduz_icms_pis, deduz_icms_cofins,
       deduz_fecp_base_pis, deduz_fecp_base_cofins)
VALUES (1, 'Frigorífico Um', 'MS', 1, 0, 0, 0);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (10, 11, 12);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, liminar_excluir_icms_base_pis)
VALUES (10, 'Sem liminar', 0), (11, 'Com liminar', 1), (12, 'Liminar em branco', NULL);
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada = 95;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, credita_icms)
VALUES (95, 'Compra', 1);
DELETE FROM norva_fis.situacao_tributaria;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('000', 'Tributada', 1, 0, 0, 0), ('010', 'Com ST', 1, 0, 1, 0), ('020', 'Com redução', 1, 1, 0, 0),
       ('040', 'Isenta', 2, 0, 0, 0), ('051', 'Diferimento', 1, 0, 0, 1), ('060', 'ST anterior', 3, 0, 0, 0),
       ('090', 'Outras', 3, 0, 0, 0);
DELETE FROM norva_fis.situacao_tributaria_ipi;
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('00', 'Entrada com crédito', 'E', 1), ('49', 'Outras entradas', 'E', 3);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins;
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, incide_custo_medio, possui_excecao_base_pis_cofins, deduz_icms_base_pis,
       deduz_icms_base_cofins)
VALUES ('50', 'Com crédito', 'E', 1, 1, 0, 0, 0), ('51', 'Crédito fora do custo', 'E', 1, 0, 0, 0, 0),
       ('70', 'Sem crédito', 'E', 2, 0, 0, 0, 0), ('98', 'Outras', 'E', 3, 0, 0, 0, 0),
       ('56', 'Exceção própria', 'E', 1, 1, 1, 0, 1);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao IN (1102, 2102);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E'), (2102, 'Compra fora do estado', 'FE', 'E');
DELETE FROM norva_mat.material WHERE codigo_material = 701;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES (701, 'Boi', 'KG');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, situacao,
       sequencial_categoria_entrada, codigo_fornecedor, total_produtos, valor_servico, descontos,
       despesas_acessorias, frete)
VALUES (1, 1, 100, '1', 'A', 95, 10, 1000, 0, 50, 20, 0);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_unidade_medida, quantidade_conversao, quantidade_und, valor_unitario_item, valor_mercadoria,
       valor_frete, valor_desconto_item, percentual_desconto_item, valor_icms_st, codigo_natureza_operacao,
       codigo_situacao_tributaria, situacao_tributaria_ipi, situacao_tributaria_pis, icms, reducao_icms,
       base_calculo_icms, valor_icms_nfe, icms_diferido, ipi, valor_ipi, destaca_ipi_base_calculo_icms,
       aliquota_percentual_pis, aliquota_percentual_cofins, aliquota_iss, valor_icms_destacado_nfe,
       despesas_acessorias, desconto_nota, nao_considera_desconto, valor_icms_st_retido, utilizacao,
       aliquota_desoneracao, valor_desoneracao, libera_valor_desoneracao)
VALUES (11, 1, 701, 'KG', 100, 100, 10, 1000, 0, 0, 0, 0, 1102, '000', '00', '50', 12, 0, 0, 0, 0, 5, 50,
        0, 1.65, 7.6, 2, 0, 0, 0, 0, 0, 'C', 0, 0, 0);
)SQL";

/// What an edit shows of the look the situations give it: "on" (enabled, clWindow), "off"
/// (disabled, clInactiveBorder), for the deferral edit "white" and "menu"; groups and boxes
/// only their flag.
QString look(QWidget *w)
{
    // The control is dereferenced further down for edits and combo boxes alone; other widgets
    // return on the next lines with nothing but their enabled flag.
    const ui::Control *c = ui::control(w);
    const bool on = ui::ownEnabled(w);
    if (!qobject_cast<ui::DBEdit *>(w) && !qobject_cast<ui::ComboBox *>(w))
        return on ? QStringLiteral("on") : QStringLiteral("off");
    // The flag and the colour have to agree for a word to be given. An enabled edit that still has
    // the colour of a locked one falls through to "?", so a run that sets one half and forgets the
    // other is noticed.
    if (on && c->color() == ui::clWindow)
        return QStringLiteral("on");
    if (!on && c->color() == ui::clInactiveBorder)
        return QStringLiteral("off");
    // White and menu grey are the second pair of colours, used by the deferral edit. They get
    // their own words, so an edit coloured by the wrong pair does not pass.
    if (on && c->color() == ui::clWhite)
        return QStringLiteral("white");
    if (!on && c->color() == ui::clMenu)
        return QStringLiteral("menu");
    // Any other mix of flag and colour ends here. The rate-difference test relies on it: it paints
    // edits blue beforehand, and "?" then means that the run left the colour alone.
    return QStringLiteral("?");
}

/// The automatic rules on for the document of the editor.
void regrasLigadas(items::ItemEditor &e)
{
    // Static, so the rules outlive this call and the editor they are attached to, and every case
    // shares the same object.
    static itemstest::RegrasLigadas regras;
    itemstest::ligaRegras(e, regras);
}

// Runs the real item editor on a small header of its own instead of the full document screen.
// inEditor() reloads the data, opens item 11 and runs one step in it; typeFreight() sets off the
// recalculation, and render() turns the row and the controls into one line of text to compare.
class ItemSituacao : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The rows are in place before the header is created, and the header is created while the
        // database is open.
        tests::adminExec(QString::fromUtf8(kFixture));
        m_db = tests::openDatabase();
        m_header = std::make_unique<itemstest::HeaderStandIn>();
        m_header->create();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of dependence: the editor was created on the header and
        // works on its query, and the header's queries need the open database.
        m_editor.reset();
        m_header.reset();
        m_db.reset();
        ScreenTest::TearDown();
    }

    /// Item 11 after sql (run as the schema owner) in the editor of the generation ("Modifica");
    /// step runs inside it and the row is discarded afterwards.
    void inEditor(bool classic, const char *sql,
                  const std::function<void(items::ItemEditor &, db::Query &)> &step)
    {
        // Loaded again for each call, so the cases of a table cannot see one another's updates.
        // The case's own statements come second and change this known state.
        tests::adminExec(QString::fromUtf8(kFixture));
        if (sql)
            tests::adminExec(QString::fromUtf8(sql));
        // The previous case's editor is destroyed before the next one is built on the same header.
        m_editor.reset();
        if (classic)
            m_editor.reset(ui::createForm<Classic>(*m_header, nullptr));
        else
            m_editor.reset(ui::createForm<Unified>(*m_header, nullptr));
        items::ItemEditor &e = *m_editor;
        // The document is opened after the updates, so the header's queries read the case's data
        // and not the rows of the case before.
        m_header->openDocument(1);
        db::Query &q = *m_header->Q_Item_Entrada;
        // If the item is missing, the ASSERT leaves this helper without running the step. The
        // caller's text then stays empty, and its comparison fails as well.
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 11));
        // AlteraRegistro() shows the editor modally, and the step runs while it is open. Whatever
        // a caller wants to compare must be collected inside the step, because the row is
        // discarded right after it.
        duringModal([&] { e.AlteraRegistro(&q); }, {[&] {
                        step(e, q);
                        // A read-only showing leaves the row in browse state, with nothing to
                        // cancel. Otherwise the edit is cancelled and the pending updates are
                        // dropped, so that "&Sair" finds no change to ask about.
                        if (q.state() != db::DataSetState::Browse)
                            q.cancel();
                        q.cancelUpdates();
                        click(e.B_Sair);
                    }});
    }

    /// "NAME=value" of the columns (numbers with up to ten digits, a dot for the decimals) and
    /// "name=look" of the controls.
    static QString render(items::ItemEditor &e, const db::Query &q, const char *columns,
                          const char *controls = "")
    {
        // The parts come out in the order of the two lists, columns first, so an expected text has
        // to follow the same order.
        QStringList out;
        for (const QString &c :
             QString::fromUtf8(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Null is written as "null" and not as 0, because several cases depend on a column
            // being cleared to null, such as the retained ST format.
            const db::Field &f = q.fieldByName(c);
            out << c + QLatin1Char('=') +
                       (f.isNull() ? QStringLiteral("null")
                                   : QString::number(f.asFloat(), 'g', 10));
        }
        // The controls are looked up by object name in the open editor and described by look(). An
        // empty list leaves this half out.
        for (const QString &c :
             QString::fromUtf8(controls).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out << c + QLatin1Char('=') + look(find<QWidget>(&e, c));
        return out.join(QLatin1Char(' '));
    }

    /// The freight typed and left: its exit asks for every base and value but the relief.
    /// focused runs once the freight has the focus (the material's exit has run by then).
    static void typeFreight(items::ItemEditor &e, const std::function<void()> &focused = {})
    {
        // DBEdit46 is the freight edit. Typing alone does not start the calculation; leaving the
        // edit does.
        QWidget *edit = find<QWidget>(&e, QStringLiteral("DBEdit46"));
        retype(edit, QStringLiteral("10"));
        // Changes that a case makes to snapshots, rules or colours belong here. Made earlier, they
        // could be overwritten by the exit of the material edit, which runs as the focus moves to
        // the freight.
        if (focused)
            focused();
        // Tab leaves the freight and so starts the run under test. It has finished when the key
        // press returns, and the callers read the row straight away.
        pressKey(edit, Qt::Key_Tab);
    }

    // The members are destroyed in reverse order, editor first and database last, which matches
    // TearDown().
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<itemstest::HeaderStandIn> m_header;
    std::unique_ptr<items::ItemEditor> m_editor;
};

// The ICMS value is the base times the rate, and a permitted reduction comes off the base first:
// 980 less 10 % is 882, and 12 % of that is 105.84. Base and value are therefore read together.
const char *const kIcms = "ICMS REDUCAO_ICMS BASE_CALCULO_ICMS VALOR_ICMS_NFE";
// On the plain item the values follow from a base of 980: ICMS 12 % gives 117.6, IPI 5 % gives 49,
// PIS 1.65 % gives 16.17 and COFINS 7.6 % gives 74.48. The ISS takes 2 % of 970, which is 19.4.
const char *const kTodos =
    "ICMS REDUCAO_ICMS BASE_CALCULO_ICMS VALOR_ICMS_NFE DESPESAS_ACESSORIAS DESCONTO_NOTA "
    "CODIGO_TIPO_TRIBUTACAO BASE_CALCULO_IPI VALOR_IPI_NFE BASE_CALCULO_PIS BASE_CALCULO_COFINS "
    "VALOR_PIS_NFE VALOR_COFINS_NFE BASE_CALCULO_ISS VALOR_ISS";

// The freight of 10 typed on item 11. Gross amount of the ICMS: 1000 + 20 (expenses share) + 10
// - 50 (discount share) = 980; the ISS has no freight (970).
TEST_F(ItemSituacao, TheFreightsExitRecomputesWhatTheSituationsAllow)
{
    // The entries use designated initialisers, so the fields must stay in this order, and those
    // left out take the defaults given here.
    struct Case
    {
        const char *name;
        // Null runs the item exactly as the common data has it. Several statements may be joined
        // with semicolons.
        const char *sql; // as the schema owner, before the editor opens
        // Names just the columns the case is about, so an unrelated change in another column does
        // not fail it. The text has to match the order of the names in the expected line.
        const char *columns;
        const char *expected;
        bool classic = false;
        // Runs in the open editor before the freight is typed, for state that is not stored in the
        // row, such as the rate last typed.
        std::function<void(items::ItemEditor &)> before = {};
    };
    // The shares make the difference between most bases. Keeping the discount out of the taxes
    // turns 980 into 1030, adding the IPI of 50 also gives 1030, and the CIAP category has no
    // shares, hence 1000 + 10 = 1010. Under the court order the stated 80 comes off the PIS base
    // (900) while the COFINS base stays at 980, as the company's two switches say. The exception
    // of situation "56" takes 30 off PIS (950) and 80 off COFINS (900).
    const Case cases[] = {
        {.name = "taxed: every base and value from the merchandise, its shares and the freight",
         .sql = nullptr,
         .columns = kTodos,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=117.6 "
                     "DESPESAS_ACESSORIAS=20 DESCONTO_NOTA=50 CODIGO_TIPO_TRIBUTACAO=1 "
                     "BASE_CALCULO_IPI=980 VALOR_IPI_NFE=49 BASE_CALCULO_PIS=980 "
                     "BASE_CALCULO_COFINS=980 VALOR_PIS_NFE=16.17 VALOR_COFINS_NFE=74.48 "
                     "BASE_CALCULO_ISS=970 VALOR_ISS=19.4"},
        {.name = "classic: the same",
         .sql = nullptr,
         .columns = kTodos,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=117.6 "
                     "DESPESAS_ACESSORIAS=20 DESCONTO_NOTA=50 CODIGO_TIPO_TRIBUTACAO=1 "
                     "BASE_CALCULO_IPI=980 VALOR_IPI_NFE=49 BASE_CALCULO_PIS=980 "
                     "BASE_CALCULO_COFINS=980 VALOR_PIS_NFE=16.17 VALOR_COFINS_NFE=74.48 "
                     "BASE_CALCULO_ISS=970 VALOR_ISS=19.4",
         .classic = true},
        {.name = "the discount kept out of the taxes: ICMS, IPI and ISS; not the PIS/COFINS bases",
         .sql = "UPDATE norva_mat.item_entrada SET nao_considera_desconto = 1",
         .columns = "BASE_CALCULO_ICMS VALOR_ICMS_NFE BASE_CALCULO_IPI BASE_CALCULO_PIS "
                    "BASE_CALCULO_ISS",
         .expected = "BASE_CALCULO_ICMS=1030 VALOR_ICMS_NFE=123.6 BASE_CALCULO_IPI=1030 "
                     "BASE_CALCULO_PIS=980 BASE_CALCULO_ISS=1020"},
        // the opening writes the row, so leaving the material takes the flag from the material
        {.name = "the IPI in the ICMS base",
         .sql = "UPDATE norva_mat.material SET destaca_ipi_base_calculo_icms = 1 "
                "WHERE codigo_material = 701",
         .columns = kIcms,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=1030 VALOR_ICMS_NFE=123.6"},
        {.name = "not taxed: the gross base, rate, reduction and value 0",
         .sql = "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040', "
                "reducao_icms = 10, base_calculo_icms = 500, valor_icms_nfe = 60",
         .columns = kIcms,
         .expected = "ICMS=0 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=0"},
        {.name = "a reduction the situation allows",
         .sql = "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '020', "
                "reducao_icms = 10",
         .columns = kIcms,
         .expected = "ICMS=12 REDUCAO_ICMS=10 BASE_CALCULO_ICMS=882 VALOR_ICMS_NFE=105.84"},
        {.name = "a reduction the situation does not allow is cleared",
         .sql = "UPDATE norva_mat.item_entrada SET reducao_icms = 10",
         .columns = kIcms,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=117.6"},
        {.name = "\"090\" on a transfer category: the rate kept, the value on the unchanged base",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET nota_transferencia_icms = 1; "
                "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '090', icms = 7, "
                "base_calculo_icms = 500",
         .columns = kIcms,
         .expected = "ICMS=7 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=500 VALOR_ICMS_NFE=35"},
        {.name = "\"090\" on a transfer category: the rate last typed, less the deferral",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET nota_transferencia_icms = 1; "
                "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '090', icms = 7, "
                "base_calculo_icms = 500, icms_diferido = 50",
         .columns = kIcms,
         .expected = "ICMS=9 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=500 VALOR_ICMS_NFE=45",
         .before = [](items::ItemEditor &e) { e.aliq_New = 9; }},
        {.name = "\"090\" on another category: not taxed",
         .sql = "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '090', icms = 7, "
                "base_calculo_icms = 500",
         .columns = kIcms,
         .expected = "ICMS=0 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=0"},
        {.name = "\"090\" on a special-regime category keeps the rate",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET possui_regime_especial = 1; "
                "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '090', icms = 7, "
                "base_calculo_icms = 500",
         .columns = kIcms,
         .expected = "ICMS=7 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=500 VALOR_ICMS_NFE=35"},
        {.name = "classic: the special regime does not count",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET possui_regime_especial = 1; "
                "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '090', icms = 7, "
                "base_calculo_icms = 500",
         .columns = kIcms,
         .expected = "ICMS=0 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=0",
         .classic = true},
        {.name = "an import category keeps the typed base and takes the value from it",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET importacao = 1; "
                "UPDATE norva_mat.item_entrada SET base_calculo_icms = 500",
         .columns = kIcms,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=500 VALOR_ICMS_NFE=60"},
        // the opening computes the base of 0 before the freight, and the category keeps it
        {.name = "an import category: a base of 0 is computed",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET importacao = 1",
         .columns = kIcms,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=970 VALOR_ICMS_NFE=116.4"},
        {.name = "a complement category keeps the ICMS and the PIS/COFINS bases typed; the "
                 "stated ICMS follows the value written, so the COFINS base is not the PIS one",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 1; "
                "UPDATE norva_mat.item_entrada SET base_calculo_icms = 500, "
                "base_calculo_pis = 300, base_calculo_cofins = 200",
         .columns = "BASE_CALCULO_ICMS VALOR_ICMS_NFE VALOR_ICMS_DESTACADO_NFE BASE_CALCULO_PIS "
                    "BASE_CALCULO_COFINS VALOR_PIS_NFE VALOR_COFINS_NFE",
         .expected = "BASE_CALCULO_ICMS=500 VALOR_ICMS_NFE=60 VALOR_ICMS_DESTACADO_NFE=60 "
                     "BASE_CALCULO_PIS=300 BASE_CALCULO_COFINS=200 VALOR_PIS_NFE=4.95 "
                     "VALOR_COFINS_NFE=15.2"},
        {.name = "a complement category without ICMS: the COFINS base is the PIS one",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 1; "
                "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040', "
                "base_calculo_pis = 300, base_calculo_cofins = 200",
         .columns = "BASE_CALCULO_PIS BASE_CALCULO_COFINS VALOR_PIS_NFE VALOR_COFINS_NFE",
         .expected = "BASE_CALCULO_PIS=300 BASE_CALCULO_COFINS=300 VALOR_PIS_NFE=4.95 "
                     "VALOR_COFINS_NFE=22.8"},
        {.name = "a CIAP category leaves the ICMS alone; the other bases without shares",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET credito_ciap = 1",
         .columns = kTodos,
         .expected = "ICMS=12 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=0 VALOR_ICMS_NFE=0 "
                     "DESPESAS_ACESSORIAS=0 DESCONTO_NOTA=0 CODIGO_TIPO_TRIBUTACAO=1 "
                     "BASE_CALCULO_IPI=1010 VALOR_IPI_NFE=50.5 BASE_CALCULO_PIS=1010 "
                     "BASE_CALCULO_COFINS=1010 VALOR_PIS_NFE=16.665 VALOR_COFINS_NFE=76.76 "
                     "BASE_CALCULO_ISS=1000 VALOR_ISS=20"},
        {.name = "IPI not taxed: its rate and value 0, its base with the IPI value",
         .sql = "UPDATE norva_mat.item_entrada SET situacao_tributaria_ipi = '49'",
         .columns = "IPI BASE_CALCULO_IPI VALOR_IPI_NFE",
         .expected = "IPI=0 BASE_CALCULO_IPI=1030 VALOR_IPI_NFE=0"},
        {.name = "PIS/COFINS of type 2: rates and values 0",
         .sql = "UPDATE norva_mat.item_entrada SET situacao_tributaria_pis = '70'",
         .columns = "ALIQUOTA_PERCENTUAL_PIS VALOR_PIS_NFE ALIQUOTA_PERCENTUAL_COFINS "
                    "VALOR_COFINS_NFE BASE_CALCULO_PIS",
         .expected = "ALIQUOTA_PERCENTUAL_PIS=0 VALOR_PIS_NFE=0 ALIQUOTA_PERCENTUAL_COFINS=0 "
                     "VALOR_COFINS_NFE=0 BASE_CALCULO_PIS=980"},
        {.name = "PIS/COFINS of type 3 is taxed",
         .sql = "UPDATE norva_mat.item_entrada SET situacao_tributaria_pis = '98'",
         .columns = "VALOR_PIS_NFE VALOR_COFINS_NFE",
         .expected = "VALOR_PIS_NFE=16.17 VALOR_COFINS_NFE=74.48"},
        {.name = "a stated ICMS without the court order: the COFINS base stays as computed",
         .sql = "UPDATE norva_mat.item_entrada SET valor_icms_destacado_nfe = 80, "
                "base_calculo_cofins = 0",
         .columns = "BASE_CALCULO_PIS BASE_CALCULO_COFINS VALOR_PIS_NFE VALOR_COFINS_NFE",
         .expected = "BASE_CALCULO_PIS=980 BASE_CALCULO_COFINS=980 VALOR_PIS_NFE=16.17 "
                     "VALOR_COFINS_NFE=74.48"},
        // A stated ICMS of its own on an exempt situation: on a taxed one it follows the value.
        {.name = "a stated ICMS under the court order: out of the bases the company names",
         .sql = "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 11; "
                "UPDATE norva_mat.item_entrada SET valor_icms_destacado_nfe = 80, "
                "codigo_situacao_tributaria = '040'",
         .columns = "BASE_CALCULO_PIS BASE_CALCULO_COFINS VALOR_PIS_NFE VALOR_COFINS_NFE",
         .expected = "BASE_CALCULO_PIS=900 BASE_CALCULO_COFINS=980 VALOR_PIS_NFE=14.85 "
                     "VALOR_COFINS_NFE=74.48"},
        {.name = "the situation's own exception names the COFINS base and the poverty fund",
         .sql = "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 11; "
                "UPDATE norva_fis.situacao_tributaria_pis_cofins SET deduz_fecp_base_pis = 1 "
                "WHERE codigo_situacao_pis_cofins = '56'; "
                "UPDATE norva_mat.item_entrada SET valor_icms_destacado_nfe = 80, "
                "difal_valor_combate_pobreza = 30, situacao_tributaria_pis = '56', "
                "codigo_situacao_tributaria = '040'",
         .columns = "BASE_CALCULO_PIS BASE_CALCULO_COFINS",
         .expected = "BASE_CALCULO_PIS=950 BASE_CALCULO_COFINS=900"},
        {.name = "a complement category under the court order still takes the stated ICMS out",
         .sql = "UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 1; "
                "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 11; "
                "UPDATE norva_mat.item_entrada SET valor_icms_destacado_nfe = 80, "
                "base_calculo_pis = 300, base_calculo_cofins = 300, "
                "codigo_situacao_tributaria = '040'",
         .columns = "BASE_CALCULO_PIS BASE_CALCULO_COFINS",
         .expected = "BASE_CALCULO_PIS=900 BASE_CALCULO_COFINS=980"},
        {.name = "a stated ICMS larger than the base leaves a base of 0",
         .sql = "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 11; "
                "UPDATE norva_mat.item_entrada SET valor_icms_destacado_nfe = 5000, "
                "codigo_situacao_tributaria = '040'",
         .columns = "BASE_CALCULO_PIS VALOR_PIS_NFE",
         .expected = "BASE_CALCULO_PIS=0 VALOR_PIS_NFE=0"},
        {.name = "a deferring situation keeps its rate and defers the value",
         .sql = "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '051', "
                "icms_diferido = 50",
         .columns = "ICMS_DIFERIDO VALOR_ICMS_NFE",
         .expected = "ICMS_DIFERIDO=50 VALOR_ICMS_NFE=58.8"},
        {.name = "any other situation clears the deferral",
         .sql = "UPDATE norva_mat.item_entrada SET icms_diferido = 50",
         .columns = "ICMS_DIFERIDO VALOR_ICMS_NFE",
         .expected = "ICMS_DIFERIDO=0 VALOR_ICMS_NFE=117.6"},
    };
    // Every case opens an editor of its own on freshly loaded rows, so their order has no
    // influence and one that fails does not spoil the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString rendered;
        inEditor(c.classic, c.sql, [&](items::ItemEditor &e, db::Query &q) {
            // An empty std::function may not be called, so the cases without a preparation are
            // skipped here.
            if (c.before)
                c.before(e);
            typeFreight(e);
            // Rendered while the editor is still open; once the step returns, inEditor() cancels
            // the row and the computed values are gone.
            rendered = render(e, q, c.columns);
        });
        EXPECT_EQ(rendered, QString::fromUtf8(c.expected));
    }
    // Fails if a dialog that was expected did not come up during the cases.
    dialogs().verifyAllShown();
}

// The freight's run writes a new ICMS value, whose edit applies the situations once more inside
// it: what the run has read (situations, base rule, apportionment) the nested run does not read
// again.
TEST_F(ItemSituacao, ARunReadsEachRowOnceItsNestedRunIncluded)
{
    inEditor(false, nullptr, [&](items::ItemEditor &e, db::Query &q) {
        // Opening the editor has already run the situations, so the log of calls is emptied first
        // and holds nothing but what the freight sets off.
        e.chamadas.clear();
        // The trace starts after the opening for the same reason: the statements that loaded the
        // document and the item are not part of the run being counted.
        tests::StatementTrace trace(q.database());
        typeFreight(e);
        const QList<QByteArray> statements = trace.statements();
        // Two entries are wanted, the run of the freight's exit and the one nested in it. With
        // fewer, the counts below would hold without proving that the nested run reuses what was
        // read.
        EXPECT_EQ(e.chamadas.filter(QStringLiteral("verifica_situacao")).size(), 2)
            << e.chamadas.join(QLatin1Char('\n')).toStdString();
        // By words of each text that the server's form of it keeps.
        auto count = [&statements](const char *text) {
            // Counts statements that contain the words, not the times the words occur, so a column
            // named twice in one text still counts as one read.
            int n = 0;
            for (const QByteArray &s : statements)
                n += s.contains(text) ? 1 : 0;
            return n;
        };
        // A count of 0 would fail too: the rows have to be read during this run and not be left
        // over from the opening.
        EXPECT_EQ(count("TIPO_TRIBUTACAO_ICMS"), 1) << "the situations";
        EXPECT_EQ(count("diferenca_desconto"), 1) << "the apportionment";
        EXPECT_EQ(count("LIMINAR_EXCLUIR_ICMS_BASE_PIS"), 1) << "the injunction";
        // The stand-in header has no browse row: the table is read, once (the DIFAL's form of
        // calculation reads its own switches in its one statement; the rule switch, which the
        // release boxes refresh after each box, reads its own column apart).
        auto configuracao = [&statements] {
            // Two statements read the same table for other purposes and are told apart by a column
            // name that occurs in them. A new reader of this table would raise the count and has
            // to be considered here.
            int n = 0;
            for (const QByteArray &s : statements)
                n += s.contains("FROM NORVA.CONFIG_NORVA") && !s.contains("DIFAL_FORMA_CALCULO") &&
                     !s.contains("INICIO_IMPOSTO_ENTRADA_AUTO");
            return n;
        };
        // One read for both runs together, as with the three counts above.
        EXPECT_EQ(configuracao(), 1);
        // The figures are those of the plain taxed case, which shows that the nested run came to
        // the right result with the rows it was handed.
        EXPECT_EQ(render(e, q, kIcms),
                  QStringLiteral("ICMS=12 REDUCAO_ICMS=0 "
                                 "BASE_CALCULO_ICMS=980 VALOR_ICMS_NFE=117.6"));
    });
}

/// Every flag the routine has.
header::AtualizaSituacao todas()
{
    // The ten values are given by position. A flag added to the structure would keep its default
    // here, so this list has to grow along with it for the gate to be tested with everything
    // switched on.
    return {true, true, true, true, true, true, true, true, true, true};
}

// The header's item save calls the routine itself, with no flag; the gate stops every run.
TEST_F(ItemSituacao, TheGateStopsEverythingAndNoFlagRecomputesNothing)
{
    // A mixture of edits, a group and a combo box that the situations of this item would switch.
    // They are rendered with the row, so a stopped run has to leave both alone.
    const char *const controles = "DBEdit16 DBEdit45 DBEdit37 DBEditBASEDIFERENCIAL "
                                  "GBAproveitamentoCreditoICMSST DBLCBFormatoICMSST "
                                  "edtIcmsDiferido";
    // A stored item its situations would change: not taxed, an interstate CFOP, a deferral, no
    // IPI credit, PIS/COFINS without credit; a base and values typed.
    const char *const situacoes =
        "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040', "
        "situacao_tributaria_ipi = '49', situacao_tributaria_pis = '70', "
        "codigo_natureza_operacao = 2102, icms_diferido = 10, base_calculo_icms = 500, "
        "valor_icms_nfe = 60, base_calculo_ipi = 400, valor_ipi_nfe = 20, base_calculo_pis = 300, "
        "valor_pis_nfe = 5, base_calculo_iss = 100, valor_iss = 2";
    struct Case
    {
        const char *name;
        // Run after the statement above, which changes the item for every case; null adds nothing
        // to it.
        const char *sql;
        // Says which bases and values the call may compute again. An empty pair of braces leaves
        // each flag at its default.
        header::AtualizaSituacao atualiza;
        const char *expected; // nullptr: the row and the controls as they were
        // Prepares the open row or the editor. The "before" text is taken afterwards, so what is
        // set here belongs to the state that a stopped run has to keep.
        std::function<void(items::ItemEditor &, db::Query &)> before = {};
    };
    // The two stopped cases are given every flag, the strongest request there is, and still must
    // change nothing. The last case gives none: the typed bases 500, 400, 300 and 100 stay, while
    // the rates, the deferral and the PIS and COFINS values ruled out by situations "040", "49"
    // and "70" go to 0.
    const Case cases[] = {
        {.name = "a closed document",
         .sql = "UPDATE norva_mat.nota_entrada SET situacao = 'F'",
         .atualiza = todas(),
         .expected = nullptr},
        {.name = "before the show has taken its snapshots",
         .sql = nullptr,
         .atualiza = todas(),
         .expected = nullptr,
         .before = [](items::ItemEditor &e, db::Query &) { e.executaVerificaSituacao = false; }},
        {.name = "no flag: typed bases and values stay, what the situations rule out goes",
         .sql = nullptr,
         .atualiza = {},
         .expected = "ICMS=0 REDUCAO_ICMS=0 BASE_CALCULO_ICMS=500 VALOR_ICMS_NFE=60 "
                     "DESPESAS_ACESSORIAS=20 DESCONTO_NOTA=50 CODIGO_TIPO_TRIBUTACAO=2 "
                     "BASE_CALCULO_IPI=400 VALOR_IPI_NFE=20 BASE_CALCULO_PIS=300 "
                     "BASE_CALCULO_COFINS=null VALOR_PIS_NFE=0 VALOR_COFINS_NFE=0 "
                     "BASE_CALCULO_ISS=100 VALOR_ISS=2 IPI=0 ICMS_DIFERIDO=0 DBEdit16=off "
                     "DBEdit45=off DBEdit37=on DBEditBASEDIFERENCIAL=on "
                     "GBAproveitamentoCreditoICMSST=off DBLCBFormatoICMSST=on "
                     "edtIcmsDiferido=menu",
         // typed again: the opening's situation exit cleared the value of a situation not taxed,
         // and the IPI release box's handling the IPI value of its situation not taxed
         .before =
             [](items::ItemEditor &, db::Query &q) {
                 // Puts back the 60 and the 20 that the case expects to find unchanged after a run
                 // without flags.
                 q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).setAsFloat(60);
                 q.fieldByName(QStringLiteral("VALOR_IPI_NFE")).setAsFloat(20);
             }},
    };
    // The IPI rate and the deferral are added because a run clears them on its own when the
    // situation does not allow them, whatever the flags say.
    const QString colunas = QString::fromUtf8(kTodos) + QStringLiteral(" IPI ICMS_DIFERIDO");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString antes, depois;
        // Kept in a named variable, because inEditor() receives a bare pointer into it.
        const QByteArray sql = QByteArray(situacoes) + ";\n" + (c.sql ? c.sql : "");
        inEditor(false, sql.constData(), [&](items::ItemEditor &e, db::Query &q) {
            // With the row in edit state a run that got past the gate could write to it, and the
            // difference would show. In browse state the comparison would prove less.
            if (q.state() == db::DataSetState::Browse)
                q.edit(); // the read-only show leaves the row as it was
            if (c.before)
                c.before(e, q);
            // The byte array has to live through both renderings, which read it through a plain
            // pointer.
            const QByteArray nomes = colunas.toUtf8();
            // Taken immediately before the call, so it already contains whatever the opening and
            // the case's preparation did to the row and the controls.
            antes = render(e, q, nomes.constData(), controles);
            // Called the way the header does it, with the situations read from the row, and not
            // through the exit of an edit. No typed value takes part, so a change can come from
            // this call alone.
            e.verifica_situacao(
                q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).asString(),
                q.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).asString(),
                q.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).asString(), false,
                c.atualiza);
            depois = render(e, q, nomes.constData(), controles);
        });
        // Without an expected text the state after the call has to equal the state before it,
        // controls included.
        EXPECT_EQ(depois, c.expected ? QString::fromUtf8(c.expected) : antes);
    }
}

// Substitution moves the ST to the credited group; without it the retained format decides which
// retained edits are open.
TEST_F(ItemSituacao, TheStGroupsFollowTheSubstitutionAndTheRetainedFormat)
{
    // The retained columns and the credited ones are listed together, because each case clears
    // part of one side and has to keep the rest of the other.
    const char *const colunas = "FORMATO_ICMS_ST_RETIDO BASE_CALCULO_ICMS_ST_RETIDO "
                                "ALIQUOTA_ICMS_ST_RETIDO BASE_CALCULO_ICMS_ST VALOR_ICMS_ST "
                                "VALOR_ICMS_ST_RETIDO";
    // Two groups with three of their edits and, in the retained group, the format box. The
    // retained group can be on while its edits are closed, so group and edits are rendered
    // separately.
    const char *const controles =
        "GBAproveitamentoCreditoICMSST DbEdtBaseCalculoAproveitamentoICMSST "
        "DbEdtAliquotaAproveitamentoICMSST DbEdtValorAproveitamentoICMSST "
        "GBSemAproveitamentoCreditoICMSST DBLCBFormatoICMSST DbEdtBaseCalculoICMSSTRetido "
        "DbEdtValorSAproveitamentoICMSST";
    // Every ST column filled.
    const char *const st = "UPDATE norva_mat.item_entrada SET formato_icms_st_retido = %1, "
                           "base_calculo_icms_st_retido = 30, aliquota_icms_st_retido = 12, "
                           "aliquota_red_icms_st_retido = 5, valor_icms_st_retido = %2, "
                           "base_calculo_icms_st = 50, aliquota_icms_st = 18, "
                           "aliquota_reducao_icms_st = 3, valor_icms_st = 9%3";
    struct Case
    {
        const char *name;
        // Pieces of SQL and not values: "NULL" becomes a real null in the statement.
        const char *formato, *retido;
        // Put directly behind the last assignment of the statement, so a text that is not empty
        // has to begin with a comma.
        const char *situacao; // extra SET, or ""
        const char *expected;
        bool classic = false;
        bool regras = false; // the automatic entry-tax rules govern the item
    };
    // The ST value of 9 survives every case but one: format 2 with a retained value of 0 sets it
    // to 0. With substitution the retained format becomes null and its base and rate 0, yet the
    // retained value of 3 stays. Without it the credited base goes from 50 to 0.
    const Case cases[] = {
        {"substitution: the credited group open, the retained values cleared but the value", "2",
         "3", ", codigo_situacao_tributaria = '010'",
         "FORMATO_ICMS_ST_RETIDO=null BASE_CALCULO_ICMS_ST_RETIDO=0 ALIQUOTA_ICMS_ST_RETIDO=0 "
         "BASE_CALCULO_ICMS_ST=50 VALOR_ICMS_ST=9 VALOR_ICMS_ST_RETIDO=3 "
         "GBAproveitamentoCreditoICMSST=on DbEdtBaseCalculoAproveitamentoICMSST=on "
         "DbEdtAliquotaAproveitamentoICMSST=on DbEdtValorAproveitamentoICMSST=on "
         "GBSemAproveitamentoCreditoICMSST=off DBLCBFormatoICMSST=off "
         "DbEdtBaseCalculoICMSSTRetido=off DbEdtValorSAproveitamentoICMSST=off"},
        {"classic: the same", "2", "3", ", codigo_situacao_tributaria = '010'",
         "FORMATO_ICMS_ST_RETIDO=null BASE_CALCULO_ICMS_ST_RETIDO=0 ALIQUOTA_ICMS_ST_RETIDO=0 "
         "BASE_CALCULO_ICMS_ST=50 VALOR_ICMS_ST=9 VALOR_ICMS_ST_RETIDO=3 "
         "GBAproveitamentoCreditoICMSST=on DbEdtBaseCalculoAproveitamentoICMSST=on "
         "DbEdtAliquotaAproveitamentoICMSST=on DbEdtValorAproveitamentoICMSST=on "
         "GBSemAproveitamentoCreditoICMSST=off DBLCBFormatoICMSST=off "
         "DbEdtBaseCalculoICMSSTRetido=off DbEdtValorSAproveitamentoICMSST=off",
         true},
        {"substitution under the rules: the rate edit stays as the rules left it", "NULL", "0",
         ", codigo_situacao_tributaria = '010'",
         "FORMATO_ICMS_ST_RETIDO=null BASE_CALCULO_ICMS_ST_RETIDO=0 ALIQUOTA_ICMS_ST_RETIDO=0 "
         "BASE_CALCULO_ICMS_ST=50 VALOR_ICMS_ST=9 VALOR_ICMS_ST_RETIDO=0 "
         "GBAproveitamentoCreditoICMSST=on DbEdtBaseCalculoAproveitamentoICMSST=on "
         "DbEdtAliquotaAproveitamentoICMSST=off DbEdtValorAproveitamentoICMSST=on "
         "GBSemAproveitamentoCreditoICMSST=off DBLCBFormatoICMSST=off "
         "DbEdtBaseCalculoICMSSTRetido=off DbEdtValorSAproveitamentoICMSST=off",
         false, true},
        {"no substitution, format 1: the credited ST cleared, the retained edits open", "1", "3",
         "",
         "FORMATO_ICMS_ST_RETIDO=1 BASE_CALCULO_ICMS_ST_RETIDO=30 ALIQUOTA_ICMS_ST_RETIDO=12 "
         "BASE_CALCULO_ICMS_ST=0 VALOR_ICMS_ST=9 VALOR_ICMS_ST_RETIDO=3 "
         "GBAproveitamentoCreditoICMSST=off DbEdtBaseCalculoAproveitamentoICMSST=off "
         "DbEdtAliquotaAproveitamentoICMSST=off DbEdtValorAproveitamentoICMSST=off "
         "GBSemAproveitamentoCreditoICMSST=on DBLCBFormatoICMSST=on "
         "DbEdtBaseCalculoICMSSTRetido=on DbEdtValorSAproveitamentoICMSST=on"},
        {"format 2 without a retained value clears the ST value", "2", "0", "",
         "FORMATO_ICMS_ST_RETIDO=2 BASE_CALCULO_ICMS_ST_RETIDO=30 ALIQUOTA_ICMS_ST_RETIDO=12 "
         "BASE_CALCULO_ICMS_ST=0 VALOR_ICMS_ST=0 VALOR_ICMS_ST_RETIDO=0 "
         "GBAproveitamentoCreditoICMSST=off DbEdtBaseCalculoAproveitamentoICMSST=off "
         "DbEdtAliquotaAproveitamentoICMSST=off DbEdtValorAproveitamentoICMSST=off "
         "GBSemAproveitamentoCreditoICMSST=on DBLCBFormatoICMSST=on "
         "DbEdtBaseCalculoICMSSTRetido=on DbEdtValorSAproveitamentoICMSST=on"},
        {"no format: the four retained edits closed, the ST value kept", "NULL", "0", "",
         "FORMATO_ICMS_ST_RETIDO=null BASE_CALCULO_ICMS_ST_RETIDO=30 ALIQUOTA_ICMS_ST_RETIDO=12 "
         "BASE_CALCULO_ICMS_ST=0 VALOR_ICMS_ST=9 VALOR_ICMS_ST_RETIDO=0 "
         "GBAproveitamentoCreditoICMSST=off DbEdtBaseCalculoAproveitamentoICMSST=off "
         "DbEdtAliquotaAproveitamentoICMSST=off DbEdtValorAproveitamentoICMSST=off "
         "GBSemAproveitamentoCreditoICMSST=on DBLCBFormatoICMSST=on "
         "DbEdtBaseCalculoICMSSTRetido=off DbEdtValorSAproveitamentoICMSST=off"},
        {"a format other than 1 and 2 likewise", "3", "3", "",
         "FORMATO_ICMS_ST_RETIDO=3 BASE_CALCULO_ICMS_ST_RETIDO=30 ALIQUOTA_ICMS_ST_RETIDO=12 "
         "BASE_CALCULO_ICMS_ST=0 VALOR_ICMS_ST=9 VALOR_ICMS_ST_RETIDO=3 "
         "GBAproveitamentoCreditoICMSST=off DbEdtBaseCalculoAproveitamentoICMSST=off "
         "DbEdtAliquotaAproveitamentoICMSST=off DbEdtValorAproveitamentoICMSST=off "
         "GBSemAproveitamentoCreditoICMSST=on DBLCBFormatoICMSST=on "
         "DbEdtBaseCalculoICMSSTRetido=off DbEdtValorSAproveitamentoICMSST=off"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The three pieces are put in with a single call, so the text of one cannot disturb the
        // placeholder of another.
        const QByteArray sql =
            QString::fromLatin1(st)
                .arg(QLatin1String(c.formato), QLatin1String(c.retido), QLatin1String(c.situacao))
                .toUtf8();
        QString rendered;
        inEditor(c.classic, sql.constData(), [&](items::ItemEditor &e, db::Query &q) {
            // The rules are attached when the freight has the focus. The run started by the
            // freight's exit then meets them, and the exits before it do not.
            typeFreight(e, [&] {
                if (!c.regras)
                    return;
                // Just the case marked for it goes on from here; the others run without the rules.
                regrasLigadas(e);
                // as a rule locked it
                e.DbEdtAliquotaAproveitamentoICMSST->setEnabled(false);
                // Flag and colour are set together, so look() reads "off". If the run under the
                // rules touched the edit, it would come out as "on", like the other edits of the
                // credited group.
                e.DbEdtAliquotaAproveitamentoICMSST->setColor(ui::clInactiveBorder);
            });
            // Rendered after the freight has been left, with the ST columns first and the controls
            // behind them.
            rendered = render(e, q, colunas, controles);
        });
        EXPECT_EQ(rendered, QString::fromUtf8(c.expected));
    }
}

// The rate-difference edits belong to an interstate entry; the rate edits the rules drive stay.
TEST_F(ItemSituacao, TheRateDifferenceEditsFollowTheInterstateCfop)
{
    // The first three and the last are rate edits that the rules may hold. The base and the box
    // that releases it follow the CFOP with or without the rules.
    const char *const controles = "DBEdit45 DBEdit37 Edt_AliquotaEstadoOrigem "
                                  "DBEditBASEDIFERENCIAL CKLIBERABASEDIF DBEdit16";
    struct Case
    {
        const char *name;
        // 2102 is stored as an operation outside the state and 1102 as one inside it; both are
        // entries.
        double cfop;
        bool classic, regras;
        // "?" says that the run did not set the colour, because the edit still shows the blue it
        // was given beforehand.
        const char *expected;
    };
    // The classic editor leaves the origin rate's edit alone, so it keeps its "?" with either
    // CFOP. Under the rules all four painted edits keep theirs, and just the base and its release
    // box are switched.
    const Case cases[] = {
        {"an interstate entry", 2102, false, false,
         "DBEdit45=off DBEdit37=on Edt_AliquotaEstadoOrigem=on DBEditBASEDIFERENCIAL=on "
         "CKLIBERABASEDIF=on DBEdit16=off"},
        {"an entry inside the state", 1102, false, false,
         "DBEdit45=off DBEdit37=off Edt_AliquotaEstadoOrigem=off DBEditBASEDIFERENCIAL=off "
         "CKLIBERABASEDIF=off DBEdit16=off"},
        {"classic, interstate: the origin rate not touched", 2102, true, false,
         "DBEdit45=off DBEdit37=on Edt_AliquotaEstadoOrigem=? DBEditBASEDIFERENCIAL=on "
         "CKLIBERABASEDIF=on DBEdit16=off"},
        {"classic, inside the state", 1102, true, false,
         "DBEdit45=off DBEdit37=off Edt_AliquotaEstadoOrigem=? DBEditBASEDIFERENCIAL=off "
         "CKLIBERABASEDIF=off DBEdit16=off"},
        {"under the rules only the base and its release follow the CFOP", 2102, false, true,
         "DBEdit45=? DBEdit37=? Edt_AliquotaEstadoOrigem=? DBEditBASEDIFERENCIAL=on "
         "CKLIBERABASEDIF=on DBEdit16=?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A CFOP has four digits, so the number goes into the statement in full and without an
        // exponent.
        const QByteArray sql =
            QStringLiteral("UPDATE norva_mat.item_entrada SET codigo_natureza_operacao = %1, "
                           "reducao_icms = 10")
                .arg(c.cfop)
                .toUtf8();
        QString rendered;
        inEditor(c.classic, sql.constData(), [&](items::ItemEditor &e, db::Query &q) {
            // what the situations never set shows as "?"
            for (const char *name :
                 {"DBEdit45", "DBEdit37", "Edt_AliquotaEstadoOrigem", "DBEdit16"})
                ui::control(find<QWidget>(&e, QString::fromLatin1(name)))->setColor(ui::clBlue);
            // The edits are painted before this, so each colour set by the freight's run replaces
            // the blue. The rules are switched on once the freight is focused, as in the ST test.
            typeFreight(e, [&] {
                if (c.regras)
                    regrasLigadas(e);
            });
            // The list of columns is empty: this case is judged by the look of the controls alone.
            rendered = render(e, q, "", controles);
        });
        EXPECT_EQ(rendered, QString::fromUtf8(c.expected));
    }
}

// A changed situation sets the credit boxes at the first run after the change, each box's click
// handler run after it; the next run leaves them.
TEST_F(ItemSituacao, TheCreditBoxesFollowAChangedSituationOnce)
{
    struct Case
    {
        const char *name;
        const char *sql;
        bool classic;
        // Changes the remembered situations in the editor and not the row, which is enough for the
        // next run to see a change. An empty function stands for "nothing changed".
        std::function<void(items::ItemEditor &)> change; // the situation exit's snapshots
        const char *boxes;
    };
    // Makes the remembered ICMS situation differ from the current one, as if the user had just
    // gone from "040" to "000".
    auto icms = [](items::ItemEditor &e) {
        e.sit_trib_Old = QStringLiteral("040");
        e.sit_trib_New = QStringLiteral("000");
    };
    // each box's click stores its column (below)
    const char *const credita = " CREDITA_IPI=1 CREDITA_PIS=1 CREDITA_COFINS=1";
    // The outcome for the common item when its situations are taken as changed: every credit box
    // is checked but the ST one, as "000" has no substitution. The columns have to hold the same
    // answers as the boxes.
    const QByteArray todas =
        QByteArray(
            "cbIcms=1 CBICMSST=0 cbIpi=1 cbPis=1 cbCofins=1 CREDITA_ICMS=1 CREDITA_ICMS_ST=0") +
        credita;
    // The same outcome in a category that does not credit the ICMS: that box alone is off, and its
    // column holds a stored 0 rather than nothing.
    const QByteArray semIcms =
        QByteArray(
            "cbIcms=0 CBICMSST=0 cbIpi=1 cbPis=1 cbCofins=1 CREDITA_ICMS=0 CREDITA_ICMS_ST=0") +
        credita;
    // PIS/COFINS "50" credits within the average cost: the show's situation exit checked "PIS (-)"
    // and "COFINS (-)" already
    const char *const soPisCofins = "cbIcms=0 CBICMSST=0 cbIpi=0 cbPis=1 cbCofins=1 CREDITA_ICMS= "
                                    "CREDITA_ICMS_ST= CREDITA_IPI= CREDITA_PIS=1 CREDITA_COFINS=1";
    // One change is enough for all boxes to be set: the second case touches the IPI alone and the
    // ICMS box follows as well. Nothing behind the equals sign means that no box has stored its
    // column. The rules hold the boxes back in the unified editor but not in the classic one.
    const Case cases[] = {
        {"a changed ICMS situation", nullptr, false, icms, todas.constData()},
        {"a changed IPI situation", nullptr, false,
         [](items::ItemEditor &e) { e.sitTribIPINew = QStringLiteral("49"); }, todas.constData()},
        {"substitution; a PIS/COFINS credit outside the average cost",
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '010', "
         "situacao_tributaria_pis = '51', situacao_tributaria_ipi = '49'",
         false, icms,
         "cbIcms=1 CBICMSST=1 cbIpi=0 cbPis=0 cbCofins=0 CREDITA_ICMS=1 CREDITA_ICMS_ST=1 "
         "CREDITA_IPI=0 CREDITA_PIS=0 CREDITA_COFINS=0"},
        {"no situation changed", nullptr, false, {}, soPisCofins},
        {"under the automatic rules the boxes stay", nullptr, false,
         [icms](items::ItemEditor &e) {
             // The change is made before the rules are attached, so that a reason to set the boxes
             // exists and the rules alone decide whether it happens.
             icms(e);
             regrasLigadas(e);
         },
         soPisCofins},
        {"classic: the same", nullptr, true, icms, todas.constData()},
        {"classic: not \"ICMS (-)\" in a category that does not credit it",
         "UPDATE norva_mat.categoria_nota_entrada SET credita_icms = 0", true, icms,
         semIcms.constData()},
        {"classic: the rules do not hold the boxes", nullptr, true,
         [icms](items::ItemEditor &e) {
             // The same preparation as in the unified case above, with the opposite result: here
             // the boxes are set in spite of the rules.
             icms(e);
             regrasLigadas(e);
         },
         todas.constData()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString boxes, clicks, again;
        inEditor(c.classic, c.sql, [&](items::ItemEditor &e, db::Query &q) {
            // Picks the recorded click handlers out of the log of calls. Those of the release
            // boxes are dropped, since they are not credit boxes.
            auto calls = [&e] {
                QStringList out;
                for (const QString &call : e.chamadas)
                    if (call.contains(QLatin1String("Click(")) &&
                        !call.startsWith(QLatin1String("chkLiberado")))
                        out << call;
                return out.join(QLatin1Char(' '));
            };
            typeFreight(e, [&] {
                if (c.change)
                    c.change(e);
                // Emptied after the change and before the freight is left, so the log begins with
                // the run itself.
                e.chamadas.clear();
            });
            // Both the boxes and their columns are collected. A box checked without its handler
            // being run would leave the column as it was and give a text that does not match.
            QStringList states;
            for (const char *name : {"cbIcms", "CBICMSST", "cbIpi", "cbPis", "cbCofins"})
                states << QString::fromLatin1(name) + QLatin1Char('=') +
                              (find<ui::DBCheckBox>(&e, QString::fromLatin1(name))->isChecked()
                                   ? QLatin1Char('1')
                                   : QLatin1Char('0'));
            for (const char *column : {"CREDITA_ICMS", "CREDITA_ICMS_ST", "CREDITA_IPI",
                                       "CREDITA_PIS", "CREDITA_COFINS"})
                states << QString::fromLatin1(column) + QLatin1Char('=') +
                              q.fieldByName(QString::fromLatin1(column)).asString();
            // Kept before the second typing of the freight, so it describes the state after the
            // first run.
            boxes = states.join(QLatin1Char(' '));
            clicks = calls();
            e.chamadas.clear();
            // The value is the same, but leaving the edit asks for another run. This one finds the
            // old and new situations equal.
            typeFreight(e); // 10 again: a run with nothing changed
            again = calls();
            // A run has to bring the old situation up to the new one, whether it set the boxes or
            // was held back by the rules. Otherwise the next run would take the same change for a
            // new one.
            EXPECT_EQ(e.sit_trib_Old, e.sit_trib_New);
            EXPECT_EQ(e.sitTribIPIOld, e.sitTribIPINew);
        });
        EXPECT_EQ(boxes, QString::fromUtf8(c.boxes));
        // the credit boxes' clicks store their columns rather than being recorded
        EXPECT_EQ(clicks, QString());
        // The second run may not record a click on a credit box either.
        EXPECT_EQ(again, QString());
    }
}

// The relief of a special-regime item (unified): the ICMS still due and the relieved ICMS.
TEST_F(ItemSituacao, TheReliefOfASpecialRegimeItem)
{
    struct Case
    {
        const char *name;
        const char *sql;
        bool classic;
        const char *expected;
    };
    // The placeholder takes the relief rate. The statement ends with a semicolon so that the
    // category's update can be appended to it.
    const char *const item = "UPDATE norva_mat.item_entrada SET base_calculo_icms = 1000, "
                             "valor_icms_nfe = 120, aliquota_desoneracao = %1, "
                             "valor_desoneracao = 5; ";
    const char *const regime = "UPDATE norva_mat.categoria_nota_entrada SET "
                               "possui_regime_especial = 1";
    // The three texts are named variables because the table below keeps pointers into them.
    const QByteArray com20 = QByteArray(QString::fromLatin1(item).arg(20).toUtf8()) + regime;
    const QByteArray sem = QByteArray(QString::fromLatin1(item).arg(0).toUtf8()) + regime;
    const QByteArray semRegime = QString::fromLatin1(item).arg(20).toUtf8();
    // 12 % of 1000 is 120; a relief of 20 % takes 24 off and leaves 96 due. With a rate of 0 the
    // whole 120 stays due, and the stored relief of 5 is cleared.
    const Case cases[] = {
        {"a relief of 20 %", com20.constData(), false,
         "VALOR_ICMS_NFE=96 VALOR_DESONERACAO=24 V_Valor_ICMS=96 V_Valor_Desonerado=24"},
        {"no relief rate: no relieved value", sem.constData(), false,
         "VALOR_ICMS_NFE=120 VALOR_DESONERACAO=0 V_Valor_ICMS=0 V_Valor_Desonerado=0"},
        // the show already cleared the relief a category without the regime cannot have
        {"no special regime: nothing", semRegime.constData(), false,
         "VALOR_ICMS_NFE=120 VALOR_DESONERACAO=0 V_Valor_ICMS=-1 V_Valor_Desonerado=-1"},
        {"classic: no relief", com20.constData(), true,
         "VALOR_ICMS_NFE=120 VALOR_DESONERACAO=5 V_Valor_ICMS=-1 V_Valor_Desonerado=-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString rendered;
        inEditor(c.classic, c.sql, [&](items::ItemEditor &e, db::Query &q) {
            // A marker that no calculation here produces. It tells a run that wrote 0, as with a
            // relief rate of 0, from one that did not touch the two members, as in the classic
            // editor.
            e.V_Valor_ICMS = e.V_Valor_Desonerado = -1;
            // Just the relief is asked for, so the base of 1000 is not computed again from the
            // merchandise, and the figures stay easy to follow.
            header::AtualizaSituacao atualiza;
            atualiza.atualiza_valor_desoneracao = true;
            // Called directly, since the freight's exit leaves out the relief. The situations
            // passed are those stored on the item.
            e.verifica_situacao(QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("50"),
                                false, atualiza);
            // The two members are appended to the row's columns, so one comparison covers what was
            // written to the row and what stayed in the editor.
            rendered = render(e, q, "VALOR_ICMS_NFE VALOR_DESONERACAO") +
                       QStringLiteral(" V_Valor_ICMS=%1 V_Valor_Desonerado=%2")
                           .arg(e.V_Valor_ICMS)
                           .arg(e.V_Valor_Desonerado);
        });
        EXPECT_EQ(rendered, QString::fromUtf8(c.expected));
    }
}

// The third case carries the rule. 1 % of 25 is 0,25, and half of it is 0,125 for the due and for
// the relief. Each rounds to the even 0,12, although together they give 0,24. Taking the relief as
// the rest after a rounded due would give 0,13.
TEST(ItemSituacaoRotinas, TheReliefRoundsHalvesToEvenFromTheUnroundedDue)
{
    const struct
    {
        const char *name;
        double base, aliquota, desoneracao;
        // The expected due and relief, compared after the rates above have been applied in
        // percent.
        double icms, desonerado;
    } cases[] = {
        {"20 % of 12 % on 1000", 1000, 12, 20, 96, 24},
        {"no relief", 1000, 12, 0, 120, 0},
        {"a due of 0,125 and its relieved 0,125 both to 0,12", 25, 1, 50, 0.12, 0.12},
        {"all relieved", 1000, 12, 100, 0, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Started at -1, so a result that the routine fails to assign cannot pass for the
        // legitimate 0 of the cases without or with full relief.
        double icms = -1, desonerado = -1;
        CalculaValorIcmsDesonerado(c.base, c.aliquota, c.desoneracao, icms, desonerado);
        // Compared with the tolerance of a few last binary digits, as 0.12 has no exact binary
        // form.
        EXPECT_DOUBLE_EQ(icms, c.icms);
        EXPECT_DOUBLE_EQ(desonerado, c.desonerado);
    }
}

TEST(ItemSituacaoRotinas, TheInjunctionIsTheSuppliersFlag)
{
    // This test has no fixture class, so it loads the common rows itself.
    tests::adminExec(QString::fromUtf8(kFixture));
    // The routine is given a supplier and no connection, so a database has to be open while it is
    // called. The variable is there to hold it open.
    std::unique_ptr<db::Database> database = tests::openDatabase();
    // Supplier 12 has a null in the flag and 99 is not among the suppliers the script stores; both
    // have to count as no injunction.
    const struct
    {
        double fornecedor;
        int liminar;
    } cases[] = {{11, 1}, {10, 0}, {12, 0}, {99, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(LiminarExcluirIcmsBasePis(c.fornecedor), c.liminar) << c.fornecedor;
}

TEST(ItemSituacaoSql, EveryTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    // Preparing makes the server parse each text and resolve its tables and columns without
    // running it, so a text that no longer fits the schema is found even if no other test uses it.
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::situacaosql::allTexts());
}

// The company whose tax is inside the price (country 5860) saves a stored item twice through the
// unified header: the header's call derives the base net of the tax from the gross amount each
// time, so base and value stay as the first save left them.
class ImpostoNoPreco : public headertest::HeaderScreen
{
};

// Item 950 of document 1: 1100 of merchandise at 10 %, its base typed gross (1100).
const char *const kImpostoNoPreco = R"SQL(
UPDATE norva.config_norva SET codigo_pais_empresa = 5860, moeda_nacional = NULL;
UPDATE norva_mat.nota_entrada SET descontos = 0, despesas_acessorias = 0, total_produtos = 1100,
       valor_servico = 0 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0, credito_ciap = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET utiliza_lote_validade = 'N';
UPDATE norva_mat.material SET iva_codigo_cfop = 1102, iva_rubro = '000', iva_inciso = '1',
       iva_caixa = 10, iva_aliquota = 10 WHERE codigo_material = 501;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1)
    ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_frete, codigo_natureza_operacao, codigo_situacao_tributaria,
       situacao_tributaria_ipi, situacao_tributaria_pis, icms, reducao_icms, icms_diferido,
       base_calculo_icms, valor_icms_nfe, gerar_ciap_bem, valor_icms_st, utilizacao)
VALUES (950, 1, 501, 7, 10, 10, 10, 110, 1100, 0, 1102, '000', '49', '72', 10, 0, 0, 1100, 100, 0, 0, 'C');
)SQL";

TEST_F(ImpostoNoPreco, TwoSavesInARowLeaveTheBaseAndTheValue)
{
    // Each text reads "base/value". With the tax of 10 % inside the price, 1100 splits into 1000
    // and 100. If the second save started from the stored base and not from the gross amount, it
    // would divide 1000 again and come to about 909.
    const struct
    {
        const char *name;
        // A list of assignments for item 950 and not a whole statement; it is placed behind SET
        // below.
        const char *sql;
        // The second save has a text of its own, so a failure shows which of the two went wrong.
        const char *first, *second;
    } cases[] = {
        {"the base net of the tax, from the gross amount", nullptr, "1000/100", "1000/100"},
        {"without a merchandise value the typed base stays",
         "valor_mercadoria = 0, "
         "valor_unitario_item = 0",
         "1100/100", "1100/100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded again for each case, because the saves of the case before have changed the stored
        // item.
        tests::adminExec(QString::fromUtf8(kImpostoNoPreco));
        acceptItemTaxes();
        // The case's own assignments come last, on top of the common row, and before the document
        // is listed.
        if (c.sql)
            tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET %1 WHERE "
                                            "sequencial_item_entrada = 950")
                                 .arg(QString::fromUtf8(c.sql)));
        // Read from the database and not from the header's query, so it shows what was really
        // saved. The casts drop the padding zeros of the numeric columns.
        auto stored = [this] {
            return value(QStringLiteral("SELECT CAST(base_calculo_icms AS float8) || '/' || "
                                        "CAST(valor_icms_nfe AS float8) FROM "
                                        "norva_mat.item_entrada WHERE sequencial_item_entrada = "
                                        "950"))
                .toString();
        };
        QStringList saves;
        listCompany(1);
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  db::Query &q = *e->Q_Item_Entrada;
                  // The editor is the one the header holds for its items, so the save goes through
                  // the header's own call to the situations.
                  auto *editor = e->subForms()->item()->editor();
                  // Both saves happen within one opening of the document. The second starts from
                  // what the first one stored.
                  for (int save = 0; save < 2; ++save) {
                      // A modal run inside the step of another: the header stays open around it,
                      // and this call returns when the item editor has closed after its save.
                      duringModal(
                          [&] {
                              // A save may leave the item query closed, so the second round opens
                              // it again before looking for the item.
                              if (!q.isActive())
                                  e->reabreItens();
                              ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
                              // Opens the stored item for change. Nothing is typed, so the figures
                              // saved come from the routine alone.
                              editor->AlteraRegistro(&q);
                          },
                          {[&] {
                              // Done in the open editor immediately before the save, so that the
                              // category does not interfere with it.
                              neutralItemCategory(*e);
                              click(editor->B_Grava);
                          }});
                      // Taken after the editor has closed, when the save is complete.
                      saves << stored();
                  }
              }});
        dialogs().verifyAllShown();
        // Both saves are compared in one text, so a base that is right at first and moves on the
        // second save is caught.
        EXPECT_EQ(saves.join(QLatin1Char(' ')),
                  QString::fromUtf8(c.first) + QLatin1Char(' ') + QString::fromUtf8(c.second));
    }
}

} // namespace
