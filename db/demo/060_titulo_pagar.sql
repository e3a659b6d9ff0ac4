-- Demo data of the payables: the national currency and the dollar with its rates, the species the
-- demo user may use, the companies' payables parameters, the demo user's rights, banks, and the
-- titles of the demo documents (those of the print demo, 050_impressao.sql, are completed here; no
-- title is added to a printed document): instalments open and not due, overdue, one partly paid,
-- one settled, one approved, one with a payee. Dates follow the day the database is made.
UPDATE norva.config_norva SET moeda_nacional = 1, moeda_estrangeira1 = 2, utiliza_academico = 0,
       utiliza_replicacao_dados = 0, conta_moeda_internacional = 0;
UPDATE norva_fis.empresa SET codigo_indice = 1;

INSERT INTO norva_fin.indice (codigo_indice, descricao, mascara, cifra) VALUES (2, 'DÓLAR AMERICANO', ',0.00', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
SELECT 2, current_date - d, 5.40 + d / 100.0 FROM generate_series(0, 60, 5) d;

INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, necessita_aprovacao)
VALUES (3, 'DUP', 'DUPLICATA', 0), (4, 'BOL', 'BOLETO BANCÁRIO', 0);
INSERT INTO norva_fin.especie_titulo_usuario (id_especie_titulo, usuario)
SELECT sequencial_especie_titulo, 'MARIA' FROM norva_fin.especie_titulo WHERE codigo_especie IN ('DUP', 'TIT', 'BOL');

-- Company 2's titles are collected at company 1; titles with a distribution fall due within 180 (120)
-- days; company 2 lets approved titles be changed.
INSERT INTO norva_fin.parametros (codigo_empresa, dias_minimo_vencimento, codigo_empresa_local_tit_pagar,
        dias_vencimento_futuro_pagar, altera_titulo_pagar)
VALUES (1, 0, NULL, 180, 0), (2, 0, 1, 120, 1);
INSERT INTO norva_fis.parametro_contabil (nome, valor_n) VALUES ('p$dias_emissao_titulo_avulso', 5);
INSERT INTO norva_rh.funcionario (codigo_funcionario, nome, username, visualizar_titulo_pagar,
        permite_excluir_ocorrencia, alterar_distribuicao)
VALUES (1, 'MARIA DEMONSTRAÇÃO', 'MARIA', 1, 1, 1);

INSERT INTO norva_fin.banco (codigo_banco, nome)
VALUES (1, 'BANCO DO BRASIL S.A.'), (237, 'BANCO BRADESCO S.A.'), (341, 'ITAÚ UNIBANCO S.A.');
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia, nome) VALUES (1, 1, '2811', 'CAMPO GRANDE CENTRO');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta, codigo_empresa)
VALUES (1, 1, '45021-7', 1);
INSERT INTO norva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo)
VALUES ('TED', 'TRANSFERÊNCIA ELETRÔNICA', 'D'), ('EST', 'ESTORNO', 'C');
UPDATE norva_mat.fornecedor SET tipo_pessoa = CASE WHEN length(cgc) = 11 THEN 'F' ELSE 'J' END,
       nome_fantasia = split_part(razao_social, ' ', 1);
UPDATE norva_mat.fornecedor SET codigo_banco = 237, codigo_agencia = '1520', digito_agencia = '3',
       conta_corrente_fornecedor = '88012', digito_conta_corrente = '4'
 WHERE codigo_fornecedor = 101;
-- João Pereira receives for Pecuária Boa Vista into his own account.
INSERT INTO norva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
        codigo_banco, agencia, digito_agencia, conta, digito_conta, tipo_pessoa_favorecido, ativa)
VALUES (1, 101, 104, 341, 4410, '0', 31877, '2', 'F', 1);

-- The print demo's titles, completed as the title screens store them.
UPDATE norva_fin.titulo_pagar t
   SET codigo_empresa_local = t.codigo_empresa, codigo_indice = 1, data_vencimento_original = t.data_vencimento,
       numero_titulo_banco = '.', modalidade_pagamento = '00', multa = 0, mora_diaria = 0, juros_multa = 0,
       juros_mora = 0, valor_juros = 0, desconto = 0, tipo_desconto = 'P', desconto_diario = 0, abatimento = 0,
       despesas = 0, valor_documento = 0, valor_carteira = t.valor_titulo, taxa_boleto = 0, valor_fechamento_cambio = 0,
       usuario_criacao = 'MARIA', situacao_aprovacao = 'N', valor_pago = 0;

-- Titles of the other demo documents: (company, document, instalment, species, days after
-- emission, value, fine, daily charge).
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, codigo_fornecedor,
        codigo_empresa, codigo_empresa_local, sequencial_especie_titulo, codigo_indice, data_emissao,
        data_vencimento_original, data_vencimento, valor, valor_titulo, multa, mora_diaria, juros_multa, juros_mora,
        valor_juros, desconto, tipo_desconto, desconto_diario, abatimento, despesas, valor_documento, valor_carteira,
        taxa_boleto, valor_fechamento_cambio, numero_titulo_banco, modalidade_pagamento, origem, usuario_criacao,
        codigo_usuario, situacao_aprovacao, valor_pago)
SELECT nextval('norva_fin.sq_titulo_pagar'), n.nota_entrada || '/' || t.parcela, n.sequencial_nota_entrada,
       n.codigo_fornecedor, n.codigo_empresa, coalesce(p.codigo_empresa_local_tit_pagar, n.codigo_empresa), t.especie, 1,
       n.data_emissao, n.data_emissao + t.dias, n.data_emissao + t.dias, t.valor, t.valor, t.multa, t.mora, 0, 0, 0, 0,
       'P', 0, 0, 0, 0, 0, 0, 0, CAST(n.nota_entrada AS varchar), '00', 'M', 'MARIA', 0, 'N', 0
  FROM (VALUES (1, 1002, 1, 3, 30, 26150.00, 523.00, 26.15), (1, 1002, 2, 3, 60, 26150.00, 523.00, 26.15),
               (1, 1003, 1, 3, 30, 39900.50, 0, 0), (1, 5501, 1, 4, 15, 2350.00, 47.00, 2.35),
               (1, 7702, 1, 1, 10, 1260.00, 25.20, 1.26), (1, 7703, 1, 1, 7, 310.40, 6.21, 0.31),
               (1, 1004, 1, 3, 20, 61000.00, 0, 0), (1, 901, 1, 3, 30, 45000.00, 900.00, 45.00),
               (2, 902, 1, 3, 30, 18000.00, 360.00, 18.00)
       ) AS t(empresa, numero, parcela, especie, dias, valor, multa, mora)
  JOIN norva_mat.nota_entrada n ON n.codigo_empresa = t.empresa AND n.nota_entrada = t.numero
  LEFT JOIN norva_fin.parametros p ON p.codigo_empresa = n.codigo_empresa
 ORDER BY t.empresa, t.numero, t.parcela;

-- 1002/1 was half paid two days ago; 1004/1 (the discharged document) was settled on its due date.
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
        codigo_especie_movimento, documento, data, valor, situacao, usuario, data_criacao)
SELECT m.n, 1, 'TED', m.documento, current_date - m.dias, m.valor, m.situacao, 'MARIA', current_date - m.dias
  FROM (VALUES (1, '1002/1', '000731', 13075.00, 2, NULL), (2, '1004/1', '000688', 61000.00, 6, 'C')
       ) AS m(n, titulo, documento, valor, dias, situacao)
  JOIN norva_fin.titulo_pagar t ON t.numero_titulo = m.titulo;
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
        sequencial_movimento_bancario, data, codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento,
        valor_liquido, moeda_pagamento, valor_cotacao, usuario, data_criacao)
SELECT m.sequencial_movimento_bancario, t.sequencial_titulo_pagar, m.sequencial_movimento_bancario, m.data,
       CASE WHEN m.valor = t.valor THEN 'LIQ' ELSE 'PAR' END, m.valor, 0, 0, 0, 0, m.valor, 1, 1, 'MARIA', m.data
  FROM norva_fin.movimento_bancario m
  JOIN norva_fin.titulo_pagar t ON t.numero_titulo = CASE m.sequencial_movimento_bancario WHEN 1 THEN '1002/1' ELSE '1004/1' END;
UPDATE norva_fin.titulo_pagar t
   SET valor_pago = p.valor_liquido, data_baixa = CASE WHEN p.valor_liquido >= t.valor THEN p.data END,
       usuario_baixa = CASE WHEN p.valor_liquido >= t.valor THEN 'MARIA' END,
       codigo_tipo_baixa = CASE WHEN p.valor_liquido >= t.valor THEN 'LIQ' END
  FROM norva_fin.pagamento_titulo p
 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar;

-- 1003/1 was seen and approved; 1002/2 is paid to the payee of Pecuária Boa Vista's account.
UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'A', usuario_aprovacao_pagto = 'MARIA',
       data_aprovacao_pagto = date_trunc('second', localtimestamp) - interval '1 day'
 WHERE numero_titulo = '1003/1';
INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)
SELECT t.sequencial_titulo_pagar, a.tipo, 'MARIA', date_trunc('second', localtimestamp) - a.antes
  FROM (VALUES ('V', interval '2 days'), ('A', interval '1 day')) AS a(tipo, antes)
  JOIN norva_fin.titulo_pagar t ON t.numero_titulo = '1003/1';
UPDATE norva_fin.titulo_pagar
   SET codigo_favorecido = 104, id_conta_corrente_entidade = 1, razao_social_favorecido = 'JOÃO PEREIRA DA SILVA',
       tipo_pessoa_favorecido = 'F', cnpj_cpf_favorecido = '52998224725'
 WHERE numero_titulo = '1002/2';

-- 1002's cost lines, from which its titles' distribution is rebuilt.
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro)
VALUES (3101, 'COMPRA DE GADO', 1, 1), (3102, 'FRETE SOBRE COMPRAS', 1, 1);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (10, 'ABATE', 1), (20, 'DESOSSA', 1);
INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, codigo_objeto_custo,
        codigo_empenho, valor, origem)
SELECT nextval('norva_mat.sq_nota_entrada_custo'), n.sequencial_nota_entrada, c.objeto, 3101, c.valor, 'A'
  FROM (VALUES (10, 34995.00), (20, 17305.00)) AS c(objeto, valor)
  JOIN norva_mat.nota_entrada n ON n.codigo_empresa = 1 AND n.nota_entrada = 1002;
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT t.sequencial_nota_entrada, t.sequencial_titulo_pagar FROM norva_fin.titulo_pagar t
              WHERE t.numero_titulo IN ('1002/1', '1002/2') LOOP
        CALL pkg_nota_entrada_custo.gera_custo_titulo_pagar(r.sequencial_nota_entrada, r.sequencial_titulo_pagar);
    END LOOP;
END
$$;
DELETE FROM norva.chamada_pacote;

-- Every category's payables are duplicates, also each company's default species, so the demo user
-- may add the titles of a document she types.
UPDATE norva_mat.categoria_nota_entrada SET sequencial_especie_titulo = 3;
UPDATE norva_mat.parametro_materiais SET sequencial_especie_default = 3;
