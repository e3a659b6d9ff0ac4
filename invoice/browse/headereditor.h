#pragma once

// The browse's side of its header editor. The header stands above the browse: the browse never
// includes it, it asks a factory that the module registers for an editor of its generation and
// talks to it through HeaderEditor; the editor reads the browse through BrowseContext.

#include "editorhooks.h"
#include "notaentradasql.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace framework {
class TF_DetailGrid2;
}
namespace ui {
class Form;
}

namespace browse {

/// What a header editor reads of the browse that created it.
class BrowseContext
{
public:
    virtual ~BrowseContext() = default;

    virtual Generation generation() const = 0;
    /// The browse itself (the owner of the editor).
    virtual ui::Form *browseForm() = 0;
    /// The document list: the header's MainTable and the source of every header control.
    virtual db::Query *Q_Nota_Entrada() = 0;
    virtual db::DataSource *DS_Nota_Entrada() = 0;
    /// The configuration row (`CODIGO_PAIS_EMPRESA`, `CALCULO_FATURAMENTO`).
    virtual db::Query *Q_ConfigNorva() = 0;
    virtual db::Query *Q_Empresa() = 0;
    /// The browse was opened to approve payables.
    virtual bool v_AprovacaoTituloPagar() const = 0;
    virtual QString vFluxoEntrada() const = 0;
    virtual int utiliza_nfe() const = 0;
    /// The instalment an import chose for an expense contract (null when none).
    virtual QVariant v_numero_titulo() const = 0;
};

/// What a browse asks of its header editor.
class HeaderEditor
{
public:
    virtual ~HeaderEditor() = default;

    /// The record editor behind "&Novo", "&Altera" and "&Exclui".
    virtual framework::TF_DetailGrid2 *editor() = 0;
    /// "&Novo": company, its lookup, the entry and emission dates open for typing.
    virtual void enableNewDocumentControls() = 0;
    /// "&Altera": company, its lookup and the entry date locked; the items tab selected.
    virtual void prepareExistingDocument() = 0;
    /// The party edits on the supplier (0) or, for a return (1), on the customer.
    virtual void HabilitaFornecedorOuCliente(int Devolucao) = 0;
    /// The dataset's hooks into this editor.
    virtual HeaderEditorHooks hooks() = 0;
    /// Releases the editor (deferred, as a form's Release).
    virtual void release() = 0;
};

using HeaderEditorFactory = std::function<HeaderEditor *(QWidget *owner, BrowseContext &browse)>;

/// The module registers one factory per generation before any browse opens.
void setHeaderEditorFactory(Generation generation, HeaderEditorFactory factory);
/// A new editor of generation owned by owner. @throw std::logic_error when none is registered
HeaderEditor *createHeaderEditor(Generation generation, QWidget *owner, BrowseContext &browse);

} // namespace browse
