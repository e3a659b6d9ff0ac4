-- Demo document 8701 of company 1 for the header's equipment-history, import-invoice and
-- attachment tabs (its category 8701 shows the first two): a tractor bought with it and a note
-- on it, the expenses of two export invoices it pays, two files of its own and one of its title
-- 8711:
-- scripts/run --no-peers --open header --key 8701 --screenshot /tmp/anexos.png
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap,
       informar_equipamento_item, utiliza_invoice)
VALUES (8701, 'COMPRA DE EQUIPAMENTO IMPORTADO', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (8701, 1, 8701, '1', 'NF', 103, 8701, 'A', 'M', 'N', current_date - 4, current_date - 3, 185000, 0, 0, 0, 0, 0, 0,
        185000, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(8701, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao) VALUES (8701, 8701, 'TRATOR AGRÍCOLA 4X4');
INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, id_bem, valor)
VALUES (8701, 7001, 8701, 185000);
INSERT INTO norva_mat.historico_nota_equipamento (id_historico_nota_equipamento, id_bem, sequencial_nota_entrada, observacoes)
VALUES (8701, 8701, 8701, 'ENTREGUE COM MANUAL E DUAS CHAVES; REVISÃO DE 50 HORAS AGENDADA NA CONCESSIONÁRIA.');

INSERT INTO norva_ven.ordem_venda (id_ordem_venda, descricao)
VALUES (8711, 'EXPORTAÇÃO DE CORTES PARA O CHILE'), (8712, 'EXPORTAÇÃO DE MIÚDOS PARA HONG KONG');
INSERT INTO norva_ven.invoice (id_invoice, numero_invoice, id_ordem_venda)
VALUES (8701, 'EXP-2026-0141', 8711), (8702, 'EXP-2026-0157', 8712);
INSERT INTO norva_mat.nota_entrada_invoice (id_nota_entrada_invoice, sequencial_nota_entrada, id_invoice, valor)
VALUES (8701, 8701, 8701, 1250.00), (8702, 8701, 8702, 980.50);

INSERT INTO norva_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada, descricao, nome_arquivo, arquivo)
VALUES (8701, 8701, 'Nota fiscal do fornecedor', 'nf-8701.pdf', convert_to('%PDF-1.4 demo', 'UTF8')),
       (8702, 8701, 'Laudo de entrega técnica' || chr(10) || 'assinado pelo operador', 'laudo-entrega.pdf',
        convert_to('%PDF-1.4 demo', 'UTF8'));
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, codigo_empresa,
        sequencial_especie_titulo, data_emissao, data_vencimento, valor, valor_titulo, origem)
VALUES (8711, '8701/1', 8701, 1, 1, current_date - 4, current_date + 26, 185000, 185000, 'M');
INSERT INTO norva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo, arquivo)
VALUES (8721, 8711, 'Boleto bancário', 'boleto-8701-1.pdf', convert_to('%PDF-1.4 demo', 'UTF8'));
SELECT setval('norva_fin.sq_titulo_pagar', greatest(8711, (SELECT last_value FROM norva_fin.sq_titulo_pagar)));
SELECT setval('norva_mat.sq_historico_nota_equipamento', 8701);
SELECT setval('norva_mat.sq_nota_entrada_anexos', 8702);
SELECT setval('norva_mat.sq_nota_entrada_invoice', 8702);
