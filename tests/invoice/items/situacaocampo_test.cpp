// The item's ICMS situation field as the user works it, in both generations: only digits reach
// it, F3 and its lookup, what its exit sets for each kind of situation and category, an unknown
// code that stays in the row for the item's save to refuse again; the flags every caller of
// verifica_situacao passes, through real exits; and the one run nested by a written ICMS value.
#include "regrasligadas.h"

#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemcfopsql.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemicmssql.h>
#include <invoice/items/itemshowpaginassql.h>
#include <invoice/items/itemsituacaocamposql.h>
#include <invoice/items/itemtributossql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui::test;
using browse::Generation;

// Document 1 (company 1, supplier 10, category 1) with item 950: 10 head of material 501 at 5.00
// in warehouse 7, CFOP 1102, ICMS situation 000 at 12 % on 50.00. ICMS situations: 000 taxed, 020
// taxed with a reduction, 040 exempt, 090 others.
const char *const kFixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material = 501;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       possui_regime_especial = 0, ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.fornecedor SET forma_calculo_difal = NULL, liminar_excluir_icms_base_pis = 0
 WHERE codigo_fornecedor = 10;
UPDATE norva.config_norva SET codigo_pais_empresa = 55;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'CB', utiliza_lote_validade = 'N';
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1, descricao = 'Currais';
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
DELETE FROM norva_fis.situacao_tributaria;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('000', 'Tributada integralmente', 1, 0, 0, 0), ('020', 'Com redução de base de cálculo', 1, 1, 0, 0),
       ('040', 'Isenta', 2, 0, 0, 0), ('090', 'Outras', 3, 0, 0, 0);
DELETE FROM norva_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi = '49';
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('49', 'Outras entradas', 'E', 3);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins = '70';
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, permite_pessoa_fisica)
VALUES ('70', 'Sem crédito', 'E', 3, 1);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E');
DELETE FROM norva_fis.base_credito_cfop WHERE codigo_natureza_operacao = 1102;
DELETE FROM norva_fis.tipo_credito_cfop WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES (1, 'Aquisição de bens')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES (1, 'Alíquota básica')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito) VALUES (1102, 1);
INSERT INTO norva_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito) VALUES (1102, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade_conversao, valor_unitario_item, valor_mercadoria,
       codigo_natureza_operacao, codigo_situacao_tributaria, icms, base_calculo_icms, valor_icms_nfe,
       valor_icms_destacado_nfe, situacao_tributaria_ipi, situacao_tributaria_pis, codigo_base_credito,
       codigo_tipo_credito, icms_diferido, reducao_icms, gerar_ciap_bem, valor_icms_st, utilizacao,
       aliquota_desoneracao, valor_desoneracao, libera_valor_desoneracao)
VALUES (950, 1, 501, 7, 10, 10, 5, 50, 1102, '000', 12, 50, 6, 6, '49', '70', 1, 1, 0, 0, 0, 0, 'C', 0, 0, 0);
-- what the opening's situations write, so that the stored row stays unchanged
UPDATE norva_mat.item_entrada SET valor_unitario = 5, despesas_acessorias = 0, desconto_nota = 0,
       base_calculo_icms_st = 0, aliquota_icms_st = 0, aliquota_reducao_icms_st = 0, ipi = 0,
       valor_pis_nfe = 0, valor_cofins_nfe = 0, imprime_obs_livros = 0, imprime_obs_aliquota_icms = 0,
       imprime_obs_aliquota_reducao = 0, imprime_obs_base_calculo_icms = 0, imprime_obs_valor_icms = 0,
       -- and the release boxes' handling: the base box's flag, the IPI value of "49" (not taxed)
       tributacao_alterada_manual = 0, valor_ipi_nfe = 0
 WHERE sequencial_item_entrada = 950;
)SQL";

QString bits(const header::AtualizaSituacao &a)
{
    QString s;
    for (bool b :
         {a.atualiza_base, a.atualiza_valor_imposto, a.atualiza_base_ipi, a.atualiza_valor_ipi,
          a.atualiza_base_pis_cofins, a.atualiza_base_iss, a.atualiza_valor_pis,
          a.atualiza_valor_cofins, a.atualiza_valor_iss, a.atualiza_valor_desoneracao})
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

/// The editor of a generation keeping every run of verifica_situacao as "depth:flags" (the
/// flags in the routine's order, 1 on; "P" for pergunta), the run itself going on.
template <class Editor> class Observado : public Editor
{
public:
    using Editor::Editor;

    void verifica_situacao(const QString &icms, const QString &ipi, const QString &pisCofins,
                           bool pergunta, const header::AtualizaSituacao &atualiza) override
    {
        ++m_profundidade;
        const auto volta = qScopeGuard([this] { --m_profundidade; });
        execucoes << QStringLiteral("%1:%2%3")
                         .arg(m_profundidade)
                         .arg(pergunta ? QStringLiteral("P") : QString(), bits(atualiza));
        Editor::verifica_situacao(icms, ipi, pisCofins, pergunta, atualiza);
        if (depois)
            depois(*this);
    }

    QStringList execucoes;
    /// Run after each run, at its depth (a test's stand-in for what a run might also do).
    std::function<void(items::ItemEditor &)> depois;

private:
    int m_profundidade = 0;
};

using Unificado = Observado<TF_Nota_Entrada_Detalhe_Item_Novo>;
using Classico = Observado<TF_Nota_Entrada_Detalhe_Item>;

/// The runs of one editor, whichever its generation.
QStringList &execucoes(items::ItemEditor &editor)
{
    if (auto *u = dynamic_cast<Unificado *>(&editor))
        return u->execucoes;
    return dynamic_cast<Classico &>(editor).execucoes;
}

std::function<void(items::ItemEditor &)> &depois(items::ItemEditor &editor)
{
    if (auto *u = dynamic_cast<Unificado *>(&editor))
        return u->depois;
    return dynamic_cast<Classico &>(editor).depois;
}

/// The runs at the caller's own level (nested runs left out).
QString primeiras(items::ItemEditor &editor)
{
    QStringList out;
    for (const QString &r : execucoes(editor))
        if (r.startsWith(QLatin1String("1:")))
            out << r.mid(2);
    return out.join(QLatin1Char(' '));
}

QString nomeDoFoco()
{
    const QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("-");
}

class SituacaoCampo : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
        registerItemSituations(); // the new item's, which the show checks
        header::registerSubFormFactory(
            header::SubForm::Item, [](header::HeaderContext &context) -> header::SubFormServices * {
                auto *f = ui::createForm<Unificado>(context, nullptr);
                F_Nota_Entrada_Detalhe_Item_Novo = f;
                return f;
            });
        header::registerClassicItemEditorFactory(
            [](header::HeaderContext &context) -> header::ItemServices * {
                auto *f = ui::createForm<Classico>(context, nullptr);
                F_Nota_Entrada_Detalhe_Item = f;
                return f;
            });
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        items::registerItemEditor();
        if (m_pesquisa2)
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa2.reset();
    }

    using NoItem = std::function<void(items::ItemEditor &, db::Query &)>;

    /// Lists company 1 in the browse of generation (the configuration read anew), opens document
    /// 1 with "&Altera" and item 950 with "Modifica" (or a new item with "Adiciona" when stored is
    /// false); the steps run in turn inside the item editor, shown and active, its records
    /// cleared; the row is then discarded and both editors left.
    void noItem(Generation generation, bool stored, const std::vector<NoItem> &passos)
    {
        listCompany(1, generation);
        header::HeaderContext &contexto =
            classic ? static_cast<header::HeaderContext &>(*classic) : *e;
        contexto.configNorva()->close();
        contexto.configNorva()->open();
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        TF_DetailGrid2 *cabecalho = classic ? static_cast<TF_DetailGrid2 *>(classic) : e;
        db::Query &q = classic ? *classic->Q_Item_Entrada : *e->Q_Item_Entrada;
        auto editor = [this]() -> items::ItemEditor * {
            return classic ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                           : F_Nota_Entrada_Detalhe_Item_Novo;
        };
        std::vector<Step> steps{[&] {
            clickTab(classic ? classic->TabSheetItens : e->TabSheetItens);
            if (stored) {
                ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
                click(classic ? classic->b_modifica_item : e->b_modifica_item);
            } else {
                click(classic ? classic->b_add_item : e->b_add_item);
            }
        }};
        for (std::size_t i = 0; i < passos.size(); ++i)
            steps.push_back([&, i] {
                items::ItemEditor *f = editor();
                ASSERT_TRUE(f);
                if (i == 0) {
                    ASSERT_TRUE(f->isShowingModal());
                    showAndActivate(f);
                    if (!classic)
                        neutralItemCategory(*e);
                    f->chamadas.clear();
                    execucoes(*f).clear();
                }
                passos[i](*f, q);
            });
        steps.push_back([&] {
            if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
                q.cancel();
            q.cancelUpdates();
            click(editor()->B_Sair);
        });
        steps.push_back([cabecalho] {
            if (cabecalho->isShowingModal())
                click(cabecalho->B_Sair);
        });
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { cabecalho->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }

    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

/// Types text over what the situation edit shows and leaves it with Tab. The edit discards the
/// Ctrl+A that retype selects with, so the text is selected as by the mouse.
void digitaESai(ui::DBEdit *edit, const QString &text)
{
    focus(edit);
    edit->selectAll();
    typeInto(edit, text);
    pressKey(edit, Qt::Key_Tab);
}

QString estado(const QWidget *w)
{
    return QString::fromLatin1(ui::ownEnabled(w) ? "on" : "off");
}

TEST_F(SituacaoCampo, OnlyDigitsAndBackspaceReachTheField)
{
    struct Case
    {
        const char *name;
        const char *typed; // "\b" is the Backspace key
        const char *shown;
    } cases[] = {
        {"letters among the digits", "0a9b0", "090"},
        {"a sign, a space and a comma", "-0 4,0", "040"},
        {"backspace takes the digit before it", "021\b0", "020"},
        {"nothing but letters", "abc", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString shown, stored, focused;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   focus(f.DBEdit20);
                   f.DBEdit20->selectAll();
                   pressKey(f.DBEdit20, Qt::Key_Delete);
                   for (const char *k = c.typed; *k; ++k)
                       if (*k == '\b')
                           pressKey(f.DBEdit20, Qt::Key_Backspace);
                       else
                           typeInto(f.DBEdit20, QString(QLatin1Char(*k)));
                   shown = f.DBEdit20->text();
                   pressKey(f.DBEdit20, Qt::Key_Tab);
                   stored = q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).asString();
                   focused = nomeDoFoco();
               }});
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        // what was typed reaches the row and Tab moves on
        EXPECT_EQ(stored, QString::fromLatin1(c.shown));
        EXPECT_NE(focused, QStringLiteral("DBEdit20"));
    }
}

TEST_F(SituacaoCampo, F3AndTheButtonOfferEverySituationByDescription)
{
    struct Case
    {
        const char *name;
        bool porF3;
        bool botaoHabilitado;
        const char *escolhido; // nullptr: cancelled
        const char *linha;     // the row's situation and description afterwards
    } cases[] = {
        {"F3, 040 chosen: the exit runs", true, true, "040", "040 Isenta"},
        {"the button, 020 chosen", false, true, "020", "020 Com redução de base de cálculo"},
        {"F3, cancelled: nothing changes", true, true, nullptr, "000 Tributada integralmente"},
        {"F3 while the button is disabled: no lookup", true, false, nullptr,
         "000 Tributada integralmente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString lista, linha, aberta = QStringLiteral("-");
        noItem(
            Generation::Unified, true,
            {[&](items::ItemEditor &f, db::Query &q) {
                 f.b_STributaria->setEnabled(c.botaoHabilitado);
                 if (c.porF3) {
                     focus(f.DBEdit20);
                     pressKey(f.DBEdit20, Qt::Key_F3);
                 } else {
                     click(f.b_STributaria);
                 }
                 linha = q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).asString() +
                         QLatin1Char(' ') +
                         q.fieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA")).asString();
             },
             [&](items::ItemEditor &f, db::Query &) {
                 TF_PesquisaGlobal2 *pesquisa = activeDialog<TF_PesquisaGlobal2>();
                 if (!pesquisa)
                     return;
                 aberta = QStringLiteral("lookup");
                 EXPECT_EQ(nomeDoFoco() == QLatin1String("DBEdit20") ||
                               f.focusWidget() == f.DBEdit20,
                           true);
                 db::Query &l = *pesquisa->Query;
                 QStringList rows;
                 for (l.first(); !l.eof(); l.next())
                     rows << l.field(0).asString() + QLatin1Char('|') + l.field(1).asString();
                 lista = rows.join(QLatin1Char(' '));
                 if (!c.escolhido) {
                     click(pesquisa->B_Cancela);
                     return;
                 }
                 ASSERT_TRUE(l.locate(QStringLiteral("Código"), QString::fromLatin1(c.escolhido)));
                 click(pesquisa->B_OK);
             }});
        EXPECT_EQ(aberta, QString::fromLatin1(c.botaoHabilitado ? "lookup" : "-"));
        if (c.botaoHabilitado) {
            EXPECT_EQ(lista, QStringLiteral("Com redução de base de cálculo|020 Isenta|040 "
                                            "Outras|090 Tributada integralmente|000"));
        }
        EXPECT_EQ(linha, QString::fromUtf8(c.linha));
    }
}

struct ExitCase
{
    const char *name;
    Generation generation = Generation::Unified;
    /// Run as the schema owner before the document is listed.
    const char *sql = nullptr;
    /// What the editor holds before the user types (the boxes, the page, the automatic rules).
    std::function<void(items::ItemEditor &, db::Query &)> antes = {};
    const char *typed;
    /// The row's columns, the controls and fields of the editor afterwards.
    const char *expected;
    const char *message = nullptr;
    /// How many times it shows: a changed code's withdrawal of the ICMS release checks the code
    /// too, and shows its not-registered message first.
    int vezes = 1;
    /// The code written into the row and the exit called with no sender, as the material's
    /// rule step and the show do, instead of typed.
    bool direto = false;
};

/// What a situation exit leaves, as one line.
QString deixado(items::ItemEditor &f, db::Query &q)
{
    auto campo = [&q](const char *nome) {
        return q.fieldByName(QString::fromLatin1(nome)).asString();
    };
    auto *obs = f.dbCheckImprimeObsLivros;
    QStringList cliques;
    for (const QString &c : f.chamadas)
        if (c.startsWith(QLatin1String("chkLiberadoICMSClick")))
            cliques << c.section(QLatin1Char('('), 0, 0);
    // the books' box click, by the observation fields it enables or closes (the case leaves
    // them closed with a description shown)
    if (f.DBEditCSTOBS->isEnabled() || f.DBText20ObsCst->caption().isEmpty())
        cliques << QStringLiteral("livros ") + estado(f.DBEditCSTOBS);
    return QStringLiteral("row %1 %2 tipo=%3 destacado=%4 icms=%5 | rate %6 base %7 box %8%9 | "
                          "obs %10%11 habilita=%12 | page %13 focus %14 | runs %15 | %16")
        .arg(campo("CODIGO_SITUACAO_TRIBUTARIA"), campo("DESCRICAO_SITUACAO_TRIBUTARIA"))
        .arg(f.V_CodigoTipoTributacao)
        .arg(campo("VALOR_ICMS_DESTACADO_NFE"), campo("ICMS"), estado(f.DBEdit4),
             estado(f.DBEdit43), estado(f.chkLiberadoICMS),
             f.chkLiberadoICMS->isChecked() ? QStringLiteral(" checked") : QString(), estado(obs),
             obs->isChecked() ? QStringLiteral(" checked") : QString(),
             f.vHabilitaCheck ? QStringLiteral("1") : QStringLiteral("0"))
        .arg(f.PageControl4->activePage()->objectName(),
             nomeDoFoco() == QLatin1String("DBEdit20") ? QStringLiteral("back")
                                                       : QStringLiteral("moved"),
             primeiras(f), cliques.join(QLatin1Char(' ')));
}

const char *const kTransferencia = "UPDATE norva_mat.categoria_nota_entrada SET "
                                   "nota_transferencia_icms = 1 WHERE "
                                   "sequencial_categoria_entrada = 1";
const char *const kRegimeEspecial = "UPDATE norva_mat.categoria_nota_entrada SET "
                                    "possui_regime_especial = 1 WHERE "
                                    "sequencial_categoria_entrada = 1";
const char *const kNaoCadastrado =
    "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!";

void liberado(items::ItemEditor &f, db::Query &)
{
    f.chkLiberadoICMS->setChecked(true);
    // the box's handling focused the released value; the user comes back to the situation
    focus(f.DBEdit20);
}

/// The IPI page in front and vHabilitaCheck left on by an earlier item.
void naPaginaIpi(items::ItemEditor &f, db::Query &)
{
    f.PageControl4->setActivePage(f.findChild<ui::TabSheet *>(QStringLiteral("TabSheet12")));
    f.vHabilitaCheck = true;
}

const std::vector<ExitCase> &exitCases()
{
    static const std::vector<ExitCase> cases = {
        {.name = "the same code again: nothing withdrawn, the released value kept",
         .antes = liberado,
         .typed = "000",
         .expected = "row 000 Tributada integralmente tipo=1 destacado=6 icms=12 | rate on base on "
                     "box on checked | obs on habilita=0 | page TabSheet10 focus moved | runs "
                     "0000000000 | "},
        {.name = "an exempt situation: the ICMS release withdrawn, the stated ICMS cleared, rate "
                 "and value closed; the value the check clears applies the situations first, "
                 "which takes the new code as the old one, so the books' box is left alone",
         .antes = liberado,
         .typed = "040",
         .expected = "row 040 Isenta tipo=2 destacado=0 icms=0 | rate off base on box off | obs "
                     "on habilita=0 | page TabSheet10 focus moved | runs 0000001100 0100000000 | "
                     "chkLiberadoICMSClick"},
        {.name = "090 on a transfer category: rate and base opened, the books' box closed",
         .sql = kTransferencia,
         .typed = "090",
         .expected = "row 090 Outras tipo=3 destacado=0 icms=12 | rate on base on box on | obs "
                     "off habilita=1 | page TabSheet10 focus moved | runs 0100000000 | "
                     "chkLiberadoICMSClick livros off"},
        {.name = "090 on a special-regime category opens it alike",
         .sql = kRegimeEspecial,
         .typed = "090",
         .expected = "row 090 Outras tipo=3 destacado=0 icms=12 | rate on base on box on | obs "
                     "off habilita=1 | page TabSheet10 focus moved | runs 0100000000 | "
                     "chkLiberadoICMSClick livros off"},
        {.name = "090 on a transfer while the automatic rules govern the item: left as the "
                 "rules set it",
         .sql = kTransferencia,
         .antes =
             [](items::ItemEditor &f, db::Query &) {
                 // the release box's handling refreshes the rule switch, which keeps the rate
                 // locked
                 static itemstest::RegrasLigadas regras;
                 regras.trava = [](items::ItemEditor &e) { e.DBEdit4->setEnabled(false); };
                 itemstest::ligaRegras(f, regras);
                 f.DBEdit4->setEnabled(false);
             },
         .typed = "090",
         .expected = "row 090 Outras tipo=3 destacado=0 icms=12 | rate off base on box on | obs "
                     "on habilita=0 | page TabSheet10 focus moved | runs 0100000000 | "
                     "chkLiberadoICMSClick livros off"},
        {.name = "an unknown code typed: its message, kept in the row, back to the field; "
                 "nothing applied",
         .antes = [](items::ItemEditor &f, db::Query &) { f.vHabilitaCheck = true; },
         .typed = "999",
         .expected = "row 999 Tributada integralmente tipo=1 destacado=6 icms=12 | rate on base on "
                     "box on | obs on habilita=0 | page TabSheet10 focus back | runs  | "
                     "chkLiberadoICMSClick",
         .message = kNaoCadastrado,
         .vezes = 2},
        {.name = "an unknown code from a rule while the IPI page shows: the ICMS page comes "
                 "forward",
         .antes = naPaginaIpi,
         .typed = "999",
         .expected = "row 999 Tributada integralmente tipo=1 destacado=6 icms=12 | rate on base on "
                     "box on | obs on habilita=0 | page TabSheet10 focus back | runs  | "
                     "chkLiberadoICMSClick",
         .message = kNaoCadastrado,
         .vezes = 2,
         .direto = true},
        {.name = "an unknown code for the country 5860: the exit goes on, as from a taxed "
                 "situation to an untaxed one",
         .sql = "UPDATE norva.config_norva SET codigo_pais_empresa = 5860",
         .antes = naPaginaIpi,
         .typed = "999",
         .expected = "row 999  tipo=0 destacado=0 icms=0 | rate on base on box on | obs on "
                     "habilita=0 | page TabSheet12 focus moved | runs 0100000000 | "
                     "chkLiberadoICMSClick livros off",
         .message = kNaoCadastrado,
         .vezes = 2,
         .direto = true},
        {.name = "classic: the special regime does not count, 090 is checked as any other",
         .generation = Generation::Classic,
         .sql = kRegimeEspecial,
         .typed = "090",
         .expected = "row 090 Outras tipo=3 destacado=0 icms=0 | rate off base on box off | obs "
                     "on habilita=0 | page TabSheet10 focus moved | runs 0000001100 0100000000 | "
                     "chkLiberadoICMSClick"},
        {.name = "classic: 090 on a transfer opens rate, base and the release box; the books' "
                 "box follows the rate",
         .generation = Generation::Classic,
         .sql = kTransferencia,
         .antes = [](items::ItemEditor &f, db::Query &) { f.chkLiberadoICMS->setEnabled(false); },
         .typed = "090",
         .expected = "row 090 Outras tipo=3 destacado=0 icms=12 | rate on base on box on | obs "
                     "off habilita=0 | page TabSheet10 focus moved | runs 0100000000 | "
                     "chkLiberadoICMSClick livros off"},
    };
    return cases;
}

class SituacaoCampoSaida : public SituacaoCampo
{
protected:
    void runExitCases(Generation generation)
    {
        for (const ExitCase &c : exitCases()) {
            if (c.generation != generation)
                continue;
            SCOPED_TRACE(c.name);
            tests::adminExec(QString::fromUtf8(kFixture));
            if (c.sql)
                tests::adminExec(QString::fromUtf8(c.sql));
            QString visto;
            noItem(
                generation, true, {[&](items::ItemEditor &f, db::Query &q) {
                    // the controls as an opening on a taxed situation leaves them (the editor
                    // is the header's one, reused from case to case)
                    for (QWidget *w : std::initializer_list<QWidget *>{
                             f.DBEdit4, f.DBEdit43, f.chkLiberadoICMS, f.dbCheckImprimeObsLivros})
                        w->setEnabled(true);
                    f.chkLiberadoICMS->setChecked(false);
                    f.DBEditCSTOBS->setEnabled(false);
                    f.DBText20ObsCst->setCaption(QStringLiteral("x"));
                    f.PageControl4->setActivePage(f.TabSheet10);
                    f.vHabilitaCheck = false;
                    f.vImpostoEntradaAutomatico = false;
                    // entered first: leaving the material runs its rule switch
                    focus(c.direto ? static_cast<QWidget *>(f.DBEdit1) : f.DBEdit20);
                    if (c.antes)
                        c.antes(f, q);
                    f.chamadas.clear();
                    execucoes(f).clear();
                    for (int i = 0; c.message && i < c.vezes; ++i)
                        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                                QString::fromUtf8(c.message));
                    if (c.direto) {
                        f.DBEdit20Enter(nullptr);
                        q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"))
                            .setAsString(QString::fromLatin1(c.typed));
                        f.DBEdit20Exit(nullptr);
                    } else {
                        digitaESai(f.DBEdit20, QString::fromLatin1(c.typed));
                    }
                    visto = deixado(f, q);
                    f.vImpostoEntradaAutomatico = false;
                    f.regrasImpostoEntrada = nullptr;
                }});
            dialogs().verifyAllShown();
            EXPECT_EQ(visto, QString::fromUtf8(c.expected));
        }
    }
};

TEST_F(SituacaoCampoSaida, Unified)
{
    runExitCases(Generation::Unified);
}

TEST_F(SituacaoCampoSaida, Classic)
{
    runExitCases(Generation::Classic);
}

// Each caller passes its own row of the callers' table: the flags follow the release boxes as
// they are after the caller's withdrawals, whether the edited value changed and the supplier's
// court order. The runs a written ICMS value nests are left out here.
class SituacaoChamadores : public SituacaoCampo
{
protected:
    struct Case
    {
        const char *name;
        const char *sql; // run as the schema owner on the fixture (releases, court order)
        std::function<void(items::ItemEditor &, db::Query &)> acao;
        const char *runs;
    };

    void run(Generation generation, const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            tests::adminExec(QString::fromUtf8(kFixture));
            if (c.sql)
                tests::adminExec(QString::fromUtf8(c.sql));
            QString runs;
            noItem(generation, true, {[&](items::ItemEditor &f, db::Query &q) {
                       f.PageControl4->setActivePage(f.TabSheet10);
                       execucoes(f).clear();
                       c.acao(f, q);
                       runs = primeiras(f);
                   }});
            EXPECT_EQ(runs, QString::fromLatin1(c.runs));
        }
    }
};

std::function<void(items::ItemEditor &, db::Query &)> digita(const char *edit, const char *text)
{
    return [edit, text](items::ItemEditor &f, db::Query &) {
        auto *e = f.findChild<ui::DBEdit *>(QString::fromLatin1(edit));
        if (e == f.DBEdit20) {
            digitaESai(e, QString::fromLatin1(text));
            return;
        }
        focus(e);
        execucoes(f).clear();
        retype(e, QString::fromLatin1(text));
        pressKey(e, Qt::Key_Tab);
    };
}

/// The ICMS value written into the row, as a run of verifica_situacao writes it.
void escreveValorIcms(items::ItemEditor &, db::Query &q)
{
    q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).setAsFloat(7);
}

const char *const kLiminar = "UPDATE norva_mat.fornecedor SET liminar_excluir_icms_base_pis = 1 "
                             "WHERE codigo_fornecedor = 10";
const char *const kIcmsLiberado = "UPDATE norva_mat.item_entrada SET liberado_valor_icms_nfe = 1";
const char *const kPisLiberado = "UPDATE norva_mat.item_entrada SET liberado_valor_pis_nfe = 1";

// verifica_situacao's flags in its order: ICMS base and value, IPI base and value, PIS/COFINS
// base, ISS base, PIS, COFINS and ISS values, relief. The Tab that leaves the quantity is
// released in the unit combo, whose key-up runs the quantity's exit once more (unchanged by then).
TEST_F(SituacaoChamadores, Unified)
{
    run(Generation::Unified,
        {
            {"quantity changed", nullptr, digita("DBEdit13", "12"), "1111111110 1101001110"},
            {"quantity typed as it was: no base recomputed", nullptr, digita("DBEdit13", "10"),
             "1101001110 1101001110"},
            {"unit value changed with the ICMS value released: withdrawn, so recomputed",
             kIcmsLiberado, digita("DBEdit3", "6"), "1111111110"},
            {"freight unchanged with the PIS value released: kept", kPisLiberado,
             digita("DBEdit46", "0"), "1101000110"},
            {"merchandise value changed", nullptr, digita("DBEdit14", "60"), "1111111110"},
            {"situation changed", nullptr, digita("DBEdit20", "020"), "0100000000"},
            {"situation changed with the ICMS value released: withdrawn, so recomputed",
             kIcmsLiberado, digita("DBEdit20", "020"), "0100000000"},
            {"situation typed as it was with the ICMS value released: kept", kIcmsLiberado,
             digita("DBEdit20", "000"), "0000000000"},
            {"situation changed under a court order: a second run for PIS/COFINS", kLiminar,
             digita("DBEdit20", "020"), "0100000000 0000101100"},
            {"the same with the PIS value released",
             "UPDATE norva_mat.fornecedor SET "
             "liminar_excluir_icms_base_pis = 1; UPDATE norva_mat.item_entrada SET "
             "liberado_valor_pis_nfe = 1",
             digita("DBEdit20", "020"), "0100000000 0000100100"},
            {"situation typed as it was under a court order: one run", kLiminar,
             digita("DBEdit20", "000"), "0100000000"},
            {"the ICMS value written: PIS and COFINS values again", nullptr, escreveValorIcms,
             "0000001100"},
            {"the ICMS value written under a court order: their bases too", kLiminar,
             escreveValorIcms, "0000101100"},
        });
}

TEST_F(SituacaoChamadores, Classic)
{
    run(Generation::Classic,
        {
            {"merchandise value changed", nullptr, digita("DBEdit14", "60"), "1111111110"},
            {"unit value changed", nullptr, digita("DBEdit3", "6"), "1111111110"},
            {"situation changed under a court order: the second run recomputes the ISS base "
             "too",
             kLiminar, digita("DBEdit20", "020"), "0100000000 0000111100"},
        });
}

// A run that writes the ICMS value changes the value edit, whose change applies the situations
// once more, nested, without the ICMS value: so no deeper.
TEST_F(SituacaoCampo, AWrittenIcmsValueNestsOneRunAndNoMore)
{
    QStringList runs;
    QString linha;
    noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
               focus(f.DBEdit13);
               execucoes(f).clear();
               retype(f.DBEdit13, QStringLiteral("20"));
               pressKey(f.DBEdit13, Qt::Key_Tab);
               runs = execucoes(f);
               linha =
                   QStringLiteral("base=%1 valor=%2 destacado=%3")
                       .arg(q.fieldByName(QStringLiteral("BASE_CALCULO_ICMS")).asString(),
                            q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).asString(),
                            q.fieldByName(QStringLiteral("VALOR_ICMS_DESTACADO_NFE")).asString());
           }});
    // 20 head at 5.00: the base 100.00 and the value 12.00 at 12 %, which the stated ICMS of a
    // taxed situation follows; the unit combo's second exit changes no value, so nests nothing
    EXPECT_EQ(runs.join(QLatin1Char(' ')),
              QStringLiteral("1:1111111110 2:0000001100 1:1101001110"));
    EXPECT_EQ(linha, QStringLiteral("base=100 valor=12 destacado=12"));
}

TEST_F(SituacaoCampo, ANestedRunThatWritesTheValueAfterAllGoesNoDeeper)
{
    QStringList runs;
    noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
               // a value the run's own computation changes
               q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).setAsFloat(0);
               // every run writes a new ICMS value
               double valor = 10;
               depois(f) = [&q, &valor](items::ItemEditor &) {
                   q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).setAsFloat(++valor);
               };
               const auto fim = qScopeGuard([&f] { depois(f) = nullptr; });
               focus(f.DBEdit20);
               execucoes(f).clear();
               digitaESai(f.DBEdit20, QStringLiteral("020"));
               runs = execucoes(f);
           }});
    // the value the run computes and the one written after it each nest one run; neither nested
    // run, though it writes the value too, goes deeper
    EXPECT_EQ(runs.join(QLatin1Char(' ')),
              QStringLiteral("1:0100000000 2:0000001100 2:0000001100"));
}

// The situation exit lets a refused code stay in the row; the item's save refuses it again with
// its message and stores nothing, and the corrected code saves.
TEST_F(SituacaoCampo, ARefusedSituationStaysAndTheItemsSaveRefusesItAgain)
{
    auto contaItens = [this] {
        return value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toInt();
    };
    const int antes = contaItens();
    QString depoisDaSaida, depoisDaRecusa;
    bool fechou = false;
    noItem(
        Generation::Unified, false, {[&](items::ItemEditor &f, db::Query &q) {
            typeNewItem(f, q);
            for (const auto &[campo, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                     {"CODIGO_NATUREZA_OPERACAO", 1102},
                     {"CODIGO_BASE_CREDITO", 1},
                     {"CODIGO_TIPO_CREDITO", 1},
                     {"SITUACAO_TRIBUTARIA_IPI", QStringLiteral("49")},
                     {"SITUACAO_TRIBUTARIA_PIS", QStringLiteral("70")}})
                q.fieldByName(QString::fromLatin1(campo)).setValue(v);
            f.PageControl4->setActivePage(f.TabSheet10);
            // the new code's withdrawal of the ICMS release checks it first, then the exit
            for (int i = 0; i < 2; ++i)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(kNaoCadastrado));
            digitaESai(f.DBEdit20, QStringLiteral("999"));
            depoisDaSaida = q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).asString() +
                            QLatin1Char(' ') + nomeDoFoco();
            // the save runs the exit of the field in focus twice, before its own checks and
            // before the post; the post's check refuses the code once more
            for (int i = 0; i < 3; ++i)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(kNaoCadastrado));
            click(f.B_Grava);
            depoisDaRecusa =
                q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).asString() +
                (q.state() == db::DataSetState::Insert ? QStringLiteral(" insert")
                                                       : QStringLiteral(" not in insert"));
            EXPECT_EQ(contaItens(), antes);
            digitaESai(f.DBEdit20, QStringLiteral("000"));
            // typed after the situation, which computes from the type the row held before it
            q.fieldByName(QStringLiteral("ICMS")).setAsFloat(12);
            q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).setAsFloat(1.44);
            click(f.B_Grava);
            fechou = !f.isVisible();
        }});
    dialogs().verifyAllShown();
    EXPECT_EQ(depoisDaSaida, QStringLiteral("999 DBEdit20"));
    EXPECT_EQ(depoisDaRecusa, QStringLiteral("999 insert"));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(codigo_situacao_tributaria, ',' ORDER BY "
                                   "sequencial_item_entrada) FROM norva_mat.item_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("000,000"));
}

// The CFOP field's exit as the user leaves it, on item 950 (CFOP 1102, shown by its stored
// description "Compra", with credit base and type 1) of document 1, whose company and supplier
// are of one state. CFOPs: 1102 inside the state,
// 2102 from another state (base and type 2), 3102 abroad, 1910 with a base but no type.
const char *const kCfops = R"SQL(
UPDATE norva_mat.natureza_operacao SET nome = 'Compra no estado' WHERE codigo_natureza_operacao = 1102;
DELETE FROM norva_fis.base_credito_cfop WHERE codigo_natureza_operacao IN (1910, 2102, 3102);
DELETE FROM norva_fis.tipo_credito_cfop WHERE codigo_natureza_operacao IN (1910, 2102, 3102);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao IN (1910, 2102, 3102);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, nome, tipo_natureza, operacao)
VALUES (1910, 'Bonificação', 'DE', 'E'), (2102, 'Compra de fora', 'FE', 'E'),
       (3102, 'Importação', 'EI', 'E');
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao)
VALUES (1, 'Aquisição de bens'), (2, 'Outra base')
    ON CONFLICT (codigo_credito) DO UPDATE SET descricao = EXCLUDED.descricao;
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao)
VALUES (1, 'Alíquota básica'), (2, 'Outro tipo')
    ON CONFLICT (codigo_credito) DO UPDATE SET descricao = EXCLUDED.descricao;
INSERT INTO norva_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito)
VALUES (1910, 1), (2102, 2), (2102, 5), (3102, 1);
INSERT INTO norva_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito)
VALUES (2102, 2), (3102, 1);
UPDATE norva_mat.fornecedor SET uf = (SELECT e.uf FROM norva_fis.empresa e WHERE e.codigo_empresa = 1)
 WHERE codigo_fornecedor = 10;
UPDATE norva_mat.categoria_nota_entrada SET frete = 0 WHERE sequencial_categoria_entrada = 1;
)SQL";

/// The fixture, the CFOPs and a case's own SQL.
void carregaCfops(const char *sql)
{
    tests::adminExec(QString::fromUtf8(kFixture));
    tests::adminExec(QString::fromUtf8(kCfops));
    if (*sql)
        tests::adminExec(QString::fromUtf8(sql));
}

TEST_F(SituacaoCampo, TheCfopExitChecksTheCodeAndLoadsItsCreditBaseAndType)
{
    struct Case
    {
        const char *name;
        const char *sql; // run after the fixture
        const char *typed;
        const char *message; // the refusal shown, or nullptr
        // CFOP, description, credit base and type with their descriptions, the DIFAL page
        const char *row;
    } cases[] = {
        {"the same CFOP keeps base and type", "", "1102", nullptr,
         "1102|Compra no estado|1 Aquisição de bens|1 Alíquota básica|no DIFAL"},
        {"the same CFOP fills only the empty type, the chosen base stays",
         "UPDATE norva_mat.item_entrada SET codigo_base_credito = 2, codigo_tipo_credito = NULL "
         "WHERE sequencial_item_entrada = 950",
         "1102", nullptr, "1102|Compra no estado|2 Outra base|1 Alíquota básica|no DIFAL"},
        {"another state: a changed CFOP replaces base and type by its lowest",
         "UPDATE norva_mat.fornecedor SET uf = 'XX' WHERE codigo_fornecedor = 10", "2102", nullptr,
         "2102|Compra de fora|2 Outra base|2 Outro tipo|DIFAL"},
        {"same state, a CFOP from another state: refused, kept, its credits loaded", "", "2102",
         "Não pode utilizar este CFOP, pois não é de Dentro do Estado!",
         "2102|Compra|2 Outra base|2 Outro tipo|DIFAL"},
        {"the same CFOP on a freight document: accepted, the description left",
         "UPDATE norva_mat.categoria_nota_entrada SET frete = 1 WHERE "
         "sequencial_categoria_entrada = 1",
         "2102", nullptr, "2102|Compra|2 Outra base|2 Outro tipo|DIFAL"},
        {"abroad, a CFOP from another state: the import message",
         "UPDATE norva_mat.fornecedor SET uf = 'EX' WHERE codigo_fornecedor = 10", "2102",
         "Não pode utilizar esta CFOP, pois não é Exportação/Importação !",
         "2102|Compra|2 Outra base|2 Outro tipo|DIFAL"},
        {"abroad, an import CFOP",
         "UPDATE norva_mat.fornecedor SET uf = 'EX' WHERE codigo_fornecedor = 10", "3102", nullptr,
         "3102|Importação|1 Aquisição de bens|1 Alíquota básica|DIFAL"},
        {"inside the state, an import CFOP", "", "3102",
         "Não pode utilizar este CFOP, pois não é de Dentro do Estado!",
         "3102|Compra|1 Aquisição de bens|1 Alíquota básica|DIFAL"},
        {"a base without a type: the four credit columns cleared", "", "1910",
         "É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de "
         "Natureza de Operação, para o CFOP 1910! Por favor, verifique!",
         "1910|Compra| | |no DIFAL"},
        {"a code not registered", "", "1999",
         "É necessário informar um CFOP válido! Por favor verifique!",
         "1999|Compra|1 Aquisição de bens|1 Alíquota básica|no DIFAL"},
        // stored with the base net of the tax that the opening computes there, and the DIFAL it
        // gives that base
        {"the country of the IVA page: neither credits nor state rules",
         "UPDATE norva.config_norva SET codigo_pais_empresa = 5860; UPDATE norva_mat.item_entrada "
         "SET base_calculo_icms = 44.64, valor_icms_nfe = 5.36, valor_icms_destacado_nfe = 5.36, "
         "diferencial_aliquota = 0, base_diferencial_aliquota = 44.64, "
         "valor_diferencial_aliquota = 0 WHERE sequencial_item_entrada = 950",
         "2102", nullptr, "2102|Compra de fora|1 Aquisição de bens|1 Alíquota básica|DIFAL"},
        {"the field emptied: the CFOP cleared, no message", "", "", nullptr,
         "|Compra|1 Aquisição de bens|1 Alíquota básica|no DIFAL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        carregaCfops(c.sql);
        QString row, focused;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   if (c.message)
                       dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                               QString::fromUtf8(c.message));
                   if (*c.typed) {
                       digitaESai(f.DBEdit18, QString::fromUtf8(c.typed));
                   } else {
                       focus(f.DBEdit18);
                       f.DBEdit18->selectAll();
                       pressKey(f.DBEdit18, Qt::Key_Delete);
                       pressKey(f.DBEdit18, Qt::Key_Tab);
                   }
                   dialogs().verifyAllShown();
                   auto campo = [&q](const char *nome) {
                       return q.fieldByName(QString::fromLatin1(nome)).asString();
                   };
                   row = QStringList{campo("CODIGO_NATUREZA_OPERACAO"),
                                     campo("DESCRICAO_NATUREZA_OPERACAO"),
                                     campo("CODIGO_BASE_CREDITO") + QLatin1Char(' ') +
                                         campo("DESCRICAO_BASE_CREDITO"),
                                     campo("CODIGO_TIPO_CREDITO") + QLatin1Char(' ') +
                                         campo("DESCRICAO_TIPO_CREDITO"),
                                     f.tbDifal->tabVisible() && f.tbDifal->isEnabled()
                                         ? QStringLiteral("DIFAL")
                                         : QStringLiteral("no DIFAL")}
                             .join(QLatin1Char('|'));
                   focused = nomeDoFoco();
               }});
        EXPECT_EQ(row, QString::fromUtf8(c.row));
        // a refusal takes the user back to the field; otherwise Tab moves on
        EXPECT_EQ(focused == QLatin1String("DBEdit18"), c.message != nullptr)
            << focused.toStdString();
    }
}

TEST_F(SituacaoCampo, TheCfopLookupOffersTheEntryCfopsTheStatesAllow)
{
    struct Case
    {
        const char *name;
        const char *sql;
        bool porF3;
        const char *lista;     // the CFOPs listed, by name
        const char *escolhido; // nullptr: cancelled
        const char *cfop;      // the row's CFOP afterwards
    } cases[] = {
        {"same state, F3: those inside the state; the chosen one passes the exit", "", true,
         "1910 1102", "1910", "1910"},
        {"another state, the button: those from another state",
         "UPDATE norva_mat.fornecedor SET uf = 'XX' WHERE codigo_fornecedor = 10", false, "2102",
         "2102", "2102"},
        {"abroad: the import ones, cancelled leaves the CFOP",
         "UPDATE norva_mat.fornecedor SET uf = 'EX' WHERE codigo_fornecedor = 10", true, "3102",
         nullptr, "1102"},
        {"a freight document: every entry CFOP",
         "UPDATE norva_mat.categoria_nota_entrada SET frete = 1 WHERE "
         "sequencial_categoria_entrada = 1",
         false, "1910 2102 1102 3102", nullptr, "1102"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        carregaCfops(c.sql);
        // the other CFOPs of the database are exit ones, which no list offers
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.natureza_operacao SET operacao = 'S' WHERE "
                           "codigo_natureza_operacao NOT IN (1102, 1910, 2102, 3102)"));
        QString lista, cfop;
        if (c.escolhido && QByteArray(c.escolhido) == "1910")
            dialogs().expectMessage(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no "
                               "cadastro de Natureza de Operação, para o CFOP 1910! Por favor, "
                               "verifique!"));
        noItem(Generation::Unified, true,
               {[&](items::ItemEditor &f, db::Query &q) {
                    if (c.porF3) {
                        focus(f.DBEdit18);
                        pressKey(f.DBEdit18, Qt::Key_F3);
                    } else {
                        click(f.b_cfop);
                    }
                    cfop = q.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).asString();
                },
                [&](items::ItemEditor &, db::Query &) {
                    TF_PesquisaGlobal2 *pesquisa = activeDialog<TF_PesquisaGlobal2>();
                    ASSERT_TRUE(pesquisa);
                    db::Query &l = *pesquisa->Query;
                    QStringList rows;
                    for (l.first(); !l.eof(); l.next())
                        rows << l.fieldByName(QStringLiteral("Código")).asString();
                    lista = rows.join(QLatin1Char(' '));
                    if (!c.escolhido) {
                        click(pesquisa->B_Cancela);
                        return;
                    }
                    ASSERT_TRUE(
                        l.locate(QStringLiteral("Código"), QString::fromLatin1(c.escolhido)));
                    click(pesquisa->B_OK);
                }});
        dialogs().verifyAllShown();
        EXPECT_EQ(lista, QString::fromLatin1(c.lista));
        EXPECT_EQ(cfop, QString::fromLatin1(c.cfop));
    }
}

// The ICMS base: a changed base withdraws the ICMS, PIS and COFINS releases and recomputes the
// PIS/COFINS bases and values; an unchanged one withdraws nothing. The base is typed with its
// release box checked.
TEST_F(SituacaoCampo, TheIcmsBaseWithdrawsTheReleasesOnlyWhenItChanges)
{
    struct Case
    {
        const char *name;
        const char *typed;
        const char *withdrawn;
        const char *runs;
    } cases[] = {
        {"the same base", "50", "", "0100000000"},
        {"a new base", "40",
         "chkLiberadoICMSClick(chkLiberadoICMS) chkLiberadoICMSClick(chkLiberadoPIS) "
         "chkLiberadoICMSClick(chkLiberadoCOFINS)",
         "0100101100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QString::fromUtf8(kTransferencia));
        QString withdrawn, runs;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   digitaESai(f.DBEdit20, QStringLiteral("090"));
                   q.fieldByName(QStringLiteral("BASE_CALCULO_ICMS")).setAsFloat(50);
                   clickTab(f.TabSheet10);
                   // the base edit opens for typing only while its release box is checked
                   click(f.findChild<ui::DBCheckBox *>(QStringLiteral("chkLiberadaBaseICMS")));
                   // entered first: leaving the rate the tab focused runs its own exit
                   focus(f.DBEdit4);
                   focus(f.DBEdit43);
                   f.chamadas.clear();
                   execucoes(f).clear();
                   digitaESai(f.DBEdit43, QString::fromLatin1(c.typed));
                   QStringList w;
                   for (const QString &chamada : f.chamadas)
                       if (chamada.startsWith(QLatin1String("chkLiberadoICMSClick")))
                           w << chamada;
                   withdrawn = w.join(QLatin1Char(' '));
                   // the exit's own run (a changed ICMS value shown runs its change after it)
                   runs = primeiras(f).section(QLatin1Char(' '), 0, 0);
               }});
        EXPECT_EQ(withdrawn, QString::fromLatin1(c.withdrawn));
        EXPECT_EQ(runs, QString::fromLatin1(c.runs));
    }
}

// The stated ICMS is typed only for a situation not taxed; a taxed one's follows the ICMS value,
// and neither an item without a situation nor a cancelled document's item takes it.
TEST_F(SituacaoCampo, TheStatedIcmsIsTypedOnlyWithoutATaxedSituation)
{
    struct Case
    {
        const char *name;
        const char *sql;
        const char *typed; // the situation typed, or nullptr: as the show leaves it
        const char *expected;
    } cases[] = {
        {"a taxed situation", "", "000", "off menu"},
        {"an exempt situation", "", "040", "on window"},
        {"no situation", "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = NULL",
         nullptr, "off menu"},
        {"an exempt situation shown",
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria "
         "= '040'",
         nullptr, "on window"},
        {"a cancelled document",
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = "
         "'040'; UPDATE norva_mat.nota_entrada SET situacao = 'C' WHERE "
         "sequencial_nota_entrada = 1",
         nullptr, "off menu"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        if (*c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        QString shown;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &) {
                   if (c.typed)
                       digitaESai(f.DBEdit20, QString::fromLatin1(c.typed));
                   ui::DBEdit *e = f.Edt_ValorIcmsDestacadoNfe;
                   shown = QStringLiteral("%1 %2").arg(
                       e->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                       e->color() == ui::clWindow ? QStringLiteral("window")
                       : e->color() == ui::clMenu ? QStringLiteral("menu")
                                                  : QString::number(e->color()));
               }});
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 1"));
        EXPECT_EQ(shown, QString::fromLatin1(c.expected));
    }
}

// The retained-ST formats 1 and 2 make the retained ST the credited one when either ST value is
// left; another format leaves the credited value alone.
TEST_F(SituacaoCampo, TheRetainedStFormatsCopyTheRetainedValue)
{
    const struct
    {
        const char *formato;
        const char *credited;
    } cases[] = {{"1", "7.5"}, {"2", "7.5"}, {"", "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formato);
        tests::adminExec(QString::fromUtf8(kFixture));
        QString credited;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   auto set = [&q](const char *nome, const QVariant &v) {
                       q.fieldByName(QString::fromLatin1(nome)).setValue(v);
                   };
                   set("FORMATO_ICMS_ST_RETIDO",
                       *c.formato ? QVariant(QString::fromLatin1(c.formato)) : QVariant());
                   set("VALOR_ICMS_ST_RETIDO", 7.5);
                   set("VALOR_ICMS_ST", 3);
                   auto *st =
                       f.findChild<ui::DBEdit *>(QStringLiteral("DbEdtValorSAproveitamentoICMSST"));
                   // (the situations enable it for a substitution situation)
                   st->setEnabled(true);
                   clickTab(f.findChild<ui::TabSheet *>(QStringLiteral("TSICMSST")));
                   focus(st);
                   pressKey(st, Qt::Key_Tab);
                   credited =
                       QString::number(q.fieldByName(QStringLiteral("VALOR_ICMS_ST")).asFloat());
               }});
        EXPECT_EQ(credited, QString::fromLatin1(c.credited));
    }
}

// The books' observation code shows its situation's description; an unknown code shows none,
// without a message.
TEST_F(SituacaoCampo, TheObservationCodeShowsItsDescription)
{
    const struct
    {
        const char *typed, *description;
    } cases[] = {{"040", "Isenta"}, {"999", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        tests::adminExec(QString::fromUtf8(kFixture));
        QString description;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   clickTab(f.TabSheet10);
                   // (the books' observation box enables it)
                   f.DBEditCSTOBS->setEnabled(true);
                   digitaESai(f.DBEditCSTOBS, QString::fromLatin1(c.typed));
                   description = q.fieldByName(QStringLiteral("DESC_CST_OBS_ICMS")).asString();
               }});
        EXPECT_EQ(description, QString::fromUtf8(c.description));
    }
}

// The relief fields after a situation's exit: typed only under the special regime; without it
// the relief rate, value and release are 0.
TEST_F(SituacaoCampo, TheReliefIsZeroWithoutTheSpecialRegime)
{
    const struct
    {
        const char *name;
        const char *sql;
        const char *expected; // rate edit, its colour, release box; rate|value|release
    } cases[] = {
        {"without the special regime", "", "off menu off; 0|0|0"},
        {"under the special regime", kRegimeEspecial, "on window on; 4|3|1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.item_entrada SET aliquota_desoneracao = 4, valor_desoneracao = 3, "
            "libera_valor_desoneracao = 1 WHERE sequencial_item_entrada = 950"));
        if (*c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        QString shown;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   digitaESai(f.DBEdit20, QStringLiteral("020"));
                   auto *aliquota =
                       f.findChild<ui::DBEdit *>(QStringLiteral("Edt_AliquotaDesoneracao"));
                   auto *libera =
                       f.findChild<ui::DBCheckBox *>(QStringLiteral("chkLiberadaValorDesoneracao"));
                   auto campo = [&q](const char *nome) {
                       return QString::number(q.fieldByName(QString::fromLatin1(nome)).asFloat());
                   };
                   shown = QStringLiteral("%1 %2 %3; %4|%5|%6")
                               .arg(estado(aliquota) == QLatin1String("on") ? "on" : "off",
                                    aliquota->color() == ui::clWindow ? "window" : "menu",
                                    estado(libera), campo("ALIQUOTA_DESONERACAO"),
                                    campo("VALOR_DESONERACAO"), campo("LIBERA_VALOR_DESONERACAO1"));
               }});
        EXPECT_EQ(shown, QString::fromLatin1(c.expected));
    }
}

// The rate, reduction and deferral exits: a changed rate or reduction withdraws the ICMS release
// (its value then follows the new figures); an unchanged one withdraws nothing and the released
// value stays as typed; the deferral withdraws nothing. Each applies the situations either way.
TEST_F(SituacaoCampo, TheRateReductionAndDeferralWithdrawOnlyWhenTheyChange)
{
    struct Case
    {
        const char *name;
        const char *field, *typed;
        // the release box afterwards, the withdrawals, the exit's own runs, rate and value
        const char *expected;
    } cases[] = {
        {"the same rate", "DBEdit4", "12", "checked |  | 0000000000 | 12 99"},
        {"a new rate", "DBEdit4", "18",
         "unchecked | chkLiberadoICMSClick(chkLiberadoICMS) | 0100000000 | 18 9"},
        // (the base is not released: the reduction recomputes it)
        {"the same reduction", "DBEdit16", "0", "checked |  | 1000000000 | 12 99"},
        {"a new reduction", "DBEdit16", "10",
         "unchecked | chkLiberadoICMSClick(chkLiberadoICMS) | 1100000000 | 12 6"},
        {"the deferral withdraws nothing", "edtIcmsDiferido", "5",
         "checked |  | 0000000000 | 12 99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        QString seen;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   auto *edit = f.findChild<ui::DBEdit *>(QString::fromLatin1(c.field));
                   clickTab(f.TabSheet10);
                   // the value released and typed by hand; the box's handling focused the
                   // value, whose exit (applying the situations) runs before the field opens
                   f.chkLiberadoICMS->setChecked(true);
                   q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).setAsFloat(99);
                   focus(f.chkLiberadoICMS);
                   edit->setEnabled(true);
                   focus(edit);
                   f.chamadas.clear();
                   execucoes(f).clear();
                   digitaESai(edit, QString::fromLatin1(c.typed));
                   QStringList w;
                   for (const QString &chamada : f.chamadas)
                       if (chamada.startsWith(QLatin1String("chkLiberadoICMSClick")))
                           w << chamada;
                   seen = QStringLiteral("%1 | %2 | %3 | %4 %5")
                              .arg(f.chkLiberadoICMS->isChecked() ? "checked" : "unchecked",
                                   w.join(QLatin1Char(' ')),
                                   primeiras(f).section(QLatin1Char(' '), 0, 0),
                                   q.fieldByName(QStringLiteral("ICMS")).asString(),
                                   q.fieldByName(QStringLiteral("VALOR_ICMS_NFE")).asString());
               }});
        EXPECT_EQ(seen, QString::fromLatin1(c.expected));
    }
}

// "090" on a transfer category (unified also special-regime): leaving the rate opens the rate,
// the base and the ICMS release again; classic for a transfer only.
TEST_F(SituacaoCampo, TheRateExitReopensRateBaseAndReleaseFor090)
{
    struct Case
    {
        const char *name;
        Generation generation;
        const char *sql;
        bool regras;
        const char *expected; // rate, base, release box
    } cases[] = {
        {"transfer", Generation::Unified, kTransferencia, false, "on on on"},
        {"special regime", Generation::Unified, kRegimeEspecial, false, "on on on"},
        {"under the automatic rules the rate stays as they left it", Generation::Unified,
         kTransferencia, true, "off on on"},
        // the show's ICMS release handling zeroed the rate of a situation not taxed on an
        // ordinary category, so 12 is a change: its withdrawal of the ICMS release checks the
        // situation again, which closes the rate
        {"neither: nothing reopened", Generation::Unified, nullptr, false, "off off off"},
        {"classic: transfer", Generation::Classic, kTransferencia, false, "on on on"},
        {"classic: neither", Generation::Classic, nullptr, false, "off off off"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET "
                                        "codigo_situacao_tributaria = '090' WHERE "
                                        "sequencial_item_entrada = 950"));
        if (c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        QString seen;
        noItem(c.generation, true, {[&](items::ItemEditor &f, db::Query &) {
                   clickTab(f.TabSheet10);
                   f.DBEdit4->setEnabled(true);
                   focus(f.DBEdit4);
                   f.vImpostoEntradaAutomatico = c.regras;
                   // what the last opening left
                   f.DBEdit43->setEnabled(false);
                   f.chkLiberadoICMS->setEnabled(false);
                   if (c.regras) {
                       // the rules write the rate through the handlers
                       f.DBEdit4->setEnabled(false);
                       f.DBEdit4Enter(nullptr);
                       f.DBEdit4Exit(nullptr);
                   } else {
                       digitaESai(f.DBEdit4, QStringLiteral("12"));
                   }
                   seen =
                       QStringLiteral("%1 %2 %3")
                           .arg(estado(f.DBEdit4), estado(f.DBEdit43), estado(f.chkLiberadoICMS));
                   f.vImpostoEntradaAutomatico = false;
               }});
        EXPECT_EQ(seen, QString::fromLatin1(c.expected));
    }
}

// "Imprime na OBS. dos Livros": checked, the observation fields open; unchecked in edit, they
// close and their values are cleared; while the editor is not showing, a change of the box does
// nothing.
TEST_F(SituacaoCampo, TheBooksBoxOpensAndClearsTheObservationOnlyWhileShowing)
{
    tests::adminExec(QString::fromUtf8(kFixture));
    QStringList seen;
    noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
               auto *aliq = f.findChild<ui::DBEdit *>(QStringLiteral("DBEditObsAliq"));
               auto obs = [&] {
                   QStringList v;
                   for (const char *nome : {"IMPRIME_OBS_LIVROS", "IMPRIME_OBS_ALIQUOTA_ICMS",
                                            "IMPRIME_OBS_CST_ICMS_NOTA"})
                       v << q.fieldByName(QString::fromLatin1(nome)).asString();
                   return QStringLiteral("%1 %2 [%3]")
                       .arg(estado(aliq), estado(f.DBEditCSTOBS), v.join(QLatin1Char(' ')));
               };
               clickTab(f.TabSheet10);
               f.dbCheckImprimeObsLivros->setEnabled(true);
               click(f.dbCheckImprimeObsLivros);
               seen << obs();
               digitaESai(aliq, QStringLiteral("12"));
               digitaESai(f.DBEditCSTOBS, QStringLiteral("040"));
               seen << obs();
               // the header changes the row while the editor is hidden
               f.hide();
               q.fieldByName(QStringLiteral("IMPRIME_OBS_LIVROS")).setAsFloat(0);
               seen << obs();
               showAndActivate(&f);
               clickTab(f.TabSheet10);
               click(f.dbCheckImprimeObsLivros);
               click(f.dbCheckImprimeObsLivros);
               seen << obs() + QStringLiteral(" ") + f.DBText20ObsCst->caption();
           }});
    // the rate 0 before it is typed: the opening's click of the unchecked box cleared it
    EXPECT_EQ(
        seen.join(QLatin1String(" / ")),
        QStringLiteral("on on [1 0 ] / on on [1 12 040] / on on [0 12 040] / off off [0 0 ] "));
}

/// The company's parameters: its automatic "DIF (+)" mark, or none (nullptr).
void parametroDif(const char *marca)
{
    if (marca)
        tests::adminExec(QStringLiteral("INSERT INTO norva_mat.parametro_materiais "
                                        "(codigo_empresa, marcar_auto_nota_entrada_difal) "
                                        "VALUES (1, %1)")
                             .arg(QLatin1String(marca)));
}

// "DIF (+)" follows the company's automatic mark and the row's rate difference, and stores its
// column; a company without parameters does not mark it.
TEST_F(SituacaoCampo, DifIsMarkedByTheCompanysParameterAndTheRateDifference)
{
    struct Case
    {
        const char *name;
        const char *parametro; // nullptr: the company has no parameters
        double diferenca;
        const char *expected;
    } cases[] = {
        {"marked by the company, a difference", "1", 2, "checked 1"},
        {"marked by the company, no difference", "1", 0, "unchecked 0"},
        {"not marked by the company", "0", 2, "unchecked 0"},
        {"no parameters for the company", nullptr, 2, "unchecked 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(
            QStringLiteral("DELETE FROM norva_mat.parametro_materiais WHERE codigo_empresa = 1"));
        parametroDif(c.parametro);
        QString seen;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   // the opposite of what is expected, as an earlier item may leave it
                   const bool marcar = QLatin1String(c.expected).startsWith(QLatin1String("c"));
                   f.cbxDifAliquota->setChecked(!marcar);
                   q.fieldByName(QStringLiteral("DIFERENCIAL_ALIQUOTA")).setAsFloat(c.diferenca);
                   f.MarcaCreditoDiferencial();
                   seen = QStringLiteral("%1 %2").arg(
                       f.cbxDifAliquota->isChecked() ? "checked" : "unchecked",
                       q.fieldByName(QStringLiteral("CREDITA_DIFERENCIAL_ALIQUOTA")).asString());
               }});
        EXPECT_EQ(seen, QString::fromLatin1(c.expected));
    }
}

// The credit boxes "ICMS (-)" and "ICMS ST (+)" clicked by the user store their columns.
TEST_F(SituacaoCampo, TheCreditBoxesStoreTheirColumns)
{
    tests::adminExec(QString::fromUtf8(kFixture));
    QStringList seen;
    noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
               auto *icms = f.findChild<ui::DBCheckBox *>(QStringLiteral("cbIcms"));
               auto *st = f.findChild<ui::DBCheckBox *>(QStringLiteral("CBICMSST"));
               auto colunas = [&] {
                   return q.fieldByName(QStringLiteral("CREDITA_ICMS")).asString() +
                          QLatin1Char(' ') +
                          q.fieldByName(QStringLiteral("CREDITA_ICMS_ST")).asString();
               };
               for (ui::DBCheckBox *b : {icms, st}) {
                   b->setEnabled(true);
                   click(b);
                   seen << colunas();
                   click(b);
                   seen << colunas();
               }
           }});
    EXPECT_EQ(seen.join(QLatin1String(" / ")), QStringLiteral("1  / 0  / 0 1 / 0 0"));
}

// What the rows of the pages start from: a Brazilian company and document of origin "M", a
// category without assets, boxes or imports, an item of ten units without assets, and an asset
// category with a depreciation rate of its own.
const char *const kPaginasBase = R"SQL(
UPDATE norva.config_norva SET codigo_pais_empresa = 55;
UPDATE norva_mat.nota_entrada SET origem = 'M' WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 0, operacao_controle_patrimonial = NULL,
       utiliza_quantidade_caixa = 0, importacao = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_fis.categoria (id_categoria, descricao, calcular_depreciacao, taxa_depreciacao, vida_util)
VALUES (7250, 'Veículos', 1, 20, 5) ON CONFLICT (id_categoria) DO NOTHING;
)SQL";

/// The pages and panels an opening laid out: the taxation group and the active tax page, the
/// asset page (its controls, sub-pages and the active ones), the quantity-per-box edit, the
/// import page, and the batch buttons, the top panel and the batch columns left read-only.
QString renderPaginas(items::ItemEditor &f)
{
    auto w = [&f](const char *nome) { return f.findChild<QWidget *>(QString::fromLatin1(nome)); };
    auto page = [&f](const char *nome) {
        return f.findChild<ui::TabSheet *>(QString::fromLatin1(nome));
    };
    auto mostra = [](const QWidget *x) {
        return x->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown");
    };
    auto campo = [&](const char *nome) {
        return w(nome)->isHidden() ? QStringLiteral("hidden") : estado(w(nome));
    };
    auto paginas = [&](const char *nome) {
        auto *pc = f.findChild<ui::PageControl *>(QString::fromLatin1(nome));
        QStringList v;
        for (ui::TabSheet *t : pc->sheets())
            if (t->tabVisible())
                v << t->caption();
        return QStringLiteral("[%1] at %2")
            .arg(v.join(QStringLiteral(", ")),
                 pc->activePage() ? pc->activePage()->caption() : QStringLiteral("-"));
    };
    QString ativo = QStringLiteral("hidden");
    if (page("TabSheet1")->tabVisible()) {
        const auto *descricao = f.findChild<ui::DBEdit *>(QStringLiteral("DBEdit21"));
        ativo = QStringLiteral("shown: first asset %1, asset %2, description %3, general %4, "
                               "accumulated %5, pages %6, location %7, cost object %8, rate %9")
                    .arg(campo("DBEdit34"), campo("DBEdit29"),
                         descricao->isReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"),
                         mostra(w("DBEdit22")), mostra(w("DBEdit32")), paginas("pcPatrimonio"),
                         paginas("pcLocalizacao"), campo("DBEdit23"), estado(w("DBEdit31")));
    }
    QStringList somenteLeitura;
    for (const ui::GridColumn *c : f.DBGrid2->columns())
        if (c->isReadOnly())
            somenteLeitura << c->fieldName();
    return QStringLiteral("taxation %1, tax page %2 | asset page %3 | boxes %4 | import %5 | "
                          "batches add %6, delete %7, modify %8, panel %9, read-only %10")
        .arg(mostra(w("GroupBox1")), f.PageControl4->activePage()->caption(), ativo,
             mostra(w("DBEdit19")),
             f.TS_Importacao->tabVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
             estado(f.b_AdicionaLote), estado(f.b_ExcluiLote), estado(f.b_ModificaLote),
             estado(w("Panel1")),
             somenteLeitura.isEmpty() ? QStringLiteral("-")
                                      : somenteLeitura.join(QLatin1Char(' ')));
}

// The later steps of the opening, by the row and the document: the item's discount edits by
// the document's discount, the renewal value for a maritime route, the DIFAL page for an
// interstate CFOP, the two withholding release boxes by the contribution box, "Valor Dif.
// Alíquota" closed; the same in both generations.
// The later steps of the opening, by the row and the document: the item's discount edits by
// the document's discount, the renewal value for a maritime route, the DIFAL page for an
// interstate CFOP, the two withholding release boxes by the contribution box, "Valor Dif.
// Alíquota" closed, the batch page by the material, the description memo open for a service
// only, the remittance note by the category, the warehouse open for a new item only, the
// distribution page by the category or the direct application, an empty use made "C", the
// relief open and kept only under a special regime (unified); the same in both generations.
TEST_F(SituacaoCampo, TheOpeningLaysOutTheLaterStepsByTheRowAndTheDocument)
{
    const char *const interestadualServicoLote =
        "UPDATE norva_mat.nota_entrada SET descontos = 5 WHERE sequencial_nota_entrada = 1; "
        "UPDATE norva_mat.item_entrada SET tpvia_transporte_intermediario = 7, "
        "prev_possui_contribuicao = 1, codigo_natureza_operacao = 2102, utilizacao = 'Revenda' "
        "WHERE sequencial_item_entrada = 950; "
        "UPDATE norva_mat.categoria_nota_entrada SET realizar_apontamento_ret_rem = 1 "
        "WHERE sequencial_categoria_entrada = 1; "
        "UPDATE norva_mat.material SET tipo_material = 'S', utiliza_lote_validade = 'S' "
        "WHERE codigo_material = 501; "
        "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
        "quantidade) VALUES (9501, 950, 10); "
        "UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1 "
        "WHERE sequencial_categoria_entrada = 1";
    struct Case
    {
        const char *name;
        Generation generation;
        const char *sql;
        const char *expected; // nullptr: a row of the pages only
        const char *paginas = nullptr;
        bool stored = true;
    } cases[] = {
        {"no document discount, maritime route, a state CFOP, no contribution, a product",
         Generation::Unified,
         "UPDATE norva_mat.item_entrada SET tpvia_transporte_intermediario = 1, "
         "prev_possui_contribuicao = 0, utilizacao = NULL, aliquota_desoneracao = 4, "
         "valor_desoneracao = 2 WHERE sequencial_item_entrada = 950; "
         "UPDATE norva_mat.material SET tipo_material = 'P' WHERE codigo_material = 501",
         "discount on on | renewal shown | difal hidden | withholding off off | dif off inactive | "
         "batches hidden | memo off menu | remittance hidden | warehouse off menu | "
         "distribution hidden | use C | relief off 0 0"},
        {"the same under a special regime", Generation::Unified,
         "UPDATE norva_mat.item_entrada SET tpvia_transporte_intermediario = 1, "
         "prev_possui_contribuicao = 0, utilizacao = NULL, aliquota_desoneracao = 4, "
         "valor_desoneracao = 2 WHERE sequencial_item_entrada = 950; "
         "UPDATE norva_mat.material SET tipo_material = 'P' WHERE codigo_material = 501; "
         "UPDATE norva_mat.categoria_nota_entrada SET possui_regime_especial = 1 "
         "WHERE sequencial_categoria_entrada = 1",
         "discount on on | renewal shown | difal hidden | withholding off off | dif off inactive | "
         "batches hidden | memo off menu | remittance hidden | warehouse off menu | "
         "distribution hidden | use C | relief on 4 2"},
        {"the same item, a material directly applied", Generation::Unified,
         "UPDATE norva_mat.item_entrada SET tpvia_transporte_intermediario = 1, "
         "prev_possui_contribuicao = 0, aplicacao_direta = 1 WHERE sequencial_item_entrada = 950; "
         "UPDATE norva_mat.material SET tipo_material = 'M' WHERE codigo_material = 501",
         "discount on on | renewal shown | difal hidden | withholding off off | dif off inactive | "
         "batches hidden | memo off menu | remittance hidden | warehouse off menu | "
         "distribution shown | use C | relief off 0 0"},
        {"a document discount, another route, an interstate CFOP, a contribution, a service "
         "with batches, a category with remittance notes",
         Generation::Unified, interestadualServicoLote,
         "discount off off | renewal hidden | difal shown | withholding on on | dif off inactive | "
         "batches shown | memo on white | remittance shown | warehouse off menu | "
         "distribution shown | use Revenda | relief off 0 0"},
        {"classic: the same", Generation::Classic, interestadualServicoLote,
         "discount off off | renewal hidden | difal shown | withholding on on | dif off inactive | "
         "batches shown | memo on white | remittance shown | warehouse off menu | "
         "distribution shown | use Revenda | relief off 0 0"},
        {"a new item (maritime by default)", Generation::Unified,
         "UPDATE norva_mat.nota_entrada SET descontos = 0 WHERE sequencial_nota_entrada = 1",
         "discount on on | renewal shown | difal hidden | withholding off off | dif off inactive | "
         "batches hidden | memo on white | remittance hidden | warehouse on white | "
         "distribution hidden | use C | relief off 0 0",
         nullptr, false},
        // The pages by the document's country, the category's asset operation and flags, and
        // the document's origin; the editor is the one of the rows before.
        {"a document of country 55", Generation::Unified, "", nullptr,
         "taxation shown, tax page ICMS | asset page hidden | boxes hidden | import hidden | "
         "batches add on, delete on, modify on, panel on, read-only ID_LOTE_VALIDADE "
         "CODIGO_PRODUTO "
         "DESCRICAO"},
        {"the company of country 5860", Generation::Unified,
         "UPDATE norva.config_norva SET codigo_pais_empresa = 5860; "
         "UPDATE norva_fis.pais SET codigo_pais = 5860 WHERE id_pais = 1",
         nullptr,
         "taxation shown, tax page IVA | asset page hidden | boxes hidden | import hidden | "
         "batches add on, delete on, modify on, panel on, read-only ID_LOTE_VALIDADE "
         "CODIGO_PRODUTO "
         "DESCRICAO"},
        {"a document of another country: no taxation group", Generation::Unified,
         "UPDATE norva_fis.pais SET codigo_pais = 1058 WHERE id_pais = 1", nullptr,
         "taxation hidden, tax page ICMS | asset page hidden | boxes hidden | import hidden | "
         "batches add on, delete on, modify on, panel on, read-only ID_LOTE_VALIDADE "
         "CODIGO_PRODUTO "
         "DESCRICAO"},
        {"boxes and imports by the category", Generation::Unified,
         "UPDATE norva_mat.categoria_nota_entrada SET utiliza_quantidade_caixa = 1, importacao = 1 "
         "WHERE sequencial_categoria_entrada = 1",
         nullptr,
         "taxation shown, tax page ICMS | asset page hidden | boxes shown | import shown | "
         "batches add on, delete on, modify on, panel on, read-only ID_LOTE_VALIDADE "
         "CODIGO_PRODUTO "
         "DESCRICAO"},
        {"acquisition of one unit, a category with its own depreciation", Generation::Unified,
         "UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 1, "
         "operacao_controle_patrimonial = 'A' WHERE sequencial_categoria_entrada = 1; "
         "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1, id_categoria_bem = 7250 "
         "WHERE sequencial_item_entrada = 950",
         nullptr,
         "taxation shown, tax page ICMS | asset page shown: first asset on, asset hidden, "
         "description rw, general shown, accumulated hidden, pages [Série e Placa (Registro), "
         "Depreciação, CIAP, Localização, Complemento, Agregado] at Série e Placa (Registro), "
         "location [Geral, Objeto Custo] at Objeto Custo, cost object hidden, rate off | "
         "boxes hidden | import hidden | batches add on, delete on, modify on, panel on, "
         "read-only ID_LOTE_VALIDADE CODIGO_PRODUTO DESCRICAO"},
        {"acquisition of ten units with a first asset: no aggregate", Generation::Unified,
         "UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 1, "
         "operacao_controle_patrimonial = 'A' WHERE sequencial_categoria_entrada = 1; "
         "UPDATE norva_mat.item_entrada SET codigo_bem_inicial = 7251 "
         "WHERE sequencial_item_entrada = 950",
         nullptr,
         "taxation shown, tax page ICMS | asset page shown: first asset off, asset hidden, "
         "description rw, general shown, accumulated hidden, pages [Série e Placa (Registro), "
         "CIAP, Localização, Complemento] at Série e Placa (Registro), "
         // the rate edits are left as the opening before left them
         "location [Geral, Objeto Custo] at Objeto Custo, cost object hidden, rate off | "
         "boxes hidden | import hidden | batches add on, delete on, modify on, panel on, "
         "read-only ID_LOTE_VALIDADE CODIGO_PRODUTO DESCRICAO"},
        {"transfer of one unit", Generation::Unified,
         "UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 1, "
         "operacao_controle_patrimonial = 'T' WHERE sequencial_categoria_entrada = 1; "
         "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1, id_categoria_bem = 7250 "
         "WHERE sequencial_item_entrada = 950",
         nullptr,
         "taxation shown, tax page ICMS | asset page shown: first asset on, asset hidden, "
         "description rw, general shown, accumulated shown, pages [Série e Placa (Registro), "
         "Depreciação, CIAP, Localização, Complemento] at Série e Placa (Registro), "
         "location [Geral, Objeto Custo] at Objeto Custo, cost object hidden, rate off | "
         "boxes hidden | import hidden | batches add on, delete on, modify on, panel on, "
         "read-only ID_LOTE_VALIDADE CODIGO_PRODUTO DESCRICAO"},
        {"return from repair of one unit", Generation::Unified,
         "UPDATE norva_mat.categoria_nota_entrada SET controle_patrimonial = 1, "
         "operacao_controle_patrimonial = 'R' WHERE sequencial_categoria_entrada = 1; "
         "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1 "
         "WHERE sequencial_item_entrada = 950",
         nullptr,
         "taxation shown, tax page ICMS | asset page shown: first asset hidden, asset on, "
         "description ro, general hidden, accumulated shown, pages [Localização, Complemento] "
         "at Localização, location [Geral] at Geral, cost object on, rate off | "
         "boxes hidden | import hidden | batches add on, delete on, modify on, panel on, "
         "read-only ID_LOTE_VALIDADE CODIGO_PRODUTO DESCRICAO"},
        {"a document of origin R", Generation::Unified,
         "UPDATE norva_mat.nota_entrada SET origem = 'R' WHERE sequencial_nota_entrada = 1",
         nullptr,
         "taxation shown, tax page ICMS | asset page hidden | boxes hidden | import hidden | "
         "batches add off, delete off, modify on, panel off, read-only ID_LOTE_VALIDADE "
         "CODIGO_PRODUTO DESCRICAO DESCRICAO_UNIDADE_MEDIDA QUANTIDADE NUMERO_LOTE_FABRICA "
         "DOCUMENTO REFERENCIA REFERENCIA2"},
        {"another origin after R", Generation::Unified, "", nullptr,
         "taxation shown, tax page ICMS | asset page hidden | boxes hidden | import hidden | "
         "batches add on, delete on, modify on, panel on, read-only ID_LOTE_VALIDADE "
         "CODIGO_PRODUTO "
         "DESCRICAO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, "
            "tipo_natureza, operacao) VALUES (2102, 'Compra fora do estado', 'FE', 'E') "
            "ON CONFLICT (codigo_natureza_operacao) DO NOTHING"));
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.categoria_nota_entrada SET realizar_apontamento_ret_rem = 0 "
            "WHERE sequencial_categoria_entrada = 1; "
            "DELETE FROM norva_mat.lote_validade WHERE sequencial_item_entrada = 950"));
        if (c.paginas)
            tests::adminExec(QString::fromUtf8(kPaginasBase));
        if (*c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        QString seen, paginas;
        noItem(c.generation, c.stored, {[&](items::ItemEditor &f, db::Query &q) {
                   if (c.paginas)
                       paginas = renderPaginas(f);
                   if (!c.expected)
                       return;
                   auto w = [&f](const char *nome) {
                       return f.findChild<QWidget *>(QString::fromLatin1(nome));
                   };
                   auto mostrada = [](bool visivel) {
                       return visivel ? QStringLiteral("shown") : QStringLiteral("hidden");
                   };
                   auto cor = [](const ui::Control *c) {
                       return c->color() == ui::clWhite  ? QStringLiteral("white")
                              : c->color() == ui::clMenu ? QStringLiteral("menu")
                                                         : QStringLiteral("other");
                   };
                   auto *valorDif =
                       f.findChild<ui::DBEdit *>(QStringLiteral("Edt_ValorDiferencialAliquota"));
                   const ui::Control *memo = ui::control(w("DBMemo1"));
                   seen = QStringLiteral("discount %1 %2 | renewal %3 | difal %4 | withholding %5 "
                                         "%6 | dif %7 %8")
                              .arg(estado(w("DBEdit12")), estado(w("DBEdit17")),
                                   // (its page is not the current one)
                                   mostrada(!w("DBEditValorAdicionalRenov")->isHidden()),
                                   mostrada(f.tbDifal->tabVisible()),
                                   estado(w("chkLiberaRetencaoPrincipal")),
                                   estado(w("chkLiberaRetencaoAdicional")), estado(valorDif),
                                   valorDif->color() == ui::clInactiveBorder
                                       ? QStringLiteral("inactive")
                                       : QStringLiteral("other")) +
                          QStringLiteral(" | batches %1 | memo %2 %3 | remittance %4")
                              .arg(mostrada(f.TabLoteValidade->tabVisible()), estado(w("DBMemo1")),
                                   cor(memo), mostrada(!w("pnlNotaSaida")->isHidden())) +
                          QStringLiteral(" | warehouse %1 %2 | distribution %3 | use %4")
                              .arg(estado(w("DBEdit11")), cor(ui::control(w("DBEdit11"))),
                                   mostrada(f.TabSheet2->tabVisible()),
                                   q.fieldByName(QStringLiteral("UTILIZACAO")).asString()) +
                          QStringLiteral(" | relief %1 %2 %3")
                              .arg(estado(w("Edt_AliquotaDesoneracao")),
                                   q.fieldByName(QStringLiteral("ALIQUOTA_DESONERACAO")).asString(),
                                   q.fieldByName(QStringLiteral("VALOR_DESONERACAO")).asString());
               }});
        if (c.expected) {
            EXPECT_EQ(seen.toStdString(), std::string(c.expected));
        }
        if (c.paginas) {
            EXPECT_EQ(paginas.toStdString(), std::string(c.paginas));
        }
    }
}

// The stock quantity reads as a navy bold label while it is computed; typed by hand (the
// header's flag, no order item shipped loose on an occurrence bulletin) it is a white edit, the
// quantity per box is hidden and cleared from the row.
TEST_F(SituacaoCampo, TheStockQuantityIsALabelUnlessTypedByHand)
{
    struct Case
    {
        const char *name;
        int informar;
        const char *expected;
    } cases[] = {
        {"computed", 0, "ro notab btnface navy bold | boxes shown | 3"},
        {"typed, no bulletin", 1, "rw tab white black normal | boxes hidden | "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET quantidade_caixa = 3 "
                                        "WHERE sequencial_item_entrada = 950"));
        // a category that counts boxes, so that only the typed quantity hides them
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "utiliza_quantidade_caixa = 1 WHERE "
                                        "sequencial_categoria_entrada = 1"));
        QString seen;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &q) {
                   // the flag no category sets yet: the editor shown again with it
                   e->vInformarQtdeAuxMovEstoque = c.informar;
                   f.hide();
                   showAndActivate(&f);
                   auto *w = f.findChild<QWidget *>(QStringLiteral("DBTxtQdtEstoque"));
                   const ui::Control *k = ui::control(w);
                   seen = QStringLiteral("%1 %2 %3 %4 %5 | boxes %6 | %7")
                              .arg(k->isReadOnly() ? "ro" : "rw", k->tabStop() ? "tab" : "notab",
                                   k->color() == ui::clBtnFace ? "btnface"
                                   : k->color() == ui::clWhite ? "white"
                                                               : "other",
                                   k->fontColor() == ui::clNavy ? "navy" : "black",
                                   k->fontBold() ? "bold" : "normal",
                                   f.findChild<QWidget *>(QStringLiteral("DBEdit19"))->isHidden()
                                       ? "hidden"
                                       : "shown",
                                   q.fieldByName(QStringLiteral("QUANTIDADE_CAIXA")).asString());
                   e->vInformarQtdeAuxMovEstoque = 0;
               }});
        EXPECT_EQ(seen, QString::fromLatin1(c.expected));
    }
}

// A category that moves no stock, on a document without delivered purchase orders or occurrence
// bulletins: the opening closes the purchase quantity and the unit value (grey) and sets the
// quantities, unit value and discounts to 0. Classic keeps an ICMS transfer's quantities.
class ItemSoValor : public SituacaoCampo, public ::testing::WithParamInterface<Generation>
{
};

TEST_P(ItemSoValor, AnItemThatMovesNoStockCarriesItsValueOnly)
{
    const bool classico = GetParam() == Generation::Classic;
    const char *const semEstoque = "UPDATE norva_mat.categoria_nota_entrada SET estoque = 0 "
                                   "WHERE sequencial_categoria_entrada = 1; ";
    const char *const transferencia = "UPDATE norva_mat.categoria_nota_entrada SET "
                                      "nota_transferencia_icms = 1 WHERE "
                                      "sequencial_categoria_entrada = 1; ";
    const char *const ordem = "INSERT INTO norva_mat.ordem_compra_entregue "
                              "(sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra) "
                              "VALUES (1, 2026, 7); ";
    const char *const estocado = "quantity on white, unit value on white | 10 10 5 | 3 2 1";
    const char *const soValor = "quantity off menu, unit value off menu | 0 0 0 | 0 0 0";
    const struct
    {
        const char *name;
        std::vector<const char *> sql;
        const char *expected;
        bool stored = true;
    } cases[] = {
        {"a category that moves stock", {}, estocado},
        {"a category that moves no stock", {semEstoque}, soValor},
        {"the same for a new item", {semEstoque}, soValor, false},
        {"no stock, an ICMS transfer", {semEstoque, transferencia}, classico ? estocado : soValor},
        {"no stock, a delivered purchase order", {semEstoque, ordem}, estocado},
        {"a category that moves stock after one that moves none", {}, estocado},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_mat.ordem_compra_entregue WHERE sequencial_nota_entrada = 1; "
            "UPDATE norva_mat.categoria_nota_entrada SET estoque = 1 "
            "WHERE sequencial_categoria_entrada = 1; "
            "UPDATE norva_mat.item_entrada SET quantidade_caixa = 3, percentual_desconto_item = 2, "
            "valor_desconto_item = 1 WHERE sequencial_item_entrada = 950"));
        for (const char *sql : c.sql)
            tests::adminExec(QString::fromUtf8(sql));
        QString seen;
        noItem(GetParam(), c.stored, {[&](items::ItemEditor &f, db::Query &q) {
                   auto edit = [&f](const char *nome) {
                       const auto *w = f.findChild<ui::DBEdit *>(QString::fromLatin1(nome));
                       return estado(w) + (w->color() == ui::clWhite  ? QStringLiteral(" white")
                                           : w->color() == ui::clMenu ? QStringLiteral(" menu")
                                                                      : QStringLiteral(" other"));
                   };
                   auto coluna = [&q](const char *nome) {
                       return q.fieldByName(QString::fromLatin1(nome)).asString();
                   };
                   seen =
                       QStringLiteral("quantity %1, unit value %2 | %3 %4 %5 | %6 %7 %8")
                           .arg(edit("DBEdit13"), edit("DBEdit3"), coluna("QUANTIDADE_CONVERSAO"),
                                coluna("QUANTIDADE_UND"), coluna("VALOR_UNITARIO_ITEM"),
                                coluna("QUANTIDADE_CAIXA"), coluna("PERCENTUAL_DESCONTO_ITEM"),
                                coluna("VALOR_DESCONTO_ITEM"));
               }});
        // what the opening wrote was only shown: the stored item keeps its quantities
        EXPECT_EQ(value(QStringLiteral("SELECT CAST(quantidade_und AS float8) FROM "
                                       "norva_mat.item_entrada WHERE sequencial_item_entrada = "
                                       "950"))
                      .toDouble(),
                  10);
        EXPECT_EQ(seen.toStdString(), std::string(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemSoValor,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

// The company country lays the stock group and the tax pages out: the Brazilian credit boxes
// (classic also "Outras Despesas" with its note) and pages, or only "IVA" for the country 5860,
// with a stock group no higher than what it shows; computed or typed, the stock quantity fits.
class ItemPais : public SituacaoCampo, public ::testing::WithParamInterface<Generation>
{
};

TEST_P(ItemPais, TheCompanyCountryLaysOutTheStockGroupAndTheTaxPages)
{
    const bool classico = GetParam() == Generation::Classic;
    const struct
    {
        const char *name;
        int pais;
        int informar; // the header's typed stock quantity
        const char *expected;
    } cases[] = {
        {"a Brazilian company", 55, 0,
         classico ? "boxes shown, other expenses shown, note shown | pages [ICMS, ICMS ST, IPI, "
                    "PIS/COFINS, ISS, Previdência] at ICMS"
                  : "boxes shown, other expenses -, note - | pages [ICMS, ICMS ST, IPI, "
                    "PIS/COFINS, ISS, Previdência] at ICMS"},
        {"the company of country 5860", 5860, 0,
         classico ? "boxes hidden, other expenses hidden, note hidden | pages [IVA, Previdência] "
                    "at IVA"
                  : "boxes hidden, other expenses -, note - | pages [IVA, Previdência] at IVA"},
        {"a Brazilian company again, the stock quantity typed", 55, 1,
         classico ? "boxes shown, other expenses shown, note shown | pages [ICMS, ICMS ST, IPI, "
                    "PIS/COFINS, ISS, Previdência] at ICMS"
                  : "boxes shown, other expenses -, note - | pages [ICMS, ICMS ST, IPI, "
                    "PIS/COFINS, ISS, Previdência] at ICMS"},
    };
    QList<int> alturas;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET codigo_pais_empresa = %1").arg(c.pais));
        QString seen;
        noItem(GetParam(), true, {[&](items::ItemEditor &f, db::Query &) {
                   if (c.informar) {
                       // the flag no category sets yet: the editor shown again with it
                       header::HeaderFields &campos =
                           classic ? static_cast<header::HeaderContext &>(*classic).fields()
                                   : e->fields();
                       campos.vInformarQtdeAuxMovEstoque = c.informar;
                       f.hide();
                       showAndActivate(&f);
                       campos.vInformarQtdeAuxMovEstoque = 0;
                   }
                   auto mostra = [&f](const char *nome) {
                       const auto *w = f.findChild<QWidget *>(QString::fromLatin1(nome));
                       return !w              ? QStringLiteral("-")
                              : w->isHidden() ? QStringLiteral("hidden")
                                              : QStringLiteral("shown");
                   };
                   QStringList caixas;
                   for (const char *nome :
                        {"cbIcms", "cbIpi", "cbPis", "cbCofins", "CBICMSST", "cbxDifAliquota"})
                       caixas << mostra(nome);
                   caixas.removeDuplicates();
                   QStringList paginas;
                   for (ui::TabSheet *t : f.PageControl4->sheets())
                       if (t->tabVisible())
                           paginas << t->caption();
                   seen = QStringLiteral("boxes %1, other expenses %2, note %3 | pages [%4] at %5")
                              .arg(caixas.join(QLatin1Char('/')), mostra("DBEdit9"),
                                   mostra("lblUsoModuloCustos"), paginas.join(QStringLiteral(", ")),
                                   f.PageControl4->activePage()->caption());
                   // on the smallest screen the editor is made for
                   f.resize(1024, 768);
                   QCoreApplication::processEvents();
                   alturas << f.findChild<QWidget *>(QStringLiteral("GroupBox2"))->height();
                   const QStringList faults = checkLayout(&f);
                   EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
               }});
        EXPECT_EQ(seen.toStdString(), std::string(c.expected));
    }
    ASSERT_EQ(alturas.size(), 3);
    EXPECT_LT(alturas[1], alturas[0]) << "the stock group of the country 5860 is compact";
    EXPECT_EQ(alturas[2], alturas[0]);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemPais,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

// A locked document (closed, cancelled, denied, unified also awaiting analysis) keeps the
// retained-ST format combo closed when a situation exit applies the situations: the exits leave
// the tax edits as the opening's read-only step left them.
class ItemBloqueado : public SituacaoCampo, public ::testing::WithParamInterface<Generation>
{
};

TEST_P(ItemBloqueado, ALockedDocumentKeepsTheRetainedStFormatClosed)
{
    QStringList situacoes{QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("R")};
    if (GetParam() == Generation::Unified)
        situacoes << QStringLiteral("O");
    for (const QString &situacao : situacoes) {
        SCOPED_TRACE(situacao.toStdString());
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' "
                                        "WHERE sequencial_nota_entrada = 1")
                             .arg(situacao));
        QString seen;
        noItem(GetParam(), true, {[&](items::ItemEditor &f, db::Query &) {
                   clickTab(f.TabSheet10);
                   // an exempt situation, which opens the retained ST of an open document
                   digitaESai(f.DBEdit20, QStringLiteral("040"));
                   seen = QStringLiteral("format %1, save %2")
                              .arg(estado(f.DBLCBFormatoICMSST), estado(f.B_Grava));
               }});
        EXPECT_EQ(seen, QStringLiteral("format off, save off"));
    }
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 1"));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemBloqueado,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

// The opening brings the item in line: a stored item's situations applied with no flag, the
// situation exit (the ICMS value), the stated ICMS following the value of a taxed situation with
// the PIS and COFINS values (a situation not taxed keeps the typed one), and "DIF (+)" by the
// company's automatic mark and the rate difference, its column stored. The runs of
// verifica_situacao are listed by their flags.
class ItemExibicaoFim : public SituacaoCampo, public ::testing::WithParamInterface<Generation>
{
};

TEST_P(ItemExibicaoFim, TheOpeningBringsTheStatedIcmsAndDifInLine)
{
    // the difference of its two rates, which the opening computes again
    const char *const difal = "UPDATE norva_mat.item_entrada SET diferencial_aliquota = 2, "
                              "aliquota_icms_interno = 14, aliquota_estado_origem = 12 WHERE "
                              "sequencial_item_entrada = 950";
    const struct
    {
        const char *name;
        const char *sql;
        const char *parametro; // the company's automatic "DIF (+)"; nullptr: no parameters
        bool difAntes;         // "DIF (+)" and its column before the opening
        const char *expected;
        bool stored = true;
    } cases[] = {
        // after the ICMS situation's exit, the IPI situation's (its value) and the PIS/COFINS
        // situation's (their values) refresh the row with their own runs
        {"a stored taxed item", "", nullptr, false,
         "runs 0000000000 0100000000 0001000000 0000001100 0000001100 | stated 6 | dif unchecked "
         "0"},
        {"a stored item not taxed",
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040' "
         "WHERE sequencial_item_entrada = 950",
         nullptr, false,
         "runs 0000000000 0100000000 0001000000 0000001100 0000001100 | stated 4 | dif unchecked "
         "0"},
        {"a rate difference, marked by the company", difal, "1", false,
         "runs 0000000000 0100000000 0001000000 0000001100 0000001100 | stated 6 | dif checked 1"},
        {"marked by the company, no rate difference", "", "1", true,
         "runs 0000000000 0100000000 0001000000 0000001100 0000001100 | stated 6 | dif unchecked "
         "0"},
        {"a rate difference, not marked by the company", difal, "0", true,
         "runs 0000000000 0100000000 0001000000 0000001100 0000001100 | stated 6 | dif unchecked "
         "0"},
        {"a rate difference, a company without parameters", difal, nullptr, true,
         "runs 0000000000 0100000000 0001000000 0000001100 0000001100 | stated 6 | dif unchecked "
         "0"},
        // the situation copied from the last item; no stored situations to apply first, and no
        // IPI situation for its exit to apply
        {"a new item", "", nullptr, false,
         "runs 0100000000 0000001100 0000001100 | stated 0 | dif unchecked 0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.item_entrada SET valor_icms_destacado_nfe = 4 "
                           "WHERE sequencial_item_entrada = 950; "
                           "DELETE FROM norva_mat.parametro_materiais WHERE codigo_empresa = 1"));
        if (*c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        parametroDif(c.parametro);
        QString seen;
        noItem(GetParam(), c.stored, {[&](items::ItemEditor &f, db::Query &q) {
                   // the box as an earlier opening or the user left it, then the opening again
                   f.cbxDifAliquota->setChecked(!c.difAntes);
                   f.cbxDifAliquota->setChecked(c.difAntes);
                   f.hide();
                   execucoes(f).clear();
                   showAndActivate(&f);
                   seen =
                       QStringLiteral("runs %1 | stated %2 | dif %3 %4")
                           .arg(
                               primeiras(f),
                               q.fieldByName(QStringLiteral("VALOR_ICMS_DESTACADO_NFE")).asString(),
                               f.cbxDifAliquota->isChecked() ? QStringLiteral("checked")
                                                             : QStringLiteral("unchecked"),
                               q.fieldByName(QStringLiteral("CREDITA_DIFERENCIAL_ALIQUOTA"))
                                   .asString());
               }});
        EXPECT_EQ(seen.toStdString(), std::string(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemExibicaoFim,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

TEST(ItemPaginasSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::paginassql::allTexts());
}

TEST(ItemIcmsSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::icmssql::allTexts());
}

TEST(ItemCfopSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::cfopsql::allTexts());
}

TEST(SituacaoCampoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::situacaocamposql::allTexts());
}

// The PIS/COFINS rate of an item row: the rate its CFOP's tax observation sets for the
// document's company (or for every company), cut by the material's presumed credit, its
// product's classification first.
TEST_F(SituacaoCampo, ThePisCofinsRateOfAnItemRowComesFromItsObservationAndPresumedCredit)
{
    const char *const base = R"SQL(
DELETE FROM norva_mat.observacao_imposto WHERE id_observacao_imposto BETWEEN 7300 AND 7349;
DELETE FROM norva_ven.produto WHERE sequencial_produto = 7300;
DELETE FROM norva_fis.classificacao_fiscal WHERE id_classificacao_fiscal IN (7300, 7301);
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao)
VALUES (7300, '0102', 'Bovinos'), (7301, '0201', 'Carnes');
UPDATE norva_mat.material SET id_classificacao_fiscal = 7300 WHERE codigo_material = 501;
INSERT INTO norva_mat.observacao_imposto (id_observacao_imposto, sequencial_natureza_operacao,
       codigo_tipo_imposto, codigo_tipo_tributacao, codigo_empresa, aliquota)
VALUES (7300, 1102, 3, 1, NULL, 1.65), (7301, 1102, 4, 1, 1, 7.6), (7302, 1102, 3, 1, 2, 9);
)SQL";
    struct Case
    {
        const char *name;
        const char *sql; // on top of the base rows
        int imposto;
        double expected;
    } cases[] = {
        {"a rate of 1.65 for every company, no presumed credit", nullptr, 3, 0.0165},
        {"a presumed credit of 50 on the material's classification",
         "UPDATE norva_fis.classificacao_fiscal SET credito_presumido_pis_cofins = 50 "
         "WHERE id_classificacao_fiscal = 7300",
         3, 0.00825},
        {"the product's classification before the material's",
         "UPDATE norva_fis.classificacao_fiscal SET credito_presumido_pis_cofins = 50 "
         "WHERE id_classificacao_fiscal = 7300; UPDATE norva_fis.classificacao_fiscal SET "
         "credito_presumido_pis_cofins = 20 WHERE id_classificacao_fiscal = 7301; INSERT INTO "
         "norva_ven.produto (sequencial_produto, codigo_material, id_classificacao_fiscal) "
         "VALUES (7300, 501, 7301)",
         3, 0.0033},
        {"COFINS reads its own tax type, the company's row", nullptr, 4, 0.076},
        {"no rate configured for the tax: 0 whatever the credit",
         "DELETE FROM norva_mat.observacao_imposto WHERE id_observacao_imposto = 7300; "
         "UPDATE norva_fis.classificacao_fiscal SET credito_presumido_pis_cofins = 50",
         3, 0},
        {"another company's row does not serve",
         "UPDATE norva_mat.observacao_imposto SET codigo_empresa = 2 "
         "WHERE id_observacao_imposto IN (7300, 7301)",
         4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QString::fromUtf8(base));
        if (c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        long double aliquota = -1;
        noItem(Generation::Unified, true, {[&](items::ItemEditor &f, db::Query &) {
                   // a query on the item row, as a caller outside the editor has one
                   std::unique_ptr<db::Query> linha = shell::novaQuery(QStringLiteral(
                       "SELECT i.codigo_material, n.codigo_empresa, i.codigo_natureza_operacao "
                       "FROM norva_mat.item_entrada i JOIN norva_mat.nota_entrada n "
                       "ON n.sequencial_nota_entrada = i.sequencial_nota_entrada "
                       "WHERE i.sequencial_item_entrada = 950"));
                   linha->open();
                   aliquota = f.BuscaAliquotaPisCofins(*linha, c.imposto);
               }});
        EXPECT_NEAR(double(aliquota), c.expected, 1e-12);
    }
}

TEST(ItemTributosSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::tributossql::allTexts());
}

} // namespace

namespace {

// Item 950 with a taxed IPI situation "50" (10 % of 50), a taxed PIS/COFINS situation "51" that
// does not reach the average cost (2 % and 8 % of 50) and ISS (4 % of 50). The opening states the
// ICMS value of its taxed ICMS, so the COFINS base is its own, not the PIS one.
const char *const kTributos = R"SQL(
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('50', 'Entrada tributada', 'E', 1)
    ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 1;
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, incide_custo_medio, permite_pessoa_fisica)
VALUES ('51', 'Com crédito, receita não tributada', 'E', 1, 0, 0, 1)
    ON CONFLICT (codigo_situacao_pis_cofins) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 1,
       tributado_aliquota_zero = 0, incide_custo_medio = 0, permite_pessoa_fisica = 1;
UPDATE norva_mat.item_entrada SET situacao_tributaria_ipi = '50', ipi = 10, base_calculo_ipi = 50,
       valor_ipi_nfe = 5, situacao_tributaria_pis = '51', base_calculo_pis = 50,
       aliquota_percentual_pis = 2, valor_pis_nfe = 1, base_calculo_cofins = 50,
       aliquota_percentual_cofins = 8, valor_cofins_nfe = 4, base_calculo_iss = 50, aliquota_iss = 4,
       valor_iss = 2, valor_icms_destacado_nfe = 0
 WHERE sequencial_item_entrada = 950;
)SQL";

} // namespace

// Leaving a numeric field of the IPI, PIS/COFINS and ISS pages, or "Valor IPI": a changed value
// (100 to empty is one) withdraws the release boxes it feeds, and the situations then recompute
// each value whose box is clear, the boxes read after the withdrawals; an unchanged value
// withdraws nothing and a released value stays as typed. Both generations.
TEST_F(SituacaoCampo, TheTaxFieldExitsWithdrawWhatTheValueFeedsAndRecomputeTheRest)
{
    struct Case
    {
        const char *name;
        const char *page, *field;
        const char *column;
        double before;         // the field's value when entered
        const char *typed;     // empty: the field cleared
        const char *released;  // boxes checked beforehand, their values typed as 99
        const char *withdrawn; // the boxes the exit withdrew
        const char *run;       // the flags of the exit's run of the situations
        const char *values;    // IPI, PIS, COFINS and ISS values afterwards
    } cases[] = {
        {"the IPI rate unchanged: its value recomputed all the same", "TabSheet12", "DBEdit5",
         "IPI", 10, "10", "", "", "0001000000", "5 1 4 2"},
        {"the IPI rate unchanged, its value released: kept", "TabSheet12", "DBEdit5", "IPI", 10,
         "10", "chkLiberadoIPI", "", "0000000000", "99 1 4 2"},
        {"a new IPI rate withdraws the IPI release", "TabSheet12", "DBEdit5", "IPI", 10, "20",
         "chkLiberadoIPI", "chkLiberadoIPI", "0001000000", "10 1 4 2"},
        {"the IPI base from 100 to empty: a change to 0", "TabSheet12", "DBEdit47",
         "BASE_CALCULO_IPI", 100, "", "chkLiberadoIPI", "chkLiberadoIPI", "0001000000", "0 1 4 2"},
        {"a new PIS base withdraws both releases", "TabSheet13", "DBEdit52", "BASE_CALCULO_PIS", 50,
         "40", "chkLiberadoPIS chkLiberadoCOFINS", "chkLiberadoPIS chkLiberadoCOFINS", "0000001100",
         "5 0.8 4 2"},
        {"a new PIS rate: the released COFINS kept", "TabSheet13", "DBEdit53",
         "ALIQUOTA_PERCENTUAL_PIS", 2, "3", "chkLiberadoCOFINS", "chkLiberadoPIS", "0000001000",
         "5 1.5 99 2"},
        {"a new COFINS base: the released PIS kept", "TabSheet13", "Edt_BaseCalculoCofins",
         "BASE_CALCULO_COFINS", 50, "40", "chkLiberadoPIS", "chkLiberadoCOFINS", "0000000100",
         "5 99 3.2 2"},
        {"a new COFINS rate", "TabSheet13", "DBEdit54", "ALIQUOTA_PERCENTUAL_COFINS", 8, "10",
         "chkLiberadoCOFINS", "chkLiberadoCOFINS", "0000000100", "5 1 5 2"},
        {"a new ISS base", "TabSheet14", "DBEdit58", "BASE_CALCULO_ISS", 50, "25", "chkLiberadoISS",
         "chkLiberadoISS", "0000000010", "5 1 4 1"},
        {"the ISS rate unchanged", "TabSheet14", "DBEdit59", "ALIQUOTA_ISS", 4, "4", "", "",
         "0000000010", "5 1 4 2"},
        {"\"Valor IPI\" unchanged with the ICMS base, ICMS and IPI released: nothing recomputed",
         nullptr, "DBEdit15", "VALOR_IPI", 0, "0",
         "chkLiberadaBaseICMS chkLiberadoICMS chkLiberadoIPI", "", "0000000000", "99 1 4 2"},
    };
    for (Generation generation : {Generation::Unified, Generation::Classic}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (generation == Generation::Classic ? " (classic)" : " (unified)"));
            tests::adminExec(QString::fromUtf8(kFixture));
            tests::adminExec(QString::fromUtf8(kTributos));
            QString withdrawn, run, values;
            noItem(generation, true, {[&](items::ItemEditor &f, db::Query &q) {
                       auto *edit = f.findChild<ui::DBEdit *>(QString::fromLatin1(c.field));
                       ASSERT_TRUE(edit);
                       if (c.page)
                           clickTab(f.findChild<ui::TabSheet *>(QString::fromLatin1(c.page)));
                       const QStringList released =
                           QString::fromLatin1(c.released).split(u' ', Qt::SkipEmptyParts);
                       for (const QString &name : released)
                           f.findChild<ui::DBCheckBox *>(name)->setChecked(true);
                       for (const char *valor :
                            {"VALOR_IPI_NFE", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "VALOR_ISS"}) {
                           const QString box = QStringLiteral("chkLiberado") +
                                               QString::fromLatin1(valor).section(u'_', 1, 1);
                           if (released.contains(box))
                               q.fieldByName(QString::fromLatin1(valor)).setAsFloat(99);
                       }
                       q.fieldByName(QString::fromLatin1(c.column)).setAsFloat(c.before);
                       focus(edit);
                       f.chamadas.clear();
                       execucoes(f).clear();
                       edit->selectAll();
                       if (*c.typed)
                           typeInto(edit, QString::fromLatin1(c.typed));
                       else
                           pressKey(edit, Qt::Key_Delete);
                       pressKey(edit, Qt::Key_Tab);
                       QStringList w;
                       for (const QString &chamada : f.chamadas)
                           if (chamada.startsWith(QLatin1String("chkLiberadoICMSClick(")))
                               w << chamada.section(u'(', 1).chopped(1);
                       withdrawn = w.join(u' ');
                       run = primeiras(f).section(u' ', 0, 0);
                       QStringList v;
                       for (const char *valor :
                            {"VALOR_IPI_NFE", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "VALOR_ISS"})
                           v << QString::number(
                               q.fieldByName(QString::fromLatin1(valor)).asFloat());
                       values = v.join(u' ');
                   }});
            EXPECT_EQ(withdrawn, QString::fromLatin1(c.withdrawn));
            EXPECT_EQ(run, QString::fromLatin1(c.run));
            EXPECT_EQ(values, QString::fromLatin1(c.values));
        }
    }
}

// Leaving the PIS/COFINS situation: a new code takes the default rates of the company's regime
// (non-cumulative when its incidence is 1 or empty), the same code keeps the rates typed; a
// situation of type 1 that reaches the average cost checks "PIS (-)" and "COFINS (-)", and any
// situation found locks both; the average unit cost is the one of the row as the exit leaves it.
// Both generations.
TEST_F(SituacaoCampo, ThePisCofinsSituationExitTakesTheRegimesRatesForANewCode)
{
    const char *const situacoes = R"SQL(
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, incide_custo_medio, permite_pessoa_fisica,
       aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo, aliq_cofins_cumulativo)
VALUES ('50', 'Com direito a crédito', 'E', 1, 0, 1, 1, 1.65, 0.65, 7.6, 3)
    ON CONFLICT (codigo_situacao_pis_cofins) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 1,
       tributado_aliquota_zero = 0, incide_custo_medio = 1, permite_pessoa_fisica = 1,
       aliq_pis_nao_cumulativo = 1.65, aliq_pis_cumulativo = 0.65,
       aliq_cofins_nao_cumulativo = 7.6, aliq_cofins_cumulativo = 3;
)SQL";
    struct Case
    {
        const char *name;
        const char *sql;
        const char *typed;
        // the rates, "PIS (-)" and "COFINS (-)" (checked, enabled) and their columns afterwards
        const char *expected;
    } cases[] = {
        {"the same code keeps the rates typed", "", "51",
         "3 9 | unchecked off unchecked off | 0 0 | cost as the row"},
        {"a new code: the non-cumulative rates; it reaches the average cost", "", "50",
         "1.65 7.6 | checked off checked off | 1 1 | cost as the row"},
        {"a company of the cumulative regime",
         "UPDATE norva_fis.empresa SET incidencia_trib_pis_cofins = 2 WHERE codigo_empresa = 1",
         "50", "0.65 3 | checked off checked off | 1 1 | cost as the row"},
    };
    for (Generation generation : {Generation::Unified, Generation::Classic}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (generation == Generation::Classic ? " (classic)" : " (unified)"));
            tests::adminExec(QString::fromUtf8(kFixture));
            tests::adminExec(QString::fromUtf8(kTributos));
            tests::adminExec(QString::fromUtf8(situacoes));
            tests::adminExec(
                QStringLiteral("UPDATE norva_fis.empresa SET "
                               "incidencia_trib_pis_cofins = NULL WHERE "
                               "codigo_empresa = 1; "
                               "UPDATE norva_mat.item_entrada SET credita_pis = 0, "
                               "credita_cofins = 0 WHERE sequencial_item_entrada = 950"));
            if (*c.sql)
                tests::adminExec(QString::fromUtf8(c.sql));
            QString seen;
            noItem(
                generation, true, {[&](items::ItemEditor &f, db::Query &q) {
                    clickTab(f.findChild<ui::TabSheet *>(QStringLiteral("TabSheet13")));
                    // the rates as the user typed them
                    q.fieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_PIS")).setAsFloat(3);
                    q.fieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_COFINS")).setAsFloat(9);
                    auto *DBEdit51 = f.findChild<ui::DBEdit *>(QStringLiteral("DBEdit51"));
                    focus(DBEdit51);
                    DBEdit51->selectAll();
                    typeInto(DBEdit51, QString::fromLatin1(c.typed));
                    pressKey(DBEdit51, Qt::Key_Tab);
                    auto caixa = [&f](const char *nome) {
                        auto *box = f.findChild<ui::DBCheckBox *>(QString::fromLatin1(nome));
                        return QStringLiteral("%1 %2").arg(box->isChecked()
                                                               ? QStringLiteral("checked")
                                                               : QStringLiteral("unchecked"),
                                                           estado(box));
                    };
                    auto campo = [&q](const char *nome) {
                        return QString::number(q.fieldByName(QString::fromLatin1(nome)).asFloat());
                    };
                    // the cost computed again from the row as the exit left it changes nothing
                    const QString custo = campo("VALOR_UNITARIO");
                    f.Valor_Unitario(nullptr);
                    const QString custoDaLinha = campo("VALOR_UNITARIO");
                    seen =
                        QStringLiteral("%1 %2 | %3 %4 | %5 %6 | %7")
                            .arg(campo("ALIQUOTA_PERCENTUAL_PIS"),
                                 campo("ALIQUOTA_PERCENTUAL_COFINS"), caixa("cbPis"),
                                 caixa("cbCofins"), campo("CREDITA_PIS"), campo("CREDITA_COFINS"),
                                 custo == custoDaLinha ? QStringLiteral("cost as the row")
                                                       : QStringLiteral("cost %1, the row's %2")
                                                             .arg(custo, custoDaLinha));
                }});
            EXPECT_EQ(seen, QString::fromLatin1(c.expected));
        }
    }
}

// Two exits of the PIS/COFINS situation in one opening of the editor: the second follows its own
// code's row, as the database holds it at that exit, whatever the first read (an exempt code
// locks and zeroes the rates and values and disables the release boxes; a taxed one opens them).
// Both generations.
TEST_F(SituacaoCampo, EachPisCofinsSituationExitFollowsTheRowOfItsOwnCode)
{
    const char *const isenta = R"SQL(
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, incide_custo_medio, permite_pessoa_fisica)
VALUES ('06', 'Isenta', 'E', 2, 0, 0, 1)
    ON CONFLICT (codigo_situacao_pis_cofins) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 2,
       tributado_aliquota_zero = 0, incide_custo_medio = 0, permite_pessoa_fisica = 1;
)SQL";
    struct Case
    {
        const char *name;
        const char *first;
        const char *between; // run between the two exits
        const char *second;
        // after the second exit: the PIS rate edit, its value, the PIS and COFINS release boxes
        const char *expected;
    } cases[] = {
        {"a taxed code, then an exempt one", "51", "", "06", "rate off 0 | boxes off off"},
        {"an exempt code, then a taxed one", "06", "", "51", "rate on 0 | boxes on on"},
        {"the same code made exempt between the exits", "51",
         "UPDATE norva_fis.situacao_tributaria_pis_cofins SET codigo_tipo_tributacao = 2 "
         "WHERE codigo_situacao_pis_cofins = '51'",
         "51", "rate off 0 | boxes off off"},
    };
    for (Generation generation : {Generation::Unified, Generation::Classic}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (generation == Generation::Classic ? " (classic)" : " (unified)"));
            tests::adminExec(QString::fromUtf8(kFixture));
            tests::adminExec(QString::fromUtf8(kTributos));
            tests::adminExec(QString::fromUtf8(isenta));
            QString seen;
            noItem(
                generation, true, {[&](items::ItemEditor &f, db::Query &q) {
                    clickTab(f.findChild<ui::TabSheet *>(QStringLiteral("TabSheet13")));
                    auto *DBEdit51 = f.findChild<ui::DBEdit *>(QStringLiteral("DBEdit51"));
                    digitaESai(DBEdit51, QString::fromLatin1(c.first));
                    if (*c.between)
                        tests::adminExec(QString::fromUtf8(c.between));
                    // the typed rate back, as the user would type it
                    q.fieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_PIS")).setAsFloat(2);
                    digitaESai(DBEdit51, QString::fromLatin1(c.second));
                    auto *aliquota = f.findChild<ui::DBEdit *>(QStringLiteral("DBEdit53"));
                    seen =
                        QStringLiteral("rate %1 %2 | boxes %3 %4")
                            .arg(estado(aliquota),
                                 QString::number(
                                     q.fieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_PIS"))
                                         .asFloat()),
                                 estado(f.findChild<QWidget *>(QStringLiteral("chkLiberadoPIS"))),
                                 estado(
                                     f.findChild<QWidget *>(QStringLiteral("chkLiberadoCOFINS"))));
                }});
            EXPECT_EQ(seen, QString::fromLatin1(c.expected));
        }
    }
}

// The names beside the codes of the ICMS, IPI, PIS/COFINS and IVA pages read whole at the
// editor's size, the names of the fixture's codes and longer situations'. Both generations.
TEST_F(SituacaoCampo, TheTaxPagesShowTheNamesOfTheirCodesWhole)
{
    // the names as kTributos inserts them (an earlier test may have renamed the codes)
    const char *const tributos = R"SQL(
UPDATE norva_fis.situacao_tributaria_pis_cofins SET descricao = 'Com crédito, receita não tributada'
 WHERE codigo_situacao_pis_cofins = '51';
UPDATE norva_fis.situacao_tributaria_ipi SET descricao = 'Entrada tributada' WHERE codigo_situacao_ipi = '50';
)SQL";
    // the item under the situation with the longest of the usual names
    const char *const icmsLongo = R"SQL(
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('010', 'Tributada e com cobrança do ICMS por substituição tributária', 1, 0, 1, 0);
UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '010' WHERE sequencial_item_entrada = 950;
)SQL";
    // the company of the country whose tax page is "IVA", the material with its parameters
    const char *const paraguai = R"SQL(
UPDATE norva.config_norva SET codigo_pais_empresa = 5860;
UPDATE norva_mat.material SET iva_codigo_cfop = 1102, iva_rubro = '010', iva_inciso = '1',
       iva_caixa = 10, iva_aliquota = 12 WHERE codigo_material = 501;
)SQL";
    const char *const ipiLongo = R"SQL(
UPDATE norva_fis.situacao_tributaria_ipi SET descricao = 'Entrada com recuperação de crédito'
 WHERE codigo_situacao_ipi = '50';
)SQL";
    const struct
    {
        const char *name;
        bool tributos;                  // the item with kTributos' situations
        std::vector<const char *> item; // what else the item holds
        const char *page;
        std::vector<const char *> names; // the description controls, in the page's order
        const char *expected;
    } cases[] = {
        {"the ICMS situation", false, {}, "TabSheet10", {"DBText6"}, "Tributada integralmente"},
        {"a longer ICMS situation",
         false,
         {icmsLongo},
         "TabSheet10",
         {"DBText6"},
         "Tributada e com cobrança do ICMS por substituição tributária"},
        {"the credit base, the credit type and the situation",
         false,
         {},
         "TabSheet13",
         {"DBText14", "DBText15", "DBText16"},
         "Aquisição de bens | Alíquota básica | Sem crédito"},
        {"a longer PIS/COFINS situation",
         true,
         {},
         "TabSheet13",
         {"DBText16"},
         "Com crédito, receita não tributada"},
        {"the IPI situation", true, {}, "TabSheet12", {"DBText13"}, "Entrada tributada"},
        {"a longer IPI situation",
         true,
         {ipiLongo},
         "TabSheet12",
         {"DBText13"},
         "Entrada com recuperação de crédito"},
        {"the IVA rubro, of a long name",
         false,
         {icmsLongo, paraguai},
         "TabIVA",
         {"DBText20"},
         "Tributada e com cobrança do ICMS por substituição tributária"},
    };
    for (Generation generation : {Generation::Unified, Generation::Classic}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (generation == Generation::Classic ? " (classic)" : " (unified)"));
            tests::adminExec(QString::fromUtf8(kFixture));
            if (c.tributos) {
                tests::adminExec(QString::fromUtf8(kTributos));
                tests::adminExec(QString::fromUtf8(tributos));
            }
            for (const char *sql : c.item)
                tests::adminExec(QString::fromUtf8(sql));
            QStringList shown, cut;
            noItem(generation, true, {[&](items::ItemEditor &f, db::Query &) {
                       clickTab(f.findChild<ui::TabSheet *>(QString::fromLatin1(c.page)));
                       QCoreApplication::processEvents();
                       for (const char *nome : c.names) {
                           auto *t = f.findChild<ui::DBText *>(QString::fromLatin1(nome));
                           ASSERT_TRUE(t) << nome;
                           shown << t->text();
                           const int needs = t->fontMetrics().horizontalAdvance(t->text());
                           if (!t->isVisible() || t->contentsRect().width() < needs)
                               cut << QStringLiteral("%1 shows %2 of the %3 px \"%4\" needs")
                                          .arg(QString::fromLatin1(nome))
                                          .arg(t->isVisible() ? t->contentsRect().width() : 0)
                                          .arg(needs)
                                          .arg(t->text());
                       }
                   }});
            EXPECT_EQ(shown.join(QStringLiteral(" | ")), QString::fromUtf8(c.expected));
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        }
    }
    tests::adminExec(QString::fromUtf8(kFixture)); // its situations and country for what follows
}

// The purchase unit's combo and the stock unit's text show the longest unit name whole, inside
// the window, at its fixed size; so does the warehouse's name while the box count beside it is
// hidden. Both generations.
TEST_F(SituacaoCampo, TheUnitsTheWarehouseAGrainLoadAndACostInThousandsShowWhole)
{
    const char *const quilograma = R"SQL(
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'QUILOGRAMA')
    ON CONFLICT (codigo_unidade_medida) DO UPDATE SET descricao = 'QUILOGRAMA';
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (501, 'KG', 1, 1);
UPDATE norva_mat.item_entrada SET codigo_unidade_medida = 'KG', unidade_entrada = 'KG',
       quantidade_conversao = 10000, quantidade_und = 10000, valor_unitario = 3500,
       valor_unitario_item = 3500, valor_mercadoria = 35000000, valor_total = 35000000
 WHERE sequencial_item_entrada = 950;
UPDATE norva_mat.almoxarifado SET descricao = 'ALMOXARIFADO CENTRAL' WHERE codigo_almoxarifado = 7;
)SQL";
    // what of the rect of w (in w's coordinates) lies inside its window
    auto shownWidth = [](QWidget *w, const QRect &rect) {
        if (!w->isVisible())
            return 0;
        const QRect inWindow(w->mapTo(w->window(), rect.topLeft()), rect.size());
        return inWindow.intersected(w->window()->rect()).width();
    };
    for (Generation generation : {Generation::Unified, Generation::Classic}) {
        SCOPED_TRACE(generation == Generation::Classic ? "classic" : "unified");
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QString::fromUtf8(quilograma));
        QStringList shown, cut;
        noItem(generation, true, {[&](items::ItemEditor &f, db::Query &) {
                   QCoreApplication::processEvents();
                   auto *combo =
                       f.findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox1"));
                   auto *texto = f.findChild<ui::DBText *>(QStringLiteral("DBTxtUnidadeEstoque"));
                   auto *almoxarifado =
                       f.findChild<ui::DBText *>(QStringLiteral("DBTxtNomeAlmoxarifado"));
                   ASSERT_TRUE(combo);
                   ASSERT_TRUE(texto);
                   ASSERT_TRUE(almoxarifado);
                   auto *quantidade = f.findChild<QLineEdit *>(QStringLiteral("DBEdit13"));
                   auto *custo = f.findChild<QLineEdit *>(QStringLiteral("DBEdit10"));
                   ASSERT_TRUE(quantidade);
                   ASSERT_TRUE(custo);
                   // a line edit's text runs inside its contents less the edit's own margins
                   auto digitos = [](QLineEdit *e) {
                       QStyleOptionFrame moldura;
                       moldura.initFrom(e);
                       return e->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &moldura, e)
                           .marginsRemoved(e->textMargins())
                           .adjusted(2, 0, -2, 0);
                   };
                   QStyleOptionComboBox option;
                   option.initFrom(combo);
                   option.editable = combo->isEditable();
                   option.currentText = combo->currentText();
                   const QRect campo = combo->QWidget::style()->subControlRect(
                       QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                   const struct
                   {
                       QWidget *control;
                       QString text;
                       QRect rect;
                   } controls[] = {
                       {combo, combo->currentText(), campo},
                       {texto, texto->text(), texto->contentsRect()},
                       {almoxarifado, almoxarifado->text(), almoxarifado->contentsRect()},
                       {quantidade, quantidade->text(), digitos(quantidade)},
                       {custo, custo->text(), digitos(custo)}};
                   for (const auto &c : controls) {
                       shown << c.text;
                       const int needs = c.control->fontMetrics().horizontalAdvance(c.text);
                       const int has = shownWidth(c.control, c.rect);
                       if (has < needs)
                           cut << QStringLiteral("%1 shows %2 of the %3 px \"%4\" needs")
                                      .arg(c.control->objectName())
                                      .arg(has)
                                      .arg(needs)
                                      .arg(c.text);
                   }
               }});
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
                  std::string("QUILOGRAMA | QUILOGRAMA | ALMOXARIFADO CENTRAL | 10.000,0000 | "
                              "3.500,0000000"));
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
    tests::adminExec(QString::fromUtf8(kFixture));
}

// The release boxes clicked by the user, or set by code: the box stays checked only where its
// tax's situation allows typing the value, whose edit then opens and takes the focus; the
// user's own clearing recomputes the value, a clearing by code does not; the PIS and COFINS
// boxes store both flags. Both generations.
TEST_F(SituacaoCampo, TheReleaseBoxesFollowTheirSituationAndRecomputeOnTheUsersClearing)
{
    struct Case
    {
        const char *name;
        const char *sql; // on item 950 after the fixture
        const char *page, *box, *edit;
        // the box checked first; then cleared by the user (true) or by code
        bool userClears;
        // after the check: checked, the edit writable, focused; after the clearing: its runs
        // and the PIS and COFINS flags
        const char *expected;
    } cases[] = {
        {"ICMS without a situation: stays clear, the value locked",
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = NULL", "TabSheet10",
         "chkLiberadoICMS", "DBEdit44", true, "unchecked ro - | runs  | 0 0"},
        // (the click takes the focus from the released value first, whose exit runs its own)
        {"ICMS taxed: released and focused; the user's clearing recomputes the value", "",
         "TabSheet10", "chkLiberadoICMS", "DBEdit44", true,
         "checked rw DBEdit44 | runs 0000001100 0100000000 | 0 0"},
        {"ICMS taxed, cleared by code: nothing recomputed", "", "TabSheet10", "chkLiberadoICMS",
         "DBEdit44", false, "checked rw DBEdit44 | runs  | 0 0"},
        {"ISS without a rate: stays clear", "UPDATE norva_mat.item_entrada SET aliquota_iss = 0",
         "TabSheet14", "chkLiberadoISS", "DBEdit60", true, "unchecked ro - | runs  | 0 0"},
        {"COFINS: both flags stored, only COFINS recomputed", "", "TabSheet13", "chkLiberadoCOFINS",
         "DBEdit57", true, "checked rw DBEdit57 | runs 0000000100 | 0 0"},
        {"PIS released, cleared by code: nothing recomputed", "", "TabSheet13", "chkLiberadoPIS",
         "DBEdit56", false, "checked rw DBEdit56 | runs  | 0 0"},
    };
    for (Generation generation : {Generation::Unified, Generation::Classic}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (generation == Generation::Classic ? " (classic)" : " (unified)"));
            tests::adminExec(QString::fromUtf8(kFixture));
            tests::adminExec(QString::fromUtf8(kTributos));
            if (*c.sql)
                tests::adminExec(QString::fromUtf8(c.sql) +
                                 QStringLiteral(" WHERE sequencial_item_entrada = 950"));
            QString seen;
            noItem(
                generation, true, {[&](items::ItemEditor &f, db::Query &q) {
                    clickTab(f.findChild<ui::TabSheet *>(QString::fromLatin1(c.page)));
                    auto *box = f.findChild<ui::DBCheckBox *>(QString::fromLatin1(c.box));
                    auto *edit = f.findChild<ui::DBEdit *>(QString::fromLatin1(c.edit));
                    click(box);
                    const QString marcado =
                        QStringLiteral("%1 %2 %3")
                            .arg(box->isChecked() ? QStringLiteral("checked")
                                                  : QStringLiteral("unchecked"),
                                 edit->isReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"),
                                 QApplication::focusWidget() == edit ? edit->objectName()
                                                                     : QStringLiteral("-"));
                    execucoes(f).clear();
                    if (box->isChecked()) {
                        if (c.userClears)
                            click(box);
                        else
                            box->setChecked(false);
                    }
                    seen =
                        QStringLiteral("%1 | runs %2 | %3 %4")
                            .arg(
                                marcado, primeiras(f),
                                q.fieldByName(QStringLiteral("LIBERADO_VALOR_PIS_NFE1")).asString(),
                                q.fieldByName(QStringLiteral("LIBERADO_VALOR_COFINS_NFE1"))
                                    .asString());
                }});
            EXPECT_EQ(seen, QString::fromLatin1(c.expected));
        }
    }
}
