#pragma once

#include <framework/forms/detailgridcomponents.h>
#include <framework/forms/editorcycle.h>
#include <framework/forms/savedobject.h>

#include <platform/ui/form.h>

#include <functional>

namespace db {
class Query;
}

namespace framework {

/// What the two record-editor bases share: the components, the public fields of the calling
/// contract, the rights reading, the read-only lock and the close question. Not a base of its
/// own in the system: TF_DetailGrid2 and TF_DetailGrid5 are the bases editors derive from.
class DetailGridForm : public ui::Form, public DetailGridComponents
{
    Q_OBJECT

public:
    /// The owner's dataset for the current call (not owned).
    db::Query *MainTable = nullptr;
    /// Gets the focus when the form is shown; derived editors set it.
    QWidget *FirstTabField = nullptr;
    /// The user's rights as last read at the start of a call (true = denied).
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    /// Runs inside the save and delete transactions (FormCreate installs an empty one).
    CommitHook OnCommit = nullptr;

    /// Edits the current row of MTable: read-only (the lock) for a user who may not update.
    void AlteraRegistro(db::Query *MTable);

    /// Edits the current row of MainTable.
    void Altera();
    /// Cancels every cached update of MainTable.
    void Cancela();

    void B_SairClick();
    void Sair1Click();
    void Grava1Click();
    void Novo1Click();
    void FormKeyPress(QObject *Sender, QChar &Key);
    /// Applies a requested read-only lock.
    void FormActivate();

protected:
    DetailGridForm(QWidget *owner, const QString &name, DetailGridGeneration generation,
                   ui::ToolButton **separator1 = nullptr, ui::ToolButton **separator2 = nullptr);

    /// Reads the rights into NO_Insert, NO_Update and NO_Delete. @throw db::Error
    void readRights();
    /// Undoes a read-only lock left by an earlier call.
    void undoReadOnlyLock();
    void forgetSavedObjects() { SavedObjectsCount = 0; }
    /// A new row is never locked.
    void startUnlocked() { SaveObjectsNow = false; }
    /// The close question for changed data: Yes saves (a failure keeps the form open), No
    /// cancels every cached update, Cancel keeps the form open. Asks only when MainTable is set,
    /// the user may update, MainTable uses cached updates and has something to save.
    void askToSaveOnClose(ui::CloseAction &Action, const QString &question,
                          const std::function<void()> &save);
    /// Whether the close question applies at all.
    bool closeMayAsk() const;
    static void nothingToCommit(bool) {}
    /// A sizeable border: the form keeps no fixed size when shown.
    void setSizeable() { m_fixedSize = false; }

    void showEvent(QShowEvent *event) override;

private:
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    bool m_fixedSize = false;
};

} // namespace framework
