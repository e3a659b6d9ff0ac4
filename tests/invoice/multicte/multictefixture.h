#pragma once

// The rows the Multi CTe batch reads, shared by its tests and its benchmark (on the save's fixture:
// company 73, carrier 931 of MT, category 31, account 4101, cost object 55).

#include <QString>

namespace multicte {

/// The batch on for companies 1 and 73; company 73's settings (categories 9931 and 9932, which do
/// not exist, account 4101, cost object 55) and its e-document settings; the automatic rules
/// started 30 days ago; no batch rows, and the destined document of the sample CT-e 777.
inline QString lote()
{
    return QStringLiteral(R"SQL(
TRUNCATE norva_nfe.parametros, norva_ven.item_multicte, norva_ven.multicte_complementar,
         norva_fis.mde_consultaretorno;
INSERT INTO norva_nfe.parametros (codigo_empresa, xml_usuario, xml_host, xml_porta, xml_grupo,
       edoc_delimitador, identificacao_ambiente_nfe)
VALUES (73, 'edoc', '127.0.0.1', 1, 'grupo', '|', 2);
DELETE FROM norva_ven.parametros WHERE codigo_empresa IN (1, 73);
INSERT INTO norva_ven.parametros (codigo_empresa, ativar_integracao_multi_cte) VALUES (1, 1);
INSERT INTO norva_ven.parametros (codigo_empresa, ativar_integracao_multi_cte, multicte_categoria,
       multicte_comp_categoria, multicte_conta_contabil, multicte_objeto_custo)
VALUES (73, 1, 9931, 9932, 4101, 55);
UPDATE norva.config_norva SET inicio_imposto_entrada_auto = current_date - 30;
-- the complementary rows are listed with their destined document
INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, chave, dhemi,
       tipo_consulta, serie, nnf, situacao_nfe, valor_total, cnpj_emitente, nome_emitente)
VALUES (7925, 73, '35240299888777000166570010000007771000007773', current_date, 'CTE', '1', 777,
        'AUTORIZADA', 1500, '99888777000166', 'Transportes Rápidos Ltda');
)SQL");
}

/// The carrier's state to the company's: automatic rules of category 31 for ICMS, IPI and
/// PIS/COFINS, the toll learned as a material of its own; the batch's category 31, a service that
/// relates the documents a CT-e carries.
inline QString regrasDoFrete()
{
    return QStringLiteral(R"SQL(
DELETE FROM norva_fis.parametro_imp_ent_icms WHERE sequencial_categoria_entrada = 31;
DELETE FROM norva_fis.parametro_imp_ent_ipi WHERE sequencial_categoria_entrada = 31;
DELETE FROM norva_fis.parametro_imp_ent_piscofins WHERE sequencial_categoria_entrada = 31;
INSERT INTO norva_fis.parametro_imp_ent_icms (id_parametro_imp_ent_icms, sequencial_categoria_entrada,
       uf_origem, uf_destino, data_inicial, codigo_natureza_operacao, codigo_situacao_tributaria, aliquota,
       aliquota_reducao, credita_icms, credita_icms_st, credita_diferencial_aliquota, difal_forma_calculo,
       usuario_criacao, data_criacao)
VALUES (7930, 31, 'MT', 'SP', current_date - 60, 2353, '000', 12, 0, 1, 0, 0, 'U', 'MARIA', current_date - 60);
INSERT INTO norva_fis.parametro_imp_ent_ipi (id_parametro_imp_ent_ipi, sequencial_categoria_entrada,
       data_inicial, codigo_situacao_tributaria, aliquota, credita_ipi, usuario_criacao, data_criacao)
VALUES (7931, 31, current_date - 60, '03', 0, 0, 'MARIA', current_date - 60);
INSERT INTO norva_fis.parametro_imp_ent_piscofins (id_parametro_imp_ent_piscofins,
       sequencial_categoria_entrada, data_inicial, codigo_situacao_tributaria, codigo_base_credito,
       codigo_tipo_credito, aliquota_pis, aliquota_cofins, credita_pis, credita_cofins,
       usuario_criacao, data_criacao)
VALUES (7932, 31, current_date - 60, '50', 0, 0, 1.65, 7.6, 1, 1, 'MARIA', current_date - 60);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (2353, 'Aquisição de serviço de transporte', 'Aquisição de transporte', 'FE', 'E')
ON CONFLICT DO NOTHING;
DELETE FROM norva_mat.estoque WHERE codigo_material = 3108;
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material = 3108;
DELETE FROM norva_mat.material WHERE codigo_material = 3108;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
VALUES (3108, 'PEDAGIO SOBRE COMPRAS', 'UN', 90, 'D', 0, 7301);
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
       unidade_default) VALUES (3108, 'UN', 1, 1);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado) VALUES (3108, 7301);
INSERT INTO norva_mat.parametro_import_xml_cte VALUES (93102, 31, 'PEDAGIO', 3108, 'UN', '000', 12,
       '03', 0, '50', 1.65, 7.6);
UPDATE norva_ven.parametros SET multicte_categoria = 31 WHERE codigo_empresa = 73;
-- a freight is a service: its value is the document's services total; the documents it carries
-- are related to the invoice
UPDATE norva_mat.categoria_nota_entrada SET servicos = 1, relacionar_documentos = 1
 WHERE sequencial_categoria_entrada = 31;
)SQL");
}

} // namespace multicte
