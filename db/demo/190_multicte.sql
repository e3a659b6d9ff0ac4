-- Multi-CTe batch rows of company 1 as the sales side leaves them, issued today by the carrier
-- RODOSERRA: a CT-e 4.00 ready to import, a row whose XML has not arrived, a CT-e of the old
-- layout 2.00, a row that failed before (its error still shown) and a complementary CT-e 3.00
-- with its destined document. The company's Multi-CTe settings: the freight category, the
-- freight ledger account and the slaughter cost object.
UPDATE norva_ven.parametros SET multicte_categoria = 2, multicte_comp_categoria = 2,
       multicte_conta_contabil = 3102, multicte_objeto_custo = 10
 WHERE codigo_empresa = 1;

WITH base AS (
    SELECT d.numero, d.versao, d.complementar, d.erro,
           '51' || to_char(current_date, 'YYMM') || '23456789000195' || '57' || '001'
           || lpad(CAST(d.numero AS varchar), 9, '0') || '1' || lpad(CAST(d.numero AS varchar), 8, '0') AS k
      FROM (VALUES (7925, '4.00', false, NULL),
                   (7926, NULL, false, NULL),
                   (7927, '2.00', false, NULL),
                   (7928, '4.00', false, 'Erro ao importar XML: a tentativa anterior foi interrompida.'),
                   (7929, '3.00', true, NULL)) AS d(numero, versao, complementar, erro)
), chave AS (
    SELECT b.*, b.k || CAST(CASE WHEN s % 11 <= 1 THEN 0 ELSE 11 - s % 11 END AS varchar) AS chave
      FROM base b
     CROSS JOIN LATERAL (SELECT sum(CAST(substr(b.k, 44 - i, 1) AS int) * (2 + (i - 1) % 8)) s
                           FROM generate_series(1, 43) i) soma
), documento AS (
    SELECT c.*, CASE WHEN c.versao IS NOT NULL THEN
           '<?xml version="1.0" encoding="UTF-8"?>' || chr(10) ||
           '<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="' || c.versao || '">' ||
           '<CTe xmlns="http://www.portalfiscal.inf.br/cte"><infCte Id="CTe' || c.chave || '" versao="' || c.versao || '">' ||
           '<ide><cUF>51</cUF><cCT>' || lpad(CAST(c.numero AS varchar), 8, '0') || '</cCT><CFOP>6353</CFOP>' ||
           '<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><mod>57</mod><serie>1</serie><nCT>' || c.numero || '</nCT>' ||
           '<dhEmi>' || to_char(current_date, 'YYYY-MM-DD') || 'T07:00:00-04:00</dhEmi>' ||
           '<tpCTe>' || CASE WHEN c.complementar THEN '1' ELSE '0' END || '</tpCTe>' ||
           '<cMunIni>5103403</cMunIni><xMunIni>CUIABA</xMunIni><UFIni>MT</UFIni>' ||
           '<cMunFim>5002704</cMunFim><xMunFim>CAMPO GRANDE</xMunFim><UFFim>MS</UFFim><toma3><toma>3</toma></toma3></ide>' ||
           '<emit><CNPJ>23456789000195</CNPJ><xNome>TRANSPORTES RODOSERRA LTDA</xNome><enderEmit><UF>MT</UF></enderEmit></emit>' ||
           '<rem><CNPJ>12345678000195</CNPJ><xNome>PECUARIA BOA VISTA LTDA</xNome></rem>' ||
           '<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORIFICO DEMONSTRACAO LTDA</xNome></dest>' ||
           '<vPrest><vTPrest>1800.00</vTPrest><vRec>1800.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>1650.00</vComp></Comp>' ||
           '<Comp><xNome>PEDAGIO</xNome><vComp>150.00</vComp></Comp></vPrest>' ||
           '<imp><ICMS><ICMS00><CST>00</CST><vBC>1800.00</vBC><pICMS>12.00</pICMS><vICMS>216.00</vICMS></ICMS00></ICMS></imp>' ||
           '</infCte></CTe><protCTe versao="' || c.versao || '"><infProt><chCTe>' || c.chave ||
           '</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>' END AS xml
      FROM chave c
)
SELECT * INTO TEMPORARY demo_multicte FROM documento;

INSERT INTO norva_ven.item_multicte (id_item_multicte, sequencial_romaneio, sequencial_pedido, integrado,
       protocolo_integracao, cte_numero, cte_serie, cte_chave_acesso, cte_data_emissao, cte_situacao, cte_xml,
       cte_log_erros, cte_finalizado)
SELECT d.numero, 88, 4410, 1, CAST(d.numero AS varchar), d.numero, '1', d.chave, current_date, 'A', d.xml, d.erro, 0
  FROM demo_multicte d WHERE NOT d.complementar;

INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, nsu, chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe,
       valor_total, cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, xml_download, xml_exportado,
       data_hora_criacao, arquivo_xml_invalido)
SELECT 1, lpad(CAST(d.numero AS varchar), 15, '0'), d.chave, current_date, 'CTE', '1', d.numero, 'AUTORIZADA',
       1800, '23456789000195', 'TRANSPORTES RODOSERRA LTDA', 'S', 'S', 'S', localtimestamp, 'N'
  FROM demo_multicte d WHERE d.complementar;
INSERT INTO norva_ven.multicte_complementar (id_multicte_complementar, protocolo_integracao, integrado, cte_numero,
       cte_serie, cte_chave_acesso, cte_data_emissao, cte_situacao, cte_xml, cte_finalizado)
SELECT d.numero, CAST(d.numero AS varchar), 1, d.numero, '1', d.chave, current_date, 'A', d.xml, 0
  FROM demo_multicte d WHERE d.complementar;

DROP TABLE demo_multicte;
SELECT setval('norva_ven.sq_item_multicte', (SELECT max(id) FROM (SELECT id_item_multicte id FROM norva_ven.item_multicte
              UNION ALL SELECT id_multicte_complementar FROM norva_ven.multicte_complementar) t)::bigint);
