#pragma once

#include <framework/forms/C_Form5.h>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace report {
class Label;
class Report;
} // namespace report
namespace ui {
class GridTableView;
class Panel;
} // namespace ui

/// The list of the session's accounting-posting inconsistencies, shown by the error dialog for
/// an error of the online accounting posting. Created per use.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *owner = nullptr);

    /// The company and the period the report heads its pages with.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    db::Query *Q_Inconsistencia;
    db::DataSource *DS_Inconsistencia;
    /// The grid (TcxGrid) holding its read-only table view.
    ui::Panel *cxGrid1;
    ui::GridTableView *cxGrid1DBTableView1;
    ui::SpeedButton *B_Imprime;
    /// The printed list over the same rows (A4 portrait): heading with the company and the
    /// period, one line per inconsistency with its whole description.
    report::Report *Relatorio;
    report::Label *pplbEmpresa;
    report::Label *pplbPeriodo;

    /// The base creation, then the current company's name and the period (the server date).
    void FormCreate() override;
    void FormShow() override;
    /// Prints the list on the printer the print dialog confirms.
    virtual void B_ImprimeClick();
    /// Heads the report with the company and the period.
    void RelatorioBeforePrint();
};

extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
