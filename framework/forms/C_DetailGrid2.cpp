/*
 * Runs a modal editor over a dataset lent by the caller: each entry method stores it in MainTable
 * before anything else uses it, so it must not be null. Saving goes through the virtual Grava,
 * whether started by a button or by the question on closing, so an override takes effect on each
 * of these paths.
 */
#include <framework/forms/C_DetailGrid2.h>

#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/lang.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>

using namespace framework;

TF_DetailGrid2::TF_DetailGrid2(QWidget *owner, const QString &name)
    : DetailGridForm(owner, name, DetailGridGeneration::Two)
{
    siLang_F_DetailGrid2 = new ui::Lang(this, QStringLiteral("siLang_F_DetailGrid2"));
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
}

void TF_DetailGrid2::NovoRegistro(db::Query *MTable)
{
    readRights();
    undoReadOnlyLock();
    MainTable = MTable;
    startUnlocked();
    // The row is inserted before the window appears, so the controls open on the new row.
    Novo();
    showModalCancellingTheRow(*this, MainTable);
}

void TF_DetailGrid2::ExcluiRegistro(db::Query *MTable)
{
    if (!ui::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    MainTable = MTable;
    deleteRecord(*MainTable, OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid2::ConsultaRegistro(db::Query *MTable)
{
    MainTable = MTable;
    auto enableAll = [this](bool on) {
        B_Grava->setEnabled(on);
        B_Novo->setEnabled(on);
        Grava1->setEnabled(on);
        Novo1->setEnabled(on);
    };
    enableAll(false);
    try {
        showModalCancellingTheRow(*this, MainTable);
    } catch (...) {
        // The editor object may be shown again, so the commands are switched back on after an
        // exception too.
        enableAll(true);
        throw;
    }
    enableAll(true);
}

void TF_DetailGrid2::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid2::Grava()
{
    // Must come before the save, or text still sitting in the focused edit would be missing from
    // the row.
    ExecutaOnExit();
    saveRecord(*MainTable, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid2::B_NovoClick()
{
    // An exception from Grava skips the rest: no new row is inserted over the unsaved one.
    Grava();
    Novo();
    // Runs the show handler again to put the focus back on the first field for the next row.
    onShow(B_Novo);
}

void TF_DetailGrid2::B_GravaClick()
{
    // The window stays open when the save throws.
    Grava();
    close();
}

void TF_DetailGrid2::FormShow()
{
    try {
        if (FirstTabField && FirstTabField->isEnabled()) {
            ui::Control *c = ui::control(FirstTabField);
            // A widget that is not a ui::Control gets the focus without the canFocus() test.
            if (!c || c->canFocus())
                setActiveControl(FirstTabField);
        }
    } catch (...) {
        // Not being able to place the focus never stops the editor.
    }
}

void TF_DetailGrid2::FormCreate()
{
    // Gives saveRecord and deleteRecord a commit handler until another one is assigned.
    OnCommit = nothingToCommit;
    forgetSavedObjects();
}

void TF_DetailGrid2::FormClose(QObject *, ui::CloseAction &Action)
{
    askToSaveOnClose(Action, QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                     [this] { Grava(); });
}

void TF_DetailGrid2::ExecutaOnExit()
{
    runExitOnce(*this, false);
}
