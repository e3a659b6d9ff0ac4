/*
 * Rebuilds the rows that the browse tests read, with one SQL script run through the administrative
 * connection. The script empties the tables first, then inserts the reference rows, parties and
 * categories, then the documents, and last the rows that point at documents by key or access key.
 * Dates are counted back from the server's current_date, so a document stays the same number of
 * days old on whatever day the tests run. The login name comes from the environment and is placed
 * into the script, so that the permission rows belong to that login.
 */
#include "fixture.h"

#include <tests/support/db_environment.h>

#include <QProcessEnvironment>

namespace browsetest {

// The upper-case form is what goes into the company and category permission rows, so a different
// spelling here would leave the login without its permissions. An unset PGUSER gives an empty
// string.
QString loginName()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("PGUSER")).toUpper();
}

// It can run before a suite or before each test: the clearing statements at the top remove what an
// earlier load left, so the fixed keys can be inserted again without clashing. Documents are
// cleared before the companies they name. After setval the next generated key is 1001, well above
// the keys given by hand.
void loadFixture()
{
    // arg() replaces each '%1', so this one value fills three permission rows: companies 1 and 2,
    // and category 2. Company 3 and category 3 get none, which is what keeps documents 13 and 12
    // out of the lists.
    const QString user = loginName();
    // Document columns are computed from the short tuples. Tuple 3 gives a total of 100 * 3 = 300;
    // tuple 15 has 0 days and 10 hours, so it was entered at 10:00 today. The access key joins a
    // 25-digit prefix, the number padded to nine digits and a 10-digit ending, 44 in all; number
    // 1212 of document 2 gives exactly the key of the first mde_consultaretorno row. Document 9
    // keeps the letter D but carries a discharge date.
    tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva_mat.nota_entrada CASCADE;
TRUNCATE norva_mat.categoria_nota_entrada, norva_mat.categoria_entrada_usuario, norva_mat.fornecedor,
         norva_mat.nota_entrada_parametros, norva_mat.ordem_compra_entregue, norva_fin.cliente,
         norva_fis.pais, norva_fis.mde_consultaretorno, norva_fis.mde_xmlnfe, norva_nfe.nota_fiscal,
         norva_nfe.historico_manifesto, norva_ven.parametros, norva_ven.devolucao_cliente,
         norva_ven.item_multicte, norva_ven.multicte_complementar, norva_ven.boletim_ocorrencia_dev,
         norva.empresa_usuario, norva.config_norva, norva_fis.modelo_documento_efd;
-- the cattle orders a test linked, which no foreign key ties to the documents
TRUNCATE norva_mat.nota_entrada_ordem_compra_gado;
DELETE FROM norva_fis.empresa;
SELECT setval('norva_mat.sq_nota_entrada', 1000);
INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (1);
UPDATE norva_nfe.situacao_descricao SET descricao = '* Divergentes', cor_label = 'clRed' WHERE tipo = 'TELAS' AND situacao = 'I';
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao)
VALUES (1, '55', 'NOTA FISCAL ELETRÔNICA'), (2, '57', 'CONHECIMENTO DE TRANSPORTE ELETRÔNICO');
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil'), (2, 598, 'Uruguai');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais)
VALUES (1, 'Frigorífico Um', 'MS', 1), (2, 'Frigorífico Dois', 'UY', 2), (3, 'Frigorífico Três', 'SP', 1);
INSERT INTO norva.empresa_usuario (usuario, codigo_empresa) VALUES ('%1', 1), ('%1', 2);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, imprime_nota_devolucao, ativa)
VALUES (1, 'Compra', 0, 0, 1), (2, 'Compra restrita permitida', 1, 1, 1), (3, 'Compra restrita', 1, 0, 1);
INSERT INTO norva_mat.categoria_entrada_usuario (sequencial_categoria_entrada, usuario) VALUES (2, '%1');
DELETE FROM norva_ven.entidade WHERE id_entidade IN (1110, 1111, 1120) OR codigo_entidade IN (10, 11, 20);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (10, 1110, 'D''AVILA CARNES LTDA', '1', '12345678000195'), (11, 1111, 'BOA VISTA PECUARIA', '1', '23456789000106'),
       (20, 1120, 'MERCADO O''HARA', '1', '34567890000117');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, id_entidade)
VALUES (10, 'D''AVILA CARNES LTDA', '12345678000195', 'MS', 'A', 1110), (11, 'BOA VISTA PECUARIA', '23456789000106', 'MT', 'A', 1111);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, id_entidade) VALUES (20, 'MERCADO O''HARA', '34567890000117', 'SP', 1120);
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao) VALUES (1, 2, 0, 'A');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, codigo_cliente, chave_acesso_nfe, data_entrada, data_emissao, data_baixa_divergencia,
       importada, valor_total, id_nota_fiscal, numero_documento, id_modelo_documento_efd)
SELECT d.k, d.empresa, d.numero, '1', d.categoria, d.situacao, d.origem, 1, d.fornecedor, d.cliente,
       '5026121234567800019555001' || lpad(CAST(d.numero AS text), 9, '0') || '1000000010',
       current_date - d.dias + d.hora * interval '1 hour', current_date - d.dias, CASE WHEN d.baixada THEN current_date END,
       d.importada, 100 * d.k, d.nfe, d.numero, 1
  FROM (VALUES
    ( 1, 1,  120, 1, 'A', 'M', 10, NULL,  1, 0, false, 0, NULL),
    ( 2, 1, 1212, 1, 'D', 'D', 10, NULL,  5, 0, false, 0, 1),
    ( 3, 2,  300, 1, 'V', 'R', 11, NULL, 10, 0, false, 1, NULL),
    ( 4, 1,  400, 1, 'F', 'A', 11, NULL,  3, 0, false, 0, NULL),
    ( 5, 1,  500, 1, 'C', 'M', 11, NULL,  3, 0, false, 0, NULL),
    ( 6, 2,  600, 1, 'R', 'M', 11, NULL,  3, 0, false, 0, NULL),
    ( 7, 1,  700, 1, 'O', 'M', 11, NULL,  3, 0, false, 0, NULL),
    ( 8, 1,  800, 1, 'L', 'M', 11, NULL,  3, 0, false, 0, NULL),
    ( 9, 1,  912, 1, 'D', 'M', NULL, 20,  3, 0, true,  0, NULL),
    (10, 1, 1000, 1, 'A', 'M', 10, NULL, 90, 0, false, 0, NULL),
    (11, 1, 1100, 2, 'A', 'M', 10, NULL,  2, 0, false, 0, NULL),
    (12, 1, 1200, 3, 'A', 'M', 10, NULL,  2, 0, false, 0, NULL),
    (13, 3, 1300, 1, 'A', 'M', 10, NULL,  2, 0, false, 0, NULL),
    (14, 1, 1400, 1, 'A', 'M', 10, NULL,  2, 0, false, 0, NULL),
    (15, 1, 1500, 1, 'A', 'M', 10, NULL,  0, 10, false, 0, NULL),
    (16, 1, 1600, 1, 'A', 'X', 10, NULL,  2, 0, false, 0, NULL)
  ) AS d(k, empresa, numero, categoria, situacao, origem, fornecedor, cliente, dias, hora, baixada, importada, nfe);
INSERT INTO norva_ven.devolucao_cliente (id_devolucao_cliente, sequencial_nota_entrada) VALUES (1, 14);
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento)
SELECT chave_acesso_nfe, e FROM norva_mat.nota_entrada, (VALUES ('2'), ('CO')) v(e) WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, chave, dhemi, tipo_consulta, nnf, cnpj_emitente, nome_emitente, valor_total)
VALUES (1, 1, '50261212345678000195550010000012121000000010', current_date - 1, 'NFE', 1212, '12345678000195', 'D''AVILA CARNES LTDA', 10),
       (2, 1, '50261223456789000106570010000000771000000077', current_date - 2, 'CTE', 77, '23456789000106', NULL, NULL),
       (3, 1, '50261223456789000106570010000000881000000088', current_date - 90, 'CTE', 88, '23456789000106', 'BOA VISTA PECUARIA', 5),
       (4, 2, '50261223456789000106570010000000991000000099', current_date - 1, 'CTE', 99, '23456789000106', 'BOA VISTA PECUARIA', 5);
INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml)
VALUES (2, '50261223456789000106570010000000771000000077',
        '<cteProc xmlns="http://www.portalfiscal.inf.br/cte"><CTe><infCte><vPrest><vTPrest>321.45</vTPrest></vPrest></infCte></CTe></cteProc>');
INSERT INTO norva_ven.item_multicte (id_item_multicte, cte_numero, cte_serie, cte_chave_acesso, cte_data_emissao, cte_situacao, cte_finalizado)
VALUES (1, 77, '1', '50261223456789000106570010000000771000000077', current_date - 2, 'A', 0),
       (2, 88, '1', '50261223456789000106570010000000881000000088', current_date - 2, 'A', 1);
INSERT INTO norva_ven.multicte_complementar (id_multicte_complementar, cte_numero, cte_serie, cte_chave_acesso, cte_data_emissao, cte_situacao, cte_finalizado)
VALUES (3, 99, '1', '50261223456789000106570010000000991000000099', current_date - 1, 'T', 0);
)SQL")
                         .arg(user));
}

} // namespace browsetest
