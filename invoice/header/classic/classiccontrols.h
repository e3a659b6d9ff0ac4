#pragma once

// The classic header's controls, bound to the browse's row.

#include <QString>

class QWidget;

namespace db {
class DataSource;
}
namespace ui {
class DBDateEdit;
class DBEdit;
class Label;
class PageControl;
class SpeedButton;
class TabSheet;
} // namespace ui

namespace header {

struct HeaderControls
{
    ui::PageControl *PageControl1;
    ui::TabSheet *TabSheetDados;
    ui::TabSheet *TabSheetItens;
    ui::DBEdit *DBEdit5;
    ui::SpeedButton *b_empresa;
    ui::DBDateEdit *DBDateEdit1;
    ui::DBEdit *DBEdit28;
    ui::SpeedButton *b_categoria;
    ui::Label *Label1;
    ui::DBEdit *DBEdit1;
    /// The party's CPF/CNPJ (a `header::DBEditCpfCnpj`).
    ui::DBEdit *DBEdtCNPJPessoa;
    ui::DBEdit *DBEdit3;
    ui::DBEdit *DBEdit4;
    ui::DBEdit *DBEdit10;
};

/// Builds the shared controls on form: company, entry date, category, party and its tax id,
/// series, number and total on the "Dados" tab of `PageControl1`, next to an "Itens" tab.
HeaderControls buildHeaderControls(QWidget *form, db::DataSource *ds);

/// A data-aware edit on ds.field, labelled, on the next row of parent.
ui::DBEdit *addBoundEdit(QWidget *parent, const QString &name, const QString &label,
                         db::DataSource *ds, const QString &field);
ui::DBDateEdit *addBoundDate(QWidget *parent, const QString &name, const QString &label,
                             db::DataSource *ds, const QString &field);

/// `HabilitaFornecedorOuCliente`: the party edits (code and tax id) on the supplier or, for 1, the
/// customer.
void bindParty(const HeaderControls &c, int devolucao);

} // namespace header
