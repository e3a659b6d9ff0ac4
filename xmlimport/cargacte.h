#pragma once

// The loader of a CT-e 3.00/4.00 into the current-layout mapping form, both generations, over
// the NF-e loader's steps (cargadocumento.h): header values, the carrier's entity, the emission
// date, the company's state, the advances (unified), the freight payables of its charge data,
// the carrier's instalment rule opened, and the documents the CT-e carries. The components are
// read later, by the mapping engine.

#include "carganfe.h"

#include <QDate>
#include <QString>

#include <vector>

namespace xml {
class Node;
}

namespace xmlimport {

class DeParaForm;

/// Loads the CT-e that `ExecutaWS` bound (`DocXML`; the text `XMLDocument1` when nothing is
/// bound). The forms' `carregaDocumento` call it for a CT-e.
/// @throw as carregaNFe; xml::Error for a number of a referenced document that is none.
void carregaCTe(DeParaForm &form);

/// One title of a CT-e's charge data.
struct TituloCobranca
{
    Duplicata duplicata;
    QString numero;
};

/// The titles of a CT-e's `cobr`: one per `dup` (`vDup`, `nDup`, `dVenc`; a `dup` without number
/// takes numeroNota, without due date emissao); without `dup`, the `fat` (`vOrig`) numbered
/// numeroNota and due on emissao; none without either. The `fat` beside its own `dup` states
/// their sum, so it gives no title of its own.
/// @throw xml::Error for a value that is no number, shell::ConversionError for a date.
std::vector<TituloCobranca> titulosDaCobrancaCTe(const xml::Node &cobr, const QString &numeroNota,
                                                 const QDate &emissao);

} // namespace xmlimport
