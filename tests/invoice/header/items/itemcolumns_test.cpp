// The display columns of the items tab: each from its source, empty or 0 when the source is
// absent, and the items that are not listed (material or warehouse 0, or no such material).
#include <tests/invoice/header/support/headerscreen.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>

#include <gtest/gtest.h>

#include <map>

namespace headertest {
namespace {

// Document 1 (company 1, supplier 10, entity 1110) holds:
// - 9101: every source there: a return report item whose order ships the product in a
//   container, an asset with category, brand, model, cost object, place and aggregate, import
//   state, exporter and intermediary, withholding type, service and proceedings, a remittance,
//   ICMS and IPI situations of taxation type 2 (isentas) and a crediting PIS/COFINS situation;
// - 9102: a report item without container (the invoicing name), situations of type 3 (outras),
//   no credit, an origin rate of its own;
// - 9103: a material of seven digits in a warehouse of five with a long name (cut to 50),
//   without any other source;
// - 9104 to 9106: material 0, warehouse 0, a material that does not exist (none listed).
// Document 10 (company 1, entered before) holds material 701 too: its average cost counts both;
// document 5 (cancelled) holds it as well and counts in neither the cost nor the apuração views.
const char *const kFixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada IN (1, 5, 10);
DELETE FROM norva_mat.material WHERE codigo_material IN (0, 701, 702, 709, 1234567);
DELETE FROM norva_mat.almoxarifado WHERE codigo_almoxarifado IN (0, 1, 12345);
DELETE FROM norva_mat.unidade_medida WHERE codigo_unidade_medida IN ('UN', 'CX', 'KG');
DELETE FROM norva_fis.classificacao_fiscal WHERE id_classificacao_fiscal = 1;
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria IN ('000', '040', '090');
DELETE FROM norva_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi IN ('02', '49');
DELETE FROM norva_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins IN ('50', '70');
DELETE FROM norva_fis.base_credito_pis_cofins WHERE codigo_credito = 1;
DELETE FROM norva_fis.tipo_credito_pis_cofins WHERE codigo_credito = 101;
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao IN (1102, 2102);
DELETE FROM norva_fis.bem WHERE id_bem IN (1, 2);
DELETE FROM norva_fis.categoria WHERE id_categoria = 1;
DELETE FROM norva_fis.marca_bem WHERE id_marca_bem = 1;
DELETE FROM norva_fis.modelo_bem WHERE id_modelo_bem = 1;
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo = 1;
DELETE FROM norva_fis.local WHERE id_local = 1;
DELETE FROM norva_mat.estado WHERE uf = 'SP';
DELETE FROM norva_fis.tipo_imposto WHERE codigo_tipo_imposto = 5;
DELETE FROM norva_fis.v_reinf_classificacao_servicos WHERE codigo = 100000001;
DELETE FROM norva_mat.item_entrada_processo WHERE id_item_entrada_processo IN (1, 2, 3, 4);
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida = 1;
DELETE FROM norva_mat.material_fornecedor WHERE codigo_material IN (701, 702);
DELETE FROM norva_mat.nota_entrada_custo WHERE sequencial_nota_entrada IN (1, 10);
DELETE FROM norva_ven.boletim_ocorrencia_dev_item WHERE id_boletim_ocorrencia_dev IN (1, 2);
DELETE FROM norva_ven.container_produto WHERE sequencial_pedido IN (3001, 3002);
DELETE FROM norva_ven.composicao WHERE id_composicao = 1;
DELETE FROM norva_ven.produto WHERE sequencial_produto IN (801, 802, 803);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       utiliza_lote_validade)
VALUES (0, 'Material zero', 'UN', NULL, NULL), (701, 'Parafuso sextavado', 'UN', 1, 'S'),
       (702, 'Carne bovina', 'KG', NULL, 'N'), (1234567, 'Arame galvanizado', NULL, NULL, NULL);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (0, 1, 'Almoxarifado zero'), (1, 1, 'Central'), (12345, 1, 'Depósito de materiais de construção e acabamento civil');
INSERT INTO norva_mat.unidade_medida VALUES ('UN', 'Unidade'), ('CX', 'Caixa'), ('KG', 'Quilograma');
INSERT INTO norva_fis.classificacao_fiscal VALUES (1, '73181500', 'Parafusos', '7318.15.00');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1), ('040', 'Isenta', 2), ('090', 'Outras', 3);
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('02', 'Entrada isenta', 'E', 2), ('49', 'Outras entradas', 'E', 3);
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       possui_excecao_base_pis_cofins, deduz_icms_base_pis, deduz_icms_base_cofins, deduz_fecp_base_pis,
       deduz_fecp_base_cofins)
VALUES ('50', 'Operação com direito a crédito', 'E', 1, 1, NULL, 0, 1),
       ('70', 'Operação de aquisição sem direito a crédito', 'E', NULL, NULL, NULL, NULL, NULL);
INSERT INTO norva_fis.base_credito_pis_cofins VALUES (1, 'Aquisição de bens para revenda');
INSERT INTO norva_fis.tipo_credito_pis_cofins VALUES (101, 'Alíquota básica');
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao)
VALUES (1102, 'Compra para comercialização'), (2102, 'Compra de outro estado');
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao) VALUES (1, 501, 'Empilhadeira'), (2, 502, 'Galpão principal');
INSERT INTO norva_fis.categoria VALUES (1, 'Máquinas', 0);
INSERT INTO norva_fis.marca_bem VALUES (1, 10, 'Marca Norte');
INSERT INTO norva_fis.modelo_bem VALUES (1, 20, 1, 'Modelo Leve');
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao) VALUES (1, 'Produção');
INSERT INTO norva_fis.local VALUES (1, 'Galpão 2', 1);
INSERT INTO norva_mat.estado (uf, nome) VALUES ('SP', 'São Paulo');
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, permitir_aliquotas_diversas) VALUES (5, 'INSS', 1);
INSERT INTO norva_fis.v_reinf_classificacao_servicos VALUES (100000001, 'Limpeza, conservação ou zeladoria');
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, nota_saida) VALUES (1, 777);
INSERT INTO norva_mat.material_fornecedor VALUES (1, 701, 12, 'A-100'), (2, 701, 10, 'B-200'), (3, 701, 11, 'Z-999'),
       (4, 702, 11, 'K-1');
INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, codigo_conta_contabil)
VALUES (2, 1, 4002), (1, 1, 4001), (3, 10, 4999);
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev IN (1, 2);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao, sequencial_nota_entrada)
VALUES (1, 3001, 'I', 1), (2, 3002, 'P', 1);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao_exportacao, descricao_faturamento)
VALUES (801, 701, 'HEX SCREW', 'PARAFUSO SEXTAVADO 1/4'), (802, 702, 'BEEF', 'CARNE BOVINA RESFRIADA'),
       (803, 701, 'SCREW, OTHER', 'PARAFUSO OUTRO');
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev,
       sequencial_produto, sequencial_pedido)
VALUES (11, 1, 803, 3001), (12, 1, 801, 3001), (21, 2, 802, 3002);
-- the order ships product 801 in a container; 803, the report's first item of the material, not
INSERT INTO norva_ven.container_produto (id_container_produto, sequencial_pedido, sequencial_produto)
VALUES (1, 3001, 801), (2, 3002, 803);
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material) VALUES (1, 801, 702);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_unidade_medida, unidade_entrada, quantidade, valor_unitario, valor_total,
       codigo_natureza_operacao, codigo_situacao_tributaria, situacao_tributaria_ipi, situacao_tributaria_pis,
       codigo_base_credito, codigo_tipo_credito, credita_pis, credita_cofins, base_calculo_pis, valor_pis_nfe,
       base_calculo_cofins, valor_cofins_nfe, id_bem, id_categoria_bem, id_marca_bem, id_modelo_bem,
       codigo_objeto_custo_bem, id_local_bem, id_agregado, id_boletim_ocorrencia_dev, uf_desembaraco,
       id_entidade_exportador, import_id_entidade_inter, imprime_obs_cst_icms_nota, codigo_tipo_imposto,
       codigo_tipo_servico, sequencial_nota_saida, diferencial_aliquota, aliquota_icms_interno,
       aliquota_estado_origem)
VALUES (9101, 1, 701, 1, 'UN', 'CX', 10, 2.5, 25, 1102, '040', '02', '50', 1, 101, 1, 1, 25, 0.41, 25, 1.9,
        1, 1, 1, 1, 1, 1, 2, 1, 'SP', 1111, 1110, '000', 5, 100000001, 1, 6, 18, NULL),
       (9102, 1, 702, 1, 'KG', 'KG', 4, 30, 120, 2102, '090', '49', '70', NULL, NULL, 0, 0, 120, 0, 120, 0,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 6, 18, 4),
       (9103, 1, 1234567, 12345, NULL, NULL, 1, 9, 9, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL),
       (9201, 10, 701, 1, 'UN', 'UN', 30, 4.5, 135, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL),
       (9501, 5, 701, 1, 'UN', 'UN', 50, 100, 5000, NULL, '040', '02', '50', NULL, NULL, 1, 1, 5000, 82.5,
        5000, 380, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado)
VALUES (9104, 1, 0, 1), (9105, 1, 701, 0), (9106, 1, 709, 1);
INSERT INTO norva_mat.item_entrada_processo (id_item_entrada_processo, sequencial_item_entrada, tipo, valor)
VALUES (1, 9101, 'P', 10), (2, 9101, 'P', 5), (3, 9101, 'A', 3), (4, 9102, 'X', 99);
)SQL";

// The columns the query adds to the stored row, in the order the item dataset lists them.
const char *const kDisplayColumns[] = {"SELECIONADO",
                                       "MATERIAL.CODIGO_MATERIAL",
                                       "A.CODIGO_ALMOXARIFADO",
                                       "UM.CODIGO_UNIDADE_MEDIDA",
                                       "I.VALOR_TOTAL",
                                       "NOME_MATERIAL",
                                       "MATERIAL",
                                       "ALMOXARIFADO",
                                       "UNIDADE_ESTOQUE",
                                       "UTILIZA_LOTE_VALIDADE",
                                       "ID_CLASSIFICACAO_FISCAL",
                                       "CODIGO_NCM",
                                       "NOME_ALMOXARIFADO",
                                       "CUSTO_MEDIO",
                                       "CODIGO_MATERIAL_FORNECEDOR",
                                       "CODIGO_EMPRESA",
                                       "CODIGO_FORNECEDOR",
                                       "TOTAL_PRODUTOS_NOTA",
                                       "DESCONTOS_NOTA",
                                       "DESPESAS_ACESSORIAS_NOTA",
                                       "FRETE_NOTA",
                                       "DESCRICAO_SITUACAO_TRIBUTARIA",
                                       "CODIGO_TIPO_TRIBUTACAO",
                                       "DESCRICAO_SITUACAO_IPI",
                                       "DESCRICAO_NATUREZA_OPERACAO",
                                       "CODIGO_BEM",
                                       "DESC_CATEGORIA",
                                       "CALCULAR_DEPRECIACAO",
                                       "CODIGO_MARCA_BEM",
                                       "DESC_MARCA_BEM",
                                       "CODIGO_MODELO_BEM",
                                       "DESC_MODELO_BEM",
                                       "DESC_OBJETO_CUSTO",
                                       "DESC_LOCAL",
                                       "CODIGO_AGREGADO",
                                       "DESC_AGREGADO",
                                       "DESC_BOLETIM",
                                       "descricao_Base_credito",
                                       "descricao_tipo_credito",
                                       "descricao_situacao_pis_cofins",
                                       "UF_DESEMBARACO_DESCRICAO",
                                       "CODIGO_FORNECEDOR_EXPORTADOR",
                                       "RAZAO_FORNECEDOR_EXPORTADOR",
                                       "ID_FORNECEDOR_EXPORTADOR",
                                       "DESC_UNIDADE_ENTRADA",
                                       "DESC_CST_OBS_ICMS",
                                       "ID_ENTIDADE_INTERMEDIADOR",
                                       "NOME_INTERMEDIADOR",
                                       "POSSUI_COMPOSICAO",
                                       "DESCRICAO_TIPO_IMPOSTO",
                                       "PERMITIR_ALIQUOTAS_DIVERSAS",
                                       "DESCRICAO_TIPO_SERVICO",
                                       "PREV_VALOR_PROCESSO_PRINCIPAL",
                                       "PREV_VALOR_PROCESSO_ADICIONAL",
                                       "PREV_TOTAL_PRINCIPAL",
                                       "PREV_TOTAL_ADICIONAL",
                                       "PREV_TOTAL_GERAL",
                                       "NOTA_REMESSA",
                                       "VALOR_ICMS_ISENTAS",
                                       "VALOR_ICMS_OUTRAS",
                                       "VALOR_IPI_ISENTAS",
                                       "VALOR_IPI_OUTRAS",
                                       "VALOR_PIS_MI",
                                       "VALOR_PIS_NT",
                                       "VALOR_PIS_EX",
                                       "VALOR_COFINS_MI",
                                       "VALOR_COFINS_NT",
                                       "VALOR_COFINS_EX",
                                       "BASE_PIS_MI",
                                       "BASE_PIS_NT",
                                       "BASE_PIS_EX",
                                       "BASE_COFINS_MI",
                                       "BASE_COFINS_NT",
                                       "BASE_COFINS_EX",
                                       "BASE_CREDITO_PIS",
                                       "VALOR_CREDITO_PIS",
                                       "BASE_CREDITO_COFINS",
                                       "VALOR_CREDITO_COFINS",
                                       "CODIGO_CONTA_CONTABIL",
                                       "POSSUI_EXCECAO_BASE_PIS_COFINS",
                                       "DEDUZ_ICMS_BASE_PIS",
                                       "DEDUZ_ICMS_BASE_COFINS",
                                       "DEDUZ_FECP_BASE_PIS",
                                       "DEDUZ_FECP_BASE_COFINS",
                                       "ALIQUOTAESTADOORIGEM"};

// Renders the items tab as plain text, so that one golden comparison covers every display column
// of a document at once. Listing, opening and tab clicks are left to the base class; this class
// adds the walk over the item dataset and keeps no data between calls. kDisplayColumns decides
// what is printed and in which order, so a column newly added to the query is not covered until
// its name stands in that array.
class ItemColumns : public HeaderScreen
{
protected:
    /// The items tab of the document as the header shows it: per item (in key order) each
    /// display column with the text the dataset gives it.
    QString itemsTab(double company, double key)
    {
        // alter below receives just the document key, not the company, so the company has to be
        // chosen here first. Doing it inside the helper means that each call sets up its own
        // listing instead of leaning on what an earlier call left on the screen.
        listCompany(company);
        // Declared outside the step because the step fills it by reference and it is read after
        // alter has returned. The map sorts by item key, so the text does not depend on the order
        // in which the query returns the rows: if 9103 came first, it would still print after 9101
        // and 9102. If a key came twice, the later row's text would replace the earlier one.
        std::map<qint64, QString> rows;
        // The second argument is a braced list of steps, here with a single one. The lambda holds
        // rows by reference, so it may run only while this call of itemsTab is active. The screen
        // pointer e is likewise used when the step runs, not when the list is built.
        alter(key, {[&] {
                  // The tab is selected before anything is read, so that the texts are those of
                  // the dataset with the items tab showing. Reading first would render whatever
                  // state the dataset had before the click.
                  clickTab(e->TabSheetItens);
                  // This is the screen's own dataset, not a second query with the same SQL, so the
                  // test sees the fields as the screen has them set up. The pointer is borrowed:
                  // nothing here frees it, and it is not kept beyond the step.
                  db::Query *q = e->Q_Item_Entrada;
                  // The cursor can stand on any row after the tab click, so first() is needed to
                  // avoid skipping items. The loop moves the screen's own cursor and leaves it at
                  // the end, without putting it back. With no listed items the body does not run
                  // and rows stays empty; for document 1 it should run three times, although the
                  // fixture inserts six items.
                  for (q->first(); !q->eof(); q->next()) {
                      // A new list for each row, so that the lines of one item do not run on into
                      // the next.
                      QStringList lines;
                      // The array, not the dataset's field list, drives this loop, which keeps the
                      // line order fixed. Both values go into one arg call, which fills %1 and %2
                      // in a single pass: a display text that itself contained %1 would stay as it
                      // is, whereas two chained calls could replace it. displayText gives the
                      // formatted text, so a changed display format alters the golden even when
                      // the value behind it is the same.
                      for (const char *name : kDisplayColumns)
                          lines << QStringLiteral("  %1: %2")
                                       .arg(QLatin1String(name),
                                            q->fieldByName(QLatin1String(name)).displayText());
                      // The key is read as a 64-bit integer to match the map's key type. The join
                      // puts line breaks between the column lines but none after the last, because
                      // the breaks between items and at the end of the document are added further
                      // down.
                      rows[q->fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asLargeInt()] =
                          lines.join(QLatin1Char('\n'));
                  }
              }});
        // Collects one block per item. Joining the blocks afterwards, rather than appending a line
        // break to each, keeps an extra empty line from appearing after the last item.
        QStringList out;
        // Plus binds tighter than the stream operator, so heading and column lines enter the list
        // as one entry. The column text is appended after arg has run on the heading, so percent
        // signs in the data are not taken for placeholders.
        for (const auto &[item, text] : rows)
            out << QStringLiteral("item %1\n").arg(item) + text;
        // The key is a double, and arg prints 1.0 as 1 and 5.0 as 5, so the headings read
        // "document 1" and "document 5". The final line break separates this document from the
        // next when two results are concatenated. A document without listed items still yields its
        // heading followed by an empty line, so it remains visible in the golden.
        return QStringLiteral("document %1\n").arg(key) + out.join(QLatin1Char('\n')) +
               QLatin1Char('\n');
    }
};

// The fixture data is laid out so that a wrong match shows in the text. Material 701 has three
// supplier codes, and the one for supplier 10, B-200, is neither the first nor the last row.
// Material 702 has a code for supplier 11 only, so 9102 has none to show. The process rows of 9101
// are 10 and 5 of type P, together 15, and 3 of type A, while 9102 has a 99 of type X, which
// belongs to neither.
TEST_F(ItemColumns, EachDisplayColumnFromItsSourceAndOnlyListedItems)
{
    // Has to run before the first itemsTab call, which reads these rows. The script deletes its
    // keys before inserting them, so it can be repeated on the same database. It adds items but no
    // rows for documents 1, 5 and 10 themselves, so those must already exist. The decoding must be
    // UTF-8 because of the accented names: the long warehouse name has 54 characters, but read as
    // Latin-1 its three accented letters would become two characters each, making 57 and shifting
    // the cut at 50.
    tests::adminExec(QString::fromUtf8(kFixture));
    // Document 5 is rendered as well to show what a cancelled document displays. Its item 9501 has
    // the same material, tax situations and credit flags as 9101, so differences in the tax
    // columns come from the amounts or from the document, not from the codes. C++ does not fix
    // which operand of the plus is evaluated first, so neither call may rely on the other having
    // run; the text has document 1 first in either case.
    const QString rendering = itemsTab(1, 1) + itemsTab(1, 5);
    // This is the test's sole check, so a single differing character in any column fails it.
    // Changes to the fixture values, to the names or order in kDisplayColumns, or to the line
    // layout in itemsTab all change the rendering, and the golden named here has to be updated
    // along with them.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/header"),
                                     QStringLiteral("itemcolumns"), rendering));
}

} // namespace
} // namespace headertest
