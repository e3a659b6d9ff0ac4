/*
 * Draws a company's next document number and stores it in one unit of work. numberedDocument
 * copies what the numbering needs from the header row; NumeraNotaEntradaImpressao then returns the
 * stored number or locks, reads, writes and commits, in that order. The lock must precede the
 * read, or two prints could draw the same number.
 */
#include "numbering.h"

#include "numberingsql.h"
#include "printowner.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <shell/error.h>

#include <QVariant>

namespace printing {

double skipSixZeros(double number)
{
    // Written with 'f' because the default format turns 1000000 into "1e+06" and spoils the digit
    // count. Thus 1000000 becomes 1000001, while 2500000, ending in 500000, stays.
    const QString text = QString::number(number, 'f', 0);
    if (text.size() >= 7 && text.right(6).toDouble() == 0)
        return number + 1;
    return number;
}

NumberedDocument numberedDocument(const NumberingPolicy &policy, const db::Query &header,
                                  double key)
{
    const db::Field &mark = header.fieldByName(QStringLiteral("USO_INTERNO"));
    return {.key = key,
            .company = header.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(),
            .printed =
                policy.printed == PrintedMark::Internal ? mark.asString() == u"I" : !mark.isNull(),
            .storedNumber = header.fieldByName(QStringLiteral("NOTA_ENTRADA")).asFloat()};
}

double NumeraNotaEntradaImpressao(const NumberingPolicy &policy, const NumberedDocument &document,
                                  std::optional<double> property, PrintOwner *browse,
                                  db::Database &db)
{
    if (document.printed)
        return document.storedNumber;

    const DocumentNumbering *own = policy.fromDocuments;
    // From here a null browse also stands for numbering from the documents, so each later test of
    // browse skips the row handling.
    if (own)
        browse = nullptr;
    double number = 0;
    db::SaveScope unit(db);
    try {
        // No time limit of its own: a second numbering waits here for the first one's end.
        db.exec(own ? QString::fromUtf8(own->lock) : sql::lockNumbers());
        const db::Binds company{{QStringLiteral("empresa"), document.company}};
        const auto row = own ? db.optionalRow(QString::fromUtf8(own->nextNumber), company)
                             : db.optionalRow(sql::nextNumber(policy), company);
        // MAX over no rows still returns one row, holding NULL, so a company without a number row
        // shows up as a NULL and not as a missing row.
        const QVariant next = row && !row->isEmpty() ? row->first() : QVariant();
        // Number 0 would mark the document printed and never number it again.
        if (next.isNull())
            throw shell::Error(
                QStringLiteral("A empresa %1 não possui numeração de notas cadastrada.")
                    .arg(QString::number(document.company, 'f', 0)));
        number = own ? next.toDouble() : skipSixZeros(next.toDouble());
        if (browse) {
            browse->setPrintRowNumber(number);
            // Every pending row of the browse is sent now, so none is accepted unsent later,
            // and the block's writes come after them.
            browse->applyPrintRows();
        }
        db::Binds binds{{QStringLiteral("nota"), number},
                        {QStringLiteral("documento"), number},
                        {QStringLiteral("empresa"), document.company},
                        {QStringLiteral("sequencial_nota_entrada"), document.key}};
        // numberingBlock writes the :propriedade placeholder under this same condition; the two
        // must agree.
        if (property)
            binds.insert(QStringLiteral("propriedade"), *property);
        db.runBlock(own ? QString::fromUtf8(own->store)
                        : sql::numberingBlock(policy, property.has_value()),
                    binds);
        unit.commit();
    } catch (...) {
        unit.rollback();
        if (browse)
            browse->cancelPrintRows();
        throw;
    }
    // Accepted only after the commit, since until then a failure must still be able to cancel the
    // rows.
    if (browse)
        browse->acceptPrintRows();
    return number;
}

} // namespace printing
