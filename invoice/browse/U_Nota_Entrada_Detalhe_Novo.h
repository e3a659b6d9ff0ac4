#pragma once

// The unified header editor, in its minimal form: the controls the browse enables, disables or
// focuses, and the bound controls a save of the document row needs.

#include <framework/forms/C_DetailGrid2.h>

namespace db {
class DataSource;
}
namespace ui {
class DBDateEdit;
class DBEdit;
class Image;
class Label;
class PageControl;
class SpeedButton;
class TabSheet;
} // namespace ui

/// Set by the XML import while it closes a document without showing the header.
extern bool FechamentoViaImportacao;

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2
{
    Q_OBJECT

public:
    /// The controls bind to the browse's `DS_Nota_Entrada`.
    TF_Nota_Entrada_Detalhe_Novo(QWidget *owner, db::DataSource *dsNotaEntrada);

    /// The base form's showing, then the controls set for the row being shown.
    void FormShow();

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
    ui::DBEdit *DBEdit2;
    ui::DBEdit *DBEdit3;
    ui::DBEdit *DBEdit4;
    ui::DBDateEdit *dbDataEmissao;
    ui::DBEdit *DBEdit10;
    ui::Image *imgChaveValidaSefaz;

    /// Binds the party edit to the supplier (0) or, for a return (1), to the customer.
    void HabilitaFornecedorOuCliente(int Devolucao);
};

extern TF_Nota_Entrada_Detalhe_Novo *F_Nota_Entrada_Detalhe_Novo;
