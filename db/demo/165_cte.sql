-- A CT-e 3.00 of the carrier on the desk, issued today, that carries three NF-e: one the company
-- issued (its sale, on its way to the customer), one it received (the supplier's packaging) and
-- one the company has no record of; the carrier bills it in two instalments (fat and its two
-- dup). Keys as the other demo files build them (state, year and month, issuer, model, series 1,
-- number, check digit by module 11).
WITH base AS (
    SELECT d.id, d.numero, d.emitente, d.modelo, d.uf,
           CASE d.uf WHEN 'MT' THEN '51' WHEN 'SP' THEN '35' END || to_char(current_date, 'YYMM')
           || lpad(d.emitente, 14, '0') || d.modelo || '001' || lpad(CAST(d.numero AS varchar), 9, '0') || '1'
           || lpad(CAST(d.numero AS varchar), 8, '0') AS k
      FROM (VALUES (9201, 9201, '23456789000195', '57', 'MT'),
                   (9202, 9202, '11222333000181', '55', 'SP'),
                   (9203, 9203, '34567890000130', '55', 'SP'),
                   (9204, 9204, '34567890000130', '55', 'SP')) AS d(id, numero, emitente, modelo, uf)
), chave AS (
    SELECT b.*, b.k || CAST(CASE WHEN s % 11 <= 1 THEN 0 ELSE 11 - s % 11 END AS varchar) AS chave
      FROM base b
     CROSS JOIN LATERAL (SELECT sum(CAST(substr(b.k, 44 - i, 1) AS int) * (2 + (i - 1) % 8)) s
                           FROM generate_series(1, 43) i) soma
)
SELECT * INTO TEMPORARY demo_chave FROM chave;

-- The company's own documents: the sale it issued and the packaging it received.
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, emitente, situacao, chave_acesso, codigo_empresa,
       tipo_documento, especie, serie, numero_documento, data_emissao)
SELECT c.id, CASE c.id WHEN 9202 THEN 1 ELSE 0 END, 'A', c.chave, 1, CASE c.id WHEN 9202 THEN 'S' ELSE 'E' END,
       'NFe', '1', c.numero, current_date - 2
  FROM demo_chave c WHERE c.id IN (9202, 9203);

INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, nsu, chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe,
       valor_total, cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, xml_download, xml_exportado,
       data_hora_criacao, arquivo_xml_invalido)
SELECT 1, lpad(CAST(c.numero AS varchar), 15, '0'), c.chave, current_date, 'CTE', '1', c.numero, 'AUTORIZADA',
       NULL, f.cgc, f.razao_social, 'S', 'S', 'S', localtimestamp, 'N'
  FROM demo_chave c JOIN norva_mat.fornecedor f ON f.codigo_fornecedor = 102
 WHERE c.id = 9201;

INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml, arquivo_zip_nome)
SELECT m.id_mdeconsultaretorno, m.chave,
       '<?xml version="1.0" encoding="UTF-8"?>' || chr(10) ||
       '<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="3.00"><CTe xmlns="http://www.portalfiscal.inf.br/cte">' ||
       '<infCte Id="CTe' || m.chave || '" versao="3.00"><ide><cUF>51</cUF><cCT>00009201</cCT><CFOP>6353</CFOP>' ||
       '<natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><mod>57</mod><serie>1</serie><nCT>9201</nCT>' ||
       '<dhEmi>' || to_char(m.dhemi, 'YYYY-MM-DD') || 'T07:00:00-04:00</dhEmi><tpCTe>0</tpCTe>' ||
       '<cMunIni>5103403</cMunIni><xMunIni>CUIABA</xMunIni><UFIni>MT</UFIni>' ||
       '<cMunFim>5002704</cMunFim><xMunFim>CAMPO GRANDE</xMunFim><UFFim>MS</UFFim><toma3><toma>3</toma></toma3></ide>' ||
       '<emit><CNPJ>23456789000195</CNPJ><xNome>TRANSPORTES RODOSERRA LTDA</xNome><enderEmit><UF>MT</UF></enderEmit></emit>' ||
       '<rem><CNPJ>12345678000195</CNPJ><xNome>PECUARIA BOA VISTA LTDA</xNome></rem>' ||
       '<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORIFICO DEMONSTRACAO LTDA</xNome></dest>' ||
       '<vPrest><vTPrest>3100.00</vTPrest><vRec>3100.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>2900.00</vComp></Comp>' ||
       '<Comp><xNome>PEDAGIO</xNome><vComp>200.00</vComp></Comp></vPrest>' ||
       '<imp><ICMS><ICMS00><CST>00</CST><vBC>3100.00</vBC><pICMS>12.00</pICMS><vICMS>372.00</vICMS></ICMS00></ICMS></imp>' ||
       '<infCTeNorm><infCarga><vCarga>61500.00</vCarga><proPred>CARNE BOVINA E EMBALAGENS</proPred></infCarga><infDoc>' ||
       (SELECT string_agg('<infNFe><chave>' || d.chave || '</chave></infNFe>', '' ORDER BY d.id)
          FROM demo_chave d WHERE d.id <> 9201) ||
       '</infDoc><infModal versaoModal="3.00"><rodo><RNTRC>12345678</RNTRC></rodo></infModal>' ||
       '<cobr><fat><nFat>9201</nFat><vOrig>3100.00</vOrig><vLiq>3100.00</vLiq></fat>' ||
       '<dup><nDup>9201/1</nDup><dVenc>' || to_char(current_date + 15, 'YYYY-MM-DD') || '</dVenc><vDup>1550.00</vDup></dup>' ||
       '<dup><nDup>9201/2</nDup><dVenc>' || to_char(current_date + 45, 'YYYY-MM-DD') || '</dVenc><vDup>1550.00</vDup></dup>' ||
       '</cobr></infCTeNorm></infCte></CTe>' ||
       '<protCTe versao="3.00"><infProt><chCTe>' || m.chave || '</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>',
       m.chave || '.zip'
  FROM norva_fis.mde_consultaretorno m WHERE m.codigo_empresa = 1 AND m.nnf = 9201 AND m.tipo_consulta = 'CTE';
