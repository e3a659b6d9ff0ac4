#pragma once

#include <platform/ui/form.h>

#include <QStringList>

namespace ui {
class Button;
class CheckBox;
class ComboBox;
class Edit;
class RadioGroup;
} // namespace ui

namespace dotmatrix {

class Printer;

/// The desktop's printer set-up: the job goes to a print queue (one of the system's, or a name
/// typed in) or to a file, as text or in the printer's codes. OK sets the printer's destination;
/// Cancel leaves it as it was.
class SetupForm : public ui::Form
{
    Q_OBJECT

public:
    /// queues: the print queues offered; defaultQueue: the one proposed when the printer has
    /// none chosen yet.
    SetupForm(Printer &printer, const QStringList &queues, const QString &defaultQueue,
              QWidget *owner = nullptr);

    ui::RadioGroup *RG_Destino;
    ui::ComboBox *CB_Fila;
    ui::Edit *E_Arquivo;
    ui::Button *B_Arquivo;
    ui::CheckBox *CK_CodigosImpressora;
    ui::Button *B_OK;
    ui::Button *B_Cancela;

private:
    void showDestination();
    void chooseFile();
    void accept();

    Printer &m_printer;
};

/// Shows the set-up over the system's print queues; true when the user confirms it.
bool showSetupDialog(Printer &printer);

/// Makes showSetupDialog the set-up of the printers created from now on in this binary.
void installSetupDialog();

} // namespace dotmatrix
