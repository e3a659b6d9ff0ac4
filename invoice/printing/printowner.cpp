/*
 * Finds the customer and carrier a document is printed for, and lets the numbering write into the
 * browse's current row. A new number is first posted to the dataset's cache by setPrintRowNumber;
 * applyPrintRows sends it, and then either acceptPrintRows or cancelPrintRows settles the cached
 * rows.
 */
#include "printowner.h"

#include "numberingsql.h"

#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QObject>
#include <QString>

namespace printing {

double DataSetPrintOwner::rowValue(const char *column) const
{
    // The closed or empty dataset is ruled out before a field is read, and its 0 is what
    // printPartyOf relies on to tell that there is no row.
    const db::Query &rows = printRows();
    if (!rows.isActive() || rows.isEmpty())
        return 0;
    return rows.fieldByName(QString::fromLatin1(column)).asFloat();
}

double DataSetPrintOwner::printRowKey() const
{
    return rowValue("sequencial_nota_entrada");
}

double DataSetPrintOwner::printRowCustomer() const
{
    return rowValue("codigo_cliente");
}

double DataSetPrintOwner::printRowCarrier() const
{
    return rowValue("sequencial_transportadora");
}

db::Database &DataSetPrintOwner::printDatabase() const
{
    return printRows().database();
}

void DataSetPrintOwner::setPrintRowNumber(double number)
{
    db::Query &rows = printRows();
    if (rows.state() != db::DataSetState::Edit && rows.state() != db::DataSetState::Insert)
        rows.edit();
    rows.fieldByName(QStringLiteral("nota_entrada")).setAsFloat(number);
    rows.post();
}

void DataSetPrintOwner::applyPrintRows()
{
    printRows().applyUpdates();
}

void DataSetPrintOwner::cancelPrintRows()
{
    printRows().cancelUpdates();
}

void DataSetPrintOwner::acceptPrintRows()
{
    printRows().commitUpdates();
}

PrintParty printPartyOf(QObject *owner, double key, const QString &tag)
{
    auto *browse = dynamic_cast<PrintOwner *>(owner);
    // Without a row printRowKey gives 0, so a key of 0 would match an empty browse; the second
    // test prevents that.
    if (browse && browse->printRowKey() == key && key != 0)
        return {browse->printRowCustomer(), browse->printRowCarrier(), browse->printProperty(),
                browse};
    db::Query query(owner);
    query.setSql(sql::documentParty(tag));
    query.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(key);
    query.open();
    if (query.eof())
        return {};
    return {query.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asFloat(),
            query.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).asFloat(), 0, nullptr};
}

} // namespace printing
