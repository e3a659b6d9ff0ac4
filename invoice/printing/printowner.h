#pragma once

// What the layouts that print the customer of a browse's current row read of their owner, and
// the steps the print-time numbering runs on that row. The browses implement it; the printing
// folder never includes a browse.

class QObject;
class QString;

namespace db {
class Database;
class Query;
} // namespace db

namespace printing {

/// The owner of a print that stands on a document: the browse, over its document list
/// (`Q_Nota_Entrada`).
class PrintOwner
{
public:
    virtual ~PrintOwner() = default;

    /// `SEQUENCIAL_NOTA_ENTRADA` of the current row; 0 without one.
    virtual double printRowKey() const = 0;
    /// `codigo_cliente` and `sequencial_transportadora` of the current row, NULL as 0.
    virtual double printRowCustomer() const = 0;
    virtual double printRowCarrier() const = 0;
    /// `id_propriedade`: the rural property of the last confirmed pre-print dialog, 0 for none.
    virtual double printProperty() const = 0;

    /// The connection of the row's dataset.
    virtual db::Database &printDatabase() const = 0;
    /// Puts the row into edit (unless it is being edited or inserted), sets `nota_entrada` and
    /// posts it: the browse's checks run, and the change stays cached.
    virtual void setPrintRowNumber(double number) = 0;
    /// Sends the dataset's pending rows.
    virtual void applyPrintRows() = 0;
    /// Discards the dataset's pending rows: the row shows its last saved state.
    virtual void cancelPrintRows() = 0;
    /// Marks the pending rows as applied without sending anything.
    virtual void acceptPrintRows() = 0;
};

/// The owner's steps over a dataset with cached updates; a browse gives its list and property.
class DataSetPrintOwner : public PrintOwner
{
public:
    double printRowKey() const override;
    double printRowCustomer() const override;
    double printRowCarrier() const override;
    db::Database &printDatabase() const override;
    void setPrintRowNumber(double number) override;
    void applyPrintRows() override;
    void cancelPrintRows() override;
    void acceptPrintRows() override;

protected:
    virtual db::Query &printRows() const = 0;

private:
    double rowValue(const char *column) const;
};

/// Who a customer-based layout prints for the document of key, and the browse row it numbers.
struct PrintParty
{
    double customer = 0;
    double carrier = 0;
    double property = 0;
    /// The browse standing on the document; none in the fallback.
    PrintOwner *browse = nullptr;
};

/// From owner when it is a print owner standing on the document of key. Otherwise (the host's
/// own owner, a browse on another row) the document's own `CODIGO_CLIENTE` and
/// `SEQUENCIAL_TRANSPORTADORA` (NULL as 0; 0 for a key without document), property 0 and no
/// browse; that lookup carries tag and runs on "Data_Base" with owner as the query's owner.
PrintParty printPartyOf(QObject *owner, double key, const QString &tag);

} // namespace printing
