// The item's material, supplier code and warehouse as the user meets them in both headers:
// a material typed and tabbed out of on a new or stored item, the supplier's product code, the
// material and warehouse lookups by click and by F3; every text of theirs prepares.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemmaterialsql.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/griddelegate.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using Kind = ui::MessageKind;

// Document 1 (company 1, supplier 10) delivers an order whose line of material 601 is in boxes.
// 601 has its own warehouse, a composed product, two conversion units and the supplier's code
// BG-01 (603 the code AL-03, 602 a code of supplier 11); 602 is blocked, keeps its own warehouse in
// company 2 and is stocked in 73 and 74 (71 inactive), its product under PIS/COFINS substitution;
// 603 has no warehouse at all; 604 is a service; 605 has batches and IVA data; 606 keeps only
// company 2's warehouse.
const char *const kMaterials = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.entrada_transferencia;
DELETE FROM norva_mat.estoque WHERE codigo_material BETWEEN 601 AND 606;
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material BETWEEN 601 AND 606;
DELETE FROM norva_mat.material_fornecedor WHERE codigo_material BETWEEN 601 AND 606;
DELETE FROM norva_ven.composicao WHERE sequencial_produto BETWEEN 6010 AND 6060;
DELETE FROM norva_ven.boletim_ocorrencia_dev_item WHERE id_boletim_ocorrencia_dev = 81;
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 81;
DELETE FROM norva_ven.container_produto WHERE id_container_produto = 6101;
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida = 6100;
DELETE FROM norva_ven.produto WHERE sequencial_produto BETWEEN 6010 AND 6060;
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = 61;
DELETE FROM norva_mat.parametro_materiais WHERE codigo_empresa = 1;
UPDATE norva.config_norva SET codigo_pais_empresa = 55, utiliza_material_fornecedor = 0,
       gerar_item_entrada = 0, data_sistema_custo_ne = NULL;
-- the items are counted in boxes too
UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 0, utiliza_quantidade_caixa = 1;
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('CB', 'Cabeça'), ('CX', 'Caixa com 12'), ('PT', 'Pacote'), ('KG', 'Quilograma')
    ON CONFLICT (codigo_unidade_medida) DO UPDATE SET descricao = EXCLUDED.descricao;
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao, codigo_ncm)
VALUES (61, '01022990', 'Bovinos vivos', '0102.29.90')
    ON CONFLICT (id_classificacao_fiscal) DO UPDATE SET codigo_ncm = EXCLUDED.codigo_ncm;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central'), (72, 2, 'Filial'), (73, 1, 'Currais'), (74, 1, 'Galpão')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = EXCLUDED.codigo_empresa,
       descricao = EXCLUDED.descricao;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, situacao,
       id_classificacao_fiscal, destaca_ipi_base_calculo_icms, codigo_almoxarifado, tipo_material,
       utiliza_lote_validade, iva_codigo_cfop, iva_rubro, iva_inciso, iva_caixa, iva_aliquota)
VALUES (601, 'Boi gordo', 'CB', 'D', 61, 1, 71, 'P', 'N', NULL, NULL, NULL, NULL, NULL),
       (602, 'Vaca magra', 'CB', 'B', NULL, 0, 72, 'P', 'N', NULL, NULL, NULL, NULL, NULL),
       (603, 'Arame liso', 'KG', 'D', NULL, 0, NULL, 'P', 'N', NULL, NULL, NULL, NULL, NULL),
       (604, 'Frete de gado', 'UN', 'D', NULL, 0, 71, 'S', 'N', NULL, NULL, NULL, NULL, NULL),
       (605, 'Vacina', 'CX', 'D', NULL, 0, 71, 'P', 'S', 1102, '10', 'a', 14, 10),
       (606, 'Sal mineral', 'KG', 'D', NULL, 0, 72, 'P', 'N', NULL, NULL, NULL, NULL, NULL)
    ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome,
       codigo_unidade_medida = EXCLUDED.codigo_unidade_medida, situacao = EXCLUDED.situacao,
       id_classificacao_fiscal = EXCLUDED.id_classificacao_fiscal,
       destaca_ipi_base_calculo_icms = EXCLUDED.destaca_ipi_base_calculo_icms,
       codigo_almoxarifado = EXCLUDED.codigo_almoxarifado, tipo_material = EXCLUDED.tipo_material,
       utiliza_lote_validade = EXCLUDED.utiliza_lote_validade,
       iva_codigo_cfop = EXCLUDED.iva_codigo_cfop, iva_rubro = EXCLUDED.iva_rubro,
       iva_inciso = EXCLUDED.iva_inciso, iva_caixa = EXCLUDED.iva_caixa,
       iva_aliquota = EXCLUDED.iva_aliquota;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E') ON CONFLICT (codigo_natureza_operacao) DO NOTHING;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
VALUES (601, 71, 1), (601, 73, 1), (602, 71, 0), (602, 74, 1), (602, 73, 1), (604, 71, 1),
       (605, 71, 1), (606, 72, 1);
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao)
VALUES (601, 'PT', 6), (601, 'CX', 12);
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_material, codigo_fornecedor,
       codigo_material_fornecedor)
VALUES (6011, 601, 10, 'BG-01'), (6021, 602, 11, 'VM-02'), (6031, 603, 10, 'AL-03');
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao, codigo_produto,
       codigo_unidade_medida, substituicao_pis_cofins, descricao_exportacao, descricao_faturamento)
VALUES (6010, 601, 'Boi gordo', 'P-601', 'CB', 0, 'Live fat cattle', 'Boi gordo para abate'), (6020, 602, 'Vaca magra', 'P-602', 'CB', 1, NULL, NULL),
       (6060, 606, 'Sal mineral 25 kg', 'P-606', 'SC', 0, NULL, NULL);
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material, quantidade)
VALUES (6011, 6010, 606, 1);
INSERT INTO norva_mat.parametro_materiais (codigo_empresa, desconto_automatico_custo, percentual_desconto_custo)
VALUES (1, 1, 2.5);
INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra)
VALUES (1, 2026, 61);
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, codigo_unidade_medida)
VALUES (2026, 61, 601, 'CX');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_conversao, quantidade_und, aplicacao_direta, utilizacao,
       aliquota_desoneracao, valor_desoneracao, libera_valor_desoneracao)
VALUES (960, 1, 601, 73, 2, 2, 0, 'C', 0, 0, 0);
-- a situation not taxed and the zeros the opening's situations write for it, so the row stays
-- unchanged
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('040', 'Isenta', 2, 0, 0, 0) ON CONFLICT (codigo_situacao_tributaria) DO UPDATE
   SET descricao = 'Isenta', codigo_tipo_tributacao = 2, codigo_tipo_reducao = 0, substituicao_tributaria = 0,
       diferimento = 0;
-- the rubro of material 605's IVA data, taxed: its rate stays
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('10', 'Gravada', 1, 0, 0, 0) ON CONFLICT (codigo_situacao_tributaria) DO UPDATE
   SET descricao = 'Gravada', codigo_tipo_tributacao = 1, codigo_tipo_reducao = 0, substituicao_tributaria = 0,
       diferimento = 0;
UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '040', valor_unitario = 0, valor_icms_nfe = 0,
       despesas_acessorias = 0, desconto_nota = 0, icms = 0, reducao_icms = 0,
       base_calculo_icms = 0, icms_diferido = 0, base_calculo_icms_st = 0, aliquota_icms_st = 0,
       aliquota_reducao_icms_st = 0, ipi = 0, aliquota_percentual_pis = 0, aliquota_percentual_cofins = 0,
       valor_pis_nfe = 0, valor_cofins_nfe = 0, imprime_obs_livros = 0, imprime_obs_aliquota_icms = 0,
       imprime_obs_aliquota_reducao = 0, imprime_obs_base_calculo_icms = 0, imprime_obs_valor_icms = 0,
       tributacao_alterada_manual = 0, diferencial_aliquota = 0
 WHERE sequencial_item_entrada = 960;
)SQL";

// A partial return report of order 900 received by document 1 (listed by the header), an excluded
// one (not listed), a line of material 601's product and the order's container with that product.
const char *const kPartialReport = R"SQL(
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, sequencial_pedido)
VALUES (6100, 1, 4410, 900);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao,
       sequencial_nota_entrada)
VALUES (81, 900, 'P', 1))SQL";
// Uses the same key, 81, as the partial report, so a case takes one of the two, not both. It
// differs by its operation 'R' instead of 'P' and adds no outgoing invoice row for order 900.
const char *const kExcludedReport = R"SQL(
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao,
       sequencial_nota_entrada)
VALUES (81, 900, 'R', 1))SQL";
// Belongs to report 81, so it has to come after one of the two report texts in a case's list.
// Product 6010 is the one the fixture data ties to material 601; the reset removes the line by its
// report number.
const char *const kReportLine = R"SQL(
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item,
       id_boletim_ocorrencia_dev, sequencial_produto, sequencial_pedido)
VALUES (811, 81, 6010, 900))SQL";
// Ties order 900 to product 6010 independently of any report, which lets a case have the report
// line with or without a container. The reset deletes it by its own key, 6101, before the product
// it points to.
const char *const kContainer = R"SQL(
INSERT INTO norva_ven.container_produto (id_container_produto, sequencial_pedido, sequencial_produto)
VALUES (6101, 900, 6010))SQL";

// A message box the case must raise. It is registered before the keystroke or click that brings it
// up, and is answered with OK.
struct Message
{
    Kind kind;
    const char *text;
};

// Fixture for both generations of the header: the case walkers below reset the data, list the
// company, open the item editor and return the outcome as one text, which a test compares with its
// golden.
class ItemMaterial : public headertest::HeaderScreen
{
protected:
    // The base screen comes first; the lookup forms are then created only where the application's
    // global pointers are still empty, so a form that already exists is used and not replaced.
    void SetUp() override
    {
        HeaderScreen::SetUp();
        // Reapplied before each case as well, because cases change the configuration, reports and
        // transfers. The text deletes or upserts its own rows, so running it repeatedly gives the
        // same start.
        tests::adminExec(QString::fromUtf8(kMaterials));
        registerItemSituations(); // the new item's, which the show checks
        // The unique pointer doubles as the record of ownership: it stays null when the global
        // form was already there, and TearDown then leaves that global alone.
        if (!F_PesquisaGlobal) {
            m_pesquisa.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
            F_PesquisaGlobal = m_pesquisa.get();
        }
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
    }
    // Takes the header screen down first, then resets the globals and destroys the forms this
    // fixture created.
    void TearDown() override
    {
        HeaderScreen::TearDown();
        // The global is cleared before the form behind it is destroyed, so that it does not dangle
        // into the next test.
        if (m_pesquisa)
            F_PesquisaGlobal = nullptr;
        if (m_pesquisa2)
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa.reset();
        m_pesquisa2.reset();
    }

    // The classic header wins when it exists, otherwise the unified one is used. The cast gives
    // both branches of the conditional the common base type, so the result is a reference to the
    // live header and not a copy.
    header::HeaderContext &context() const
    {
        return classic ? static_cast<header::HeaderContext &>(*classic) : *e;
    }
    // Reads the global form pointers at the time of the call. Steps therefore ask for the editor
    // when they run, not when they are queued, since the item is opened by an earlier step.
    items::ItemEditor *editor() const
    {
        return classic ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                       : F_Nota_Entrada_Detalhe_Item_Novo;
    }

    /// Runs sql (as the schema owner), then lists company 1 in the browse of generation again, so
    /// that the document row and the configuration are read anew.
    void prepare(browse::Generation generation, const std::vector<const char *> &sql)
    {
        // Runs the texts in list order, which matters where one row refers to another: a report
        // has to precede its line. An empty list just relists the company with the reset data.
        for (const char *text : sql)
            tests::adminExec(QString::fromUtf8(text));
        listCompany(1, generation);
        // The configuration query keeps the rows it read when it was opened. Without closing and
        // reopening it, a changed country or supplier-list switch would not reach the screen.
        db::Query *config = context().configNorva();
        config->close();
        config->open();
    }

    using InItem = std::function<void(items::ItemEditor &, db::Query &)>;

    /// "&Altera" on document 1, then "Adiciona" (stored 0) or "Modifica" on item stored; the steps
    /// run in turn in the item editor (its call record cleared first; a step that opens a dialog
    /// lets the next run inside it), which is then left without saving.
    void inItem(double stored, const std::vector<InItem> &inside)
    {
        // Needs prepare() to have listed company 1 first. A failed assertion returns from this
        // function alone, so the caller goes on with its next case and this one adds nothing to
        // the golden text.
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        TF_DetailGrid2 *header = classic ? static_cast<TF_DetailGrid2 *>(classic) : e;
        db::Query &q = classic ? *classic->Q_Item_Entrada : *e->Q_Item_Entrada;
        // The first step runs inside the header's modal loop. Clicking add or modify opens the
        // item editor modally in turn, so the steps after it run while that click has not yet
        // returned.
        std::vector<Step> steps{[&] {
            clickTab(classic ? classic->TabSheetItens : e->TabSheetItens);
            // Zero stands for a new item. For any other number the row must be located first,
            // because the modify button works on the current row of the item query.
            if (stored) {
                ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), stored));
                click(classic ? classic->b_modifica_item : e->b_modifica_item);
            } else {
                click(classic ? classic->b_add_item : e->b_add_item);
            }
        }};
        // The index is captured by value because the loop variable is gone when the step runs. The
        // list of steps is captured by reference and has to outlive the modal call at the end of
        // this function.
        for (std::size_t i = 0; i < inside.size(); ++i)
            steps.push_back([this, &q, &inside, i] {
                items::ItemEditor *f = editor();
                ASSERT_TRUE(f);
                // Preparation belongs to the first step only. Later ones may run inside a dialog
                // the first has opened, where activating the editor or clearing its calls would
                // disturb the interaction under test.
                if (i == 0) {
                    ASSERT_TRUE(f->isShowingModal());
                    showAndActivate(f);
                    // Opening the editor records calls of its own; dropping them leaves those the
                    // tested interaction causes.
                    f->chamadas.clear();
                }
                inside[i](*f, q);
            });
        // Discards the row before leaving: first the edit or insert in progress, then the changes
        // still pending in the query. The exit button then has nothing left to save, and item 960
        // stays as stored.
        steps.push_back([this, &q] {
            if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
                q.cancel();
            q.cancelUpdates();
            click(editor()->B_Sair);
        });
        // Closes the header if it is still open, since otherwise its modal loop would not end and
        // the case would hang.
        steps.push_back([header] {
            if (header->isShowingModal())
                click(header->B_Sair);
        });
        // The controls and the items tab are set up before the document is opened, because the
        // call that follows returns only after the header has closed.
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { header->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }

    /// What the exits left: the row's columns they write, the pages and boxes they switch, the
    /// unit list, the focus and the neighbouring routines called.
    static QString rendered(items::ItemEditor &f, db::Query &q)
    {
        // Null columns are left out while empty texts appear as a bare name and equals sign, so
        // the golden text tells a cleared value from one that was not written.
        QStringList columns;
        // ICMS is 0 on a new row too: the opening applies its situations
        for (const char *c : {"CODIGO_MATERIAL",
                              "NOME_MATERIAL",
                              "UNIDADE_ENTRADA",
                              "DESC_UNIDADE_ENTRADA",
                              "CODIGO_NCM",
                              "NCM",
                              "POSSUI_COMPOSICAO",
                              "ID_CLASSIFICACAO_FISCAL",
                              "DESTACA_IPI_BASE_CALCULO_ICMS",
                              "CODIGO_UNIDADE_MEDIDA",
                              "CODIGO_ALMOXARIFADO",
                              "NOME_ALMOXARIFADO",
                              "PERCENTUAL_DESCONTO",
                              "UTILIZA_LOTE_VALIDADE",
                              "APLICACAO_DIRETA",
                              "CODIGO_MATERIAL_FORNECEDOR",
                              "CODIGO_NATUREZA_OPERACAO",
                              "CODIGO_SITUACAO_TRIBUTARIA",
                              "IVA_INCISO",
                              "IVA_CAIXA",
                              "ICMS"}) {
            const db::Field &field = q.fieldByName(QString::fromLatin1(c));
            if (!field.isNull())
                columns << QString::fromLatin1(c) + QLatin1Char('=') + field.asString();
        }
        // A closed unit query gives an empty list. Since the cases close it before acting, units
        // shown here were loaded by the interaction itself. Walking it moves its cursor to the
        // end, so nothing should rely on its current row afterwards.
        QStringList unidades;
        if (f.Q_Unidade->isActive())
            for (f.Q_Unidade->first(); !f.Q_Unidade->eof(); f.Q_Unidade->next())
                unidades
                    << f.Q_Unidade->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
        // Looks a control up by its object name, so renaming one of the listed controls in the
        // form breaks this check.
        auto off = [&f](const char *name) {
            return !ui::ownEnabled(f.findChild<QWidget *>(QString::fromLatin1(name)));
        };
        QStringList disabled;
        for (const char *name : {"cbTipoAplicacao", "DBEdit18", "DBEditRubro", "DBEditInciso",
                                 "DBEditCasilla", "DBEditAliquotaIVA"})
            if (off(name))
                disabled << QString::fromLatin1(name);
        // the calls of this screen's neighbours, in order
        QStringList calls;
        // Matches by prefix, so a recorded call keeps whatever follows the routine's name, and the
        // order of the record is kept. Calls to other routines are dropped, which keeps the golden
        // text independent of them.
        for (const QString &c : f.chamadas)
            for (const char *routine : {"DBEditRubroExit", "VerificaAplicacaoDireta",
                                        "AtualizaDiferencialAliquota", "MarcaCreditoDiferencial"})
                if (c.startsWith(QLatin1String(routine)))
                    calls << c;
        // Asks the form for its own focus widget and not the application's, so the answer is still
        // the editor's field when its window is not the active one.
        const QWidget *focused = f.focusWidget();
        // The values go into one call with several arguments, which replaces the placeholders in a
        // single pass. With chained calls a percent sign and digit inside a value could be taken
        // for a placeholder.
        return QStringLiteral("  row: %1\n  units: %2; batch page %3; disabled: %4; format of "
                              "boxes: %5\n  focus: %6; calls: %7")
            .arg(columns.join(QLatin1Char(' ')), unidades.join(QLatin1Char(',')),
                 f.TabLoteValidade->tabVisible() ? QStringLiteral("shown")
                                                 : QStringLiteral("hidden"),
                 disabled.join(QLatin1Char(',')),
                 q.fieldByName(QStringLiteral("QUANTIDADE_CAIXA")).displayFormat(),
                 focused ? focused->objectName() : QStringLiteral("-"),
                 calls.join(QLatin1Char(' ')));
    }

    // The three walkers are defined further down, after the case tables they loop over. Each
    // returns the text of its cases in table order, ending with a line break.
    QString exitCases(browse::Generation generation);
    QString supplierCases(browse::Generation generation);
    QString lookupCases(browse::Generation generation);

    // Set only when this fixture had to create the form; null means that the global belongs to
    // someone else and must not be cleared here.
    std::unique_ptr<TF_PesquisaGlobal> m_pesquisa;
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

// One pass through the material field. The defaults describe the plainest case, a new item on the
// reset data with nothing typed and no message, so a table entry names just what differs.
struct ExitCase
{
    // Printed as the heading of the case in the golden text and used as the trace of a failure, so
    // rewording it changes the golden file too.
    const char *name;
    /// Run before the document is listed.
    std::vector<const char *> sql = {};
    /// The item "Modifica" opens; 0: a new one.
    double stored = 0;
    /// Typed into the boxes field first (another change of the row).
    const char *boxes = nullptr;
    /// Typed into the material field before tabbing out of it; nullptr: only focus and tab.
    const char *typed = nullptr;
    // An empty list means that the case registers no message at all; otherwise the texts must
    // match the application's word for word, line breaks included.
    std::vector<Message> messages = {};
    /// Only in the unified header: the classic one lists no return reports.
    bool unifiedOnly = false;
};

// The data reset puts the country back to 55 before the next case, so a Paraguayan case does not
// leak into the one after it.
const char *const kParaguai = "UPDATE norva.config_norva SET codigo_pais_empresa = 5860";

// The order of the entries is the order of the golden text. The data decides the branches: 602's
// own warehouse 72 is in company 2 and its stock in 71 is inactive, which leaves 73 and 74, and
// the lowest, 73, is proposed. 603 has neither warehouse nor stock, and 606 has just 72, so its
// proposal is refused.
const std::vector<ExitCase> kExitCases = {
    {.name = "an empty material field: only the tail"},
    {.name = "unknown code",
     .typed = "699",
     .messages = {{Kind::Error, "Código Informado não é um material cadastrado!"}}},
    {.name = "its own warehouse, the order's unit, a composed product, the cost discount",
     .typed = "601"},
    {.name = "blocked goes on; the lowest active stock warehouse of the company; no discount "
             "under PIS/COFINS substitution",
     .typed = "602",
     .messages = {{Kind::Information,
                   "Código informado pertence a um material Bloqueado, verifique!"}}},
    {.name = "no warehouse at all",
     .typed = "603",
     .messages = {{Kind::Error, "Este material não possui almoxarifado !"}}},
    {.name = "only another company's warehouse: proposed, then refused by the warehouse exit",
     .typed = "606",
     .messages = {{Kind::Error, "ATENÇÃO: O almoxarifado 72 não pertence a empresa 1, ou não "
                                "pertence ao material 606! Por favor, verifique! "}}},
    {.name = "a service material", .typed = "604"},
    {.name = "a service material on a transfer document",
     .sql = {"INSERT INTO norva_mat.entrada_transferencia (sequencial_nota_entrada) VALUES (1)"},
     .typed = "604"},
    {.name = "a material with batches", .typed = "605"},
    {.name = "a stored row left unchanged: only the tail", .stored = 960},
    {.name = "a stored row changed elsewhere: its material's data again, neither warehouse nor "
             "discount",
     .stored = 960,
     .boxes = "3"},
    {.name = "a return report of the document with the product in a container: the export "
             "description",
     .sql = {kPartialReport, kReportLine, kContainer},
     .typed = "601",
     .unifiedOnly = true},
    {.name = "the report without the container: the invoicing description",
     .sql = {kPartialReport, kReportLine},
     .typed = "601",
     .unifiedOnly = true},
    {.name = "a report the header does not list: the plain name",
     .sql = {kExcludedReport, kReportLine, kContainer},
     .typed = "601"},
    {.name = "Paraguayan company, no IVA data",
     .sql = {kParaguai},
     .typed = "601",
     .messages = {{Kind::Error, "ATENÇÃO! \nO Produto informado 601 - Boi gordo\n não possui "
                                "Parametros IVA cadastrado para o mesmo! Por favor, verifique!"}}},
    {.name = "Paraguayan company, IVA data", .sql = {kParaguai}, .typed = "605"},
};

/// Each case in the header of generation: the material typed (or only passed through) and
/// tabbed out of, its messages answered, the outcome rendered.
QString ItemMaterial::exitCases(browse::Generation generation)
{
    // Collects one block per case. A case that fails before rendering adds no block, so the golden
    // comparison fails as well as the assertion.
    QStringList out;
    for (const ExitCase &c : kExitCases) {
        // Skipped before the database is touched. The classic golden therefore has fewer blocks
        // than the unified one, and the two files cannot be exchanged.
        if (c.unifiedOnly && generation == browse::Generation::Classic)
            continue;
        SCOPED_TRACE(c.name);
        // The reset comes before the case's own texts; the other way round it would delete the
        // reports and containers and undo the configuration the case asks for.
        tests::adminExec(QString::fromUtf8(kMaterials));
        prepare(generation, c.sql);
        inItem(c.stored, {[&](items::ItemEditor &f, db::Query &q) {
                   // the unit list the previous item left
                   f.Q_Unidade->close();
                   // Registered before the typing, because the message opens inside the Tab key
                   // press below and has to be answered there for the key press to return.
                   for (const Message &m : c.messages)
                       dialogs().expectMessage(m.kind, ui::ModalResult::Ok,
                                               QString::fromUtf8(m.text));
                   // Moves the focus into the boxes field first, so that the row already counts as
                   // changed when the material field is entered. For item 960 the boxes become 3
                   // while its material 601 stays the same.
                   if (c.boxes) {
                       // leaving the material field for the boxes runs its exit on the unchanged
                       // row
                       retype(f.findChild<QWidget *>(QStringLiteral("DBEdit19")),
                              QString::fromUtf8(c.boxes));
                       // Drops the calls of that first pass through the material field, so that
                       // the rendered ones come from the second exit alone.
                       f.chamadas.clear();
                   }
                   // Without a typed code the field is merely entered. The Tab below then leaves
                   // it with its text untouched, on either a new or a stored row.
                   if (c.typed)
                       retype(f.DBEdit1, QString::fromUtf8(c.typed));
                   else
                       focus(f.DBEdit1);
                   pressKey(f.DBEdit1, Qt::Key_Tab);
                   // Checked before rendering: an expected message that did not appear is reported
                   // as such, not just as a difference in the golden text.
                   dialogs().verifyAllShown();
                   // Rendered while the editor is still open, since the closing steps cancel the
                   // row and would wipe the values.
                   out << QString::fromUtf8(c.name) + QLatin1Char('\n') + rendered(f, q);
               }});
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The unified run includes the return-report cases, whose product description depends on the
// report and on the container.
TEST_F(ItemMaterial, TheMaterialExitUnified)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_exit_unified"),
                                     exitCases(browse::Generation::Unified)));
}

// Same table as the unified run without its unified-only entries, compared with a golden of its
// own.
TEST_F(ItemMaterial, TheMaterialExitClassic)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_exit_classic"),
                                     exitCases(browse::Generation::Classic)));
}

// The table fills this by position and not by name, so a new field belongs at the end, with a
// default.
struct SupplierCase
{
    const char *name;
    // Zero opens a new item; another value is the key of the stored item to modify.
    double stored;
    const char *typed;
    std::vector<Message> messages = {};
};

// Document 1 is from supplier 10. BG-01 is its code for 601 and AL-03 its code for 603, while
// VM-02 belongs to supplier 11 and is refused although material 602 exists. Item 960 holds 601, so
// typing AL-03, a code of another material, shows whether a stored row is left alone.
const std::vector<SupplierCase> kSupplierCases = {
    {"the supplier's code of a material: its data, the order's unit, its warehouse without the "
     "warehouse exit",
     0, "BG-01"},
    {"another supplier's code: the material field again",
     0,
     "VM-02",
     {{Kind::Error, "Código Material Fornecedor não Cadastrado !"}}},
    {"a material without a warehouse of its own", 0, "AL-03"},
    {"a stored row keeps its material", 960, "AL-03"},
};

/// The lookup dialog's list: rows of the test's materials (any order), each with the colour its
/// text is painted in; the word search's preset; whether the row painting is installed.
QString offered(framework::PesquisaGlobalBase &lookup, ui::DBGrid *grid)
{
    // Reads the grid through its model, so rows scrolled out of view are included too.
    QStringList rows;
    // The cast is unchecked: the grid passed in must use the platform's own delegate, which is the
    // one that can be asked for a cell's style.
    auto *delegate = static_cast<ui::GridDelegate *>(grid->itemDelegate());
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        // The second column holds the material code. Text that is not a number converts to 0 and
        // falls outside the range, so such a row is skipped together with materials other tests
        // may have left.
        const int codigo = model->index(r, 1).data().toInt();
        if (codigo < 601 || codigo > 606)
            continue;
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        // The colour comes from the delegate's style for the row's first cell, so the painting
        // rule is checked without reading pixels.
        rows << QStringLiteral("    %1 (%2)")
                    .arg(cells.join(QStringLiteral(" | ")),
                         delegate->cellStyle(model->index(r, 0), false).textColor.name());
    }
    // Sorting makes the text independent of the order in which the query returns its rows.
    rows.sort();
    return QStringLiteral("  search: %1 %2; painting %3\n%4\n")
        .arg(lookup.ComboBox1->text(), lookup.ComboBox2->text(),
             grid->onDrawColumnCell ? QStringLiteral("installed") : QStringLiteral("none"),
             rows.join(QLatin1Char('\n')));
}

// One use of the material lookup button on a new item, ending in either a chosen material or a
// cancelled dialog.
struct LookupCase
{
    const char *name;
    std::vector<const char *> sql = {};
    /// The material chosen; 0: the dialog is cancelled.
    double chosen = 0;
    // Messages expected after the choice, when the chosen material is taken over into the item.
    std::vector<Message> messages = {};
};

// Turns on the supplier's list for the whole configuration; the data reset sets the switch back to
// 0 before the next case.
const char *const kSupplierList = "UPDATE norva.config_norva SET utiliza_material_fornecedor = 1";
// Has no condition, so the categories of all documents are changed. The reset clears the flag
// again in the same way.
const char *const kReportsOnly =
    "UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1";

// The report cases use the 'R' report and put it before its line. The cancelled case leaves the
// chosen material at 0 and so shows both the offered list and an item row the dialog did not fill.
const std::vector<LookupCase> kLookupCases = {
    {.name = "every material, a blocked one chosen",
     .chosen = 602,
     .messages = {{Kind::Information,
                   "Código informado pertence a um material Bloqueado, verifique!"}}},
    {.name = "the supplier's codes and the materials without any",
     .sql = {kSupplierList},
     .chosen = 601},
    {.name = "only materials of return reports, cancelled",
     .sql = {kReportsOnly, kExcludedReport, kReportLine}},
    {.name = "the supplier's list of return-report materials",
     .sql = {kSupplierList, kReportsOnly, kExcludedReport, kReportLine},
     .chosen = 601},
};

// Typing 602 proposes warehouse 73, so choosing 74 makes a visible change in the rendered row,
// while 0 cancels the dialog and shows what the row keeps.
const std::vector<double> kWarehouseChoices = {74, 0};

// Same course as the material exit cases, but through the supplier code field, and without changes
// to the data beyond the reset.
QString ItemMaterial::supplierCases(browse::Generation generation)
{
    QStringList out;
    for (const SupplierCase &c : kSupplierCases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kMaterials));
        // No extra texts, yet the call is needed: the reset has just replaced the stored item and
        // the configuration, and the screen must read them again.
        prepare(generation, {});
        inItem(c.stored, {[&](items::ItemEditor &f, db::Query &q) {
                   f.Q_Unidade->close();
                   for (const Message &m : c.messages)
                       dialogs().expectMessage(m.kind, ui::ModalResult::Ok,
                                               QString::fromUtf8(m.text));
                   // leaving the material field runs its exit; the supplier code's does not
                   focus(f.Edit1);
                   // Entering the supplier code field made the material field run its exit; those
                   // calls are dropped so that the record starts with the supplier code.
                   f.chamadas.clear();
                   retype(f.Edit1, QString::fromUtf8(c.typed));
                   pressKey(f.Edit1, Qt::Key_Tab);
                   dialogs().verifyAllShown();
                   out << QString::fromUtf8(c.name) + QLatin1Char('\n') + rendered(f, q);
               }});
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// First the material lookup cases, then the warehouse lookup. Both use two steps: the first clicks
// the button, and the second runs inside the dialog while that click is still waiting.
QString ItemMaterial::lookupCases(browse::Generation generation)
{
    QStringList out;
    for (const LookupCase &c : kLookupCases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kMaterials));
        prepare(generation, c.sql);
        // Declared outside the steps because the second one fills it and the first one reads it,
        // after its click has returned.
        QString list;
        inItem(0, {[&](items::ItemEditor &f, db::Query &q) {
                       f.Q_Unidade->close();
                       for (const Message &m : c.messages)
                           dialogs().expectMessage(m.kind, ui::ModalResult::Ok,
                                                   QString::fromUtf8(m.text));
                       // Returns only once the dialog has been closed by the next step. Everything
                       // after this line sees the finished choice or cancellation.
                       click(f.b_fornecedor);
                       dialogs().verifyAllShown();
                       // The lookup form outlives its dialog run, so its grid can be asked
                       // afterwards whether the row painting is still installed or was removed on
                       // closing.
                       out << QString::fromUtf8(c.name) + QLatin1Char('\n') + list +
                                  QStringLiteral("  afterwards painting %1\n")
                                      .arg(F_PesquisaGlobal2->DBGrid1->onDrawColumnCell
                                               ? QStringLiteral("installed")
                                               : QStringLiteral("none")) +
                                  rendered(f, q);
                   },
                   [&](items::ItemEditor &, db::Query &) {
                       TF_PesquisaGlobal2 *lookup = activeDialog<TF_PesquisaGlobal2>();
                       ASSERT_TRUE(lookup);
                       // Taken before a button is clicked, while the list and its painting are
                       // still those of the open dialog.
                       list = offered(*lookup, lookup->DBGrid1);
                       if (!c.chosen) {
                           click(lookup->B_Cancela);
                           return;
                       }
                       // OK takes over the current row, so the material has to be located first.
                       // The assertion also proves that the list offers it.
                       ASSERT_TRUE(lookup->Query->locate(QStringLiteral("Código"), c.chosen));
                       click(lookup->B_OK);
                   }});
    }
    // the warehouses where material 602 has an active stock record in company 1
    for (double chosen : kWarehouseChoices) {
        // The material cases above leave their switches and reports behind, so the warehouse part
        // starts from the reset data too.
        tests::adminExec(QString::fromUtf8(kMaterials));
        prepare(generation, {});
        QStringList rows;
        inItem(0, {[&](items::ItemEditor &f, db::Query &q) {
                       // Material 602 is blocked, so typing it raises this notice before the
                       // warehouse can be looked up.
                       dialogs().expectMessage(
                           Kind::Information, ui::ModalResult::Ok,
                           QStringLiteral(
                               "Código informado pertence a um material Bloqueado, verifique!"));
                       retype(f.DBEdit1, QStringLiteral("602"));
                       pressKey(f.DBEdit1, Qt::Key_Tab);
                       // Comes after the Tab because the warehouses offered depend on the material
                       // already being in the row.
                       click(f.b_almoxarifado);
                       dialogs().verifyAllShown();
                       // Sorted here and not in the dialog step, as the rows are complete once the
                       // click has returned.
                       rows.sort();
                       out << QStringLiteral("warehouse lookup, %1\n    %2\n")
                                      .arg(chosen ? QStringLiteral("%1 chosen").arg(chosen)
                                                  : QStringLiteral("cancelled"),
                                           rows.join(QStringLiteral("\n    "))) +
                                  rendered(f, q);
                   },
                   [&](items::ItemEditor &, db::Query &) {
                       TF_PesquisaGlobal *lookup = activeDialog<TF_PesquisaGlobal>();
                       ASSERT_TRUE(lookup);
                       // Reads the dialog's query directly, printing the second field before the
                       // first. The loop ends past the last row, so the chosen warehouse must be
                       // located again before OK is clicked.
                       db::Query &list = *lookup->Query;
                       for (list.first(); !list.eof(); list.next())
                           rows << list.field(1).asString() + QStringLiteral(" | ") +
                                       list.field(0).asString();
                       if (!chosen) {
                           click(lookup->B_Cancela);
                           return;
                       }
                       ASSERT_TRUE(list.locate(QStringLiteral("Código"), chosen));
                       click(lookup->B_OK);
                   }});
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Covers a code of the document's supplier, one of another supplier, a material without a
// warehouse and a stored row.
TEST_F(ItemMaterial, TheSupplierCodeExitUnified)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_supplier_unified"),
                                     supplierCases(browse::Generation::Unified)));
}

// Runs the same four entries in the classic header; none of them is limited to one generation.
TEST_F(ItemMaterial, TheSupplierCodeExitClassic)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_supplier_classic"),
                                     supplierCases(browse::Generation::Classic)));
}

// One golden holds both lookups, the material cases first and the two warehouse outcomes after
// them.
TEST_F(ItemMaterial, TheLookupsByClickUnified)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_lookups_unified"),
                                     lookupCases(browse::Generation::Unified)));
}

// The classic header goes through the same choices and cancellations, with its own golden for its
// own editor.
TEST_F(ItemMaterial, TheLookupsByClickClassic)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_lookups_classic"),
                                     lookupCases(browse::Generation::Classic)));
}

// F3 clicks the lookup button of its field when the button is enabled: on a stored row the
// material's and the warehouse's buttons are disabled.
TEST_F(ItemMaterial, F3OpensTheLookupOfItsField)
{
    // Expected results are class names as the meta-object reports them, so material and warehouse
    // lookups are told apart by their forms: TF_PesquisaGlobal2 for DBEdit1 and TF_PesquisaGlobal
    // for DBEdit11.
    struct
    {
        browse::Generation generation;
        double stored;
        const char *field;
        const char *opened; // the dialog's class, or "-"
    } cases[] = {
        {browse::Generation::Unified, 0, "DBEdit1", "TF_PesquisaGlobal2"},
        {browse::Generation::Unified, 960, "DBEdit1", "-"},
        // a stored item keeps its warehouse
        {browse::Generation::Unified, 960, "DBEdit11", "-"},
        {browse::Generation::Unified, 0, "DBEdit11", "TF_PesquisaGlobal"},
        {browse::Generation::Classic, 0, "DBEdit1", "TF_PesquisaGlobal2"},
        {browse::Generation::Classic, 960, "DBEdit1", "-"},
        {browse::Generation::Classic, 0, "DBEdit11", "TF_PesquisaGlobal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.stored ? " stored" : " new") +
                     (c.generation == browse::Generation::Classic ? " classic" : " unified"));
        tests::adminExec(QString::fromUtf8(kMaterials));
        prepare(c.generation, {});
        // Stays null until one of the two steps writes to it, which is how the first step learns
        // whether a dialog was opened.
        QString opened;
        // If F3 opens a dialog, the second step runs inside this key press and writes the class
        // name. If not, the key press returns at once, the text is still null and becomes "-".
        inItem(c.stored, {[&](items::ItemEditor &f, db::Query &) {
                              QWidget *field = f.findChild<QWidget *>(QString::fromLatin1(c.field));
                              focus(field);
                              pressKey(field, Qt::Key_F3);
                              if (opened.isNull())
                                  opened = QStringLiteral("-");
                          },
                          [&](items::ItemEditor &f, db::Query &) {
                              // When no lookup opened, this step runs with the editor itself as
                              // the active modal window and must leave the recorded "-" alone.
                              QWidget *dialog = QApplication::activeModalWidget();
                              if (dialog == &f)
                                  return;
                              opened = QString::fromLatin1(dialog->metaObject()->className());
                              // The dialog is cancelled so that the F3 key press in the first step
                              // can return; the two forms share no step here because each has its
                              // own cancel button.
                              if (auto *g1 = activeDialog<TF_PesquisaGlobal>())
                                  click(g1->B_Cancela);
                              else if (auto *g2 = activeDialog<TF_PesquisaGlobal2>())
                                  click(g2->B_Cancela);
                          }});
        // Compared after the editor and header have closed, so a mismatch does not leave a modal
        // window open.
        EXPECT_EQ(opened, QString::fromLatin1(c.opened));
    }
}

// Needs neither the screen nor the fixture data. Preparing a statement makes the server check its
// syntax, tables and columns without running it, which also reaches texts the cases above do not
// execute.
TEST(ItemMaterialSql, everyTextPreparesAgainstTheTemplate)
{
    // The connection belongs to this object, so it has to live until the check below is done.
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::materialsql::allTexts());
}

} // namespace
