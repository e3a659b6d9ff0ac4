#pragma once

// The rows the import road reads, shared by its tests and its benchmark.

#include <QString>

namespace xmlimporttest {

/// Company 71 (CGC 11222333000181, SP) with its middleware settings (user "importador" on
/// 127.0.0.1:porta, delimiter ",", production environment), supplier 501, the emitter of the
/// sample NF-e (CNPJ 12345678000195), and supplier 502, the carrier of the sample CT-e (CNPJ
/// 99888777000166).
inline QString empresaComMiddleware(int porta, const QString &grupo, const QString &senha)
{
    return QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (71, 'Agropecuária Norva S/A', '11222333000181', 'SP');
INSERT INTO norva_nfe.parametros (codigo_empresa, xml_usuario, xml_host, xml_porta, xml_grupo,
       xml_senha, edoc_delimitador, identificacao_ambiente_nfe)
VALUES (71, 'importador', '127.0.0.1', %1, '%2', '%3', ',', 1);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (6501, 6501, 'Frigorífico São João Ltda', '1', '12345678000195', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade, uf)
VALUES (501, 'Frigorífico São João Ltda', 6501, 'SP');
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 502;
DELETE FROM norva_ven.entidade WHERE id_entidade = 6502;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (6502, 6502, 'Transportes Rápidos Ltda', '1', '99888777000166', 'MT');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade, uf)
VALUES (502, 'Transportes Rápidos Ltda', 6502, 'MT');
)SQL")
        .arg(porta)
        .arg(grupo, senha);
}

} // namespace xmlimporttest
