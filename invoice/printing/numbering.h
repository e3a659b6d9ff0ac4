#pragma once

// The print-time numbering of the layouts that give a document its number at its first print:
// under an exclusive lock of the note-number table, the next number of the company goes to the
// browse row, the number table, the document (with its print mark and rural property) and its
// stock-ledger rows, in one unit of work on the shared connection.

#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

namespace printing {

class PrintOwner;

/// A number drawn from the company's own documents instead of the note-number table.
struct DocumentNumbering
{
    /// Held until the unit ends.
    const char *lock;
    /// One column, the next number; parameter :empresa. No row or NULL: no number source.
    const char *nextNumber;
    /// Writes the number and the print mark; parameters :nota, :sequencial_nota_entrada.
    const char *store;
};

/// Which `USO_INTERNO` reads as printed before.
enum class PrintedMark {
    /// Any mark (not NULL).
    Any,
    /// The print mark "I" only.
    Internal,
};

/// What differs between the layouts that number.
struct NumberingPolicy
{
    /// Program tag of the next-number query and of the number table's update ("" for none).
    const char *nextNumberTag = "";
    const char *sequenceUpdateTag = "";
    /// These statements in place of the note-number table's; the browse row is not touched and
    /// the six-digit rule does not apply.
    const DocumentNumbering *fromDocuments = nullptr;
    PrintedMark printed = PrintedMark::Any;
};

/// What the numbering reads of the layout's header row.
struct NumberedDocument
{
    double key = 0;
    double company = 0;
    /// Printed before, by the policy's reading of `USO_INTERNO`.
    bool printed = false;
    /// `NOTA_ENTRADA`, NULL as 0.
    double storedNumber = 0;
};

/// The document as header's current row gives it (CODIGO_EMPRESA, USO_INTERNO, NOTA_ENTRADA),
/// printed or not as policy reads the mark.
NumberedDocument numberedDocument(const NumberingPolicy &policy, const db::Query &header,
                                  double key);

/// NumeraNotaEntradaImpressao: a document printed before returns its stored number and nothing
/// runs. Otherwise one db::SaveScope on db (joining a plain transaction already open, whose
/// earlier work it commits too): the table lock, the next number (one more when it has seven or
/// more digits ending in six zeros), the browse row numbered, posted and its pending rows sent,
/// the update block (property written when given), the commit, and the browse's rows accepted.
/// With a policy drawing from the documents: its lock, its next number and its store, nothing
/// else. @throw shell::Error "A empresa %1 não possui numeração de notas cadastrada." for a
///        company without a number row (or without a number source); on any failure the unit is
///        rolled back, the browse's pending rows cancelled and the same exception passes on
///        (db::Abort stays silent).
double NumeraNotaEntradaImpressao(const NumberingPolicy &policy, const NumberedDocument &document,
                                  std::optional<double> property, PrintOwner *browse,
                                  db::Database &db);

/// The six-digit rule: a number of seven or more digits whose last six are zeros becomes the
/// next one.
double skipSixZeros(double number);

} // namespace printing
