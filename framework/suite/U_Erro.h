#pragma once

#include <platform/ui/form.h>

#include <exception>

namespace ui {
class Image;
class Memo;
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace ui

/// The error dialog: every exception no screen handles ends in Translate, which shows the user
/// text the database gives for the technical message, or, for an error of the online accounting
/// posting ("CTB_ONLINE"), lists the posting's inconsistencies instead.
class TF_Erro : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *owner = nullptr);

    ui::Image *Image1;
    ui::Image *Image2;
    ui::Memo *Memo1;
    ui::SpeedButton *SpeedButton1;
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Copiarinformaestcnicas1;
    ui::MenuItem *Fechar1;

    /// The technical message of the exception being shown.
    QString sMensagemTecnica;

    /// The application's exception handler.
    /// @throw db::Error when the user text cannot be read, or an error of the accounting path.
    void Translate(QObject *Sender, std::exception_ptr E);
    /// Closes the dialog with the OK result.
    void SpeedButton1Click();
    /// Puts the shown text and the technical message on the clipboard.
    void Copiarinformaestcnicas1Click();

private:
    void mostraInconsistenciasContabeis();
    /// Fits the dialog's height to the text of the memo.
    void ajustaAoTexto();
    /// The background picture at the dialog's size: what frames it as a dialog.
    void pintaFundo();
};

/// Makes the error dialog that instance points to the application's exception handler; while
/// instance holds no TF_Erro (before load, after LibExit) the screens layer's own box shows.
void installErrorDialog(QObject *const *instance);
