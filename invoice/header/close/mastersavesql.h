#pragma once

// SQL texts of the master save validation of a document row, in the order the checks run.

namespace header::mastersavesql {

/// Documents of the same company, party, number, series, species (any letter case) and origin
/// under another key; a missing number counts as 0.
extern const char *const MesmoDocumento;
/// The same, the number compared as given (a missing number matches no stored row).
extern const char *const MesmoDocumentoNumeroInformado;
/// The flags of a category the checks read (`DEVOLUCAO`, `EXIGE_ORDEM_COMPRA_ANIMAIS`, `ATIVA`,
/// the reception and complement flags, `IMPRIME_NOTA_DEVOLUCAO`).
extern const char *const CategoriaDocumento;
/// The active supplier of a code given as text (:cgc).
extern const char *const FornecedorAtivo;
/// The tax id of a rural property: its own CNPJ, else its producer's by his flag, else his
/// entity's document in digits.
extern const char *const CpfCnpjPropriedade;
/// The tax id of a company (:codigo_empresa).
extern const char *const CgcEmpresa;
/// The tax authority's code of a state (:uf).
extern const char *const EstadoSefaz;
/// A purchase order of the document issued after the document.
extern const char *const OrdemEmitidaDepois;
/// The physical reception of a document by number, series and the supplier's entity.
extern const char *const RecepcaoDocumento;
/// An active cost object linked to a ledger account.
extern const char *const ObjetoCustoConta;
/// An active financial commitment whose code is a leaf account of the company or of the head
/// company of which it is a branch.
extern const char *const EmpenhoContaContabil;
/// The key of the origin document of a return complement.
extern const char *const NotaOrigemDevolucao;
/// 1 when a document of the key is stored (:sequencial_nota_entrada).
extern const char *const DocumentoGravado;
/// The exclusive lock of the stored documents, held until the save ends.
extern const char *const LockNotas;
/// The stamped paper of a number for the supplier, or for the supplier of the customer's entity.
extern const char *const ControleTimbrado;
/// `POSSUI_RECEPCAO_FISICA` of an active category the user may use.
extern const char *const PermissaoCategoria;
/// The physical reception of a document by company and the supplier's entity code.
extern const char *const RecepcaoFisica;
/// The document that a complement document complements (`Q_BuscaNFOrigem`).
extern const char *const Q_BuscaNFOrigem;

} // namespace header::mastersavesql
