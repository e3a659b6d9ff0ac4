#pragma once

// The classic header editor, in its minimal form: the controls the classic browse enables,
// disables or focuses, and the bound controls a save of the document row needs.

#include <framework/forms/C_DetailGrid2.h>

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

class TF_Nota_Entrada_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT

public:
    TF_Nota_Entrada_Detalhe(QWidget *owner, db::DataSource *dsNotaEntrada);

    /// The base form's showing, then the controls set for the row being shown.
    void FormShow();
    /// The typed model gives the row its description and model id; an unknown one is refused.
    void DBEdtModeloDocumentoExit();

    ui::PageControl *PageControl1;
    ui::TabSheet *TabSheetDados;
    ui::TabSheet *TabSheetItens;
    ui::DBEdit *DBEdit5;
    ui::SpeedButton *b_empresa;
    ui::DBDateEdit *DBDateEdit1;
    ui::DBDateEdit *DBDateEdit2;
    ui::DBEdit *DBEdit28;
    ui::SpeedButton *b_categoria;
    ui::Label *Label1;
    ui::DBEdit *DBEdit1;
    ui::DBEdit *DBEdtModeloDocumento;
    ui::DBEdit *DBEdit3;
    ui::DBEdit *DBEdit4;
    ui::DBEdit *DBEdit10;
    ui::DBEdit *DBEdit_ChaveAcessoNFe;
    ui::SpeedButton *b_conferir_nota;

    // Read by the classic master save.
    QString ErroChaveAcessoSefaz;
    int vNFE_Produtor_Rural = 0;
    int plano_contas_unificado = 0;
    int contrato_despesa = 0;
    bool valida_ordem_compra_animais = false;
};

extern TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe;
