/*
 * Lets the user choose where a printer's jobs go and writes that choice into the Printer only once
 * it is confirmed. The constructor builds the widgets, fills them from the printer's present
 * output and then attaches the handlers. From there the radio group's index rules: it decides
 * which fields are enabled and which Printer setter accept() calls. showSetupDialog() runs the
 * form modally and reduces its result to a bool, and installSetupDialog() registers that function
 * as the default each new Printer copies.
 */
#include "setupdialog.h"

#include <platform/dotmatrix/printer.h>
#include <platform/ui/button.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/radiogroup.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrinterInfo>

namespace dotmatrix {

namespace {
// These are positions in the list given to RG_Destino->setItems(), so the two must change
// together.
constexpr int kQueue = 0;
constexpr int kFile = 1;
} // namespace

SetupForm::SetupForm(Printer &printer, const QStringList &queues, const QString &defaultQueue,
                     QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_ConfiguraImpressora")), m_printer(printer)
{
    setCaption(QStringLiteral("Configuração da impressora"));
    RG_Destino = new ui::RadioGroup(this, QStringLiteral("RG_Destino"), QStringLiteral("Destino"));
    RG_Destino->setItems({QStringLiteral("Fila de impressão"), QStringLiteral("Arquivo")});
    CB_Fila = new ui::ComboBox(this, QStringLiteral("CB_Fila"), ui::ComboBox::Style::DropDown);
    CB_Fila->setItems(queues);
    E_Arquivo = new ui::Edit(this, QStringLiteral("E_Arquivo"));
    B_Arquivo = new ui::Button(this, QStringLiteral("B_Arquivo"), QStringLiteral("..."));
    CK_CodigosImpressora = new ui::CheckBox(this, QStringLiteral("CK_CodigosImpressora"),
                                            QStringLiteral("Gravar com os códigos da impressora"));
    B_OK = new ui::Button(this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = new ui::Button(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancelar"));
    // Only Cancel carries a fixed modal result; OK has to pass the checks in accept() before the
    // form may close.
    B_Cancela->setModalResult(ui::ModalResult::Cancel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(RG_Destino, 0, 0, 1, 3);
    grid->addWidget(new ui::Label(this, QStringLiteral("L_Fila"), QStringLiteral("Fila:")), 1, 0);
    grid->addWidget(CB_Fila, 1, 1, 1, 2);
    grid->addWidget(new ui::Label(this, QStringLiteral("L_Arquivo"), QStringLiteral("Arquivo:")), 2,
                    0);
    grid->addWidget(E_Arquivo, 2, 1);
    grid->addWidget(B_Arquivo, 2, 2);
    grid->addWidget(CK_CodigosImpressora, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // A new printer has the File destination but no path, so File counts only when a path is set.
    // Such a printer gives toFile false and toQueue false: the form opens on the queue choice with
    // defaultQueue proposed.
    const bool toFile =
        printer.destination() == Printer::Destination::File && !printer.outputFile().isEmpty();
    const bool toQueue = printer.destination() == Printer::Destination::Queue;
    CB_Fila->setText(toQueue ? printer.outputQueue() : defaultQueue);
    E_Arquivo->setText(printer.outputFile());
    CK_CodigosImpressora->setChecked(printer.fileFormat() == Printer::FileFormat::Raw);
    RG_Destino->setItemIndex(toFile ? kFile : kQueue);
    // The click handler is not attached yet, so the enabled states are matched to the initial
    // index by a direct call.
    showDestination();

    RG_Destino->onClick = [this] { showDestination(); };
    B_Arquivo->onClick = [this] { chooseFile(); };
    B_OK->onClick = [this] { accept(); };
}

// Only the enabled state changes. Text typed for one destination survives a switch to the other
// and back.
void SetupForm::showDestination()
{
    const bool toFile = RG_Destino->itemIndex() == kFile;
    CB_Fila->setEnabled(!toFile);
    E_Arquivo->setEnabled(toFile);
    B_Arquivo->setEnabled(toFile);
    CK_CodigosImpressora->setEnabled(toFile);
}

void SetupForm::chooseFile()
{
    const QString path = ui::dialogs().saveFileName(QStringLiteral("Arquivo de impressão"),
                                                    QStringLiteral("Todos (*)"), E_Arquivo->text());
    // An empty path means no file was chosen, and the field keeps what it had. The printer itself
    // is not touched until accept().
    if (!path.isEmpty())
        E_Arquivo->setText(path);
}

// Checks and stores only the chosen destination; what stands in the other one's fields is ignored.
// If the name is blank after trimming, it warns, moves the focus and returns before the printer or
// the modal result is changed.
void SetupForm::accept()
{
    if (RG_Destino->itemIndex() == kFile) {
        const QString path = E_Arquivo->text().trimmed();
        if (path.isEmpty()) {
            ui::showWarning(QStringLiteral("Informe o arquivo de impressão."));
            E_Arquivo->setFocus();
            return;
        }
        m_printer.setOutputFile(path, CK_CodigosImpressora->isChecked()
                                          ? Printer::FileFormat::Raw
                                          : Printer::FileFormat::Text);
    } else {
        const QString queue = CB_Fila->text().trimmed();
        if (queue.isEmpty()) {
            ui::showWarning(QStringLiteral("Informe a fila de impressão."));
            CB_Fila->setFocus();
            return;
        }
        m_printer.setOutputQueue(queue);
    }
    setModalResult(ui::ModalResult::Ok);
}

bool showSetupDialog(Printer &printer)
{
    // The queue names are read anew at each call, so queues added since the last showing are
    // offered.
    SetupForm form(printer, QPrinterInfo::availablePrinterNames(),
                   QPrinterInfo::defaultPrinterName(), ui::activeOwner());
    return form.showModal() == ui::ModalResult::Ok;
}

void installSetupDialog()
{
    Printer::setDefaultSetupDialog(showSetupDialog);
}

} // namespace dotmatrix
