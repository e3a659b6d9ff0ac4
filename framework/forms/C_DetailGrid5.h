#pragma once

#include <framework/forms/detailgridform.h>

namespace db {
class Query;
}
namespace ui {
class Lang;
class GridColumn;
class ToolButton;
} // namespace ui

/// Record editor base, generation 5 (XML mapping forms, attachment, referenced-document and
/// import-addition editors, manifest history, electronic-document dialogs). The same contract
/// as TF_DetailGrid2; here the callers of Grava run ExecutaOnExit, the questions come from the
/// form's string table in the active language, and no operation is virtual.
class TF_DetailGrid5 : public framework::DetailGridForm
{
    Q_OBJECT

public:
    explicit TF_DetailGrid5(QWidget *owner = nullptr,
                            const QString &name = QStringLiteral("F_DetailGrid5"));

    // Before B_Novo, and between B_Grava and B_Sair.
    ui::ToolButton *Template_Separator1 = nullptr;
    ui::ToolButton *Template_Separator2 = nullptr;
    /// Its string table holds the questions of the cycle: IDS_0 delete, IDS_1 save.
    ui::Lang *siLang_F_DetailGrid5;

    void NovoRegistro(db::Query *MTable);
    /// Deletes the current row of MTable. Pergunta: ask first; otherwise Retorno stands for the
    /// answer (the modal result Yes deletes, anything else does nothing).
    void ExcluiRegistro(db::Query *MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(db::Query *MTable);

    void Novo();
    /// The save in one transaction (ExecutaOnExit is the caller's).
    void Grava();

    void B_NovoClick();
    void B_GravaClick();
    void FormShow();
    void FormCreate();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    /// Makes the focused control hand its value to its field and run its exit check once.
    void ExecutaOnExit();
    /// The title sort of a data grid of the editor.
    void CliqueTitulo(ui::GridColumn *Column);
};
