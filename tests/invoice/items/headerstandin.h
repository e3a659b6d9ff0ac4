#pragma once

// A small form named as the unified header and its context, with the data sources its sub-forms
// and item editor bind to: the document row (DS_Nota_Entrada, with the note-discount edit
// DBEdit8) and the items (DS_Item_Entrada over Q_Item_Entrada, cached updates, with the
// document's company and totals and the release flags as the header's item query shows them) on
// the database; the other child sources without a dataset. The header's routines do nothing here.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <tests/invoice/neutralheadercontext.h>

#include <QStringList>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DBEdit;
}

namespace itemstest {

class HeaderStandIn : public TF_DetailGrid2, public tests::NeutralHeaderContext
{
    Q_OBJECT

public:
    HeaderStandIn();

    ui::Form *headerForm() override { return this; }
    db::Query *documento() override { return Q_Nota_Entrada; }
    db::DataSource *dsDocumento() override { return DS_Nota_Entrada; }
    header::HeaderFields &fields() override { return m_fields; }
    ui::DBEdit *noteDiscountEdit() override { return DBEdit8; }

    /// Opens the document row and its items.
    void openDocument(double sequencialNotaEntrada);

    db::Query *Q_Nota_Entrada;
    db::DataSource *DS_Nota_Entrada;
    ui::DBEdit *DBEdit8;
    db::Query *Q_Item_Entrada;
    db::UpdateSql *Upd_Item_Entrada;
    db::DataSource *DS_Item_Entrada;

private:
    header::HeaderFields m_fields;
};

/// The names of the child sources the stand-in carries without a dataset.
QStringList childSourceNames();

/// Items and documents for the tests (as the schema owner): documents 1 to 3 of company 1 with
/// DESCONTOS 11; items 101 (discount 5), 102 (2.5), 103 (none) on 1; 201 (9) on 2; 301 (0) and
/// 302 (none) on 3; all of material 7.
void loadItems();

} // namespace itemstest
