#pragma once

// The steps the document loaders of the mapping form share (NF-e and CT-e, both generations), in
// their order: the document's own values, the emitter's entity, the emission date, the company's
// state, the captions, the transport values, the tables emptied, the advances (unified), the
// payables, and what the document refers to. Each loader says what its document gives.

#include "cargacte.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <utility>
#include <vector>

namespace db {
class Field;
class Query;
} // namespace db

namespace xmlimport {

class DeParaForm;

namespace carga {

/// One payable of a document as the loader appends it.
using Titulo = TituloCobranca;

/// What one kind of document gives the shared steps.
class Leitor
{
public:
    virtual ~Leitor() = default;
    /// The document's identity and totals into the form, and its controls shown or hidden.
    virtual void cabecalho(DeParaForm &form) = 0;
    /// The transport values.
    virtual void transporte(DeParaForm &form) = 0;
    /// The element whose text `ValorTotal` is (named in the error of a total that is no number).
    virtual const char *elementoTotal() const = 0;
    /// What comes before the payables, whether or not the advances cover the document.
    virtual void antesDosTitulos(DeParaForm &form) { (void)form; }
    /// The document's payables in document order (emission is the date `DataEmissao` reads).
    virtual std::vector<Titulo> titulos(const DeParaForm &form, const QDate &emissao) = 0;
    /// The last step: what the document refers to.
    virtual void depoisDosTitulos(DeParaForm &form) { (void)form; }
};

/// The fields of a memory table looked up once by name while its rows are added (the table's
/// fields stay while rows are added).
class Campos
{
public:
    explicit Campos(db::Query &tabela) : m_tabela(tabela) {}
    void poe(const char *nome, const QVariant &valor);

private:
    db::Query &m_tabela;
    std::array<std::pair<const char *, db::Field *>, 8> m_achados{};
};

/// The shared steps over leitor's document. @throw as carregaNFe
void carrega(DeParaForm &form, Leitor &leitor);

/// A date of the XML ("2024-03-15..."): invalid for an empty text.
/// @throw shell::ConversionError when the text is no date.
QDate dataDoXml(const QString &texto);

/// The form's `DataEmissao` ("dd/mm/yyyy") as a date: invalid for "//" (the document gives none)
/// and for an empty text (nothing loaded).
/// @throw shell::ConversionError when the text is no date.
QDate dataDaEmissao(const QString &texto);

} // namespace carga
} // namespace xmlimport
