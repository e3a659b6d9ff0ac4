-- What the demo's tax authority answers through PKG_MDE (its stand-in reads
-- norva_fis.mde_resultado_roteiro) for the demo company's NF-e still to be downloaded: each
-- manifest is registered, and the download then stores the document's XML (one item, the row's
-- total), so the desk walks from a pending row to its import.
INSERT INTO norva_fis.mde_resultado_roteiro (chave, webservice_retorno, cienciaoperacao_confirmada,
       xml_download, xml_exportado, arquivo_xml_invalido, arquivo_xml)
SELECT m.chave, '135|AUTORIZADA|Evento registrado e vinculado a NF-e', 'S', 'S', 'S', 'N',
       '<?xml version="1.0" encoding="UTF-8"?>' || chr(10) ||
       '<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe xmlns="http://www.portalfiscal.inf.br/nfe">' ||
       '<infNFe Id="NFe' || m.chave || '" versao="4.00"><ide><cUF>' || left(m.chave, 2) || '</cUF>' ||
       '<cNF>' || lpad(CAST(m.nnf AS varchar), 8, '0') || '</cNF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod>' ||
       '<serie>1</serie><nNF>' || m.nnf || '</nNF><dhEmi>' || to_char(m.dhemi, 'YYYY-MM-DD') || 'T08:30:00-04:00</dhEmi>' ||
       '<tpNF>1</tpNF><idDest>' || CASE WHEN f.uf = 'MS' THEN '1' ELSE '2' END || '</idDest><tpImp>1</tpImp>' ||
       '<tpEmis>1</tpEmis><cDV>' || right(m.chave, 1) || '</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>' ||
       '<indFinal>0</indFinal><indPres>9</indPres></ide>' ||
       '<emit><CNPJ>' || m.cnpj_emitente || '</CNPJ><xNome>' || m.nome_emitente || '</xNome><enderEmit><UF>' || f.uf ||
       '</UF></enderEmit><CRT>3</CRT></emit>' ||
       '<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORÍFICO DEMONSTRAÇÃO LTDA</xNome><enderDest><UF>MS</UF></enderDest>' ||
       '<indIEDest>1</indIEDest></dest>' || chr(10) ||
       '<det nItem="1"><prod><cProd>' || m.nnf || '</cProd><cEAN>SEM GTIN</cEAN><xProd>MERCADORIA DA NOTA ' || m.nnf ||
       '</xProd><NCM>48191000</NCM><CFOP>' || CASE WHEN f.uf = 'MS' THEN '5102' ELSE '6102' END || '</CFOP>' ||
       '<uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>' || to_char(m.valor_total, 'FM9999990.0000000000') || '</vUnCom>' ||
       '<vProd>' || to_char(m.valor_total, 'FM9999990.00') || '</vProd><uTrib>UN</uTrib><qTrib>1.0000</qTrib>' ||
       '<vUnTrib>' || to_char(m.valor_total, 'FM9999990.0000000000') || '</vUnTrib><indTot>1</indTot></prod>' ||
       '<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>0.00</vBC><pICMS>0.00</pICMS>' ||
       '<vICMS>0.00</vICMS></ICMS00></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST>' ||
       '</COFINSNT></COFINS></imposto></det>' || chr(10) ||
       '<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vProd>' || to_char(m.valor_total, 'FM9999990.00') ||
       '</vProd><vFrete>0.00</vFrete><vDesc>0.00</vDesc><vIPI>0.00</vIPI><vOutro>0.00</vOutro><vNF>' ||
       to_char(m.valor_total, 'FM9999990.00') || '</vNF></ICMSTot></total><transp><modFrete>0</modFrete></transp>' ||
       '<cobr><dup><nDup>001</nDup><dVenc>' || to_char(current_date + 30, 'YYYY-MM-DD') || '</dVenc><vDup>' ||
       to_char(m.valor_total, 'FM9999990.00') || '</vDup></dup></cobr></infNFe></NFe>' ||
       '<protNFe versao="4.00"><infProt><chNFe>' || m.chave || '</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>'
  FROM norva_fis.mde_consultaretorno m
  JOIN norva_mat.fornecedor f ON f.cgc = m.cnpj_emitente
 WHERE m.codigo_empresa = 1 AND m.tipo_consulta = 'NFE' AND m.situacao_nfe = 'AUTORIZADA'
   AND m.xml_download = 'N' AND m.nnf BETWEEN 7802 AND 7805;
