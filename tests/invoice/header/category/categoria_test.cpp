// The category exit of the unified header on a new document, as the user types the category: the
// party side and the numbering of returns and own-issued documents (whose number only the save
// draws), the fixed-asset credit, the groups, the model's species; the model changed from a
// CT-e and back; an origin document surviving a second category exit; the formatted series.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ui::test;

const char *const categorias = R"SQL(
INSERT INTO norva_ven.parametros (codigo_empresa, utiliza_nfe, serie_materia_prima, especie_materia_prima,
       controla_numeracao_nota, serie_devolucao_saida, especie_devolucao_saida)
VALUES (1, 1, '7', 'NFE', 1, '8', 'NFD');
DELETE FROM norva_mat.modalidade_transporte WHERE id_modalidade_transporte = 1;
INSERT INTO norva_mat.modalidade_transporte (id_modalidade_transporte, codigo_modalidade_transporte, descricao_modalidade_transp, utiliza_placa)
VALUES (1, '1', 'RODOVIARIO', 1);
UPDATE norva_fis.modelo_documento_efd SET formato_serie = '000' WHERE codigo = '55';
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida = 900;
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie, situacao)
VALUES (900, 1, 40, '7', 'NFE', 'A');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, ativa,
       imprime_nota_devolucao, devolucao, credito_icms_ativo_permanente, solicitar_boletim_ocorrencia,
       exige_ordem_compra_animais, id_modelo_documento_efd, tipo_frete, id_modalidade_transporte, nota_complemento)
VALUES (20, 'Devolução numerada', 0, 1, 1, 1, 0, 0, 0, NULL, NULL, NULL, 0),
       (21, 'Emissão própria', 0, 1, 1, 0, 0, 0, 0, NULL, NULL, NULL, 0),
       (22, 'Ativo permanente', 0, 1, 0, 0, 1, 0, 0, NULL, NULL, NULL, 0),
       (23, 'Gado com boletim', 0, 1, 0, 0, 0, 1, 1, NULL, NULL, NULL, 0),
       (24, 'NF-e', 0, 1, 0, 0, 0, 0, 0, 1, NULL, NULL, 0),
       (25, 'Frete CT-e', 0, 1, 0, 0, 0, 0, 0, 2, 'C', 1, 0),
       (26, 'Complemento', 0, 1, 0, 0, 0, 0, 0, NULL, NULL, NULL, 1),
       (27, 'Compra sem ordem', 0, 1, 0, 0, 0, 0, 0, NULL, NULL, NULL, 0);
-- A modality whose code is no longer its id, and a CT-e category that defaults to it.
DELETE FROM norva_mat.modalidade_transporte WHERE id_modalidade_transporte = 6902;
INSERT INTO norva_mat.modalidade_transporte (id_modalidade_transporte, codigo_modalidade_transporte, descricao_modalidade_transp, utiliza_placa)
VALUES (6902, 'AQ', 'AQUAVIARIO', 0);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, ativa,
       imprime_nota_devolucao, devolucao, credito_icms_ativo_permanente, solicitar_boletim_ocorrencia,
       exige_ordem_compra_animais, id_modelo_documento_efd, tipo_frete, id_modalidade_transporte, nota_complemento)
VALUES (6901, 'Frete aquaviário', 0, 1, 0, 0, 0, 0, 0, 2, NULL, 6902, 0);
UPDATE norva_mat.categoria_nota_entrada SET obrigatorio_ordem_compra = 0 WHERE sequencial_categoria_entrada = 27;
)SQL";

class Categoria : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(categorias));
    }
    /// A new document on which steps run; it is left unsaved unless a step saves it.
    void onNew(std::vector<Step> steps)
    {
        // the header of the browse's generation
        TF_DetailGrid2 *editor = m_header->editor();
        steps.push_back([this, editor] {
            if (!editor->isShowingModal())
                return;
            m_data->notaEntrada().cancel();
            click(editor->B_Sair);
        });
        m_header->enableNewDocumentControls();
        duringModal([&] { editor->NovoRegistro(&m_data->notaEntrada()); }, steps);
    }
    /// Purchases approved by workflow, for this test only.
    void approvePurchasesByWorkflow()
    {
        tests::adminExec(QStringLiteral("INSERT INTO norva_ger.grupo_workflow (id_grupo_workflow, "
                                        "id_tabela_base, descricao, ativo) VALUES (1, 1, "
                                        "'Aprovação de compras', 1)"));
        m_workflow = true;
    }
    void TearDown() override
    {
        if (m_workflow)
            tests::adminExec(QStringLiteral("DELETE FROM norva_ger.grupo_workflow WHERE "
                                            "id_grupo_workflow = 1"));
        HeaderScreen::TearDown();
    }
    bool m_workflow = false;

    void type(ui::DBEdit *edit, const QString &typed)
    {
        retype(edit, typed);
        pressKey(edit, Qt::Key_Tab);
    }
    /// The category exit's cases typed on a new document of the header of generation.
    void exitOnANewDocument(browse::Generation generation);
    /// An own-issued document typed and saved in the header of generation.
    void ownIssuedNumberIsDrawnOnlyByTheSave(browse::Generation generation);
    /// The transport tab's fields after a freight category and an import one, in the header of
    /// generation.
    void transportTabOfTheCategory(browse::Generation generation);
    /// The category's transport modality on a new CT-e, in the header of generation.
    void modalityOfTheCategory(browse::Generation generation);
    /// The payables' buttons after a fixed-asset category and another, in the header of
    /// generation.
    void payablesComeBackWithoutTheCredit(browse::Generation generation);
    /// The category, company and currency lookups of a new document in the header of generation.
    void lookupsOfANewDocument(browse::Generation generation);
};

// The category exit on a new document, in the header of either generation (one routine serves
// both; the requester panel is the unified header's only).
void Categoria::exitOnANewDocument(browse::Generation generation)
{
    const bool classico = generation == browse::Generation::Classic;
    struct
    {
        const char *name;
        const char *categoria;
        int utilizaNfe;
        /// Row columns afterwards, "COLUMN=text" each.
        std::vector<const char *> columns;
        std::function<void(header::HeaderBase *)> screen;
        /// The classic header shows the same.
        bool classic = true;
    } cases[] = {
        {"return with controlled numbering",
         "20",
         0,
         {"SERIE=7", "ESPECIE=NFE", "NOTA_ENTRADA=41", "ORIGEM=M", "IMPRIME_NOTA=1"},
         [](header::HeaderBase *e) {
             EXPECT_EQ(e->Label1->caption(), QStringLiteral("Cliente"));
             EXPECT_EQ(e->DBEdit1->dataField(), QStringLiteral("CODIGO_CLIENTE"));
         }},
        {"own-issued with NF-e: origin D, locked, nothing drawn",
         "21",
         1,
         {"SERIE=7", "ESPECIE=NFE", "NOTA_ENTRADA=<null>", "ORIGEM=D"},
         [](header::HeaderBase *e) {
             EXPECT_EQ(e->Label1->caption(), QStringLiteral("Fornecedor"));
             EXPECT_FALSE(e->DBEdit4->isEnabled());
             EXPECT_FALSE(e->DBEdit3->isEnabled());
         }},
        {"own-issued without NF-e stays typed",
         "21",
         0,
         {"NOTA_ENTRADA=<null>", "ORIGEM=M"},
         [](header::HeaderBase *e) { EXPECT_TRUE(e->DBEdit3->isEnabled()); }},
        {"fixed-asset credit locks the totals",
         "22",
         0,
         {"TOTAL_PRODUTOS=0", "VALOR_TOTAL=0", "DESCONTOS=0", "DESPESAS_ACESSORIAS=0",
          "VALOR_SERVICO=0"},
         [](header::HeaderBase *e) {
             EXPECT_FALSE(e->DBEdit10->isEnabled());
             EXPECT_FALSE(e->DBEdit29->isEnabled());
             EXPECT_FALSE(e->b_add_vencimento->isEnabled());
         }},
        {"report and cattle orders show only the cattle group",
         "23",
         0,
         {},
         [](header::HeaderBase *e) {
             EXPECT_TRUE(e->groupOrdemCompraAnimais->isVisibleTo(e->headerForm()));
             EXPECT_FALSE(e->GroupBox6->isVisibleTo(e->headerForm()));
             EXPECT_FALSE(e->GroupBox1->isVisibleTo(e->headerForm()));
         }},
        {"model 55 gives the species NFe",
         "24",
         0,
         {"CODIGO_MODELO_DOCUMENTO=55", "ESPECIE=NFe", "ID_MODELO_DOCUMENTO_EFD=1"},
         [](header::HeaderBase *e) {
             // the service value is typed, the ICMS ST stays the items' sum
             EXPECT_TRUE(e->DBEdit29->isEnabled());
             EXPECT_FALSE(e->DBEdit26->isEnabled());
         }},
        {"no purchase orders: the requester is asked for",
         "27",
         0,
         {},
         [](header::HeaderBase *e) {
             EXPECT_TRUE(e->panel_Solicitante->isVisibleTo(e->GroupBox1));
         },
         false},
        {"a purchase-order flag unset keeps the last category's",
         "27",
         0,
         {},
         [this](header::HeaderBase *e) {
             type(e->DBEdit28, QStringLiteral("24"));
             EXPECT_EQ(e->obriga_ordem_compra, 0);
             EXPECT_TRUE(e->panel_Solicitante->isVisibleTo(e->GroupBox1));
         },
         false},
    };
    // the requester goes with a category without purchase orders
    approvePurchasesByWorkflow();
    listCompany(1, generation);
    header::HeaderBase *h = classico ? static_cast<header::HeaderBase *>(classic)
                                     : static_cast<header::HeaderBase *>(e);
    for (const auto &c : cases) {
        if (classico && !c.classic)
            continue;
        SCOPED_TRACE(c.name);
        m_utilizaNfe = c.utilizaNfe;
        onNew({[&] {
            type(h->DBEdit28, QString::fromLatin1(c.categoria));
            for (const char *column : c.columns) {
                const QString pair = QString::fromUtf8(column);
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                EXPECT_EQ(text(pair.left(eq).toLatin1().constData()), pair.mid(eq + 1)) << column;
            }
            if (c.screen)
                c.screen(h);
        }});
    }
    EXPECT_EQ(calls(QStringLiteral("norva_mat.gerar_numero_nfe")), QString());
}

TEST_F(Categoria, ExitOnANewDocument)
{
    exitOnANewDocument(browse::Generation::Unified);
}

TEST_F(Categoria, ExitOnANewDocumentOfTheClassicHeader)
{
    exitOnANewDocument(browse::Generation::Classic);
}

// The own-issued document gets its one number from the save, in the header of either generation.
TEST_F(Categoria, OwnIssuedNumberIsDrawnOnlyByTheSave)
{
    ownIssuedNumberIsDrawnOnlyByTheSave(browse::Generation::Unified);
}

TEST_F(Categoria, OwnIssuedNumberIsDrawnOnlyByTheSaveOfTheClassicHeader)
{
    ownIssuedNumberIsDrawnOnlyByTheSave(browse::Generation::Classic);
}

void Categoria::ownIssuedNumberIsDrawnOnlyByTheSave(browse::Generation generation)
{
    m_utilizaNfe = 1;
    listCompany(1, generation);
    header::HeaderBase *e = generation == browse::Generation::Classic
                                ? static_cast<header::HeaderBase *>(classic)
                                : static_cast<header::HeaderBase *>(this->e);
    onNew({[&] {
        type(e->DBEdit28, QStringLiteral("21"));
        type(e->DBEdit1, QStringLiteral("10"));
        EXPECT_EQ(calls(QStringLiteral("norva_mat.gerar_numero_nfe")), QString());
        type(e->DBEdtModeloDocumento, QStringLiteral("55"));
        typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        click(m_header->editor()->B_Grava);
    }});
    EXPECT_EQ(calls(QStringLiteral("norva_mat.gerar_numero_nfe")).count(QLatin1Char('\n')), 0);
    EXPECT_FALSE(calls(QStringLiteral("norva_mat.gerar_numero_nfe")).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_categoria_entrada = 21 AND origem = 'D' AND "
                                   "nota_entrada IS NOT NULL"))
                  .toInt(),
              1);
}

// A CT-e's model changed to 55 hides the transport tab and clears its modalities; back to 57 the
// category's transport defaults return.
TEST_F(Categoria, ModelFromCteTo55AndBack)
{
    listCompany(1);
    onNew({[&] {
        type(e->DBEdit28, QStringLiteral("25"));
        EXPECT_TRUE(e->tbsTransporte->tabVisible());
        EXPECT_EQ(text("TIPO_FRETE"), QStringLiteral("C"));
        EXPECT_EQ(text("CODIGO_MODALIDADE_TRANSPORTE"), QStringLiteral("1"));
        EXPECT_EQ(text("DESCRICAO_MODALIDADE_TRANSP"), QStringLiteral("RODOVIARIO"));
        type(e->DBEdtModeloDocumento, QStringLiteral("55"));
        EXPECT_FALSE(e->tbsTransporte->tabVisible());
        EXPECT_EQ(text("TIPO_FRETE"), QStringLiteral("<null>"));
        EXPECT_EQ(text("CODIGO_MODALIDADE_TRANSPORTE"), QStringLiteral("<null>"));
        type(e->DBEdtModeloDocumento, QStringLiteral("57"));
        EXPECT_TRUE(e->tbsTransporte->tabVisible());
        EXPECT_EQ(text("TIPO_FRETE"), QStringLiteral("C"));
        EXPECT_EQ(text("CODIGO_MODALIDADE_TRANSPORTE"), QStringLiteral("1"));
    }});
}

// A CT-e category's transport modality is written as the modality's code, which the modality
// exit then finds (the category holds the modality's id, and the two differ).
void Categoria::modalityOfTheCategory(browse::Generation generation)
{
    listCompany(1, generation);
    header::HeaderBase *h = generation == browse::Generation::Classic
                                ? static_cast<header::HeaderBase *>(classic)
                                : static_cast<header::HeaderBase *>(e);
    onNew({[&] {
        type(h->DBEdit28, QStringLiteral("6901"));
        EXPECT_TRUE(h->tbsTransporte->tabVisible());
        EXPECT_EQ(text("CODIGO_MODALIDADE_TRANSPORTE"), QStringLiteral("AQ"));
        EXPECT_EQ(text("ID_MODALIDADE_TRANSPORTE"), QStringLiteral("6902"));
        EXPECT_EQ(text("DESCRICAO_MODALIDADE_TRANSP"), QStringLiteral("AQUAVIARIO"));
        EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Insert);
    }});
    dialogs().verifyAllShown();
}

TEST_F(Categoria, ModalityOfTheCategoryIsWrittenAsItsCode)
{
    modalityOfTheCategory(browse::Generation::Unified);
}

TEST_F(Categoria, ModalityOfTheCategoryIsWrittenAsItsCodeOnTheClassicHeader)
{
    modalityOfTheCategory(browse::Generation::Classic);
}

// The complement's origin number typed after the category stays when the category edit is left
// again: the category's flag is not copied into the column.
TEST_F(Categoria, ChosenOriginSurvivesASecondCategoryExit)
{
    listCompany(1);
    onNew({[&] {
        type(e->DBEdit28, QStringLiteral("26"));
        EXPECT_EQ(text("NOTA_COMPLEMENTO"), QStringLiteral("<null>"));
        ASSERT_TRUE(e->dbNFOrigem->isVisibleTo(e));
        type(e->dbNFOrigem, QStringLiteral("120"));
        type(e->DBEdit28, QStringLiteral("26"));
        EXPECT_EQ(text("NOTA_COMPLEMENTO"), QStringLiteral("120"));
    }});
}

// A model with a series format: "1" becomes "001"; a series that is no number is refused in
// Portuguese and the row keeps what it had.
TEST_F(Categoria, SeriesOfAModelWithAFormat)
{
    listCompany(1);
    alter(1, {[&] {
              type(e->DBEdit3, QStringLiteral("1"));
              EXPECT_EQ(text("SERIE"), QStringLiteral("001"));
              dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                      QStringLiteral("Série inválida!"));
              type(e->DBEdit3, QStringLiteral("A1"));
              EXPECT_TRUE(e->DBEdit3->hasFocus());
              EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Edit);
              m_data->notaEntrada().cancel();
          }});
    dialogs().verifyAllShown();
    EXPECT_EQ(value(QStringLiteral("SELECT serie FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("1"));
}

// The tabs and groups document 1's category gives, when shown: taxes (fiscal book, debit
// account, PIS/COFINS bookkeeping), equipment history, invoices, the destination state of a
// freight document, the reception details (weights read as quantities for a material
// reception), and the requester of a purchase approved by workflow, asked for only when the
// category requires no purchase order (a flag left unset requires them).
TEST_F(Categoria, TabsAndGroupsOfTheCategory)
{
    struct
    {
        const char *name;
        const char *flags; // SET list for category 1
        const char *shown;
    } cases[] = {
        {"nothing", "nfe_estorno = 0",
         "impostos=0 icms=0 outros=0 equipamento=0 invoice=0 ufDestino=0 recepcao=0 solicitante=1"},
        {"fiscal book", "livro_fiscal = 1",
         "impostos=1 icms=1 outros=0 equipamento=0 invoice=0 ufDestino=0 recepcao=0 solicitante=1"},
        {"debit account only", "conta_debito = 1",
         "impostos=1 icms=0 outros=1 equipamento=0 invoice=0 ufDestino=0 recepcao=0 solicitante=1"},
        {"debit account with PIS/COFINS", "conta_debito = 1, incluir_esc_pis_cofins = 1",
         "impostos=1 icms=1 outros=1 equipamento=0 invoice=0 ufDestino=0 recepcao=0 solicitante=1"},
        {"equipment and invoices", "informar_equipamento_item = 1, utiliza_invoice = 1",
         "impostos=0 icms=0 outros=0 equipamento=1 invoice=1 ufDestino=0 recepcao=0 solicitante=1"},
        {"freight", "frete = 1",
         "impostos=0 icms=0 outros=0 equipamento=0 invoice=0 ufDestino=1 recepcao=0 solicitante=1"},
        {"physical reception", "possui_recepcao_fisica = 1",
         "impostos=0 icms=0 outros=0 equipamento=0 invoice=0 ufDestino=0 recepcao=1 solicitante=1 "
         "nota=Pç/Kg devolucao=Pç/Kg"},
        {"material reception", "possui_recepcao_material = 1",
         "impostos=0 icms=0 outros=0 equipamento=0 invoice=0 ufDestino=0 recepcao=1 solicitante=1 "
         "nota=-/Quantidade devolucao=-/Quantidade"},
        {"purchase orders required", "obrigatorio_ordem_compra = 1",
         "impostos=0 icms=0 outros=0 equipamento=0 invoice=0 ufDestino=0 recepcao=0 "
         "solicitante=0"},
        {"purchase-order flag unset, read as required", "obrigatorio_ordem_compra = NULL",
         "impostos=0 icms=0 outros=0 equipamento=0 invoice=0 ufDestino=0 recepcao=0 "
         "solicitante=0"},
    };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    approvePurchasesByWorkflow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                           "livro_fiscal = 0, conta_debito = 0, "
                           "incluir_esc_pis_cofins = 0, informar_equipamento_item = 0, "
                           "utiliza_invoice = 0, frete = 0, possui_recepcao_fisica = 0, "
                           "possui_recepcao_material = 0, obrigatorio_ordem_compra = 0; "
                           "UPDATE norva_mat.categoria_nota_entrada SET %1 "
                           "WHERE sequencial_categoria_entrada = 1")
                .arg(QLatin1String(c.flags)));
        listCompany(1);
        alter(1, {[&] {
                  QStringList shown{
                      QStringLiteral("impostos=") + flag(e->TabSheetImpostos->tabVisible()),
                      QStringLiteral("icms=") +
                          flag(e->GrIcmsIpi->isVisibleTo(e->GrIcmsIpi->parentWidget())),
                      QStringLiteral("outros=") + flag(e->GrOutrosImpostos->isVisibleTo(
                                                      e->GrOutrosImpostos->parentWidget())),
                      QStringLiteral("equipamento=") + flag(e->TabSheetEquipamento->tabVisible()),
                      QStringLiteral("invoice=") + flag(e->TabInvoice->tabVisible()),
                      QStringLiteral("ufDestino=") +
                          flag(e->Label63->isVisibleTo(e) && e->DBLookupComboBox1->isVisibleTo(e)),
                      QStringLiteral("recepcao=") + flag(e->grpRecepcaoFisica->isVisibleTo(
                                                        e->grpRecepcaoFisica->parentWidget())),
                      QStringLiteral("solicitante=") +
                          flag(e->panel_Solicitante->isVisibleTo(e->GroupBox1))};
                  if (e->grpRecepcaoFisica->isVisibleTo(e->grpRecepcaoFisica->parentWidget())) {
                      for (const char *medida : {"NOTA", "NF_DEV"}) {
                          ui::GridColumn *q = e->view_RecepcaoFisica->columnByName(
                              QStringLiteral("view_RecepcaoFisicaQTDE_") + QLatin1String(medida));
                          ui::GridColumn *p = e->view_RecepcaoFisica->columnByName(
                              QStringLiteral("view_RecepcaoFisicaPESO_") + QLatin1String(medida));
                          shown << QLatin1String(medida == QLatin1String("NOTA") ? "nota="
                                                                                 : "devolucao=") +
                                       (q->isVisible() ? q->caption() : QStringLiteral("-")) +
                                       QLatin1Char('/') + p->caption();
                      }
                  }
                  EXPECT_EQ(shown.join(QLatin1Char(' ')), QString::fromUtf8(c.shown));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The financial rule of a return shows for an entry date on or after the configured start of the
// new return rule, and never while none is configured.
TEST_F(Categoria, FinancialRuleOfAReturnFollowsTheConfiguredStart)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada "
                                    "SET solicitar_boletim_ocorrencia = 1 "
                                    "WHERE sequencial_categoria_entrada = 1"));
    struct
    {
        const char *inicio;
        bool shown;
    } cases[] = {
        {"NULL", false},
        {"CAST(current_date - 200 AS timestamp)", true},
        {"(SELECT data_entrada FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1)",
         true},
        {"CAST(current_date AS timestamp)", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inicio);
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET inicio_nova_dev_financeira = %1")
                .arg(QLatin1String(c.inicio)));
        listCompany(1);
        alter(1, {[&] {
                  EXPECT_EQ(e->GRB_RegraFinanceira->isVisibleTo(e->GroupBox6), c.shown);
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The lookups of a new document, in the header of either generation: F3 in the category edit
// does nothing while its button is disabled; the company button and the currency's F3 and button
// choose a value that passes the edit's exit like a typed one; a cancelled currency lookup keeps
// the currency chosen before.
void Categoria::lookupsOfANewDocument(browse::Generation generation)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (91, 'Dólar comercial'), "
        "(92, 'Euro') ON CONFLICT (codigo_indice) DO UPDATE SET descricao = EXCLUDED.descricao"));
    useGeneration1Lookup();
    listCompany(1, generation);
    header::HeaderBase *h = generation == browse::Generation::Classic
                                ? static_cast<header::HeaderBase *>(classic)
                                : static_cast<header::HeaderBase *>(e);
    auto escolhe = [](const char *coluna, double valor, ui::SpeedButton *botao) {
        return [=] {
            ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
            ASSERT_TRUE(F_PesquisaGlobal->Query->locate(QString::fromUtf8(coluna), valor));
            click(botao ? botao : F_PesquisaGlobal->B_OK);
        };
    };
    onNew({[&] {
               // as a screen state leaves the button
               h->b_categoria->setEnabled(false);
               click(h->DBEdit28);
               pressKey(h->DBEdit28, Qt::Key_F3);
               EXPECT_FALSE(activeDialog<TF_PesquisaGlobal>());
               EXPECT_EQ(text("SEQUENCIAL_CATEGORIA_ENTRADA"), QStringLiteral("<null>"));
               h->b_categoria->setEnabled(true);
               for (const char *f : {"CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "CODIGO_INDICE"})
                   m_data->notaEntrada().fieldByName(QString::fromLatin1(f)).clear();
               EXPECT_TRUE(h->b_moeda->isEnabled());
               ASSERT_TRUE(h->b_empresa->isEnabled());
               click(h->b_empresa);
           },
           escolhe("Código Empresa", 1, nullptr),
           [&] {
               EXPECT_EQ(text("CODIGO_EMPRESA"), QStringLiteral("1"));
               EXPECT_EQ(text("RAZAO_SOCIAL_EMPRESA"),
                         value(QStringLiteral("SELECT razao_social FROM norva_fis.empresa WHERE "
                                              "codigo_empresa = 1"))
                             .toString());
               click(h->DBEdit31);
               pressKey(h->DBEdit31, Qt::Key_F3);
           },
           escolhe("Código", 91, nullptr),
           [&] {
               EXPECT_EQ(text("CODIGO_INDICE"), QStringLiteral("91"));
               EXPECT_EQ(text("DESCRICAO_INDICE"), QStringLiteral("Dólar comercial"));
               click(h->b_moeda);
           },
           escolhe("Código", 92, F_PesquisaGlobal->B_Cancela),
           [&] {
               EXPECT_EQ(text("CODIGO_INDICE"), QStringLiteral("91"));
               EXPECT_EQ(text("DESCRICAO_INDICE"), QStringLiteral("Dólar comercial"));
           }});
}

TEST_F(Categoria, LookupsOfANewDocument)
{
    lookupsOfANewDocument(browse::Generation::Unified);
}

TEST_F(Categoria, LookupsOfANewDocumentOfTheClassicHeader)
{
    lookupsOfANewDocument(browse::Generation::Classic);
}

// The classic header's category step as the user types it: a freight and ICMS-transfer
// category's panels and flag, the party's name, a return turning the party into the customer and
// back (an inactive customer refused), the lookup by F3.
TEST_F(Categoria, TheClassicCategoryStepOnANewDocument)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "utiliza_permissao_usuario, ativa, imprime_nota_devolucao, devolucao, frete, "
        "nota_transferencia_icms, obrigatorio_ordem_compra) "
        "VALUES (28, 'Frete transferência', 0, 1, 0, 0, 1, 1, 0)"));
    useGeneration1Lookup();
    listCompany(1, browse::Generation::Classic);
    TF_Nota_Entrada_Detalhe *h = classic;
    onNew({[&] {
               type(h->DBEdit28, QStringLiteral("27"));
               EXPECT_EQ(h->NFE_transferenciaICMS, 0);
               EXPECT_FALSE(h->Panel9->isVisibleTo(h->Panel9->parentWidget()));
               type(h->DBEdit28, QStringLiteral("28"));
               EXPECT_EQ(h->NFE_transferenciaICMS, 1);
               EXPECT_TRUE(h->Panel9->isVisibleTo(h->Panel9->parentWidget()));
               EXPECT_TRUE(h->DBLookupComboBox1->isVisibleTo(h));
               EXPECT_FALSE(h->TabSheetFrete->tabVisible());
               EXPECT_EQ(h->Panel1->height(), 133);
               // a return's party is the customer; a purchase's the supplier again
               type(h->DBEdit1, QStringLiteral("10"));
               EXPECT_EQ(text("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("D'AVILA CARNES LTDA"));
               type(h->DBEdit28, QStringLiteral("20"));
               EXPECT_EQ(h->Label1->caption(), QStringLiteral("Cliente"));
               EXPECT_EQ(h->DBText1->dataField(), QStringLiteral("RAZAO_SOCIAL_CLIENTE"));
               EXPECT_EQ(text("CODIGO_FORNECEDOR"), QStringLiteral("<null>"));
               type(h->DBEdit1, QStringLiteral("20"));
               EXPECT_EQ(text("RAZAO_SOCIAL_CLIENTE"), QStringLiteral("MERCADO O'HARA"));
               EXPECT_EQ(text("CGC_CLIENTE"), QStringLiteral("34567890000117"));
               type(h->DBEdit28, QStringLiteral("27"));
               EXPECT_EQ(h->Label1->caption(), QStringLiteral("Fornecedor"));
               EXPECT_EQ(h->DBEdit1->dataField(), QStringLiteral("CODIGO_FORNECEDOR"));
               EXPECT_EQ(text("CODIGO_CLIENTE"), QStringLiteral("<null>"));
               // an inactive customer is refused and keeps what was typed
               tests::adminExec(QStringLiteral(
                   "UPDATE norva_ven.entidade SET ativa = '0' WHERE id_entidade = 1120"));
               type(h->DBEdit28, QStringLiteral("20"));
               dialogs().expectMessage(
                   ui::MessageKind::Error, ui::ModalResult::Ok,
                   QStringLiteral("Atenção! Esse Cliente encontra-se inativado no "
                                  "Sistema. Verificar o Cadastro de Entidades! "));
               type(h->DBEdit1, QStringLiteral("20"));
               dialogs().verifyAllShown();
               EXPECT_TRUE(h->DBEdit1->hasFocus());
               EXPECT_EQ(h->DBEdit1->text(), QStringLiteral("20"));
               EXPECT_EQ(text("CODIGO_CLIENTE"), QStringLiteral("20"));
               EXPECT_EQ(text("CODIGO_CLIENTE_FORNECEDOR"), QStringLiteral("<null>"));
               // the user leaves it only with another party or none
               retype(h->DBEdit1, QStringLiteral("2"));
               pressKey(h->DBEdit1, Qt::Key_Backspace);
               // F3 in the category edit is its lookup; the choice runs the step
               click(h->DBEdit28);
               pressKey(h->DBEdit28, Qt::Key_F3);
           },
           [&] {
               ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
               ASSERT_TRUE(F_PesquisaGlobal->Query->locate(QStringLiteral("Código"), 24.0));
               click(F_PesquisaGlobal->B_OK);
           },
           [&] {
               EXPECT_EQ(text("SEQUENCIAL_CATEGORIA_ENTRADA"), QStringLiteral("24"));
               EXPECT_EQ(text("ESPECIE"), QStringLiteral("NFe"));
               EXPECT_EQ(text("NOME_CATEGORIA"), QStringLiteral("NF-e"));
           }});
}

// A freight category without the transport tab keeps the freight modalities and hides the
// transport fields; an import category shows the tab with its fields and volumes again. The
// modalities are those of the company's layout version; the classic header hides and shows the
// volume species with the fields.
void Categoria::transportTabOfTheCategory(browse::Generation generation)
{
    const bool classico = generation == browse::Generation::Classic;
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "utiliza_permissao_usuario, ativa, imprime_nota_devolucao, devolucao, frete, importacao, "
        "obrigatorio_ordem_compra) VALUES (29, 'Frete sem transporte', 0, 1, 0, 0, 1, 0, 0), "
        "(30, 'Importação', 0, 1, 0, 0, 0, 1, 0);"
        "INSERT INTO norva_fis.modalidade_frete_nfe (codigo, descricao) SELECT 5, 'OUTRA' "
        "WHERE NOT EXISTS (SELECT 1 FROM norva_fis.modalidade_frete_nfe WHERE codigo = 5);"
        "UPDATE norva_ven.parametros SET versao_xml_nfe = '4.00' WHERE codigo_empresa = 1"));
    const int modalidades =
        value(QStringLiteral("SELECT COUNT(*) FROM norva_fis.modalidade_frete_nfe")).toInt();
    listCompany(1, generation);
    header::HeaderBase *h = classico ? static_cast<header::HeaderBase *>(classic)
                                     : static_cast<header::HeaderBase *>(e);
    auto campos = [h] {
        QStringList shown;
        for (QWidget *w : std::initializer_list<QWidget *>{
                 h->Label18, h->DBEdit14, h->DBEdit15, h->DBEdit13, h->Label21, h->DBText18,
                 h->b_transportadora, h->Label20, h->DBEdit17, h->DBText19, h->b_modalidade})
            if (w->isVisibleTo(w->parentWidget()))
                shown << w->objectName();
        return shown.join(QLatin1Char(' '));
    };
    const QString todos = QStringLiteral("Label18 DBEdit14 DBEdit15 DBEdit13 Label21 DBText18 "
                                         "b_transportadora Label20 DBEdit17 DBText19 "
                                         "b_modalidade");
    auto listadas = [h] {
        int n = 0;
        for (h->Q_ModalidadeFrete->first(); !h->Q_ModalidadeFrete->eof();
             h->Q_ModalidadeFrete->next())
            ++n;
        return n;
    };
    onNew({[&] {
        type(h->DBEdit28, QStringLiteral("29"));
        EXPECT_FALSE(h->tbsTransporte->tabVisible());
        EXPECT_TRUE(h->PnlTransporte->isVisibleTo(h->tbsTransporte));
        EXPECT_EQ(campos(), QString());
        EXPECT_EQ(h->DBEdit18->isVisibleTo(h->PnlQuantVol), !classico);
        ASSERT_TRUE(h->Q_ModalidadeFrete->isActive());
        EXPECT_EQ(listadas(), modalidades);
        type(h->DBEdit28, QStringLiteral("30"));
        EXPECT_TRUE(h->tbsTransporte->tabVisible());
        EXPECT_EQ(campos(), todos);
        EXPECT_TRUE(h->PnlQuantVol->isVisibleTo(h->PnlTransporte));
        EXPECT_TRUE(h->DBEdit18->isVisibleTo(h->PnlQuantVol));
        EXPECT_EQ(listadas(), modalidades);
    }});
}

TEST_F(Categoria, TransportTabOfTheCategory)
{
    transportTabOfTheCategory(browse::Generation::Unified);
}

TEST_F(Categoria, TransportTabOfTheClassicCategoryStep)
{
    transportTabOfTheCategory(browse::Generation::Classic);
}

// A fixed-asset category locks the payables; another category gives them back, unless the
// document holds them itself: a new document under the cost system, a stored one of a
// reception's origin.
void Categoria::payablesComeBackWithoutTheCredit(browse::Generation generation)
{
    header::HeaderBase *h = nullptr;
    auto botoes = [&h] {
        QStringList enabled;
        for (ui::SpeedButton *b :
             {h->b_add_vencimento, h->b_modifica_vencimento, h->b_exclui_vencimento})
            enabled << (b->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
        return enabled.join(QString());
    };
    auto lista = [&] {
        listCompany(1, generation);
        h = generation == browse::Generation::Classic ? static_cast<header::HeaderBase *>(classic)
                                                      : static_cast<header::HeaderBase *>(e);
    };
    lista();
    onNew({[&] {
        type(h->DBEdit28, QStringLiteral("22"));
        EXPECT_EQ(botoes(), QStringLiteral("000"));
        type(h->DBEdit28, QStringLiteral("27"));
        EXPECT_EQ(botoes(), QStringLiteral("111"));
    }});
    tests::adminExec(
        QStringLiteral("UPDATE norva.config_norva SET data_sistema_custo_ne = DATE '2026-01-01'"));
    lista();
    onNew({[&] {
        type(h->DBEdit28, QStringLiteral("22"));
        type(h->DBEdit28, QStringLiteral("27"));
        EXPECT_EQ(botoes(), QStringLiteral("000"));
    }});
    // On the classic header the editable state opens the payables' panel again after the
    // showing's origin lock, as its steps are written: that case is the unified header's only.
    tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET data_sistema_custo_ne = NULL"));
    if (generation == browse::Generation::Classic)
        return;
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET origem = 'R' WHERE sequencial_nota_entrada = 1"));
    lista();
    alter(1, {[&] {
              EXPECT_EQ(botoes(), QStringLiteral("000"));
              m_data->notaEntrada().cancel();
          }});
}

TEST_F(Categoria, PayablesComeBackWithoutTheCredit)
{
    payablesComeBackWithoutTheCredit(browse::Generation::Unified);
}

TEST_F(Categoria, PayablesComeBackWithoutTheCreditInTheClassicHeader)
{
    payablesComeBackWithoutTheCredit(browse::Generation::Classic);
}

} // namespace
