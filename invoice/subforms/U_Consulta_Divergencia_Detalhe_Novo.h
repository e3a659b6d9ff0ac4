#pragma once

// The modal list of a document's divergences: obligatory ones ("O") in red, warnings in black,
// read-only. The caller closes Q_Compra, sets its key, opens it and shows the form.

#include <framework/forms/C_Form.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace db {
class DataSource;
}
namespace ui {
struct GridCellStyle;
class GridColumn;
class GridTableView;
} // namespace ui

class TF_Consulta_Divergencia_Detalhe_Novo : public TF_Single_Form,
                                             public header::DivergenciaServices
{
    Q_OBJECT

public:
    explicit TF_Consulta_Divergencia_Detalhe_Novo(header::HeaderContext &context,
                                                  QWidget *owner = nullptr);
    ~TF_Consulta_Divergencia_Detalhe_Novo() override;

    ui::Form *form() override { return this; }

    db::DataSource *DS_Compra;
    ui::GridTableView *grdDivergencias;

    /// The framework's show, then the grid takes the focus.
    void FormShow() override;
    void grdDivergenciasDBTableView1CustomDrawCell(ui::GridTableView *Sender, int record,
                                                   ui::GridColumn *column,
                                                   ui::GridCellStyle &style);
};

extern TF_Consulta_Divergencia_Detalhe_Novo *F_Consulta_Divergencia_Detalhe_Novo;
