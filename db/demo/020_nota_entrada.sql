-- Demo data of the incoming-invoice browse: countries, categories, parties and a dozen documents
-- in every situation, dated from the day the demo database is made. Names in upper case as the
-- suite stores them; tax ids with valid check digits; each access key is built from its document
-- (state, year and month of emission, issuer's CNPJ or zero-padded CPF, model, series, number)
-- with its check digit.
CREATE FUNCTION pg_temp.chave_acesso(p_uf varchar, p_emissao timestamp, p_emitente varchar, p_modelo varchar,
                                     p_serie varchar, p_numero numeric) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT k || CAST(CASE WHEN s % 11 <= 1 THEN 0 ELSE 11 - s % 11 END AS varchar)
      FROM (SELECT k, (SELECT sum(CAST(substr(k, 44 - i, 1) AS int) * (2 + (i - 1) % 8)) FROM generate_series(1, 43) i) s
              FROM (SELECT CASE p_uf WHEN 'MS' THEN '50' WHEN 'MT' THEN '51' WHEN 'SP' THEN '35' END
                           || to_char(p_emissao, 'YYMM') || lpad(p_emitente, 14, '0') || p_modelo || lpad(p_serie, 3, '0')
                           || lpad(CAST(p_numero AS varchar), 9, '0') || '1' || lpad(CAST(p_numero AS varchar), 8, '0') AS k) a) b
$$;

INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 55, 'BRASIL'), (2, 5860, 'PARAGUAI');
UPDATE norva_fis.empresa SET uf = 'MS', id_pais = 1, cgc = cnpj WHERE codigo_empresa = 1;
UPDATE norva_fis.empresa SET uf = 'MT', id_pais = 1, cgc = cnpj WHERE codigo_empresa = 2;

INSERT INTO norva_ven.parametros (codigo_empresa, fluxo_entrada, utiliza_nfe, identificacao_ambiente_nfe, tipo_emissor, ativar_integracao_multi_cte)
VALUES (1, 'NE', 1, 2, 1, 1), (2, 'NE', 0, 2, 0, 0);
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento, permite_varias_ordens_compra, utiliza_console_divergencia)
VALUES (1, NULL, 1, 1), (2, NULL, 0, 0);

INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao, eletronico)
VALUES (1, '55', 'NOTA FISCAL ELETRÔNICA', 1), (2, '57', 'CONHECIMENTO DE TRANSPORTE ELETRÔNICO', 1), (3, '01', 'NOTA FISCAL', 0);

-- The customer return is a category with user permission: the demo user is given it.
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd,
       ressarcimento_st, possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap)
VALUES (1, 'COMPRA DE GADO PARA ABATE', 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),
       (2, 'FRETE SOBRE COMPRAS', 0, 1, 1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0),
       (3, 'COMPRA DE MATERIAL DE USO E CONSUMO', 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),
       (4, 'DEVOLUÇÃO DE VENDA', 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
       (5, 'TRANSFERÊNCIA DE ICMS ENTRE FILIAIS', 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0),
       (6, 'COMPRA COM REGIME ESPECIAL', 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0),
       (7, 'COMPRA COM RESSARCIMENTO DE ICMS ST', 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0),
       (8, 'IMPORTAÇÃO', 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0),
       (9, 'COMPLEMENTO DE PREÇO OU IMPOSTO', 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0),
       (10, 'COMPRA DE BEM DO ATIVO IMOBILIZADO (CIAP)', 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1);
-- The purchases and the sales return move stock; freight, ICMS transfers, complements and assets do not.
UPDATE norva_mat.categoria_nota_entrada SET estoque = CASE WHEN sequencial_categoria_entrada IN (1, 3, 4, 6, 7, 8) THEN 1 ELSE 0 END;
INSERT INTO norva_mat.categoria_entrada_usuario (sequencial_categoria_entrada, usuario) VALUES (4, 'MARIA');

INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, tipo_entidade, simples_nacional)
VALUES (101, 101, 'PECUÁRIA BOA VISTA LTDA', '1', '12345678000195', 'J', 0),
       (102, 102, 'TRANSPORTES RODOSERRA LTDA', '1', '23456789000195', 'J', 1),
       (103, 103, 'CASA DAS EMBALAGENS ME', '1', '34567890000130', 'J', 1),
       (104, 104, 'JOÃO PEREIRA DA SILVA', '1', '52998224725', 'F', 0),
       (201, 201, 'SUPERMERCADO CENTRAL LTDA', '1', '45678901000175', 'J', 0);
-- Supplier 103 holds a court order that takes the ICMS out of its PIS/COFINS base.
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade, forma_calculo_difal, natureza_estabelecimento,
       liminar_excluir_icms_base_pis)
VALUES (101, 'PECUÁRIA BOA VISTA LTDA', '12345678000195', 'MS', 101, 'U', 0, 0),
       (102, 'TRANSPORTES RODOSERRA LTDA', '23456789000195', 'MT', 102, 'U', 0, 0),
       (103, 'CASA DAS EMBALAGENS ME', '34567890000130', 'SP', 103, 'D', 0, 1),
       (104, 'JOÃO PEREIRA DA SILVA', '52998224725', 'MS', 104, 'U', 0, NULL);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, id_entidade, consumidor_final)
VALUES (201, 'SUPERMERCADO CENTRAL LTDA', '45678901000175', 'MS', 201, 0);

INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao, forma_emissao, usuario_criacao, data_criacao)
VALUES (9001, 12, 0, 'A', 1, 'MARIA', date_trunc('minute', localtimestamp) - interval '3 days');

-- Documents: every situation letter, one discharged, two older than 60 days, one of each company,
-- and a customer return whose note the company issues itself (origin "D", its own NF-e, no
-- access key typed).
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, id_modelo_documento_efd,
        chave_acesso_nfe, codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, situacao, origem, conferida,
        data_emissao, data_entrada, total_produtos, descontos, frete, despesas_acessorias, valor_ipi, substituicao_icms,
        valor_servico, valor_total, codigo_indice, importada, tipo_frete, senha, data_baixa_divergencia, id_nota_fiscal)
SELECT nextval('norva_mat.sq_nota_entrada'), d.empresa, d.numero, '1', d.especie, d.modelo,
       CASE WHEN d.modelo IS NOT NULL
            THEN pg_temp.chave_acesso(f.uf, current_date - d.dias - 1, f.cgc, m.codigo, '1', d.numero) END,
       d.fornecedor, d.cliente, d.categoria, d.situacao, CASE WHEN c.imprime_nota_devolucao = 1 THEN 'D' ELSE 'M' END, 'N', current_date - d.dias - 1, current_date - d.dias, d.valor,
       0, 0, 0, 0, 0, 0, d.valor, 1, d.importada, 'C', nextval('norva_mat.sq_senha_nota'),
       CASE WHEN d.baixada THEN current_date - d.dias + 1 END, d.nfe
  FROM (VALUES
        (1,  1, 1001, 'NFE', 1, 101, NULL, 1, 'A', 2, 48500.00, 1, false, NULL),
        (2,  1, 1002, 'NFE', 1, 101, NULL, 1, 'D', 5, 52300.00, 1, false, NULL),
        (3,  1, 1003, 'NFE', 1, 101, NULL, 1, 'V', 8, 39900.50, 1, false, NULL),
        (4,  1, 5501, 'CTE', 2, 102, NULL, 2, 'F', 10, 2350.00, 1, false, NULL),
        (5,  1, 5502, 'CTE', 2, 102, NULL, 2, 'C', 12, 1980.00, 0, false, NULL),
        (6,  1, 7701, 'NFE', 1, 103, NULL, 3, 'R', 15, 845.90, 0, false, NULL),
        (7,  1, 7702, 'NFE', 1, 103, NULL, 3, 'O', 18, 1260.00, 1, false, NULL),
        (8,  1, 7703, 'NFE', 1, 103, NULL, 3, 'L', 20, 310.40, 1, false, NULL),
        (9,  1, 1004, 'NFE', 1, 101, NULL, 1, 'D', 25, 61000.00, 1, true, NULL),
        (10, 1, 12,   'NFE', NULL, NULL, 201, 4, 'A', 3, 4200.00, 0, false, 9001),
        (11, 2, 3001, 'NFE', 1, 104, NULL, 1, 'A', 6, 27800.00, 0, false, NULL),
        (12, 1, 901,  'NFE', 1, 101, NULL, 1, 'F', 75, 45000.00, 1, false, NULL),
        (13, 2, 902,  'NFE', 1, 104, NULL, 1, 'A', 90, 18000.00, 0, false, NULL)
       ) AS d(n, empresa, numero, especie, modelo, fornecedor, cliente, categoria, situacao, dias, valor, importada, baixada, nfe)
  LEFT JOIN norva_mat.fornecedor f ON f.codigo_fornecedor = d.fornecedor
  JOIN norva_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = d.categoria
  LEFT JOIN norva_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = d.modelo
 ORDER BY d.n;

-- The destined documents of company 1: two not entered yet, one already entered (document 1001).
INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, nsu, chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe, valor_total,
        cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, xml_download, data_hora_criacao, arquivo_xml_invalido)
SELECT 1, d.nsu, coalesce(n.chave_acesso_nfe, pg_temp.chave_acesso(f.uf, current_date - d.dias, f.cgc, d.modelo, '1', d.numero)),
       current_date - d.dias, d.tipo, '1', d.numero, 'AUTORIZADA', d.valor, f.cgc, d.nome, d.ciencia, d.ciencia, localtimestamp, 'N'
  FROM (VALUES ('000000000001234', 'NFE', '55', 101, 1005, 1, 50100.00, 'PECUÁRIA BOA VISTA LTDA', 'S'),
               ('000000000001235', 'CTE', '57', 102, 5503, 2, 2100.00, NULL, 'N'),
               ('000000000001236', 'NFE', '55', 101, 1001, 3, 48500.00, 'PECUÁRIA BOA VISTA LTDA', 'S')
       ) AS d(nsu, tipo, modelo, fornecedor, numero, dias, valor, nome, ciencia)
  JOIN norva_mat.fornecedor f ON f.codigo_fornecedor = d.fornecedor
  LEFT JOIN norva_mat.nota_entrada n ON n.codigo_empresa = 1 AND n.codigo_fornecedor = d.fornecedor AND n.nota_entrada = d.numero;
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento, usuario)
SELECT m.chave, e.evento, current_date - e.dias, 'MARIA'
  FROM (VALUES (1001, 'CC', 2), (1001, 'CO', 1), (1005, '2', 0)) AS e(numero, evento, dias)
  JOIN norva_fis.mde_consultaretorno m ON m.nnf = e.numero AND m.tipo_consulta = 'NFE';

-- Multi-CTe: one batch row waiting for import (the destined CT-e 5503).
INSERT INTO norva_ven.item_multicte (sequencial_romaneio, sequencial_pedido, integrado, cte_numero, cte_serie, cte_chave_acesso,
        cte_data_emissao, cte_situacao, cte_finalizado)
SELECT 88, 4410, 1, m.nnf, m.serie, m.chave, m.dhemi, 'A', 0
  FROM norva_fis.mde_consultaretorno m WHERE m.tipo_consulta = 'CTE' AND m.nnf = 5503;
