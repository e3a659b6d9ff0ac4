/*
 * Puts the unified and the classic header form behind one interface, so that the browse can
 * create, drive and release either without knowing its type. One factory per generation builds the
 * form, publishes it in that form's global pointer and returns a wrapper that forwards the
 * browse's calls. Wrapper and global share the form, so releasing it has to clear both.
 */
#include "headereditors.h"
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/context/controls/headerrowcontrols.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <invoice/browse/headereditor.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>

#include <QPointer>

namespace header {

namespace {

/// One editor form behind the browse's interface; global is the form's global instance.
template <typename Editor> class HeaderEditorOf : public browse::HeaderEditor
{
public:
    // The global is held by reference so that release() can empty it later. The emission-date
    // control is passed in because the two forms name it differently.
    HeaderEditorOf(Editor *editor, Editor *&global, QWidget *dataEmissao)
        : m_editor(editor), m_global(global), m_dataEmissao(dataEmissao)
    {
        global = editor;
    }
    // A form already released is not released twice, because release() leaves m_editor null.
    ~HeaderEditorOf() override { release(); }

    TF_DetailGrid2 *editor() override { return m_editor; }
    void enableNewDocumentControls() override
    {
        header::enableNewDocumentControls(m_editor.data(), m_dataEmissao);
    }
    void disableExistingDocumentControls() override
    {
        header::disableExistingDocumentControls(m_editor.data());
    }
    void selectItemsTab() override
    {
        // Like the other forwarding calls, this needs the form to be alive, so it belongs before
        // release().
        m_editor->PageControl1->setActivePage(m_editor->TabSheetItens);
    }
    void HabilitaFornecedorOuCliente(int Devolucao) override
    {
        m_editor->HabilitaFornecedorOuCliente(Devolucao);
    }
    browse::HeaderEditorHooks hooks() override { return editorHooks(m_editor.data()); }
    void release() override
    {
        if (m_editor) {
            // The global is emptied only while it still names this form. If form A is opened and
            // then B, the global names B, and releasing A must leave it so.
            if (m_global == m_editor)
                m_global = nullptr;
            m_editor->release();
            m_editor = nullptr;
        }
    }

private:
    // QPointer turns null by itself when the form is destroyed elsewhere, for instance with its
    // owner, and release() then does nothing.
    QPointer<Editor> m_editor;
    Editor *&m_global;
    QWidget *m_dataEmissao;
};

} // namespace

void registerHeaderEditors()
{
    browse::setHeaderEditorFactory(
        browse::Generation::Unified,
        [](QWidget *owner, browse::BrowseContext &browse) -> browse::HeaderEditor * {
            // Construction and create() are separate steps so that the global is already set while
            // create() runs.
            auto *e = new TF_Nota_Entrada_Detalhe_Novo(owner, browse);
            F_Nota_Entrada_Detalhe_Novo = e; // the sub-forms find the header by its global
            e->create();
            return new HeaderEditorOf<TF_Nota_Entrada_Detalhe_Novo>(e, F_Nota_Entrada_Detalhe_Novo,
                                                                    e->dbDataEmissao);
        });
    browse::setHeaderEditorFactory(
        browse::Generation::Classic,
        [](QWidget *owner, browse::BrowseContext &browse) -> browse::HeaderEditor * {
            // Here createForm does the whole creation in one call, and the global is assigned only
            // after it returns.
            auto *e = ui::createForm<TF_Nota_Entrada_Detalhe>(owner, browse);
            F_Nota_Entrada_Detalhe = e; // the commit hook finds the header by its global
            return new HeaderEditorOf<TF_Nota_Entrada_Detalhe>(e, F_Nota_Entrada_Detalhe,
                                                               e->DBDateEdit2);
        });
}

} // namespace header
