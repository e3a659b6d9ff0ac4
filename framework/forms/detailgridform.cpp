/*
 * Runs the editing cycle of one record: AlteraRegistro takes the caller's dataset, reads the
 * rights, puts the row into edit mode and shows the form modally. A user without the update right
 * gets the form locked on its activation, not before. On closing, askToSaveOnClose decides between
 * saving, cancelling the cached updates and staying open.
 */
#include <framework/forms/detailgridform.h>

#include <QScreen>

#include <framework/forms/enterkey.h>

#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>

#include <QShowEvent>

namespace framework {

DetailGridForm::DetailGridForm(QWidget *owner, const QString &name, DetailGridGeneration generation,
                               ui::ToolButton **separator1, ui::ToolButton **separator2)
    : ui::Form(owner, name), m_fixedSize(generation == DetailGridGeneration::Five)
{
    // The components must exist before the handlers below are assigned to them. B_Novo and B_Grava
    // get no handler here, though Novo1Click and Grava1Click click them.
    buildDetailGridComponents(this, *this, generation, separator1, separator2);
    B_Sair->onClick = [this] { B_SairClick(); };
    Novo1->onClick = [this] { Novo1Click(); };
    Grava1->onClick = [this] { Grava1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
    onActivate = [this] { FormActivate(); };
    onKeyPress = [this](QObject *sender, QChar &key) { FormKeyPress(sender, key); };
}

void DetailGridForm::readRights()
{
    const EditorRights rights = readEditorRights();
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

void DetailGridForm::undoReadOnlyLock()
{
    undoLock(*this, SavedObjects, SavedObjectsCount);
}

void DetailGridForm::AlteraRegistro(db::Query *MTable)
{
    MainTable = MTable;
    readRights();
    // A form without an onShow handler takes back the one kept in its first saved object, before
    // it is shown again.
    if (!onShow.isAssigned() && !SavedObjects.isEmpty())
        onShow = SavedObjects[0].OnShow;
    // Must be set before the modal showing, because FormActivate reads it then.
    SaveObjectsNow = NO_Update;
    Altera();
    showModalCancellingTheRow(*this, MainTable);
}

void DetailGridForm::Altera()
{
    MainTable->edit();
}

void DetailGridForm::Cancela()
{
    MainTable->cancelUpdates();
}

void DetailGridForm::B_SairClick()
{
    close();
}

void DetailGridForm::Sair1Click()
{
    B_Sair->click();
}

void DetailGridForm::Grava1Click()
{
    B_Grava->click();
}

void DetailGridForm::Novo1Click()
{
    B_Novo->click();
}

void DetailGridForm::FormKeyPress(QObject *, QChar &Key)
{
    handleEnterKey(this, Key, EnterKeyRule::MemoKeeps);
}

void DetailGridForm::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    show();
    lockForReading(*this, SavedObjects, SavedObjectsCount, B_Sair, Sair1);
    // The request is used up, so activating the window again does not repeat the lock.
    SaveObjectsNow = false;
}

bool DetailGridForm::closeMayAsk() const
{
    // The null test comes first, as the form may close before any dataset was set.
    return MainTable && !NO_Update && MainTable->cachedUpdates();
}

void DetailGridForm::askToSaveOnClose(ui::CloseAction &Action, const QString &question,
                                      const std::function<void()> &save)
{
    // Typing still in the focused edit counts: closing must not drop it without a question.
    if (!closeMayAsk() ||
        !(hasChangesToSave(MainTable) || focusedControlHasTyping(*this, MainTable)))
        return;
    switch (ui::ask(question, ui::Buttons::YesNoCancel)) {
    case ui::ModalResult::Yes:
        // The save runs before the close goes on, and an exception from it leaves this method.
        save();
        break;
    case ui::ModalResult::No:
        Cancela();
        break;
    default:
        // Any answer other than Yes or No keeps the form open with its changes.
        Action = ui::CloseAction::None;
        break;
    }
}

void DetailGridForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and must not move the form.
    if (!event->spontaneous()) {
        // Centred at every showing, as the editors are shown again for each record.
        if (QScreen *screen = this->screen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
        // A single border: the form keeps the size it was built with.
        if (m_fixedSize)
            setFixedSize(size());
    }
    ui::Form::showEvent(event);
}

} // namespace framework
