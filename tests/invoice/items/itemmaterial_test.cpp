// The item's material, supplier code and warehouse as the user meets them in both headers:
// a material typed and tabbed out of on a new or stored item, the supplier's product code, the
// material and warehouse lookups by click and by F3; every text of theirs prepares.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemmaterialsql.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using Kind = ui::MessageKind;

// Document 1 (company 1, supplier 10) delivers an order whose line of material 601 is in boxes.
// 601 has its own warehouse, a composed product, two conversion units and the supplier's code
// BG-01; 602 is blocked, keeps its own warehouse in company 2 and is stocked in 73 and 74 (71
// inactive), its product under PIS/COFINS substitution; 603 has no warehouse at all; 604 is a
// service; 605 has batches and IVA data; 606 keeps only company 2's warehouse.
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
UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 0;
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
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
VALUES (601, 71, 1), (601, 73, 1), (602, 71, 0), (602, 74, 1), (602, 73, 1), (604, 71, 1),
       (605, 71, 1), (606, 72, 1);
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao)
VALUES (601, 'PT', 6), (601, 'CX', 12);
INSERT INTO norva_mat.material_fornecedor (id_material_fornecedor, codigo_material, codigo_fornecedor,
       codigo_material_fornecedor)
VALUES (6011, 601, 10, 'BG-01'), (6021, 602, 11, 'VM-02');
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
       codigo_almoxarifado, quantidade_conversao, quantidade_und, aplicacao_direta)
VALUES (960, 1, 601, 73, 2, 2, 0);
)SQL";

// A partial return report of order 900 received by document 1 (listed by the header), an excluded
// one (not listed), a line of material 601's product and the order's container with that product.
const char *const kPartialReport = R"SQL(
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, sequencial_pedido)
VALUES (6100, 1, 4410, 900);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao,
       sequencial_nota_entrada)
VALUES (81, 900, 'P', 1))SQL";
const char *const kExcludedReport = R"SQL(
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao,
       sequencial_nota_entrada)
VALUES (81, 900, 'R', 1))SQL";
const char *const kReportLine = R"SQL(
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item,
       id_boletim_ocorrencia_dev, sequencial_produto, sequencial_pedido)
VALUES (811, 81, 6010, 900))SQL";
const char *const kContainer = R"SQL(
INSERT INTO norva_ven.container_produto (id_container_produto, sequencial_pedido, sequencial_produto)
VALUES (6101, 900, 6010))SQL";

struct Message
{
    Kind kind;
    const char *text;
};

class ItemMaterial : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kMaterials));
        if (!F_PesquisaGlobal) {
            m_pesquisa.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
            F_PesquisaGlobal = m_pesquisa.get();
        }
        if (!F_PesquisaGlobal2) {
            m_pesquisa2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa2.get();
        }
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        if (m_pesquisa)
            F_PesquisaGlobal = nullptr;
        if (m_pesquisa2)
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa.reset();
        m_pesquisa2.reset();
    }

    header::HeaderContext &context() const
    {
        return classic ? static_cast<header::HeaderContext &>(*classic) : *e;
    }
    items::ItemEditor *editor() const
    {
        return classic ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                       : F_Nota_Entrada_Detalhe_Item_Novo;
    }

    /// Runs sql (as the schema owner), then lists company 1 in the browse of generation again, so
    /// that the document row and the configuration are read anew.
    void prepare(browse::Generation generation, const std::vector<const char *> &sql)
    {
        for (const char *text : sql)
            tests::adminExec(QString::fromUtf8(text));
        listCompany(1, generation);
        db::Query *config = context().configNorva();
        config->close();
        config->open();
    }

    /// "&Altera" on document 1, then "Adiciona" (stored 0) or "Modifica" on item stored; inside
    /// runs in the item editor with its call record cleared, which is left without saving.
    void inItem(double stored, const std::function<void(items::ItemEditor &, db::Query &)> &inside)
    {
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        TF_DetailGrid2 *header = classic ? static_cast<TF_DetailGrid2 *>(classic) : e;
        db::Query &q = classic ? *classic->Q_Item_Entrada : *e->Q_Item_Entrada;
        std::vector<Step> steps{
            [&] {
                clickTab(classic ? classic->TabSheetItens : e->TabSheetItens);
                if (stored) {
                    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), stored));
                    click(classic ? classic->b_modifica_item : e->b_modifica_item);
                } else {
                    click(classic ? classic->b_add_item : e->b_add_item);
                }
            },
            [&] {
                items::ItemEditor *f = editor();
                ASSERT_TRUE(f && f->isShowingModal());
                showAndActivate(f);
                f->chamadas.clear();
                inside(*f, q);
                if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
                    q.cancel();
                q.cancelUpdates();
                click(f->B_Sair);
            },
            [header] {
                if (header->isShowingModal())
                    click(header->B_Sair);
            }};
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { header->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }

    /// What the exits left: the row's columns they write, the pages and boxes they switch, the
    /// unit list, the focus and the neighbouring routines called.
    static QString rendered(items::ItemEditor &f, db::Query &q)
    {
        QStringList columns;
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
        QStringList unidades;
        if (f.Q_Unidade->isActive())
            for (f.Q_Unidade->first(); !f.Q_Unidade->eof(); f.Q_Unidade->next())
                unidades
                    << f.Q_Unidade->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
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
        for (const QString &c : f.chamadas)
            for (const char *routine : {"DBEditRubroExit", "VerificaAplicacaoDireta",
                                        "AtualizaDiferencialAliquota", "MarcaCreditoDiferencial"})
                if (c.startsWith(QLatin1String(routine)))
                    calls << c;
        const QWidget *focused = f.focusWidget();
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

    QString exitCases(browse::Generation generation);

    std::unique_ptr<TF_PesquisaGlobal> m_pesquisa;
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa2;
};

struct ExitCase
{
    const char *name;
    /// Run before the document is listed.
    std::vector<const char *> sql = {};
    /// The item "Modifica" opens; 0: a new one.
    double stored = 0;
    /// Typed into the boxes field first (another change of the row).
    const char *boxes = nullptr;
    /// Typed into the material field before tabbing out of it; nullptr: only focus and tab.
    const char *typed = nullptr;
    std::vector<Message> messages = {};
    /// Only in the unified header: the classic one lists no return reports.
    bool unifiedOnly = false;
};

const char *const kParaguai = "UPDATE norva.config_norva SET codigo_pais_empresa = 5860";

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
    QStringList out;
    for (const ExitCase &c : kExitCases) {
        if (c.unifiedOnly && generation == browse::Generation::Classic)
            continue;
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kMaterials));
        prepare(generation, c.sql);
        inItem(c.stored, [&](items::ItemEditor &f, db::Query &q) {
            // the unit list the previous item left
            f.Q_Unidade->close();
            for (const Message &m : c.messages)
                dialogs().expectMessage(m.kind, ui::ModalResult::Ok, QString::fromUtf8(m.text));
            if (c.boxes) {
                // leaving the material field for the boxes runs its exit on the unchanged row
                retype(f.findChild<QWidget *>(QStringLiteral("DBEdit19")),
                       QString::fromUtf8(c.boxes));
                f.chamadas.clear();
            }
            if (c.typed)
                retype(f.DBEdit1, QString::fromUtf8(c.typed));
            else
                focus(f.DBEdit1);
            pressKey(f.DBEdit1, Qt::Key_Tab);
            dialogs().verifyAllShown();
            out << QString::fromUtf8(c.name) + QLatin1Char('\n') + rendered(f, q);
        });
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

TEST_F(ItemMaterial, TheMaterialExitUnified)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_exit_unified"),
                                     exitCases(browse::Generation::Unified)));
}

TEST_F(ItemMaterial, TheMaterialExitClassic)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemmaterial_exit_classic"),
                                     exitCases(browse::Generation::Classic)));
}

TEST(ItemMaterialSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::materialsql::allTexts());
}

} // namespace
