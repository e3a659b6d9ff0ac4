/*
 * Builds a form that takes the place of the invoice header, so item code has the datasets, data
 * sources and discount edit it works against. The constructor wires the queries but leaves them
 * closed; openDocument then binds one document key to both and opens them. Rows come from the real
 * database, so loadItems, or another fixture, has to run before openDocument for there to be
 * anything to read. Item edits are cached and written by the two statements of the update object.
 */
#include "headerstandin.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>

namespace itemstest {

// Each object gets this form as parent, and the non-visual ones also get an object name, so they
// can be reached by name as well as through the members. No query is opened here, because the
// document key is not known yet.
HeaderStandIn::HeaderStandIn()
    : TF_DetailGrid2(nullptr, QStringLiteral("F_Nota_Entrada_Detalhe_Novo"))
{
    // a purchase category: it moves stock
    m_fields.Estoque = 1;
    Q_Nota_Entrada = new db::Query(this);
    Q_Nota_Entrada->setObjectName(QStringLiteral("Q_Nota_Entrada"));
    // The category is left-joined, so a document without one still gives its row, with
    // credito_ciap and categoria_nota_complemento null. transferencia is a count, hence 0 rather
    // than null when the document has no transfer.
    Q_Nota_Entrada->setSql(
        QStringLiteral("SELECT n.*, (SELECT count(*) FROM norva_mat.entrada_transferencia t WHERE "
                       "t.sequencial_nota_entrada = n.sequencial_nota_entrada) transferencia, "
                       "c.credito_ciap, c.nota_complemento categoria_nota_complemento FROM "
                       "norva_mat.nota_entrada n LEFT JOIN norva_mat.categoria_nota_entrada c ON "
                       "c.sequencial_categoria_entrada = n.sequencial_categoria_entrada WHERE "
                       "n.sequencial_nota_entrada = :sequencial"));
    DS_Nota_Entrada = new db::DataSource(this);
    DS_Nota_Entrada->setObjectName(QStringLiteral("DS_Nota_Entrada"));
    DS_Nota_Entrada->setDataSet(Q_Nota_Entrada);
    DBEdit8 = new ui::DBEdit(this, QStringLiteral("DBEdit8"));
    DBEdit8->setDataSource(DS_Nota_Entrada);
    DBEdit8->setDataField(QStringLiteral("DESCONTOS"));

    // Only the document is inner-joined; an item with an unknown material, warehouse or tax
    // situation still appears, with nulls in those columns. The NVL copies end in 1 because i.*
    // already returns the plain names, which may be null. The casts give the placeholder columns a
    // definite type and size.
    Q_Item_Entrada = new db::Query(this);
    Q_Item_Entrada->setObjectName(QStringLiteral("Q_Item_Entrada"));
    // the display columns the editor fills, as the header's item query has them
    Q_Item_Entrada->setSql(QStringLiteral(
        "SELECT i.*, m.utiliza_lote_validade, m.nome nome_material, CAST(NULL AS varchar(60)) "
        "desc_unidade_entrada, CAST(NULL AS varchar(12)) codigo_ncm, CAST(0 AS numeric(1)) "
        "possui_composicao, m.id_classificacao_fiscal, CAST(NULL AS varchar(60)) "
        "codigo_material_fornecedor, a.descricao nome_almoxarifado, n.codigo_empresa, "
        "n.total_produtos total_produtos_nota, n.descontos descontos_nota, "
        "n.despesas_acessorias despesas_acessorias_nota, n.frete frete_nota, "
        "NVL(i.liberado_valor_icms_nfe, 0) liberado_valor_icms_nfe1, "
        "NVL(i.liberado_valor_ipi_nfe, 0) liberado_valor_ipi_nfe1, "
        "NVL(i.liberado_valor_pis_nfe, 0) liberado_valor_pis_nfe1, "
        "NVL(i.liberado_valor_cofins_nfe, 0) liberado_valor_cofins_nfe1, "
        "NVL(i.liberado_valor_iss, 0) liberado_valor_iss1, NVL(i.libera_valor_desoneracao, 0) "
        "libera_valor_desoneracao1, st.codigo_tipo_tributacao, st.descricao "
        "descricao_situacao_tributaria, "
        "NVL(spc.possui_excecao_base_pis_cofins, 0) possui_excecao_base_pis_cofins, "
        "NVL(spc.deduz_icms_base_pis, 0) deduz_icms_base_pis, NVL(spc.deduz_icms_base_cofins, 0) "
        "deduz_icms_base_cofins, NVL(spc.deduz_fecp_base_pis, 0) deduz_fecp_base_pis, "
        "NVL(spc.deduz_fecp_base_cofins, 0) deduz_fecp_base_cofins, "
        "CAST(0 AS numeric(15, 2)) prev_valor_processo_principal, CAST(0 AS numeric(15, 2)) "
        "prev_valor_processo_adicional, CAST(0 AS numeric(15, 2)) prev_total_principal, "
        "CAST(0 AS numeric(15, 2)) prev_total_adicional, CAST(0 AS numeric(15, 2)) "
        "prev_total_geral, CAST(NULL AS numeric(1)) permitir_aliquotas_diversas, "
        "CAST(NULL AS varchar(100)) descricao_tipo_imposto, CAST(NULL AS varchar(200)) "
        "descricao_tipo_servico "
        "FROM norva_mat.item_entrada i JOIN norva_mat.nota_entrada n "
        "ON n.sequencial_nota_entrada = i.sequencial_nota_entrada LEFT JOIN "
        "norva_fis.situacao_tributaria st ON st.codigo_situacao_tributaria = "
        "i.codigo_situacao_tributaria LEFT JOIN norva_fis.situacao_tributaria_pis_cofins spc ON "
        "spc.codigo_situacao_pis_cofins = i.situacao_tributaria_pis LEFT JOIN norva_mat.material m "
        "ON m.codigo_material = i.codigo_material LEFT JOIN norva_mat.almoxarifado a ON "
        "a.codigo_almoxarifado = i.codigo_almoxarifado WHERE i.sequencial_nota_entrada = "
        ":sequencial_nota_entrada ORDER BY i.sequencial_item_entrada"));
    Upd_Item_Entrada = new db::UpdateSql(this);
    // Only the discount and the material reach the table; a change to another column of the row is
    // not stored by this statement. The row is found by its old key.
    Upd_Item_Entrada->setModifySql(QStringLiteral(
        "UPDATE norva_mat.item_entrada SET valor_desconto_item = :VALOR_DESCONTO_ITEM, "
        "codigo_material = :CODIGO_MATERIAL WHERE sequencial_item_entrada = "
        ":OLD_SEQUENCIAL_ITEM_ENTRADA"));
    // The new row must already carry its own key and the document's key, since neither is
    // generated here.
    Upd_Item_Entrada->setInsertSql(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
        "codigo_material, valor_desconto_item) VALUES (:SEQUENCIAL_ITEM_ENTRADA, "
        ":SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MATERIAL, :VALOR_DESCONTO_ITEM)"));
    // Posted rows stay in memory until the updates are applied, so a caller can edit items and
    // drop the changes with the table untouched.
    Q_Item_Entrada->setCachedUpdates(true);
    Q_Item_Entrada->setUpdateObject(Upd_Item_Entrada);
    DS_Item_Entrada = new db::DataSource(this);
    DS_Item_Entrada->setObjectName(QStringLiteral("DS_Item_Entrada"));
    DS_Item_Entrada->setDataSet(Q_Item_Entrada);

    // These sources have no dataset and no member pointing to them; the form owns them and they
    // can be found only by object name.
    for (const QString &name : childSourceNames())
        (new db::DataSource(this))->setObjectName(name);
}

// Can be called again to switch documents: both queries are closed before their parameter changes,
// then reopened. The item query is not linked to the document query, so the key must be given to
// both. An unknown key leaves both open and empty.
void HeaderStandIn::openDocument(double sequencialNotaEntrada)
{
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->paramByName(QStringLiteral("sequencial")).setValue(sequencialNotaEntrada);
    Q_Nota_Entrada->open();
    Q_Item_Entrada->close();
    Q_Item_Entrada->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(sequencialNotaEntrada);
    Q_Item_Entrada->open();
}

QStringList childSourceNames()
{
    // Qt compares object names case-sensitively, so the mixed spelling, such as ds_grid_tributacao
    // beside DS_Frete_Nota, has to be kept.
    return {QStringLiteral("DS_Frete_Nota"),
            QStringLiteral("DS_Ordem_Compra_Entregue"),
            QStringLiteral("DS_Outra_Tributacao"),
            QStringLiteral("ds_grid_tributacao"),
            QStringLiteral("DS_DistribuicaoCusto"),
            QStringLiteral("DS_HistoricoEquip"),
            QStringLiteral("ds_DocumentosRelacionados"),
            QStringLiteral("DS_NotaEntradaAnexos")};
}

// Replaces shared data: the cascade also empties the tables that reference the documents, and all
// companies are deleted. Documents go before companies so that none still refers to a company
// being removed.
void loadItems()
{
    // Each document has a discount of 11, while the items differ: document 1 has 5, 2.5 and null,
    // adding up to 7.5; document 2 has a single 9; document 3 has 0 and null, so no item there
    // carries a discount. An existing material 7 is kept as it is.
    tests::adminExec(QStringLiteral(R"SQL(
ALTER TABLE norva_mat.item_entrada ADD COLUMN IF NOT EXISTS valor_desconto_item numeric(15, 2);
TRUNCATE norva_mat.nota_entrada CASCADE;
DELETE FROM norva_fis.empresa;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'Frigorífico Um', 'MS');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, situacao, descontos)
VALUES (1, 1, 100, '1', 'A', 11), (2, 1, 200, '1', 'A', 11), (3, 1, 300, '1', 'A', 11);
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (7, 'Novilho')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, valor_desconto_item)
VALUES (101, 1, 7, 5), (102, 1, 7, 2.5), (103, 1, 7, NULL), (201, 2, 7, 9), (301, 3, 7, 0), (302, 3, 7, NULL);
)SQL"));
}

} // namespace itemstest
