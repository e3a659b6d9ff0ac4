#pragma once

#include <framework/forms/C_Form.h>
#include <invoice/header/context/services/tituloadiantamento.h>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class GridTableView;
class SpeedButton;
} // namespace ui

/// The open advance and contract titles of the document's supplier for its company: the ticked
/// ones are linked to the document by "&Confirma", and the header's titles read again.
class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento : public TF_Single_Form,
                                                    public header::TituloAdiantamentoServices
{
    Q_OBJECT
public:
    explicit TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(header::HeaderContext &header,
                                                         QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento() override;

    db::Query *Q_Titulo_Adiantamento;
    db::DataSource *DS_Titulo_Adiantamento;
    ui::GridTableView *view_Titulo_Adiantamento;
    ui::SpeedButton *B_Confirma;

    /// The ticked titles linked in one unit, the header's titles re-opened, then close.
    void B_ConfirmaClick();

    void abre(const QVariant &cgcFornecedor, const QVariant &codigoEmpresa) override;
    bool temTitulos() const override;
    void mostra() override;

private:
    header::HeaderContext &m_header;
};

extern TF_Nota_Entrada_Detalhe_Titulo_Adiantamento *F_Nota_Entrada_Detalhe_Titulo_Adiantamento;

namespace subforms {
/// Registers the picker with the header's add of payables.
void registerTituloAdiantamento();
} // namespace subforms
