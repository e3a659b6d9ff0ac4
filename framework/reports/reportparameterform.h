#pragma once

#include <framework/forms/toolbarform.h>

#include <platform/ui/event.h>

namespace framework {

/// What both report parameter dialog bases share: B_Visualiza, B_Imprime and B_Sair in the tool
/// bar, and the click guard that FormCreate installs. Derived dialogs replace B_VisualizaClick
/// and B_ImprimeClick (or bind their own handlers to the buttons before FormCreate runs).
class ReportParameterForm : public ToolBarForm
{
    Q_OBJECT
public:
    struct Hints
    {
        QString visualiza;
        QString imprime;
        QString sair;
    };
    ReportParameterForm(QWidget *owner, const QString &name, const Hints &hints);

    ui::SpeedButton *B_Visualiza;
    ui::SpeedButton *B_Imprime;
    ui::SpeedButton *B_Sair;

    /// Keeps the handlers bound to B_Visualiza and B_Imprime and rebinds both buttons to a guard:
    /// take the focus from the active control; end when a preview or print is still running;
    /// otherwise run the kept handler with the button as sender. A second click while a preview
    /// is open therefore does nothing.
    void FormCreate();
    virtual void FormShow() {}
    void B_SairClick();
    /// The printer set-up, for derived dialogs that carry a set-up button.
    void B_ConfiguraClick();
    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}

private:
    void guard(ui::SpeedButton *button, ui::NotifyEvent::Function &kept);

    bool BotaoClicado = false;
    ui::NotifyEvent::Function EventoVisualizaFilho;
    ui::NotifyEvent::Function EventoImprimeFilho;
};

} // namespace framework
