#pragma once

// The statements of the print-time numbering and of the owner's fallback.

#include <QString>

namespace printing {

struct NumberingPolicy;

namespace sql {

/// The document's own CODIGO_CLIENTE and SEQUENCIAL_TRANSPORTADORA (NULL as 0); parameter
/// :sequencial_nota_entrada.
QString documentParty(const QString &tag);
/// The exclusive lock of the note-number table, held until the unit ends.
QString lockNumbers();
/// The company's next number, NULL without a number row; parameter :empresa.
QString nextNumber(const NumberingPolicy &policy);
/// The number table, the document (and its rural property, bound as :propriedade, when
/// withProperty) and the stock ledger; parameters :nota, :empresa, :sequencial_nota_entrada,
/// :documento. No COMMIT of its own.
QString numberingBlock(const NumberingPolicy &policy, bool withProperty);

} // namespace sql
} // namespace printing
