#pragma once

#include <framework/reports/reportparameterform.h>

namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class Lang;
}

/// The report parameter dialog base of the second generation (caption "Relatorio"), with the
/// export services of the framework: rows to a spreadsheet file and opening it, a report to a
/// PDF file.
class TF_Print_Form5 : public framework::ReportParameterForm
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *owner = nullptr,
                            const QString &name = QStringLiteral("F_Print_Form5"));

    ui::SpeedButton *B_Exportar;
    ui::SpeedButton *B_Envia;
    ui::Lang *siLang_F_Print_Form5;

    void FormKeyPress(QChar &key);

    /// Shows the report in a new preview window (modal), freed afterwards, also on error.
    void Preview(QObject *Sender, report::Report *Report);

    /// The rows in the office-automation layout (NumeroTotalColunas 0: every field). Asks before
    /// overwriting an existing file; errors pass to the caller.
    void exportar_excel(const db::Query &Q_Registro, const QString &caminho,
                        int NumeroTotalColunas);
    /// The rows in the workbook layout, overwriting without a question; offers to open the file.
    /// Any error shows its own message and nothing else happens.
    void exportar_excel2(const db::Query &Q_Registro, const QString &caminho);
    /// The report to a PDF file. Asks before overwriting an existing file; errors of the report
    /// pass to the caller.
    void exportar_pdf(report::Report *ppRelatorio, const QString &caminho);
    /// Shows the export dialog for the rows and the report, modally.
    void exportar_relatorio(const db::Query *Q_Registro, report::Report *ppRelatorio,
                            int NumeroTotalColunas);

private:
    void AbrePlanilha(const QString &caminho);
};

extern TF_Print_Form5 *F_Print_Form5;

/// The question before an export replaces an existing file; true to go on.
bool confirmaSobrescrever(const QString &caminho);
