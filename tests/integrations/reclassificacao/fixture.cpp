/*
 * Writes the database rows the reclassification tests start from. One function replaces the
 * business documents and the other replaces the webhook's console entry together with the log, so
 * a test can reset the log between calls without loading the documents again. Both run as the
 * administrator and use fixed ids, which the tests repeat in their expected rows, keys and JSON. A
 * changed quantity, weight or date here therefore has to be changed in those expectations too.
 */
#include "fixture.h"

#include <tests/support/db_environment.h>

namespace reclassificacaotest {

// The amounts are chosen so that sums and exclusions show in the result. Table 10 has batches of
// 20.5 and 19.5 of material 502, posted as quantity 2 and weight 40; its batch of 501 is left out
// because origin and destination would be the same. In invoice 30 material 505 gives 4 + 6 = 10
// from its composition, and its NULL weight is posted as 0. Load list 70 ships 20 + 19 = 39 of
// 502.
void loadDocuments()
{
    // For deboning 80 the exits of 502 add up to 250.5 + 249.5 = 500 with quantity 2, while 503
    // keeps only 250.5: movement 87 is an entry and 88 has quantity 0. The table item_entrada is
    // filled below but not named in the TRUNCATE, so clearing it rests on CASCADE, which also
    // empties the tables that reference the named ones. A table added to the fixture has to be
    // covered by one of the two ways, or its fixed ids meet their own earlier rows on the next
    // load.
    tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva_fis.tipo_item_efd, norva_mat.material, norva_ven.produto, norva_ven.composicao,
         norva_mat.almoxarifado, norva_mat.conta_corrente_estoque, norva_mat.movimento_estoque,
         norva_pcp.tabela_pcp, norva_pcp.ordem_producao, norva_pcp.item_tabela_pcp,
         norva_pcp.lote_entrada, norva_pec.pesagem_desossa, norva_ven.pedido, norva_ven.item_pedido,
         norva_ven.item_pedido_lote, norva_ven.recepcao_produto, norva_ven.item_recepcao_produto,
         norva_mat.fornecedor, norva_mat.nota_entrada CASCADE;

INSERT INTO norva_fis.tipo_item_efd (id_tipo_item_efd, codigo, descricao) VALUES (1, '00', 'Mercadoria para revenda');
-- 501 is made of 502, 503 and 505; 505 of 506 and 507 (its load list carries them); 504 has no EFD type.
INSERT INTO norva_mat.material (codigo_material, nome, id_tipo_item_efd)
VALUES (501, 'Boi gordo', 1), (502, 'Traseiro', 1), (503, 'Dianteiro', 1), (504, 'Costela', NULL), (505, 'Ponta de agulha', 1);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, romaneio_composicao, apuracao_quantidade_expedida)
VALUES (601, 501, 0, NULL), (602, 502, 0, NULL), (603, 503, 0, 1), (604, 504, 0, NULL), (605, 505, 1, 1);
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material, quantidade)
VALUES (41, 601, 502, 1), (42, 601, 503, 2), (43, 601, 505, 1), (44, 605, 506, 4), (45, 605, 507, 6);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) VALUES (31, 1), (32, 1);
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material, codigo_almoxarifado, codigo_empresa)
VALUES (901, 502, 31, 1), (902, 503, 32, 1), (903, 501, 31, 1);

-- Production table 10 of reclassification: order 11 of 501 made batches of 502, 503 and of 501 itself.
-- Table 20 is the same without the reclassification.
INSERT INTO norva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, data_criacao, operacao)
VALUES (10, 1, '2026-01-05 06:30:00', 'C'), (20, 1, '2026-01-05 06:30:00', 'N');
INSERT INTO norva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) VALUES (11, 10, 601), (21, 20, 601);
INSERT INTO norva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_producao, sequencial_produto)
VALUES (12, 10, 11, 602), (22, 20, 21, 602);
INSERT INTO norva_pcp.lote_entrada (id_lote_entrada, id_item_tabela_pcp, sequencial_produto, codigo_almoxarifado, peso)
VALUES (13, 12, 602, 31, 20.5), (14, 12, 602, 31, 19.5), (15, 12, 603, 32, 30), (16, 12, 601, 31, 5), (23, 22, 602, 31, 8);

-- Invoice 30 (number 120, series 1) buys 501; its reception brings 502 (no shipped quantities),
-- 503 (counted, 3), 505 (its composition, 10, not weighed) and 501 itself; another entity's
-- reception of the same number does not count. Invoice 40 has no reception; invoice 50's reception
-- brings 501 only.
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade) VALUES (10, 'Frigorífico', 1110);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, codigo_fornecedor, data_entrada)
VALUES (30, 1, 120, '1', 10, '2026-01-06 00:00:00'), (40, 1, 130, '1', 10, '2026-01-06 00:00:00'),
       (50, 1, 140, '1', 10, '2026-01-06 00:00:00');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado, quantidade)
VALUES (31, 30, 501, 31, 1), (41, 40, 501, 31, 1), (51, 50, 501, 31, 1);
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie)
VALUES (32, 1, 1110, 120, '1'), (33, 1, 1999, 120, '1'), (52, 1, 1110, 140, '1');
INSERT INTO norva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, codigo_almoxarifado, quantidade, peso)
VALUES (34, 32, 602, 31, 0, 100.25), (35, 32, 603, 31, 3, 50), (36, 32, 605, 31, 7, NULL), (37, 32, 601, 31, 1, 500),
       (38, 33, 602, 31, 1, 999), (53, 52, 601, 31, 1, 500);

-- Load list 70: order 60 ships batches of 502 and 503 out of the stock of 501; order 61, issued a
-- day later, only a batch of 501 itself.
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, data_emissao)
VALUES (60, 1, 70, '2026-01-07 10:00:00'), (61, 1, 70, '2026-01-08 10:00:00');
INSERT INTO norva_ven.item_pedido (id_item_pedido, sequencial_pedido, sequencial_produto, sequencial_estoque)
VALUES (62, 60, 601, 903), (66, 61, 601, 903);
INSERT INTO norva_ven.item_pedido_lote (id_item_pedido_lote, id_item_pedido, id_lote_entrada, peso)
VALUES (63, 62, 13, 20), (64, 62, 14, 19), (65, 62, 15, 30), (67, 66, 16, 5);

-- Deboning 80: order 81 of 504 weighed 501 twice; the exits of 502 and 503 count, an entry and an
-- exit without quantity do not.
INSERT INTO norva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, data_criacao, operacao) VALUES (80, 1, '2026-01-09 05:00:00', 'N');
INSERT INTO norva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto) VALUES (81, 80, 604);
INSERT INTO norva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, sequencial_produto, peso)
VALUES (82, 81, 601, 250.5), (83, 81, 601, 249.5);
INSERT INTO norva_mat.movimento_estoque (id_movimento_estoque, sequencial_material, classificacao, operacao, documento,
                                         id_pesagem_desossa, quantidade_primaria, quantidade_secundaria)
VALUES (84, 901, 'R', 'S', 81, 82, 1, 250.5), (85, 902, 'R', 'S', 81, 82, 1, 250.5), (86, 901, 'R', 'S', 81, 83, 1, 249.5),
       (87, 902, 'R', 'E', 81, 83, 1, 249.5), (88, 902, 'R', 'S', 81, 83, 0, 249.5);
)SQL"));
}

// Replaces the whole console configuration, not just the address, and empties integracao_log with
// it. Tests with several cases call it at the start of each pass for that reason, so it must not
// be called between a post and the check of its log rows.
void configureWebhook(const QString &url)
{
    // NULLIF turns an empty url into NULL, which leaves the resource not enabled. The three texts
    // are put between quotes as they are, so none of them may contain a single quote. Passing them
    // to one arg call fills the placeholders in a single pass, so a percent sequence inside the
    // url is not taken for a later placeholder.
    tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva_mat.integracao_log, norva_mat.integracao_recurso, norva_mat.integracao_api CASCADE;
INSERT INTO norva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (1, 'QuintaraWebhooks', NULLIF('%1', ''), '%2', '%3');
INSERT INTO norva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (1, 1, 'Reclassificacao', 'reclassificacao');
)SQL")
                         .arg(url, QLatin1String(kUsuario), QLatin1String(kSenha)));
}

} // namespace reclassificacaotest
