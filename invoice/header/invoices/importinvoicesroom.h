#pragma once

// The import-invoices tab: the export/import invoices of sales orders whose expenses the document
// pays, with the value per invoice, typed in the grid and stored as soon as each row is posted or
// deleted; an invoice is chosen by the button of its cell and taken once per document.

#include <invoice/header/context/headerbase.h>

namespace ui {
class GridColumn;
}

namespace header {

class ImportInvoicesRoom : public virtual HeaderBase
{
public:
    /// The document saved first, then a new row in the grid.
    void SpeedButton4Click();
    /// The document saved first, then the focused row after the question.
    void SpeedButton6Click();
    /// The invoice lookup of the "Número Invoice" cell.
    void cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(ui::GridColumn *coluna, int linha);
    void Q_NotaEntradaInvoiceAfterInsert(db::Query &q);
    void Q_NotaEntradaInvoiceAfterOpen(db::Query &q);
    /// While the tab shows: an invoice the document already holds is discarded with a warning.
    void Q_NotaEntradaInvoiceBeforePost(db::Query &q);
    /// Stored at once.
    void Q_NotaEntradaInvoiceAfterPost(db::Query &q);
    void Q_NotaEntradaInvoiceAfterDelete(db::Query &q);
    /// The grid's columns, the buttons, the pop-up and the dataset's events.
    void wireInvoices();
};

} // namespace header
