/*
 * Sets up the buttons of the report parameter dialogs and protects preview and print against
 * repeated clicks. The constructor binds the clicks to the virtual handlers; FormCreate later
 * wraps whatever is bound by then, so handlers must be in place before it runs.
 */
#include <framework/reports/reportparameterform.h>

#include <framework/forms/formframe.h>

#include <platform/ui/dialogs.h>
#include <platform/ui/eventloop.h>
#include <platform/ui/speedbutton.h>

namespace framework {

ReportParameterForm::ReportParameterForm(QWidget *owner, const QString &name, const Hints &hints)
    : ToolBarForm(owner, name, QStringLiteral("Relatorio"))
{
    setBorder(this, Border::Single);
    centreOnScreen(this);
    B_Visualiza =
        addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"), hints.visualiza);
    B_Imprime = addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), hints.imprime);
    B_Sair = addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), hints.sair);
    B_Visualiza->setTag(1);
    B_Imprime->setTag(2);
    B_Sair->setTag(9);
    B_Visualiza->onClick = [this] { B_VisualizaClick(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    setKeyPreview(true);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

void ReportParameterForm::FormCreate()
{
    ui::processEvents();
    guard(B_Visualiza, EventoVisualizaFilho);
    guard(B_Imprime, EventoImprimeFilho);
}

void ReportParameterForm::guard(ui::SpeedButton *button, ui::NotifyEvent::Function &kept)
{
    // Run this once per button: a second pass would store the guard itself in kept and lose the
    // real handler. The lambda refers to kept by reference, which works because both are members
    // of the form.
    kept = button->onClick.take();
    button->onClick = [this, button, &kept] {
        setActiveControl(nullptr);
        if (BotaoClicado)
            return;
        BotaoClicado = true;
        // Clears the flag even when the handler throws. An ignored click returns before this point
        // and leaves the flag set. Both buttons share the flag, so a running preview also blocks
        // printing.
        struct Clear
        {
            bool &flag;
            ~Clear() { flag = false; }
        } clear{BotaoClicado};
        if (kept)
            kept(button);
    };
}

void ReportParameterForm::B_SairClick()
{
    close();
}

void ReportParameterForm::B_ConfiguraClick()
{
    ui::dialogs().print(1);
}

} // namespace framework
