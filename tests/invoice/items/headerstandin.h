#pragma once

// A small form named as the unified header, with the data sources its sub-forms and item editor
// bind to by name: the document row (DS_Nota_Entrada, with the note-discount edit DBEdit8) and
// the items (DS_Item_Entrada over Q_Item_Entrada, cached updates) on the database; the other
// child sources without a dataset.

#include <framework/C_DetailGrid2.h>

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

class HeaderStandIn : public framework::TF_DetailGrid2
{
    Q_OBJECT

public:
    HeaderStandIn();

    /// Opens the document row and its items.
    void openDocument(double sequencialNotaEntrada);

    db::Query *Q_Nota_Entrada;
    db::DataSource *DS_Nota_Entrada;
    ui::DBEdit *DBEdit8;
    db::Query *Q_Item_Entrada;
    db::UpdateSql *Upd_Item_Entrada;
    db::DataSource *DS_Item_Entrada;
};

/// The names of the child sources the stand-in carries without a dataset.
QStringList childSourceNames();

/// Items and documents for the tests (as the schema owner): documents 1 to 3 of company 1 with
/// DESCONTOS 11; items 101 (discount 5), 102 (2.5), 103 (none) on 1; 201 (9) on 2; 301 (0) and
/// 302 (none) on 3.
void loadItems();

} // namespace itemstest
