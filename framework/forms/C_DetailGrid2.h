#pragma once

#include <framework/forms/detailgridform.h>

namespace db {
class Query;
}
namespace ui {
class Lang;
}

/// Record editor base, generation 2 (header, item and line editors, payable-title detail). The
/// editor never owns the dataset it edits: the owner hands it over for one call (NovoRegistro,
/// AlteraRegistro, ExcluiRegistro, ConsultaRegistro) and gets the edited row back saved and
/// committed, or cancelled. Derived editors override Novo and Grava.
///
/// Components (from DetailGridComponents): PopupMenu1 (Novo1, Grava1, N1, Sair1), PopupMenu2
/// (Adiciona1, Modifica1, Exclui1), Panel_ToolBar, Bevel_Panel, Panel_TopToolBar, ToolBar1 with
/// B_Novo, B_Grava and B_Sair. Fields (from DetailGridForm): MainTable, FirstTabField,
/// NO_Insert, NO_Update, NO_Delete, OnCommit; AlteraRegistro, Altera, Cancela and the handlers
/// B_SairClick, Sair1Click, Grava1Click, Novo1Click, FormKeyPress and FormActivate.
class TF_DetailGrid2 : public framework::DetailGridForm
{
    Q_OBJECT

public:
    explicit TF_DetailGrid2(QWidget *owner = nullptr,
                            const QString &name = QStringLiteral("F_DetailGrid2"));

    ui::Lang *siLang_F_DetailGrid2;

    /// Edits a new row of MTable.
    void NovoRegistro(db::Query *MTable);
    /// Deletes the current row of MTable after a question, without showing the editor.
    void ExcluiRegistro(db::Query *MTable);
    /// Shows the current row of MTable with saving and inserting switched off.
    void ConsultaRegistro(db::Query *MTable);

    /// Inserts a row into MainTable.
    virtual void Novo();
    /// Runs ExecutaOnExit, then saves the row in one transaction of the shared session; on a
    /// failure the row returns to edit with the typed values and the exception passes on.
    virtual void Grava();

    void B_NovoClick();
    void B_GravaClick();
    void FormShow();
    void FormCreate();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    /// Makes the focused data-aware edit hand its text to its field and run its exit check once.
    void ExecutaOnExit();
};
