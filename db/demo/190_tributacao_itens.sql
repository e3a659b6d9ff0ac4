-- The Brazilian companies' items carry what their close checks: an IPI and a PIS/COFINS entry
-- situation (others: no values asked for) and the credit base and type their CFOP allows (the
-- lowest, as the CFOP exit loads them). Items already typed with any of these keep theirs.
UPDATE norva_mat.item_entrada i
   SET situacao_tributaria_ipi = coalesce(i.situacao_tributaria_ipi, '49'),
       situacao_tributaria_pis = coalesce(i.situacao_tributaria_pis, '98'),
       situacao_tributaria_cofins = coalesce(i.situacao_tributaria_cofins, i.situacao_tributaria_pis, '98'),
       codigo_base_credito = coalesce(i.codigo_base_credito,
                                      (SELECT min(b.codigo_base_credito) FROM norva_fis.base_credito_cfop b
                                        WHERE b.codigo_natureza_operacao = i.codigo_natureza_operacao)),
       codigo_tipo_credito = coalesce(i.codigo_tipo_credito,
                                      (SELECT min(t.codigo_tipo_credito) FROM norva_fis.tipo_credito_cfop t
                                        WHERE t.codigo_natureza_operacao = i.codigo_natureza_operacao))
  FROM norva_mat.nota_entrada n
  JOIN norva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa
  JOIN norva_fis.pais p ON p.id_pais = e.id_pais
 WHERE n.sequencial_nota_entrada = i.sequencial_nota_entrada
   AND p.codigo_pais = 55;

-- The deferred cattle items carry the state's rate; the whole ICMS is deferred, none charged.
UPDATE norva_mat.item_entrada
   SET icms = 12, icms_diferido = 100
 WHERE codigo_situacao_tributaria = '051' AND coalesce(icms, 0) = 0;
