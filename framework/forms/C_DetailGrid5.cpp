/*
 * Runs a modal record editor over a query that the caller supplies. The insert, delete and consult
 * entries store that query in MainTable, and the methods behind the buttons then work on it.
 * Saving from B_Novo, from B_Grava or from the closing question ends in Grava, which passes the
 * row, OnCommit and a step back to editing to the shared save. FormCreate must run before
 * FormShow, as it records the control that gets the focus.
 */
#include <framework/filters/titlesort.h>
#include <framework/forms/C_DetailGrid5.h>

#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/lang.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbutton.h>

using namespace framework;

TF_DetailGrid5::TF_DetailGrid5(QWidget *owner, const QString &name)
    : DetailGridForm(owner, name, DetailGridGeneration::Five, &Template_Separator1,
                     &Template_Separator2)
{
    siLang_F_DetailGrid5 = new ui::Lang(this, QStringLiteral("siLang_F_DetailGrid5"));
    siLang_F_DetailGrid5->addString(QStringLiteral("IDS_0"),
                                    {QStringLiteral("Deseja excluir registro?"),
                                     QStringLiteral("Desea borrar el registro?"),
                                     QStringLiteral("Do you delete record?")});
    siLang_F_DetailGrid5->addString(QStringLiteral("IDS_1"),
                                    {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                     QStringLiteral("Desea gravar el registro?"),
                                     QStringLiteral("Do you save record?")});
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
}

void TF_DetailGrid5::NovoRegistro(db::Query *MTable)
{
    // Novo dereferences MainTable, so this assignment comes first. The insert then precedes the
    // modal run, which therefore opens on the new row.
    MainTable = MTable;
    readRights();
    undoReadOnlyLock();
    startUnlocked();
    Novo();
    showModalCancellingTheRow(*this, MainTable);
}

void TF_DetailGrid5::ExcluiRegistro(db::Query *MTable, bool Pergunta, int Retorno)
{
    if (Pergunta)
        Retorno =
            int(ui::ask(siLang_F_DetailGrid5->string(QStringLiteral("IDS_0")), ui::Buttons::YesNo));
    // Tested before MainTable is assigned, so a refusal leaves the form bound to the query it held
    // before.
    if (Retorno != int(ui::ModalResult::Yes))
        return;
    MainTable = MTable;
    deleteRecord(*MainTable, OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(db::Query *MTable)
{
    MainTable = MTable;
    // Own states, whatever the tool bar's.
    const bool novoWas = ui::ownEnabled(B_Novo);
    const bool gravaWas = ui::ownEnabled(B_Grava);
    const bool novo1Was = Novo1->isEnabled();
    const bool grava1Was = Grava1->isEnabled();
    auto set = [this](bool novo, bool grava, bool novo1, bool grava1) {
        B_Novo->setEnabled(novo);
        B_Grava->setEnabled(grava);
        Novo1->setEnabled(novo1);
        Grava1->setEnabled(grava1);
    };
    set(false, false, false, false);
    // Both ways out put the four saved states back, and an exception still reaches the caller. If
    // B_Novo was disabled and B_Grava enabled, they return to exactly that, not both to enabled.
    try {
        showModalCancellingTheRow(*this, MainTable);
    } catch (...) {
        set(novoWas, gravaWas, novo1Was, grava1Was);
        throw;
    }
    set(novoWas, gravaWas, novo1Was, grava1Was);
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Grava()
{
    saveRecord(*MainTable, OnCommit, [this] { Altera(); });
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    // Goes through the onShow member, so the focus returns to the first field for the next record.
    // An exception from Grava skips both this and the insert.
    onShow(B_Novo);
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::FormShow()
{
    if (!FirstTabField)
        return;
    // Where ui::control gives null, the widget's own enabled flag decides.
    ui::Control *c = ui::control(FirstTabField);
    if (c ? c->canFocus() : FirstTabField->isEnabled())
        setActiveControl(FirstTabField);
}

void TF_DetailGrid5::FormCreate()
{
    OnCommit = nothingToCommit;
    // The control the derived form made active when it was built.
    FirstTabField = activeControl();
}

void TF_DetailGrid5::FormClose(QObject *, ui::CloseAction &Action)
{
    // The exit check comes before the question, so that a value still in the focused control is in
    // the row when Grava runs.
    if (closeMayAsk() && (MainTable->state() == db::DataSetState::Insert ||
                          MainTable->state() == db::DataSetState::Edit))
        ExecutaOnExit();
    askToSaveOnClose(Action, siLang_F_DetailGrid5->string(QStringLiteral("IDS_1")),
                     [this] { Grava(); });
}

void TF_DetailGrid5::ExecutaOnExit()
{
    runExitOnce(*this, true);
}

void TF_DetailGrid5::CliqueTitulo(ui::GridColumn *Column)
{
    sortDetailByTitle(Column);
}
