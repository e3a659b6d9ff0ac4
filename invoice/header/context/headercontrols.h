#pragma once

// The components both generations of the header editor declare, under the names the forms give
// them: one class both forms inherit, so a shared routine reaches them on either form.

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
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
    // Tool bar.
    ui::SpeedButton *b_conferir_nota = nullptr;

    // The document's fields.
    ui::DBEdit *DBEdit5 = nullptr;
    ui::SpeedButton *b_empresa = nullptr;
    ui::DBDateEdit *DBDateEdit1 = nullptr;
    ui::DBEdit *DBEdit28 = nullptr;
    ui::SpeedButton *b_categoria = nullptr;
    ui::Label *Label1 = nullptr;
    ui::DBEdit *DBEdit1 = nullptr;
    /// The party's CPF/CNPJ (a `header::DBEditCpfCnpj`).
    ui::DBEdit *DBEdtCNPJPessoa = nullptr;
    ui::DBEdit *DBEdit3 = nullptr;
    ui::DBEdit *DBEdit4 = nullptr;
    ui::DBEdit *DBEdit10 = nullptr;
    ui::DBEdit *DBEdit24 = nullptr;
    ui::DBEdit *DBEdtModeloDocumento = nullptr;
    ui::DBEdit *DBEdit_ChaveAcessoNFe = nullptr;

    // Main page control and the items tab.
    ui::PageControl *PageControl1 = nullptr;
    ui::TabSheet *TabSheetItens = nullptr;
    ui::SpeedButton *b_add_item = nullptr;
    ui::SpeedButton *b_modifica_item = nullptr;

    // The document's items (cached updates) and the lookups both generations open.
    db::Query *Q_Item_Entrada = nullptr;
    db::UpdateSql *Upd_Item_Entrada = nullptr;
    db::DataSource *DS_Item_Entrada = nullptr;
    db::Query *Q_NumeroNFe = nullptr;
    db::Query *qryOrdCompAnimais = nullptr;
    db::Query *Q_ContaContabil = nullptr;
};

} // namespace header
