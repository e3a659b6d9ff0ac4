#pragma once

#include <framework/forms/C_Form5.h>

namespace ui {
class GridColumn;
class ToolButton;
} // namespace ui

/// The consultation base (generation 5): the single form with the maximise icon and the commands
/// to search, show details, print and chart. Only B_Localiza has a base handler; derived screens
/// bind the others and add their search.
class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget *owner = nullptr,
                              const QString &name = QStringLiteral("F_Consult_Form5"));

    ui::ToolButton *ToolButton1;
    ui::SpeedButton *B_Localiza;
    ui::SpeedButton *b_detalhe;
    ui::SpeedButton *b_imprime;
    ui::SpeedButton *b_grafico;
    /// The print dialog (TPrintDialog); the dialog itself is ui::dialogs().print().
    QObject *PrintDialog1;

    /// Takes the focus away from the active control, so that a pending edit is written.
    virtual void B_LocalizaClick();
    /// The title sort of a data grid of the consultation (ascending); derived screens bind it to
    /// their grid's title click.
    void CliqueTitulo(ui::GridColumn *Column);
};
