// The item's social-security withholding page and the dialog of the amounts not withheld by
// proceedings, as the user meets them in both headers: the contribution box and the base it
// proposes, the tax type and service classification with their lookups, the amounts computed by
// the database or typed while released, the totals, and "Detalhes", which stores the item and
// opens the proceedings, whose rows are checked in the database.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/items/itemscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Processos.h>
#include <invoice/items/itemprevidenciasql.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Item 7800 of document 1 (company 1, a branch of head company 7890): a service of 1,000.00 with
// 50.00 of expenses and 30.00 of the document's discount. Tax types: 7800 qualifies (11 %, gross
// revenue 3.5 %, additional 4, 3 and 2 %), 7801 only for category 3, 7802 qualifies and lets the
// rates be typed, 7803 has no social-security withholding. Proceedings 7800 and 7801 belong to
// the head company, 7802 to company 2.
const char *const kPrevidenciaFixture = R"SQL(
DELETE FROM norva_mat.item_entrada_processo WHERE sequencial_item_entrada BETWEEN 7800 AND 7899;
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 7800 AND 7899;
DELETE FROM norva_fis.reinf_processo_suspensao WHERE id_reinf_processo_suspensao BETWEEN 7800 AND 7899;
DELETE FROM norva_fis.reinf_processo WHERE id_reinf_processo BETWEEN 7800 AND 7899;
DELETE FROM norva_fis.tipo_imposto_categoria_entrada WHERE codigo_tipo_imposto BETWEEN 7800 AND 7899;
DELETE FROM norva_fis.tipo_imposto WHERE codigo_tipo_imposto BETWEEN 7800 AND 7899;
-- the lookup lists only this fixture's withholding types
UPDATE norva_fis.tipo_imposto SET reinf_retencao_previdenciaria = 0;
DELETE FROM norva_fis.v_reinf_classificacao_servicos WHERE codigo BETWEEN 7800 AND 7899;
-- the taxation pages are shown for a Brazilian company
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
-- the document's expenses and discount, which its item shares
UPDATE norva_mat.nota_entrada SET total_produtos = 1000, despesas_acessorias = 50, descontos = 30
 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_fis.filial WHERE codigo_empresa = 7890;
INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial, coligada) VALUES (7890, 1, 0);
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, entrada, permitir_todas_categorias,
       permitir_aliquotas_diversas, reinf_retencao_previdenciaria, reinf_aliquota_principal, reinf_aliquota_cprb,
       reinf_aliquota_15_anos, reinf_aliquota_20_anos, reinf_aliquota_25_anos)
VALUES (7800, 'INSS cessão de mão de obra', 1, NULL, 0, 1, 11, 3.5, 4, 3, 2),
       (7801, 'INSS de outra categoria', 1, 0, 0, 1, 11, 3.5, 4, 3, 2),
       (7802, 'INSS negociado', 1, 1, 1, 1, 5, 1, 0, 0, 0),
       (7803, 'IRRF', 1, 1, 0, 0, 1.5, 1.5, 0, 0, 0);
INSERT INTO norva_fis.tipo_imposto_categoria_entrada (sequencial_categoria_entrada, codigo_tipo_imposto)
VALUES (3, 7801);
INSERT INTO norva_fis.v_reinf_classificacao_servicos (codigo, descricao)
VALUES (7800, 'Limpeza, conservação ou zeladoria');
INSERT INTO norva_fis.v_reinf_tipo_processo (codigo_tipo_processo, descricao_tipo_processo)
VALUES (1, 'Administrativo'), (2, 'Judicial') ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.v_reinf_indicativo_suspensao (codigo_indicativo_suspensao, descricao_indicativo_suspensao)
VALUES ('01', 'Liminar em Mandado de Segurança'), ('90', 'Decisão Definitiva') ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.reinf_processo (id_reinf_processo, codigo_empresa, numero_processo, codigo_tipo_processo)
VALUES (7800, 7890, '000123420248120001', 2), (7801, 7890, '000987620238120002', 1),
       (7802, 2, '000555520228120003', 1);
INSERT INTO norva_fis.reinf_processo_suspensao (id_reinf_processo_suspensao, id_reinf_processo, codigo_suspensao,
       codigo_indicativo_suspensao, data_decisao)
VALUES (7800, 7800, '1', '01', DATE '2024-02-15'), (7801, 7801, '2', '90', DATE '2023-07-10'),
       (7802, 7802, '3', '01', DATE '2022-01-10');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Serviço de limpeza', 'UN', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
UPDATE norva_mat.fornecedor SET previdencia_sobre_receita_bru = 0 WHERE codigo_fornecedor IN (10, 11);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, despesas_acessorias, desconto_nota, codigo_natureza_operacao,
       codigo_situacao_tributaria, situacao_tributaria_ipi, situacao_tributaria_pis, utilizacao,
       codigo_tipo_imposto, codigo_tipo_servico, icms)
VALUES (7800, 1, 501, 7, 1, 1, 1, 1000, 1000, 50, 30, 1102, '000', '49', '72', 'C', 7800, 7800, 12);
)SQL";

class Previdencia : public itemstest::ItemScreen,
                    public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        ItemScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kPrevidenciaFixture));
        acceptItemTaxes();
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
        if (!F_PesquisaGlobal5) {
            m_pesquisa5.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
            F_PesquisaGlobal5 = m_pesquisa5.get();
        }
    }
    void TearDown() override
    {
        ItemScreen::TearDown();
        if (m_pesquisa2)
            F_PesquisaGlobal2 = nullptr;
        if (m_pesquisa5)
            F_PesquisaGlobal5 = nullptr;
        m_pesquisa2.reset();
        m_pesquisa5.reset();
    }

    void inItem(const std::vector<InItem> &inside, double item = 7800)
    {
        ItemScreen::inItem(GetParam(), item, inside);
    }
    static void item(const QString &set)
    {
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.item_entrada SET %1 WHERE sequencial_item_entrada = "
                           "7800")
                .arg(set));
    }
    template <typename T> static T *on(items::ItemEditor &f, const char *name)
    {
        T *c = f.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    static double field(db::Query &q, const char *name)
    {
        return q.fieldByName(QString::fromLatin1(name)).asFloat();
    }
    /// The withholding page, and one of its two sub-pages.
    static void showPage(items::ItemEditor &f, const char *sub = "tbPrincipal")
    {
        clickTab(on<ui::TabSheet>(f, "tbPrevidencia"));
        clickTab(on<ui::TabSheet>(f, sub));
    }
    /// Types into an edit of the page and leaves it by Tab, so its exit runs.
    static void typeAndLeave(items::ItemEditor &f, const char *edit, const QString &text)
    {
        auto *e = on<ui::DBEdit>(f, edit);
        retype(e, text);
        pressKey(e, Qt::Key_Tab);
    }
    /// The item's stored links as "kind:suspension=value" in key order.
    QString links()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(tipo || ':' || "
                         "coalesce(CAST(id_reinf_processo_suspensao AS text), '-') || '=' || "
                         "coalesce(CAST(valor AS text), '-'), ' ' ORDER BY "
                         "id_item_entrada_processo), '') FROM norva_mat.item_entrada_processo "
                         "WHERE sequencial_item_entrada = 7800"))
            .toString();
    }
    /// The first column of every row of the open lookup, in its order.
    static QString listed(db::Query &q)
    {
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.fields().front()->asString();
        return codes.join(QLatin1Char(' '));
    }
    /// The proceedings dialog open on top.
    static TF_Nota_Entrada_Detalhe_Item_Processos *processos()
    {
        auto *d = activeDialog<TF_Nota_Entrada_Detalhe_Item_Processos>();
        EXPECT_TRUE(d);
        return d;
    }
    /// "Adiciona" in the dialog and the suspension chosen in its lookup, after checking what the
    /// lookup offers.
    static void addLink(TF_Nota_Entrada_Detalhe_Item_Processos &d, double suspensao)
    {
        duringModal([&] { click(d.b_add_obj_custo_empenho); }, {[suspensao] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        // the document's company is a branch: its head company's proceedings
                        EXPECT_EQ(listed(*F_PesquisaGlobal5->Query), QStringLiteral("7800 7801"));
                        ASSERT_TRUE(
                            F_PesquisaGlobal5->Query->locate(QStringLiteral("ID"), suspensao));
                        click(F_PesquisaGlobal5->B_OK);
                    }});
    }
    /// Types the amount of the dialog's current row into its grid.
    static void typeAmount(TF_Nota_Entrada_Detalhe_Item_Processos &d, const QString &amount)
    {
        QTableView *t = d.grdProcessosItemEntradaDBTableView1->tableView();
        showAndActivate(&d);
        typeIntoCell(t, d.qryItemProcesso->recNo() - 1, 5, amount);
    }

    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
    std::unique_ptr<TF_PesquisaGlobal5> m_pesquisa5;
};

// Ticking the box proposes the base from the item's values (with or without the document's
// discount) unless one is there, and opens the page; unticking closes its edits, buttons and
// links (a click then does nothing) and keeps the stored values.
TEST_P(Previdencia, TheBoxProposesTheBaseAndOpensOrClosesThePage)
{
    const struct
    {
        const char *name, *set;
        double base;
    } cases[] = {
        {"the document's discount counts", "prev_base_calculo = NULL", 1020},
        {"the discount is not considered", "prev_base_calculo = 0, nao_considera_desconto = 1",
         1050},
        {"a base already typed", "prev_base_calculo = 500", 500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        item(QString::fromLatin1(c.set) + QStringLiteral(", prev_possui_contribuicao = 0"));
        inItem({[&](items::ItemEditor &f, db::Query &q) {
            showPage(f);
            auto *base = on<ui::DBEdit>(f, "edtPrevBaseCalculo");
            EXPECT_FALSE(base->isEnabled());
            EXPECT_FALSE(f.btnTipoImposto->isEnabled());
            focus(f.chkPossuiContribuicao);
            pressKey(f.chkPossuiContribuicao, Qt::Key_Space);
            ASSERT_TRUE(f.chkPossuiContribuicao->isChecked());
            EXPECT_EQ(field(q, "PREV_BASE_CALCULO"), c.base);
            for (const char *edit : {"edtPrevBaseCalculo", "edtTipoImposto", "edtPrincipalSub"}) {
                auto *e = on<ui::DBEdit>(f, edit);
                EXPECT_TRUE(e->isEnabled()) << edit;
                EXPECT_FALSE(e->isReadOnly()) << edit;
                EXPECT_EQ(e->color(), ui::clWhite) << edit;
            }
            EXPECT_TRUE(f.btnTipoImposto->isEnabled());
            EXPECT_TRUE(f.lblPrevProcessoPrincipal->isEnabled());
            EXPECT_TRUE(on<QWidget>(f, "chkLiberaRetencaoPrincipal")->isEnabled());

            pressKey(f.chkPossuiContribuicao, Qt::Key_Space);
            ASSERT_FALSE(f.chkPossuiContribuicao->isChecked());
            EXPECT_EQ(field(q, "PREV_BASE_CALCULO"), c.base);
            EXPECT_FALSE(base->isEnabled());
            EXPECT_TRUE(base->isReadOnly());
            EXPECT_EQ(base->color(), ui::clBtnFace);
            for (QWidget *w : std::initializer_list<QWidget *>{
                     f.btnTipoImposto, f.btnTipoServico, f.lblPrevProcessoPrincipal,
                     f.lblPrevProcessoAdicional, on<QWidget>(f, "chkLiberaRetencaoPrincipal")})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            // detached: even a click that reached them would do nothing
            EXPECT_FALSE(f.btnTipoImposto->onClick.isAssigned());
            EXPECT_FALSE(f.lblPrevProcessoAdicional->onClick.isAssigned());
        }});
        dialogs().verifyAllShown();
    }
}

// On a closed document the editor is shown whole without a word: the box's refusal stops only
// the box, and the links are closed. A document awaiting analysis (which only the unified list
// shows) closes them too.
TEST_P(Previdencia, AClosedDocumentShowsThePageSilentlyWithTheLinksClosed)
{
    const bool unificado = GetParam() == browse::Generation::Unified;
    const struct
    {
        const char *situacao;
        bool open;
    } cases[] = {{"F", false}, {"O", false}};
    for (const auto &c : cases) {
        if (!unificado && QLatin1String(c.situacao) == QLatin1String("O"))
            continue;
        SCOPED_TRACE(c.situacao);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' WHERE "
                                        "sequencial_nota_entrada = 1")
                             .arg(QLatin1String(c.situacao)));
        item(QStringLiteral("prev_possui_contribuicao = 1, prev_base_calculo = 0"));
        inItem({[&](items::ItemEditor &f, db::Query &q) {
            EXPECT_TRUE(f.chkPossuiContribuicao->isChecked());
            EXPECT_EQ(f.lblPrevProcessoPrincipal->isEnabled(), c.open);
            EXPECT_EQ(f.lblPrevProcessoAdicional->isEnabled(), c.open);
            if (QLatin1String(c.situacao) != QLatin1String("F"))
                return;
            EXPECT_EQ(field(q, "PREV_BASE_CALCULO"), 0.0);
            // the steps after the withholding ran: the rate difference is closed
            EXPECT_FALSE(f.findChild<QWidget *>(QStringLiteral("Edt_ValorDiferencialAliquota"))
                             ->isEnabled());
        }});
        dialogs().verifyAllShown();
    }
}

// A tax type typed or chosen: a qualifying one brings its description and rates (the gross
// revenue rate for a supplier that contributes so), turns empty bases into 0 and computes the
// withholding; the rate edits are typed only when the type allows it. One restricted to other
// categories, or without the withholding, is neither offered nor accepted.
TEST_P(Previdencia, ATaxTypeBringsItsRatesOrIsRefused)
{
    const struct
    {
        const char *name, *code;
        int cprb;
        const char *description;
        double rate;
        bool ratesTyped;
    } cases[] = {
        {"a qualifying type", "7800", 0, "INSS cessão de mão de obra", 11, false},
        {"a supplier on gross revenue", "7800", 1, "INSS cessão de mão de obra", 3.5, false},
        {"a type that lets the rates be typed", "7802", 0, "INSS negociado", 5, true},
        {"a type of another category", "7801", 0, nullptr, 0, false},
        {"a type without the withholding", "7803", 0, nullptr, 0, false},
        {"an unknown type", "7899", 0, nullptr, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET "
                                        "previdencia_sobre_receita_bru = %1 WHERE "
                                        "codigo_fornecedor = 10")
                             .arg(c.cprb));
        item(QStringLiteral("prev_possui_contribuicao = 1, codigo_tipo_imposto = NULL, "
                            "prev_base_calculo = 1000, prev_aliquota = NULL, prev_base_15_anos = "
                            "NULL, prev_retencao_adicional = NULL"));
        inItem({[&](items::ItemEditor &f, db::Query &q) {
            showPage(f);
            if (!c.description)
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                        QStringLiteral("Código tipo imposto informado não foi "
                                                       "encontrado.\r Verifique o cadastro de Tipo "
                                                       "Imposto!"));
            typeAndLeave(f, "edtTipoImposto", QString::fromLatin1(c.code));
            dialogs().verifyAllShown();
            if (!c.description) {
                EXPECT_TRUE(q.fieldByName(QStringLiteral("DESCRICAO_TIPO_IMPOSTO")).isNull());
                EXPECT_EQ(QApplication::focusWidget(), on<QWidget>(f, "edtTipoImposto"));
                EXPECT_TRUE(q.fieldByName(QStringLiteral("PREV_ALIQUOTA")).isNull());
                return;
            }
            EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_TIPO_IMPOSTO")).asString(),
                      QString::fromUtf8(c.description));
            EXPECT_EQ(field(q, "PREV_ALIQUOTA"), c.rate);
            EXPECT_FALSE(q.fieldByName(QStringLiteral("PREV_BASE_15_ANOS")).isNull());
            EXPECT_EQ(field(q, "PREV_RETENCAO_PRINCIPAL"), 1000 * c.rate / 100);
            for (const char *edit :
                 {"edtPrincipalAliq", "edtAliq15Anos", "edtAliq20Anos", "edtAliq25Anos"}) {
                auto *e = on<ui::DBEdit>(f, edit);
                EXPECT_EQ(e->isReadOnly(), !c.ratesTyped) << edit;
                EXPECT_EQ(e->color(), c.ratesTyped ? ui::clWindow : ui::clBtnFace) << edit;
            }
        }});
    }
}

// The lookup lists only the tax types that qualify for the document's category; the one chosen
// goes through the exit. A service classification typed is named, an unknown one refused.
TEST_P(Previdencia, TheLookupsOfferWhatQualifies)
{
    item(QStringLiteral("prev_possui_contribuicao = 1, codigo_tipo_imposto = NULL, "
                        "codigo_tipo_servico = NULL"));
    inItem({[this](items::ItemEditor &f, db::Query &q) {
        showPage(f);
        duringModal([&] { click(f.btnTipoImposto); }, {[] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal2>());
                        EXPECT_EQ(listed(*F_PesquisaGlobal2->Query), QStringLiteral("7800 7802"));
                        ASSERT_TRUE(
                            F_PesquisaGlobal2->Query->locate(QStringLiteral("Código"), 7802.0));
                        click(F_PesquisaGlobal2->B_OK);
                    }});
        EXPECT_EQ(field(q, "CODIGO_TIPO_IMPOSTO"), 7802.0);
        EXPECT_EQ(field(q, "PREV_ALIQUOTA"), 5.0);
        typeAndLeave(f, "edtTipoServico", QStringLiteral("7800"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_TIPO_SERVICO")).asString(),
                  QStringLiteral("Limpeza, conservação ou zeladoria"));
        dialogs().expectMessage(
            MessageKind::Warning, ModalResult::Ok,
            QStringLiteral("Código tipo serviço informado não foi encontrado."));
        typeAndLeave(f, "edtTipoServico", QStringLiteral("7899"));
        dialogs().verifyAllShown();
        EXPECT_TRUE(q.fieldByName(QStringLiteral("DESCRICAO_TIPO_SERVICO")).isNull());
        EXPECT_EQ(QApplication::focusWidget(), on<QWidget>(f, "edtTipoServico"));
    }});
}

// The amounts come from the database's procedure: the principal from its base and rate, the
// additional from the three bases and rates; a released principal keeps what was typed while
// the additional amount and the totals follow; the save stores them.
TEST_P(Previdencia, TheDatabaseComputesTheAmountsUnlessReleased)
{
    item(QStringLiteral("prev_possui_contribuicao = 1, prev_base_calculo = 1020, prev_aliquota = "
                        "11, prev_aliquota_15_anos = 4, prev_aliquota_20_anos = 3, "
                        "prev_aliquota_25_anos = 2, prev_retencao_subcontratado = 0"));
    inItem({[this](items::ItemEditor &f, db::Query &q) {
        showPage(f);
        typeAndLeave(f, "edtPrevBaseCalculo", QStringLiteral("1000"));
        EXPECT_EQ(field(q, "PREV_RETENCAO_PRINCIPAL"), 110.0);
        showPage(f, "tbAdicional");
        typeAndLeave(f, "edt15Anos", QStringLiteral("250"));
        typeAndLeave(f, "edt20anos", QStringLiteral("100"));
        EXPECT_EQ(field(q, "PREV_RETENCAO_ADICIONAL"), 13.0);
        EXPECT_EQ(field(q, "PREV_TOTAL_GERAL"), 123.0);

        showPage(f);
        auto *libera = on<ui::DBCheckBox>(f, "chkLiberaRetencaoPrincipal");
        auto *apurada = on<ui::DBEdit>(f, "edtPrincipalRetApurada");
        EXPECT_TRUE(apurada->isReadOnly());
        focus(libera);
        pressKey(libera, Qt::Key_Space);
        EXPECT_FALSE(apurada->isReadOnly());
        EXPECT_EQ(apurada->color(), 0xAEFFFF);
        typeAndLeave(f, "edtPrincipalRetApurada", QStringLiteral("99"));
        EXPECT_EQ(field(q, "PREV_TOTAL_PRINCIPAL"), 99.0);
        showPage(f, "tbAdicional");
        typeAndLeave(f, "edt25Anos", QStringLiteral("50"));
        EXPECT_EQ(field(q, "PREV_RETENCAO_PRINCIPAL"), 99.0);
        EXPECT_EQ(field(q, "PREV_RETENCAO_ADICIONAL"), 14.0);
        EXPECT_EQ(field(q, "PREV_TOTAL_GERAL"), 113.0);
        click(f.B_Grava);
        EXPECT_FALSE(f.isVisible());
    }});
    dialogs().verifyAllShown();
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws(' ', prev_retencao_principal, "
                                   "prev_retencao_adicional, libera_retencao_principal) FROM "
                                   "norva_mat.item_entrada WHERE sequencial_item_entrada = 7800"))
                  .toString(),
              QStringLiteral("99.00 14.00 1"));
}

// At the page's show the rate edits follow the stored tax type: typed only when it lets them.
TEST_P(Previdencia, TheRateEditsFollowTheStoredTaxTypeAtTheShow)
{
    const struct
    {
        const char *name;
        int type;
        bool typed;
    } cases[] = {{"rates that may be typed", 7802, true}, {"fixed rates", 7800, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        item(QStringLiteral("prev_possui_contribuicao = 1, codigo_tipo_imposto = %1").arg(c.type));
        inItem({[&](items::ItemEditor &f, db::Query &) {
            showPage(f, "tbAdicional");
            for (const char *edit :
                 {"edtPrincipalAliq", "edtAliq15Anos", "edtAliq20Anos", "edtAliq25Anos"}) {
                auto *e = on<ui::DBEdit>(f, edit);
                EXPECT_EQ(e->isReadOnly(), !c.typed) << edit;
                EXPECT_EQ(e->color(), c.typed ? ui::clWindow : ui::clBtnFace) << edit;
            }
        }});
    }
}

// Unticking the release box computes the principal again.
TEST_P(Previdencia, UntickingTheReleaseComputesThePrincipalAgain)
{
    item(QStringLiteral("prev_possui_contribuicao = 1, prev_base_calculo = 1000, prev_aliquota = "
                        "11, prev_retencao_principal = 99, libera_retencao_principal = 1"));
    inItem({[](items::ItemEditor &f, db::Query &q) {
        showPage(f);
        EXPECT_EQ(field(q, "PREV_RETENCAO_PRINCIPAL"), 99.0);
        auto *libera = on<ui::DBCheckBox>(f, "chkLiberaRetencaoPrincipal");
        focus(libera);
        pressKey(libera, Qt::Key_Space);
        EXPECT_EQ(field(q, "PREV_RETENCAO_PRINCIPAL"), 110.0);
        EXPECT_TRUE(on<ui::DBEdit>(f, "edtPrincipalRetApurada")->isReadOnly());
    }});
}

// The totals at the opening: principal less subcontractors less proceedings, additional less
// proceedings, and their sum; the amounts not withheld are the item's stored links by kind.
TEST_P(Previdencia, TheTotalsSubtractWhatWasNotWithheld)
{
    item(QStringLiteral("prev_possui_contribuicao = 1, prev_retencao_principal = 110, "
                        "prev_retencao_subcontratado = 10, prev_retencao_adicional = 30, "
                        "libera_retencao_principal = 1, libera_retencao_adicional = 1"));
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada_processo (id_item_entrada_processo, "
        "sequencial_item_entrada, tipo, id_reinf_processo_suspensao, valor) VALUES (7800, 7800, "
        "'P', 7800, 15), (7801, 7800, 'P', 7801, 5), (7802, 7800, 'A', 7800, 5)"));
    inItem({[](items::ItemEditor &f, db::Query &q) {
        showPage(f);
        EXPECT_EQ(field(q, "PREV_VALOR_PROCESSO_PRINCIPAL"), 20.0);
        EXPECT_EQ(field(q, "PREV_TOTAL_PRINCIPAL"), 80.0);
        EXPECT_EQ(field(q, "PREV_TOTAL_ADICIONAL"), 25.0);
        EXPECT_EQ(field(q, "PREV_TOTAL_GERAL"), 105.0);
    }});
}

// "Detalhes" stores the item, then lists its proceedings of that kind: two added of 300 and 200
// (the second posted by "&Sair") give the principal field 500, the additional one unchanged; the
// lookup offers only the head company's proceedings.
TEST_P(Previdencia, DetalhesStoresTheItemAndTotalsItsProceedings)
{
    item(QStringLiteral("prev_possui_contribuicao = 1, prev_base_calculo = 1000, prev_aliquota = "
                        "11, detalhes = 'antes'"));
    inItem({[this](items::ItemEditor &f, db::Query &q) {
        showPage(f);
        q.fieldByName(QStringLiteral("DETALHES")).setAsString(QStringLiteral("depois"));
        duringModal(
            [&] { click(f.lblPrevProcessoPrincipal); },
            {[this] {
                 // the item was stored before the dialog opened
                 EXPECT_EQ(value(QStringLiteral("SELECT detalhes FROM norva_mat.item_entrada WHERE "
                                                "sequencial_item_entrada = 7800"))
                               .toString(),
                           QStringLiteral("depois"));
                 TF_Nota_Entrada_Detalhe_Item_Processos *d = processos();
                 ASSERT_TRUE(d);
                 EXPECT_TRUE(d->qryItemProcesso->isEmpty());
                 addLink(*d, 7800);
                 typeAmount(*d, QStringLiteral("300"));
                 addLink(*d, 7801);
                 EXPECT_EQ(links(), QStringLiteral("P:7800=300.00"));
                 typeAmount(*d, QStringLiteral("200"));
             },
             [] { click(processos()->B_Sair); }});
        EXPECT_EQ(field(q, "PREV_VALOR_PROCESSO_PRINCIPAL"), 500.0);
        EXPECT_EQ(field(q, "PREV_VALOR_PROCESSO_ADICIONAL"), 0.0);
        EXPECT_EQ(field(q, "PREV_TOTAL_PRINCIPAL"), 110.0 - 500.0);
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
    }});
    EXPECT_EQ(links(), QStringLiteral("P:7800=300.00 P:7801=200.00"));
}

// The dialog of the additional kind lists the links of its head company only; deleting every
// row (without a question) gives the field 0. A proceeding without an amount is refused, and
// "&Sair" then keeps the dialog open.
TEST_P(Previdencia, TheDialogDeletesAndRefusesAProceedingWithoutAmount)
{
    item(QStringLiteral("prev_possui_contribuicao = 1"));
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada_processo (id_item_entrada_processo, "
        "sequencial_item_entrada, tipo, id_reinf_processo_suspensao, valor) VALUES (7800, 7800, "
        "'A', 7800, 40), (7801, 7800, 'P', 7801, 7)"));
    inItem({[this](items::ItemEditor &f, db::Query &q) {
        showPage(f, "tbAdicional");
        EXPECT_EQ(field(q, "PREV_VALOR_PROCESSO_ADICIONAL"), 40.0);
        duringModal(
            [&] { click(f.lblPrevProcessoAdicional); },
            {[this] {
                 TF_Nota_Entrada_Detalhe_Item_Processos *d = processos();
                 ASSERT_TRUE(d);
                 ASSERT_EQ(d->qryItemProcesso->recordCount(), 1);
                 EXPECT_EQ(
                     d->qryItemProcesso->fieldByName(QStringLiteral("NUMERO_PROCESSO")).asString(),
                     QStringLiteral("000123420248120001"));
                 click(d->b_exc_obj_custo_empenho);
                 EXPECT_EQ(links(), QStringLiteral("P:7801=7.00"));
                 addLink(*d, 7801);
                 dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                         QStringLiteral("O valor retido não foi informado"));
                 click(d->B_Sair);
                 dialogs().verifyAllShown();
                 EXPECT_TRUE(d->isVisible());
                 EXPECT_EQ(links(), QStringLiteral("P:7801=7.00"));
                 click(d->b_exc_obj_custo_empenho);
             },
             [] { click(processos()->B_Sair); }});
        EXPECT_EQ(field(q, "PREV_VALOR_PROCESSO_ADICIONAL"), 0.0);
        EXPECT_EQ(field(q, "PREV_VALOR_PROCESSO_PRINCIPAL"), 7.0);
    }});
    EXPECT_EQ(links(), QStringLiteral("P:7801=7.00"));
}

// A save the database refuses ends "Detalhes" with its error: no dialog opens and the row stays
// in edit.
TEST_P(Previdencia, ARefusedSaveOpensNoDialog)
{
    item(QStringLiteral("prev_possui_contribuicao = 1"));
    inItem({[this](items::ItemEditor &f, db::Query &q) {
        showPage(f);
        failWrites(QStringLiteral("norva_mat.item_entrada"), QStringLiteral("gravação recusada"));
        dialogs().expectMessageMatching(MessageKind::Error, ModalResult::Ok,
                                        QStringLiteral(".*gravação recusada.*"));
        click(f.lblPrevProcessoPrincipal);
        dialogs().verifyAllShown();
        EXPECT_FALSE(activeDialog<TF_Nota_Entrada_Detalhe_Item_Processos>());
        EXPECT_EQ(q.state(), db::DataSetState::Edit);
        stopFailingWrites();
    }});
}

// The page as the user sees it (the editor's own layout check visits it with every other page),
// and the dialog with every control at its size and the list's values whole.
TEST_P(Previdencia, ThePageAndTheDialogAreLaidOut)
{
    item(QStringLiteral("prev_possui_contribuicao = 1, prev_base_calculo = 1020, prev_aliquota = "
                        "11, prev_retencao_principal = 112.20, prev_base_15_anos = 250, "
                        "prev_aliquota_15_anos = 4, prev_retencao_adicional = 10"));
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada_processo (id_item_entrada_processo, "
        "sequencial_item_entrada, tipo, id_reinf_processo_suspensao, valor) VALUES (7800, 7800, "
        "'P', 7800, 20), (7801, 7800, 'P', 7801, 1234.56)"));
    const bool unificado = GetParam() == browse::Generation::Unified;
    inItem({[unificado](items::ItemEditor &f, db::Query &) {
        // the editor as tall as a 1024x768 screen gives it
        f.resize(f.width(), 700);
        showPage(f);
        const int flash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        if (unificado)
            expectLooksLike(on<QWidget>(f, "tbPrevidencia"), QStringLiteral("invoice/items"),
                            QStringLiteral("previdencia_pagina"));
        duringModal([&] { click(f.lblPrevProcessoPrincipal); },
                    {[unificado] {
                         TF_Nota_Entrada_Detalhe_Item_Processos *d = processos();
                         ASSERT_TRUE(d);
                         showAndActivate(d);
                         EXPECT_EQ(d->qryItemProcesso->recordCount(), 2);
                         expectLaidOut(d, d->objectName());
                         EXPECT_EQ(elidedGridValues(d).join(QLatin1Char('\n')), QString());
                         if (unificado)
                             expectLooksLike(d, QStringLiteral("invoice/items"),
                                             QStringLiteral("previdencia_processos"));
                     },
                     [] { click(processos()->B_Sair); }});
        QApplication::setCursorFlashTime(flash);
    }});
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Previdencia,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

TEST(PrevidenciaSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::previdenciasql::allTexts());
}

} // namespace
