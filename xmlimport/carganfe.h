#pragma once

// The loader of an NF-e 4.00 into the current-layout mapping form, both generations: header
// values, the emitter's entity, the emission date, the company's state, the transport values,
// the supplier's advances (unified) and the payables of the document's duplicates. The items are
// read later, by the mapping engine.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace xmlimport {

class DeParaForm;

/// Loads the NF-e that `ExecutaWS` bound (`DocXML`; the text `XMLDocument1` when nothing is
/// bound). The classic form calls it from its show (its `carregaDocumento`), the unified one
/// from `CarregaDadosNotaFiscal`.
/// An emitter without entity: the classic form shows "Entidade não cadastrada", closes and ends
/// with db::Abort; the unified form raises shell::Error("Entidade não cadastrada").
/// @throw xml::Error for an amount of the document that is no number, shell::ConversionError
/// for a date that is none.
/// @throw db::Error
void carregaNFe(DeParaForm &form);

/// One payable of the document as the loader builds it.
struct Duplicata
{
    /// Empty when the document gives no value.
    std::optional<double> valor;
    /// Invalid when the document gives no due date.
    QDate vencimento;
};

/// Takes the advances' total off the payables in due-date order (those without a date last,
/// document order among equals) until it is used up; no value goes below 0.
void abateAdiantamentos(std::vector<Duplicata> &duplicatas, double adiantamentos);

} // namespace xmlimport
