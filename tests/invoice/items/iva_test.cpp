// The IVA page of a company of the country 5860 as the user works it, in both generations: what
// each exit recomputes (base, value, the flag of a tax changed by hand, the books' box by the
// rubros' taxation types), the lookup with F3, the order of its fields, and a typed base that
// the item's saves keep.
#include "itemscreen.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/items/itemeditor.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace ui::test;
using browse::Generation;

// Document 1 (company 1, category 1, 1100 of products) of a company of the country 5860, in a
// currency other than the national one (two decimals). Item 950: 10 head of material 501 at 110,
// rubro 000 at 10 %, its base 1000 net of the 100 of IVA inside the 1100, the books' box
// unticked. Rubros: 000 and 020 taxed, 040 exempt.
const char *const kIva = R"SQL(
UPDATE norva.config_norva SET codigo_pais_empresa = 5860, moeda_nacional = NULL;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.nota_entrada SET situacao = 'A', descontos = 0, despesas_acessorias = 0,
       total_produtos = 1100, valor_servico = 0 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       possui_regime_especial = 0, ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0,
       importacao = 0, credito_ciap = 0
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.fornecedor SET liminar_excluir_icms_base_pis = 0 WHERE codigo_fornecedor = 10;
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
VALUES ('000', 'Gravada', 1, 0, 0, 0), ('020', 'Gravada con tasa reducida', 1, 0, 0, 0),
       ('040', 'Exenta', 2, 0, 0, 0);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_frete, codigo_natureza_operacao, codigo_situacao_tributaria,
       situacao_tributaria_ipi, situacao_tributaria_pis, icms, reducao_icms, icms_diferido,
       base_calculo_icms, valor_icms_nfe, valor_icms_destacado_nfe, gerar_ciap_bem, valor_icms_st,
       utilizacao, iva_inciso, iva_caixa, tributacao_alterada_manual, imprime_obs_livros,
       aliquota_desoneracao, valor_desoneracao, libera_valor_desoneracao)
VALUES (950, 1, 501, 7, 10, 10, 10, 110, 1100, 0, 1102, '000', '003', '72', 10, 0, 0, 1000, 100, 100,
        0, 0, 'C', '1', 10, 0, 0, 0, 0, 0);
-- what the opening writes, so that the stored row stays unchanged
UPDATE norva_mat.item_entrada SET valor_unitario = 110, despesas_acessorias = 0, desconto_nota = 0,
       base_calculo_icms_st = 0, aliquota_icms_st = 0, aliquota_reducao_icms_st = 0, ipi = 0,
       valor_ipi_nfe = 0, valor_pis_nfe = 0, valor_cofins_nfe = 0, imprime_obs_aliquota_icms = 0,
       imprime_obs_aliquota_reducao = 0, imprime_obs_base_calculo_icms = 0, imprime_obs_valor_icms = 0,
       aliquota_percentual_pis = 0, aliquota_percentual_cofins = 0, diferencial_aliquota = 0,
       valor_diferencial_aliquota = 0, base_diferencial_aliquota = 1000
 WHERE sequencial_item_entrada = 950;
)SQL";

class PaginaIva : public itemstest::ItemScreen, public ::testing::WithParamInterface<Generation>
{
protected:
    void SetUp() override
    {
        ItemScreen::SetUp();
        registerItemSituations();
        tests::adminExec(QString::fromUtf8(kIva));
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

    /// The list of company 1 in the browse of generation, its configuration read anew (the
    /// country of the case).
    void listaEmpresa(Generation generation)
    {
        listCompany(1, generation);
        header::HeaderContext &contexto =
            generation == Generation::Classic ? static_cast<header::HeaderContext &>(*classic) : *e;
        contexto.configNorva()->close();
        contexto.configNorva()->open();
    }

    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

ui::TabSheet *paginaIva(items::ItemEditor &f)
{
    return f.findChild<ui::TabSheet *>(QStringLiteral("TabIVA"));
}

/// A field of the IVA page by its caption.
ui::DBEdit *campo(items::ItemEditor &f, const char *caption)
{
    return qobject_cast<ui::DBEdit *>(fieldByCaption(paginaIva(f), QString::fromUtf8(caption)));
}

/// Typed over what the field shows ("" empties it) and left with Tab; nullptr only passes
/// through the field.
void digitaESai(ui::DBEdit *edit, const char *texto)
{
    focus(edit);
    if (texto) {
        retype(edit, QString::fromUtf8(texto));
        if (!*texto)
            pressKey(edit, Qt::Key_Delete);
    }
    pressKey(edit, Qt::Key_Tab);
}

QString coluna(db::Query &q, const char *nome)
{
    const db::Field &f = q.fieldByName(QString::fromLatin1(nome));
    return f.isNull() ? QStringLiteral("-") : f.asString();
}

QString estado(const QWidget *w)
{
    return QString::fromLatin1(ui::ownEnabled(w) ? "on" : "off");
}

// Every exit of the page as one table: what it recomputes, whether it marks the tax as changed
// by hand, and the books' box of the ICMS page the rubro's exit sets. The observation's value
// is typed before the exit, so a click of the books' box that closes the observation shows as
// its 0.
TEST_P(PaginaIva, EachExitRecomputesWhatItsChangeAsks)
{
    const char *const baseDigitada =
        "UPDATE norva_mat.item_entrada SET tributacao_alterada_manual = 1, base_calculo_icms = "
        "2000, base_diferencial_aliquota = 2000, valor_icms_nfe = 200, valor_icms_destacado_nfe = "
        "200 WHERE sequencial_item_entrada = 950";
    const char *const isenta =
        "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040', icms = 0, "
        "base_calculo_icms = 1100, base_diferencial_aliquota = 1100, valor_icms_nfe = 0, "
        "valor_icms_destacado_nfe = 0 WHERE sequencial_item_entrada = 950";
    const char *const semMercadoria =
        "UPDATE norva_mat.item_entrada SET valor_mercadoria = 0, valor_unitario_item = 0, "
        "valor_unitario = 0, base_calculo_icms = NULL, base_diferencial_aliquota = NULL, "
        "valor_icms_nfe = 0, valor_icms_destacado_nfe = 0 WHERE sequencial_item_entrada = 950";
    const char *const fechada =
        "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 1";
    // the material's IVA data lock the rate (and the rubro), which frees the books' box
    auto aliquotaTravada = [](items::ItemEditor &f) { f.DBEditAliquotaIVA->setEnabled(false); };
    // a closed document's editor is read-only: its rubro left open all the same, and the box
    // free, as an earlier item left it
    auto rubroAberto = [](items::ItemEditor &f) {
        for (QWidget *w = f.DBEditRubro; w && w != &f; w = w->parentWidget())
            w->setEnabled(true);
        f.dbCheckImprimeObsLivros->setEnabled(true);
    };
    const struct
    {
        const char *name;
        const char *sql;
        std::function<void(items::ItemEditor &)> antes;
        const char *caption;
        const char *typed;
        const char *expected;
    } cases[] = {
        {"the base passed through: nothing recomputed, the flag left",
         nullptr,
         {},
         "Base Cálculo",
         nullptr,
         "000 Gravada | 1000/100 at 10 | manual 0 | obs 7"},
        {"a base typed: the tax taken out of it, the base marked as typed",
         nullptr,
         {},
         "Base Cálculo",
         "2200",
         "000 Gravada | 2000/200 at 10 | manual 1 | obs 7"},
        {"the base cleared: the gross amount's again, and the flag",
         nullptr,
         {},
         "Base Cálculo",
         "",
         "000 Gravada | 1000/100 at 10 | manual 1 | obs 7"},
        {"a base typed where there was none",
         semMercadoria,
         {},
         "Base Cálculo",
         "1100",
         "000 Gravada | 1000/100 at 10 | manual 1 | obs 7"},
        {"a value typed: the flag only",
         nullptr,
         {},
         "Valor Imposto",
         "150",
         "000 Gravada | 1000/150 at 10 | manual 1 | obs 7"},
        {"the rate changed: base and value from the gross amount",
         nullptr,
         {},
         "Alíquota",
         "5",
         "000 Gravada | 1047,62/52,38 at 5 | manual 0 | obs 7"},
        {"the rate changed on a typed base: from the gross amount all the same",
         baseDigitada,
         {},
         "Alíquota",
         "5",
         "000 Gravada | 1047,62/52,38 at 5 | manual 1 | obs 7"},
        {"another taxed rubro: base and value again, the box left",
         nullptr,
         {},
         "Rubro",
         "020",
         "020 Gravada con tasa reducida | 1000/100 at 10 | manual 0 | box off | obs 7"},
        {"an exempt rubro: no rate nor value, the gross base, the box clicked",
         nullptr,
         {},
         "Rubro",
         "040",
         "040 Exenta | 1100/0 at 0 | manual 0 | box off | obs 0"},
        {"an unknown rubro: no description, read as exempt",
         nullptr,
         {},
         "Rubro",
         "999",
         "999  | 1100/0 at 0 | manual 0 | box off | obs 0"},
        {"from exempt to taxed with the rate free: the box stays unticked",
         isenta,
         {},
         "Rubro",
         "000",
         "000 Gravada | 1100/0 at 0 | manual 0 | box off | obs 7"},
        {"from exempt to taxed with the rate locked: the box ticked and free", isenta,
         aliquotaTravada, "Rubro", "000",
         "000 Gravada | 1100/0 at 0 | manual 0 | box on checked | obs 7"},
        {"the rubro emptied: its description cleared, nothing recomputed",
         nullptr,
         {},
         "Rubro",
         "",
         "-  | 1000/100 at 10 | manual 0 | obs 7"},
        {"a closed document: the box stays disabled", fechada, rubroAberto, "Rubro", "040",
         "040 Exenta | 1000/100 at 10 | manual 0 | box off | obs 7"},
    };
    const Generation generation = GetParam();
    {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            tests::adminExec(QString::fromUtf8(kIva));
            if (c.sql)
                tests::adminExec(QString::fromUtf8(c.sql));
            listaEmpresa(generation);
            QString pagina;
            inItem(generation, 950, {[&](items::ItemEditor &f, db::Query &q) {
                       ASSERT_EQ(f.PageControl4->activePage(), paginaIva(f));
                       ui::DBEdit *edit = campo(f, c.caption);
                       ASSERT_TRUE(edit) << c.caption;
                       if (c.antes)
                           c.antes(f);
                       // in the field first: the material's, left unchanged, checks nothing
                       focus(edit);
                       q.fieldByName(QStringLiteral("IMPRIME_OBS_VALOR_ICMS")).setAsFloat(7);
                       digitaESai(edit, c.typed);
                       // the books' box is the rubro's: the other exits, and an emptied rubro,
                       // leave it as the opening did
                       const QString caixa = std::string(c.caption) == "Rubro" && *c.typed
                                                 ? QStringLiteral("box %1%2 | ")
                                                       .arg(estado(f.dbCheckImprimeObsLivros),
                                                            f.dbCheckImprimeObsLivros->isChecked()
                                                                ? QStringLiteral(" checked")
                                                                : QString())
                                                 : QString();
                       pagina =
                           QStringLiteral("%1 %2 | %3/%4 at %5 | manual %6 | %7obs %8")
                               .arg(coluna(q, "CODIGO_SITUACAO_TRIBUTARIA"),
                                    q.fieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"))
                                        .asString(),
                                    coluna(q, "BASE_CALCULO_ICMS"), coluna(q, "VALOR_ICMS_NFE"),
                                    coluna(q, "ICMS"), coluna(q, "TRIBUTACAO_ALTERADA_MANUAL"),
                                    caixa, coluna(q, "IMPRIME_OBS_VALOR_ICMS"));
                   }});
            dialogs().verifyAllShown();
            EXPECT_EQ(pagina.toStdString(), c.expected);
        }
    }
}

// F3 in the rubro opens the situations' lookup; the rubro chosen there goes into the row and its
// exit runs (its description, base and value). The page's fields are gone through in the order
// rubro, inciso, casilla, base, rate, value. Both generations.
TEST_P(PaginaIva, TheRubroLookupAndTheOrderOfTheFields)
{
    const Generation generation = GetParam();
    {
        tests::adminExec(QString::fromUtf8(kIva));
        listaEmpresa(generation);
        QString lista, escolhido, ordem;
        inItem(generation, 950,
               {[&](items::ItemEditor &f, db::Query &) {
                    focus(f.DBEditRubro);
                    pressKey(f.DBEditRubro, Qt::Key_F3);
                },
                [&](items::ItemEditor &, db::Query &) {
                    TF_PesquisaGlobal2 *pesquisa = activeDialog<TF_PesquisaGlobal2>();
                    ASSERT_TRUE(pesquisa);
                    db::Query &l = *pesquisa->Query;
                    QStringList rows;
                    for (l.first(); !l.eof(); l.next())
                        rows << l.field(0).asString() + QLatin1Char('|') + l.field(1).asString();
                    lista = rows.join(QLatin1Char(' '));
                    ASSERT_TRUE(l.locate(QStringLiteral("Código"), QStringLiteral("040")));
                    click(pesquisa->B_OK);
                },
                [&](items::ItemEditor &f, db::Query &q) {
                    escolhido = QStringLiteral("%1 %2 | %3/%4 at %5")
                                    .arg(coluna(q, "CODIGO_SITUACAO_TRIBUTARIA"),
                                         coluna(q, "DESCRICAO_SITUACAO_TRIBUTARIA"),
                                         coluna(q, "BASE_CALCULO_ICMS"),
                                         coluna(q, "VALOR_ICMS_NFE"), coluna(q, "ICMS"));
                    focus(f.DBEditRubro);
                    QStringList nomes;
                    for (int i = 0; i < 5; ++i) {
                        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
                        nomes << QApplication::focusWidget()->objectName();
                    }
                    ordem = nomes.join(QLatin1Char(' '));
                }});
        dialogs().verifyAllShown();
        EXPECT_EQ(lista, QStringLiteral("Exenta|040 Gravada|000 Gravada con tasa reducida|020"));
        EXPECT_EQ(escolhido, QStringLiteral("040 Exenta | 1100/0 at 0"));
        EXPECT_EQ(ordem, QStringLiteral("DBEditInciso DBEditCasilla DBEditBaseIVA "
                                        "DBEditAliquotaIVA DBEditImpostoIVA"));
    }
}

// A base typed on the page is stored net of the tax inside it, and the item's saves keep it: the
// first save right after typing, the second after the item is opened again (its show and the
// header's save apply the situations without asking for the base). Both generations.
TEST_P(PaginaIva, ATypedBaseSurvivesTheItemsSaves)
{
    const Generation generation = GetParam();
    {
        tests::adminExec(QString::fromUtf8(kIva));
        acceptItemTaxes();
        listaEmpresa(generation);
        const bool classico = generation == Generation::Classic;
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        TF_DetailGrid2 *cabecalho = classico ? static_cast<TF_DetailGrid2 *>(classic) : e;
        db::Query &q = classico ? *classic->Q_Item_Entrada : *e->Q_Item_Entrada;
        auto gravado = [this] {
            return value(QStringLiteral(
                             "SELECT CAST(base_calculo_icms AS float8) || '/' || "
                             "CAST(valor_icms_nfe AS float8) || ' manual ' || "
                             "tributacao_alterada_manual FROM norva_mat.item_entrada WHERE "
                             "sequencial_item_entrada = 950"))
                .toString();
        };
        QStringList gravacoes;
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { cabecalho->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                        for (int vez = 0; vez < 2; ++vez) {
                            duringModal(
                                [&] {
                                    clickTab(classico ? classic->TabSheetItens : e->TabSheetItens);
                                    ASSERT_TRUE(
                                        q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950));
                                    click(classico ? classic->b_modifica_item : e->b_modifica_item);
                                },
                                {[&] {
                                    items::ItemEditor *f = itemEditor(generation);
                                    showAndActivate(f);
                                    if (vez == 0)
                                        digitaESai(campo(*f, "Base Cálculo"), "2200");
                                    if (!classico)
                                        neutralItemCategory(*e);
                                    click(f->B_Grava);
                                }});
                            gravacoes << gravado();
                        }
                        if (cabecalho->isShowingModal())
                            click(cabecalho->B_Sair);
                    }});
        dialogs().verifyAllShown();
        EXPECT_EQ(gravacoes.join(QStringLiteral(", ")).toStdString(),
                  "2000/200 manual 1, 2000/200 manual 1");
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, PaginaIva,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

} // namespace
