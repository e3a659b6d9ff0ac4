#pragma once

// The payable-title editor, for now with only what the host form and its title row reach: the
// origin box, the issue-date, discount-date, species and company edits, the company button, the
// instalment button, the totals query and the closed distribution list. Its screen grows with
// the editor's own rules.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/titulopagarhost.h>

#include <functional>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBDateEdit;
class DBEdit;
class SpeedButton;
} // namespace ui

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2, public header::TituloPagarDetalheServices
{
    Q_OBJECT

public:
    /// The controls bind to F_Titulo_Pagar.DS_TituloPagar: the host exists, under that name,
    /// before the editor.
    explicit TF_Titulo_Pagar_Detalhe(QWidget *owner);
    ~TF_Titulo_Pagar_Detalhe() override;

    TF_DetailGrid2 *editor() override { return this; }

    ui::SpeedButton *b_parcela;
    ui::DBDateEdit *DBDateEdit1; // DATA_EMISSAO
    ui::DBDateEdit *DBDateEdit4; // DATA_DESCONTO
    ui::DBEdit *DBEdit15;        // CODIGO_ESPECIE
    ui::DBEdit *DBEdit20;        // CODIGO_EMPRESA
    ui::SpeedButton *b_Empresa;
    /// Parameter :Chave.
    db::Query *Q_Total;
    /// The title's distribution rows (:SEQUENCIAL_TITULO_PAGAR); closed until the editor opens it.
    db::Query *Q_Custo_Titulo_Pagar;
    db::DataSource *DS_Custo_Titulo_Pagar;

    /// The base creation; the commit hook runs what the title's post left due.
    void FormCreate();
    /// Regenerates the title's cost distribution (the routine comes with the distribution tab;
    /// until then geraCusto, when set, is its body).
    void GeraCustoTituloPagar();
    std::function<void()> geraCusto;

private:
    static void commitHook(bool deleting);
};

extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;
