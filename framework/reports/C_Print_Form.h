#pragma once

#include <framework/reports/reportparameterform.h>

namespace ui {
class MenuItem;
class PopupMenu;
} // namespace ui

/// The report parameter dialog base (caption "Relatorio"); preview and print are enabled by the
/// user's print right when it is shown.
class TF_Print_Form : public framework::ReportParameterForm
{
    Q_OBJECT
public:
    explicit TF_Print_Form(QWidget *owner = nullptr,
                           const QString &name = QStringLiteral("F_Print_Form"));

    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Visualiza1;
    ui::MenuItem *Imprime1;
    ui::MenuItem *N1;
    ui::MenuItem *Sair1;

    void FormShow() override;
    void FormKeyPress(QChar &key);
};
