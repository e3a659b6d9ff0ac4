#pragma once

// What the browses do alike with a header editor of either generation: the controls "&Novo"
// opens and "&Altera" locks, and the document dataset's hooks into the editor.

#include <invoice/header/close/mastersave.h>

#include <invoice/browse/notaentradadataset.h>

#include <platform/db/query.h>
#include <platform/ui/image.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

namespace header {

/// A lookup button is offered only when a lookup stands behind it.
inline void enableLookup(ui::SpeedButton *button, bool on)
{
    button->setEnabled(on && bool(button->onClick));
}

/// "&Novo": company, its lookup, the entry and emission dates open for typing.
template <typename Editor> void enableNewDocumentControls(Editor *editor, QWidget *dataEmissao)
{
    editor->DBEdit5->setEnabled(true);
    editor->DBEdit5->setColor(ui::clWindow);
    enableLookup(editor->b_empresa, true);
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

/// The classic header's showing, per row. A row being inserted takes its category (enabled,
/// white) and the focus goes to insertFocus on the data tab, where the classic header keeps the
/// header fields. A stored row keeps its category (locked, clMenu) and the focus goes to the
/// number, else to otherwiseTab. Lookup buttons without a lookup behind them stay disabled.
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
    enableLookup(editor->b_empresa, false);
    enableLookup(editor->b_categoria, inserting);
}

/// The dataset's hooks into a header editor.
template <typename Editor> browse::HeaderEditorHooks editorHooks(Editor *editor)
{
    browse::HeaderEditorHooks h;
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
    h.bindParties = [editor](int devolucao) { editor->HabilitaFornecedorOuCliente(devolucao); };
    h.beforePost = [editor](db::Query &row) { Q_Nota_EntradaBeforePost(*editor, row); };
    if constexpr (requires { editor->imgChaveValidaSefaz; })
        h.showImportedKey = [editor](bool on) { editor->imgChaveValidaSefaz->setVisible(on); };
    return h;
}

} // namespace header
