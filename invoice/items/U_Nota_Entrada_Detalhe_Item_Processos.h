#pragma once

// "Valores não retidos por Processos Administrativos/Judiciais": the proceedings whose
// suspensions cover part of one kind of an item's social-security withholding, each with the
// amount not withheld. Both generations of the item editor open it; its rows are stored as each
// is posted or deleted, and its total becomes the item's amount not withheld for that kind.

#include <framework/forms/C_Form5.h>

#include <QString>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class GridColumn;
class GridTableView;
class SpeedButton;
} // namespace ui

class TF_Nota_Entrada_Detalhe_Item_Processos : public TF_Single_Form5
{
    Q_OBJECT

public:
    /// The dialog of item pSequencialItemEntrada, kind pTipo ("P" principal, "A" additional) on
    /// a document of company pCodigoEmpresa.
    TF_Nota_Entrada_Detalhe_Item_Processos(QWidget *AOwner, double pSequencialItemEntrada,
                                           const QString &pTipo, double pCodigoEmpresa);

    /// The sum of `valor` over every row of the list (empty values count as 0).
    double valorTotalDosProcessos();

    db::Query *qryItemProcesso = nullptr;
    db::UpdateSql *updItemProcesso = nullptr;
    db::DataSource *dsrItemProcesso = nullptr;
    ui::GridTableView *grdProcessosItemEntradaDBTableView1 = nullptr;
    ui::SpeedButton *b_add_obj_custo_empenho = nullptr;
    ui::SpeedButton *b_exc_obj_custo_empenho = nullptr;

    void FormShow() override;
    /// A changed row in edit or insert is posted first; a refused post keeps the dialog open.
    void B_SairClick() override;
    void b_add_obj_custo_empenhoClick();
    void b_exc_obj_custo_empenhoClick();
    /// The suspension lookup for the current row; a cancelled lookup cancels the row's changes.
    void numero_processoPropertiesButtonClick();
    void qryItemProcessoAfterInsert(db::Query &q);
    void qryItemProcessoBeforePost(db::Query &q);
    /// Each post and delete is written at once.
    void qryItemProcessoAfterPost(db::Query &q);
    void qryItemProcessoAfterDelete(db::Query &q);

private:
    double FSequencialItemEntrada;
    QString FTipo;
    double FCodigoEmpresa;
};
