#pragma once

// The browse's side of its header editor. The header stands above the browse: the browse never
// includes it, it asks a factory that the module registers for an editor of its generation and
// talks to it through HeaderEditor; the editor reads the browse through BrowseContext.

#include "notaentradadataset.h"

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace db {
class DataSource;
class Query;
} // namespace db
class TF_DetailGrid2;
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
    /// The browse's `Q_Nota_Entrada`: the header's MainTable and the row of every header control.
    virtual db::Query *notaEntrada() = 0;
    /// `DS_Nota_Entrada`.
    virtual db::DataSource *dsNotaEntrada() = 0;
    /// `Q_ConfigNorva` (`CODIGO_PAIS_EMPRESA`, `CALCULO_FATURAMENTO`).
    virtual db::Query *configNorva() = 0;
    /// `Q_Empresa`.
    virtual db::Query *empresa() = 0;
    /// `v_AprovacaoTituloPagar`: the browse was opened to approve payables.
    virtual bool aprovacaoTituloPagar() const = 0;
    /// `vFluxoEntrada`.
    virtual QString fluxoEntrada() const = 0;
    /// `utiliza_nfe`.
    virtual int utilizaNfe() const = 0;
    /// `tipo_ambiente`: 1 production, 2 test environment of the firm's NF-e.
    virtual int tipoAmbiente() const = 0;
    /// `v_numero_titulo`: the instalment an import chose for an expense contract (null if none).
    virtual QVariant numeroTitulo() const = 0;
};

/// The browse context of a browse form over its document dataset; the form's fields are read
/// through the pointers given (those a generation lacks stay null).
class NotaEntradaBrowseContext : public BrowseContext
{
public:
    struct Fields
    {
        const bool *v_AprovacaoTituloPagar = nullptr;
        const QString *vFluxoEntrada = nullptr;
        const int *utiliza_nfe = nullptr;
        const QVariant *v_numero_titulo = nullptr;
        const int *tipo_ambiente = nullptr;
    };

    NotaEntradaBrowseContext(ui::Form *form, NotaEntradaDataSet &data, Fields fields)
        : m_form(form), m_data(data), m_fields(fields)
    {}

    Generation generation() const override { return m_data.generation(); }
    ui::Form *browseForm() override { return m_form; }
    db::Query *notaEntrada() override { return &m_data.notaEntrada(); }
    db::DataSource *dsNotaEntrada() override { return &m_data.dsNotaEntrada(); }
    db::Query *configNorva() override { return &m_data.configNorva(); }
    db::Query *empresa() override { return &m_data.empresa(); }
    bool aprovacaoTituloPagar() const override
    {
        return m_fields.v_AprovacaoTituloPagar && *m_fields.v_AprovacaoTituloPagar;
    }
    QString fluxoEntrada() const override
    {
        return m_fields.vFluxoEntrada ? *m_fields.vFluxoEntrada : QString();
    }
    int utilizaNfe() const override { return m_fields.utiliza_nfe ? *m_fields.utiliza_nfe : 0; }
    int tipoAmbiente() const override
    {
        return m_fields.tipo_ambiente ? *m_fields.tipo_ambiente : 0;
    }
    QVariant numeroTitulo() const override
    {
        return m_fields.v_numero_titulo ? *m_fields.v_numero_titulo : QVariant();
    }

private:
    ui::Form *m_form;
    NotaEntradaDataSet &m_data;
    Fields m_fields;
};

/// What a browse asks of its header editor.
class HeaderEditor
{
public:
    virtual ~HeaderEditor() = default;

    /// The record editor behind "&Novo", "&Altera" and "&Exclui".
    virtual TF_DetailGrid2 *editor() = 0;
    /// "&Novo": company, its lookup, the entry and emission dates open for typing.
    virtual void enableNewDocumentControls() = 0;
    /// "&Altera": company, its lookup and the entry date locked.
    virtual void disableExistingDocumentControls() = 0;
    /// The items tab selected.
    virtual void selectItemsTab() = 0;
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
