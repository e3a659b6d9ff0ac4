#pragma once

#include <framework/forms/C_Form.h>
#include <invoice/header/context/services/tituloadiantamento.h>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBGrid;
class GridColumn;
class SpeedButton;
} // namespace ui

/// The supplier family's open advance and contract titles in the document's company group,
/// several selectable: "Adiciona no Vencimento" links the selected settled ones to the stored
/// document at once and stays open.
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
    ui::DBGrid *DBGrid1;
    ui::SpeedButton *SpeedButton1;

    /// "Adiciona no Vencimento": each selected settled title linked by its own statement, the
    /// list and the header's titles read again; an unsettled one stops the walk.
    void SpeedButton1Click();
    void DBGrid1TitleClick(ui::GridColumn *Column);
    /// No advance selected until the user picks one.
    void FormShow() override;
    void Q_Titulo_AdiantamentoAfterOpen();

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
