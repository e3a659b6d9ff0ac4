-- Destined documents of the demo company on the desk ("Importação XML"), one or more in each state
-- of the legend, issued today (the desk opens on today's period): an NF-e 4.00 of 300 packaging
-- items of supplier 103 with its XML downloaded, every item's mapping learned for category 3 by
-- earlier imports, so that "Gerar Nota Entrada" leads straight to "Importar"; NF-e pending, manifested, confirmed, refused and cancelled;
-- a CT-e 3.00 with its XML (its total read from the XML) and a pending one. The XML texts are
-- written here from the published layouts. Keys as the other demo files build them.
CREATE OR REPLACE FUNCTION pg_temp.chave_destinada(p_uf varchar, p_emissao timestamp, p_emitente varchar,
                                                   p_modelo varchar, p_numero numeric) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT k || CAST(CASE WHEN s % 11 <= 1 THEN 0 ELSE 11 - s % 11 END AS varchar)
      FROM (SELECT k, (SELECT sum(CAST(substr(k, 44 - i, 1) AS int) * (2 + (i - 1) % 8)) FROM generate_series(1, 43) i) s
              FROM (SELECT CASE p_uf WHEN 'MS' THEN '50' WHEN 'MT' THEN '51' WHEN 'SP' THEN '35' END
                           || to_char(p_emissao, 'YYMM') || lpad(p_emitente, 14, '0') || p_modelo || '001'
                           || lpad(CAST(p_numero AS varchar), 9, '0') || '1' || lpad(CAST(p_numero AS varchar), 8, '0') AS k) a) b
$$;

-- The 300 packaging materials and what the imports of supplier 103 learned for them: its codes
-- (their digits, as the save stores them), the unit, and the category's CFOP, ICMS, IPI and
-- PIS/COFINS.
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
SELECT 8000 + i, 'EMBALAGEM ' || lpad(CAST(i AS varchar), 3, '0'), 'EMBALAGEM DE PAPELÃO MODELO ' || lpad(CAST(i AS varchar), 3, '0'),
       'UN', 2, 'D', 0, 1
  FROM generate_series(1, 300) i;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT 8000 + i, 'UN', 1, 1 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT 8000 + i, 1, 1 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material,
       codigo_material_fornecedor, descricao, codigo_unidade_medida)
SELECT 8000 + i, 103, 8000 + i, lpad(CAST(i AS varchar), 4, '0'), 'EMBALAGEM ' || lpad(CAST(i AS varchar), 3, '0'), 'UN'
  FROM generate_series(1, 300) i;
INSERT INTO norva_mat.depara_natureza_operacao (id_depara_natureza_operacao, sequencial_categoria_entrada,
       codigo_natureza_operacao_de, codigo_natureza_operacao_para)
VALUES (8001, 3, '6102', 2102), (8002, 3, '5102', 1102);
INSERT INTO norva_mat.depara_situacao_tributaria (id_depara_st, sequencial_categoria_entrada, codigo_st_de, codigo_st_para)
VALUES (8001, 3, '000', '000'), (8002, 3, '00', '000');
INSERT INTO norva_mat.depara_st_pis_cofins (id_depara_st_pis_cofins, sequencial_categoria_entrada,
       codigo_st_pis_cofins_de, codigo_st_pis_cofins_para)
VALUES (8001, 3, '07', '70');
-- The items carry no IPI group: learned under the key of an item without one, the firm's other
-- entries (its codes have the NF-e's two digits).
INSERT INTO norva_mat.depara_situacao_tributaria_ipi (id_depara_st_ipi, sequencial_categoria_entrada,
       codigo_situacao_ipi_de, codigo_situacao_ipi_para)
VALUES (8001, 3, '000', '49');
-- The keys above were given by hand: the sequences go past them, so what the screens learn next
-- takes a free key.
SELECT setval('norva_mat.sq_material_fornecedor', CAST(max(sequencial_material_fornecedor) AS bigint))
  FROM norva_mat.material_fornecedor;
SELECT setval('norva_mat.sq_depara_natureza_operacao', CAST(max(id_depara_natureza_operacao) AS bigint))
  FROM norva_mat.depara_natureza_operacao;
SELECT setval('norva_mat.sq_depara_situacao_tributaria', CAST(max(id_depara_st) AS bigint))
  FROM norva_mat.depara_situacao_tributaria;
SELECT setval('norva_mat.sq_depara_st_pis_cofins', CAST(max(id_depara_st_pis_cofins) AS bigint))
  FROM norva_mat.depara_st_pis_cofins;
SELECT setval('norva_mat.sq_depara_st_ipi', CAST(max(id_depara_st_ipi) AS bigint))
  FROM norva_mat.depara_situacao_tributaria_ipi;

-- The destined rows: number, kind, issuer, days ago, situation, XML downloaded, knowledge confirmed,
-- latest manifest event, total.
INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, nsu, chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe,
       valor_total, cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, xml_download, xml_exportado,
       data_hora_criacao, arquivo_xml_invalido)
SELECT 1, lpad(CAST(d.numero AS varchar), 15, '0'),
       pg_temp.chave_destinada(f.uf, current_date, f.cgc, CASE d.tipo WHEN 'NFE' THEN '55' ELSE '57' END, d.numero),
       current_date, d.tipo, '1', d.numero, d.situacao, d.valor, f.cgc, f.razao_social, d.ciencia, d.xml, d.xml,
       localtimestamp, 'N'
  FROM (VALUES (7801, 'NFE', 103, 'AUTORIZADA', 'S', 'S', NULL),
               (7802, 'NFE', 101, 'AUTORIZADA', 'N', 'N', 38200.00),
               (7803, 'NFE', 103, 'AUTORIZADA', 'N', 'S', 1250.00),
               (7804, 'NFE', 101, 'AUTORIZADA', 'N', 'S', 44100.00),
               (7805, 'NFE', 103, 'AUTORIZADA', 'N', 'S', 890.00),
               (7806, 'NFE', 101, 'CANCELADA', 'N', 'N', 12000.00),
               (5601, 'CTE', 102, 'AUTORIZADA', 'S', 'N', NULL),
               (5602, 'CTE', 102, 'AUTORIZADA', 'N', 'N', 1740.00)
       ) AS d(numero, tipo, fornecedor, situacao, xml, ciencia, valor)
  JOIN norva_mat.fornecedor f ON f.codigo_fornecedor = d.fornecedor;
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento, usuario, webservice_retorno)
SELECT m.chave, e.evento, current_date, 'MARIA', 'AUTORIZADA|Evento registrado e vinculado a NF-e'
  FROM (VALUES (7801, '2'), (7803, '2'), (7804, '2'), (7804, '1'), (7805, '4')) AS e(numero, evento)
  JOIN norva_fis.mde_consultaretorno m ON m.nnf = e.numero AND m.tipo_consulta = 'NFE' AND m.codigo_empresa = 1
 ORDER BY e.numero, e.evento DESC;

-- The NF-e of 300 items: ten units of each packaging, each a cent dearer than the one before,
-- ICMS at 7 % (São Paulo to Mato Grosso do Sul), PIS and COFINS not taxed, one instalment.
WITH nota AS (
    SELECT m.id_mdeconsultaretorno, m.chave, to_char(m.dhemi, 'YYYY-MM-DD') emissao
      FROM norva_fis.mde_consultaretorno m WHERE m.codigo_empresa = 1 AND m.nnf = 7801
), item AS (
    SELECT i, CAST(10 * (2.00 + i / 100.0) AS numeric(15, 2)) vprod
      FROM generate_series(1, 300) i
), valores AS (
    SELECT i, vprod, round(vprod * 0.07, 2) vicms FROM item
), totais AS (
    SELECT sum(vprod) vprod, sum(vicms) vicms FROM valores
)
INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml, arquivo_zip_nome)
SELECT n.id_mdeconsultaretorno, n.chave,
       '<?xml version="1.0" encoding="UTF-8"?>' || chr(10) ||
       '<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe xmlns="http://www.portalfiscal.inf.br/nfe">' ||
       '<infNFe Id="NFe' || n.chave || '" versao="4.00"><ide><cUF>35</cUF><cNF>00007801</cNF>' ||
       '<natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie><nNF>7801</nNF>' ||
       '<dhEmi>' || n.emissao || 'T08:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG>' ||
       '<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>' || right(n.chave, 1) || '</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>' ||
       '<indFinal>0</indFinal><indPres>9</indPres></ide>' ||
       '<emit><CNPJ>34567890000130</CNPJ><xNome>CASA DAS EMBALAGENS ME</xNome><enderEmit><UF>SP</UF></enderEmit>' ||
       '<IE>114477225588</IE><CRT>3</CRT></emit>' ||
       '<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORÍFICO DEMONSTRAÇÃO LTDA</xNome><enderDest><UF>MS</UF></enderDest>' ||
       '<indIEDest>1</indIEDest></dest>' || chr(10) ||
       (SELECT string_agg(
            '<det nItem="' || v.i || '"><prod><cProd>CX' || lpad(CAST(v.i AS varchar), 4, '0') || '</cProd>' ||
            '<cEAN>SEM GTIN</cEAN><xProd>CAIXA DE PAPELAO MODELO ' || lpad(CAST(v.i AS varchar), 3, '0') || '</xProd>' ||
            '<NCM>48191000</NCM><CFOP>6102</CFOP><uCom>UN</uCom><qCom>10.0000</qCom>' ||
            '<vUnCom>' || to_char(v.vprod / 10, 'FM9990.0000000000') || '</vUnCom><vProd>' || to_char(v.vprod, 'FM99990.00') || '</vProd>' ||
            '<uTrib>UN</uTrib><qTrib>10.0000</qTrib><vUnTrib>' || to_char(v.vprod / 10, 'FM9990.0000000000') || '</vUnTrib>' ||
            '<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>' ||
            '<vBC>' || to_char(v.vprod, 'FM99990.00') || '</vBC><pICMS>7.00</pICMS><vICMS>' || to_char(v.vicms, 'FM99990.00') ||
            '</vICMS></ICMS00></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>' ||
            '</imposto></det>', chr(10) ORDER BY v.i) FROM valores v) || chr(10) ||
       '<total><ICMSTot><vBC>' || to_char(t.vprod, 'FM999990.00') || '</vBC><vICMS>' || to_char(t.vicms, 'FM999990.00') ||
       '</vICMS><vProd>' || to_char(t.vprod, 'FM999990.00') || '</vProd><vFrete>0.00</vFrete><vDesc>0.00</vDesc>' ||
       '<vIPI>0.00</vIPI><vOutro>0.00</vOutro><vNF>' || to_char(t.vprod, 'FM999990.00') || '</vNF></ICMSTot></total>' ||
       '<transp><modFrete>0</modFrete></transp><cobr><fat><nFat>7801</nFat><vOrig>' || to_char(t.vprod, 'FM999990.00') ||
       '</vOrig><vLiq>' || to_char(t.vprod, 'FM999990.00') || '</vLiq></fat><dup><nDup>001</nDup><dVenc>' ||
       to_char(current_date + 29, 'YYYY-MM-DD') || '</dVenc><vDup>' || to_char(t.vprod, 'FM999990.00') || '</vDup></dup></cobr>' ||
       '</infNFe></NFe><protNFe versao="4.00"><infProt><chNFe>' || n.chave || '</chNFe><cStat>100</cStat></infProt></protNFe>' ||
       '</nfeProc>',
       n.chave || '.zip'
  FROM nota n CROSS JOIN totais t;
UPDATE norva_fis.mde_consultaretorno m
   SET valor_total = (SELECT sum(CAST(10 * (2.00 + i / 100.0) AS numeric(15, 2))) FROM generate_series(1, 300) i)
 WHERE m.codigo_empresa = 1 AND m.nnf = 7801;

-- The CT-e 3.00 of the carrier: the desk reads its total from the XML (no total in the row).
INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml, arquivo_zip_nome)
SELECT m.id_mdeconsultaretorno, m.chave,
       '<?xml version="1.0" encoding="UTF-8"?>' || chr(10) ||
       '<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="3.00"><CTe xmlns="http://www.portalfiscal.inf.br/cte">' ||
       '<infCte Id="CTe' || m.chave || '" versao="3.00"><ide><cUF>51</cUF><cCT>00005601</cCT><CFOP>6353</CFOP>' ||
       '<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><mod>57</mod><serie>1</serie><nCT>5601</nCT>' ||
       '<dhEmi>' || to_char(m.dhemi, 'YYYY-MM-DD') || 'T07:00:00-04:00</dhEmi><tpCTe>0</tpCTe><UFIni>MT</UFIni>' ||
       '<UFFim>MS</UFFim><toma3><toma>3</toma></toma3></ide>' ||
       '<emit><CNPJ>23456789000195</CNPJ><xNome>TRANSPORTES RODOSERRA LTDA</xNome><enderEmit><UF>MT</UF></enderEmit></emit>' ||
       '<rem><CNPJ>12345678000195</CNPJ><xNome>PECUARIA BOA VISTA LTDA</xNome></rem>' ||
       '<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORIFICO DEMONSTRACAO LTDA</xNome></dest>' ||
       '<vPrest><vTPrest>2480.00</vTPrest><vRec>2480.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>2300.00</vComp></Comp>' ||
       '<Comp><xNome>PEDAGIO</xNome><vComp>180.00</vComp></Comp></vPrest></infCte></CTe>' ||
       '<protCTe versao="3.00"><infProt><chCTe>' || m.chave || '</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>',
       m.chave || '.zip'
  FROM norva_fis.mde_consultaretorno m WHERE m.codigo_empresa = 1 AND m.nnf = 5601 AND m.tipo_consulta = 'CTE';
