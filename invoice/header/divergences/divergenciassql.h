#pragma once

// The SQL texts of the discharge of a document's divergences, its approval workflow and its
// sending to the purchasing analysis. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::divergenciassql {

/// `PERMITE_BAIXAR_DIVERGENCIA_NE` of the company (:codigo_empresa).
extern const char *const PermiteBaixarDivergencia;
/// `FORMA_BAIXAR_DIVERGENCIA` of the company (:codigo_empresa): 0 justification, else workflow.
extern const char *const FormaBaixarDivergencia;
/// `OBRIGATORIAS` and `ADVERTENCIAS`: the document's rows of each type, whatever their situation
/// (:sequencial_nota_entrada).
extern const char *const TiposDivergencia;
/// `USUARIO` and `DATA`: the database user and the server time, in one reading.
extern const char *const UsuarioDataServidor;
/// A pending workflow request (:id, :sequencial_nota_entrada, :data, :usuario, :justificativa).
extern const char *const InsereWorkflow;
/// Sends the document to the analysis, keeping its situation (:id_nota_entrada).
extern const char *const EnviaAnalise;
/// Brings back the kept situation; the kept one is emptied (:id_nota_entrada).
extern const char *const DesfazEnvioAnalise;
/// A row when some divergence of the document left "P" in the console (:sequencial_nota_entrada).
extern const char *const DivergenciaTratada;

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::divergenciassql
