#pragma once

// What the browses do alike with their header editor: the controls "&Novo" opens and "&Altera"
// locks, and the dataset's hooks into the editor.

#include "notaentradadataset.h"

#include <platform/db/query.h>
#include <platform/ui/image.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

namespace browse {

/// "&Novo": company, its lookup, the entry and emission dates open for typing.
template <typename Editor> void enableNewDocumentControls(Editor *editor, QWidget *dataEmissao)
{
    editor->DBEdit5->setEnabled(true);
    editor->DBEdit5->setColor(ui::clWindow);
    editor->b_empresa->setEnabled(true);
    editor->DBDateEdit1->setEnabled(true);
    dataEmissao->setEnabled(true);
}

/// "&Altera": company, its lookup and the entry date locked.
template <typename Editor> void disableExistingDocumentControls(Editor *editor)
{
    editor->DBEdit5->setEnabled(false);
    editor->DBEdit5->setColor(ui::clMenu);
    editor->b_empresa->setEnabled(false);
    editor->DBDateEdit1->setEnabled(false);
}

/// The header's showing, per row. A row being inserted takes its category (enabled, white) and
/// the focus goes to insertFocus on the data tab, where the minimal editors keep the header
/// fields. A stored row keeps its category (locked, clMenu) and the focus goes to the number, else
/// to otherwiseTab. The minimal editors have no lookup behind their "..." buttons yet, so those
/// stay disabled whatever the row.
template <typename Editor>
void showRowControls(Editor *editor, QWidget *insertFocus, ui::TabSheet *otherwiseTab)
{
    const bool inserting =
        editor->MainTable && editor->MainTable->state() == db::DataSetState::Insert;
    editor->DBEdit28->setEnabled(inserting);
    editor->DBEdit28->setColor(inserting ? ui::clWindow : ui::clMenu);
    if (inserting) {
        editor->PageControl1->setActivePage(editor->TabSheetDados);
        if (ui::Control *c = ui::control(insertFocus); !c || c->canFocus())
            editor->setActiveControl(insertFocus);
    } else if (editor->DBEdit4->canFocus()) {
        editor->setActiveControl(editor->DBEdit4);
    } else {
        editor->PageControl1->setActivePage(otherwiseTab);
    }
    editor->b_empresa->setEnabled(false);
    editor->b_categoria->setEnabled(false);
}

/// The dataset's hooks into a header editor.
template <typename Editor> HeaderEditorHooks editorHooks(Editor *editor)
{
    HeaderEditorHooks h;
    h.lockCategory = [editor] {
        editor->DBEdit28->setEnabled(false);
        editor->DBEdit28->setColor(ui::clMenu);
        editor->b_categoria->setEnabled(false);
    };
    h.lockCompany = [editor] {
        editor->DBEdit5->setEnabled(false);
        editor->DBEdit5->setColor(ui::clMenu);
        editor->b_empresa->setEnabled(false);
    };
    if constexpr (requires { editor->HabilitaFornecedorOuCliente(0); })
        h.bindParties = [editor](int devolucao) { editor->HabilitaFornecedorOuCliente(devolucao); };
    if constexpr (requires { editor->imgChaveValidaSefaz; })
        h.showImportedKey = [editor](bool on) { editor->imgChaveValidaSefaz->setVisible(on); };
    return h;
}

} // namespace browse
