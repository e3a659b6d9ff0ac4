-- Demo data of the incoming-invoice browse: countries, categories, parties and a dozen documents
-- in every situation, dated from the day the demo database is made.
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil'), (2, 5860, 'Paraguai');
UPDATE norva_fis.empresa SET uf = 'MS', id_pais = 1 WHERE codigo_empresa = 1;
UPDATE norva_fis.empresa SET uf = 'MT', id_pais = 1 WHERE codigo_empresa = 2;

INSERT INTO norva_ven.parametros (codigo_empresa, fluxo_entrada, utiliza_nfe, identificacao_ambiente_nfe, tipo_emissor, ativar_integracao_multi_cte)
VALUES (1, 'NE', 1, 2, 1, 1), (2, 'NE', 0, 2, 0, 0);
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento, permite_varias_ordens_compra, utiliza_console_divergencia)
VALUES (1, NULL, 1, 1), (2, NULL, 0, 0);

INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo_modelo, descricao)
VALUES (1, '55', 'Nota Fiscal Eletrônica'), (2, '57', 'Conhecimento de Transporte Eletrônico'), (3, '01', 'Nota Fiscal');

INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd)
VALUES (1, 'Compra de gado para abate', 0, 1, 1, 0, 0, 0, 1),
       (2, 'Frete sobre compras', 0, 1, 1, 1, 0, 0, 2),
       (3, 'Compra de material de uso e consumo', 0, 1, 1, 0, 0, 0, 1),
       (4, 'Devolução de venda', 1, 1, 1, 0, 1, 1, 1);

INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, tipo_entidade, simples_nacional)
VALUES (101, 101, 'Pecuária Boa Vista Ltda', '1', '12345678000195', 'PJ', 0),
       (102, 102, 'Transportes Rodoserra Ltda', '1', '23456789000106', 'PJ', 1),
       (103, 103, 'Casa das Embalagens ME', '1', '34567890000117', 'PJ', 1),
       (104, 104, 'João Pereira da Silva', '1', '52998224725', 'PF', 0),
       (201, 201, 'Supermercado Central Ltda', '1', '45678901000128', 'PJ', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, codigo_entidade, forma_calculo_difal, natureza_estabelecimento)
VALUES (101, 'Pecuária Boa Vista Ltda', '12345678000195', 'MS', 101, 'U', 0),
       (102, 'Transportes Rodoserra Ltda', '23456789000106', 'MT', 102, 'U', 0),
       (103, 'Casa das Embalagens ME', '34567890000117', 'SP', 103, 'D', 0),
       (104, 'João Pereira da Silva', '52998224725', 'MS', 104, 'U', 0);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, codigo_entidade, consumidor_final)
VALUES (201, 'Supermercado Central Ltda', '45678901000128', 'MS', 201, 0);

INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao, forma_emissao, usuario_criacao, data_criacao)
VALUES (9001, 12, 0, 'A', 1, 'MARIA', date_trunc('minute', localtimestamp) - interval '3 days');

-- Documents: every situation letter, one discharged, two older than 60 days, one of each company.
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, id_modelo_documento_efd,
        chave_acesso_nfe, codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, situacao, origem, conferida,
        data_emissao, data_entrada, total_produtos, descontos, frete, despesas_acessorias, valor_ipi, substituicao_icms,
        valor_servico, valor_total, codigo_indice, importada, tipo_frete, senha, data_baixa_divergencia, id_nota_fiscal)
SELECT nextval('norva_mat.sq_nota_entrada'), d.empresa, d.numero, '1', d.especie, d.modelo, d.chave, d.fornecedor, d.cliente,
       d.categoria, d.situacao, 'M', 'N', current_date - d.dias - 1, current_date - d.dias, d.valor, 0, 0, 0, 0, 0, 0, d.valor,
       1, d.importada, 'C', nextval('norva_mat.sq_senha_nota'),
       CASE WHEN d.baixada THEN current_date - d.dias + 1 END, d.nfe
  FROM (VALUES
        (1, 1001, 'NFE', 1, '50261212345678000195550010000010011000010010', 101, NULL, 1, 'A', 2, 48500.00, 1, false, NULL),
        (1, 1002, 'NFE', 1, '50261212345678000195550010000010021000010025', 101, NULL, 1, 'D', 5, 52300.00, 1, false, NULL),
        (1, 1003, 'NFE', 1, '50261212345678000195550010000010031000010030', 101, NULL, 1, 'V', 8, 39900.50, 1, false, NULL),
        (1, 5501, 'CTE', 2, '51261223456789000106570010000055011000055016', 102, NULL, 2, 'F', 10, 2350.00, 1, false, NULL),
        (1, 5502, 'CTE', 2, '51261223456789000106570010000055021000055021', 102, NULL, 2, 'C', 12, 1980.00, 0, false, NULL),
        (1, 7701, 'NFE', 1, '35261234567890000117550010000077011000077011', 103, NULL, 3, 'R', 15, 845.90, 0, false, NULL),
        (1, 7702, 'NFE', 1, '35261234567890000117550010000077021000077026', 103, NULL, 3, 'O', 18, 1260.00, 1, false, NULL),
        (1, 7703, 'NFE', 1, '35261234567890000117550010000077031000077031', 103, NULL, 3, 'L', 20, 310.40, 1, false, NULL),
        (1, 1004, 'NFE', 1, '50261212345678000195550010000010041000010046', 101, NULL, 1, 'D', 25, 61000.00, 1, true, NULL),
        (1, 12,   'NFE', 1, NULL, NULL, 201, 4, 'A', 3, 4200.00, 0, false, 9001),
        (2, 3001, 'NFE', 1, '50261252998224725550010000030011000030012', 104, NULL, 1, 'A', 6, 27800.00, 0, false, NULL),
        (1, 901,  'NFE', 1, '50260912345678000195550010000009011000009010', 101, NULL, 1, 'F', 75, 45000.00, 1, false, NULL),
        (2, 902,  'NFE', 1, '50260952998224725550010000009021000009025', 104, NULL, 1, 'A', 90, 18000.00, 0, false, NULL)
       ) AS d(empresa, numero, especie, modelo, chave, fornecedor, cliente, categoria, situacao, dias, valor, importada, baixada, nfe);

-- The destined documents of company 1: two not entered yet, one already entered.
INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, nsu, chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe, valor_total,
        cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, xml_download, data_hora_criacao, arquivo_xml_invalido)
VALUES (1, '000000000001234', '50261212345678000195550010000010051000010051', current_date - 1, 'NFE', '1', 1005, 'AUTORIZADA', 50100.00,
        '12345678000195', 'Pecuária Boa Vista Ltda', 'S', 'S', localtimestamp, 'N'),
       (1, '000000000001235', '51261223456789000106570010000055031000055032', current_date - 2, 'CTE', '1', 5503, 'AUTORIZADA', 2100.00,
        '23456789000106', NULL, 'N', 'N', localtimestamp, 'N'),
       (1, '000000000001236', '50261212345678000195550010000010011000010010', current_date - 3, 'NFE', '1', 1001, 'AUTORIZADA', 48500.00,
        '12345678000195', 'Pecuária Boa Vista Ltda', 'S', 'S', localtimestamp, 'N');
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento, usuario)
VALUES ('50261212345678000195550010000010011000010010', 'CC', current_date - 2, 'MARIA'),
       ('50261212345678000195550010000010011000010010', 'CO', current_date - 1, 'MARIA'),
       ('50261212345678000195550010000010051000010051', '2', current_date, 'MARIA');

-- Multi-CTe: one batch row waiting for import.
INSERT INTO norva_ven.item_multicte (sequencial_romaneio, sequencial_pedido, integrado, cte_numero, cte_serie, cte_chave_acesso,
        cte_data_emissao, cte_situacao, cte_finalizado)
VALUES (88, 4410, 1, 5503, '1', '51261223456789000106570010000055031000055032', current_date - 2, 'A', 0);
