#pragma once

// The modal list of a document's open divergences and warnings: divergences ("O") in red,
// warnings in black. The caller closes Q_Compra, sets its key, opens it and shows the form.

#include <framework/forms/C_Form.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace db {
class DataSource;
}
namespace ui {
class DBGrid;
}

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
    ui::DBGrid *DBGrid1;
};

extern TF_Consulta_Divergencia_Detalhe_Novo *F_Consulta_Divergencia_Detalhe_Novo;
