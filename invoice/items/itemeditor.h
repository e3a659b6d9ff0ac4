#pragma once

// The item editor of both generations over the header's Q_Item_Entrada: its pages, controls and
// queries by name, the discount switch of the header's note-discount edit, and the routines the
// header calls on it. The routines the item editor's own screens bring are still empty here (see
// each one). The two generations are thin classes over it (U_Nota_Entrada_Detalhe_Item*.h).

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/headercontext.h>
#include <invoice/header/subformservices.h>
#include <invoice/items/itemgeneration.h>

#include <QStringList>

namespace db {
class DataSource;
class Query;
} // namespace db

namespace items {

class ItemEditor : public TF_DetailGrid2, public header::ItemServices
{
    Q_OBJECT

public:
    /// Builds the form of generation and binds its controls to the header's DS_Item_Entrada.
    ItemEditor(header::HeaderContext &context, const ItemGeneration &generation,
               QWidget *owner = nullptr);
    ~ItemEditor() override;

    const ItemGeneration &generation() const { return m_generation; }

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's item source (not owned; nullptr when the header has none).
    db::DataSource *DS_Item_Entrada = nullptr;

    bool configurarCampoDesconto(double sequencial_item_entrada, double desconto_item,
                                 const QString &gravar_valor) override;

    // Still empty: the CFOP, asset, unit-cost and tax-situation routines come with the
    // item editor's own screens; until then each accepts and changes nothing (those the item
    // checks call record the call in `chamadas`, and `recusas` can make one answer false).
    void DBEdit18Exit(QObject *Sender) override;
    void excluirCiapItem(double sequencialItemEntrada) override;
    bool validaSomaParcelaCIAPBem() override;
    bool GerarBem() override;
    void atualizaDadosBemPatrimonio() override;
    void Valor_Unitario(QObject *Sender) override;
    void verifica_situacao(const QString &situacao_icms, const QString &situacao_ipi,
                           const QString &situacao_pis_cofins, bool pergunta,
                           const std::array<bool, 11> &atualiza) override;

    // The shared tax validations answer true until the item tax engine brings them; the switch
    // below makes one answer false, so that what stops on it can be seen.
    bool ValidaCFOPEntrada(double CFOP) override;
    bool ValidaBaseCreditoCFOP(ui::DBText *descricao, const QVariant &baseCredito,
                               double CFOP) override;
    bool ValidaTipoCreditoCFOP(ui::DBText *descricao, const QVariant &tipoCredito,
                               double CFOP) override;
    bool ValidaSituacaoICMS(const QString &situacao, int flag, ui::DBEdit *aliquota,
                            double transferenciaICMS, ui::DBEdit *valor, ui::DBCheckBox *liberado,
                            const QString &categoria, double numero) override;
    bool ValidaSituacaoIPI(const QString &situacao, int flag, ui::DBEdit *aliquota,
                           ui::DBEdit *valor, ui::DBCheckBox *liberado) override;
    bool ValidaSituacaoPisCofins(const QString &situacao, int flag, ui::DBEdit *aliquotaPis,
                                 ui::DBEdit *valorPis, ui::DBEdit *aliquotaCofins,
                                 ui::DBEdit *valorCofins, ui::DBCheckBox *liberadoPis,
                                 ui::DBCheckBox *liberadoCofins) override;
    bool ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor) override;

    /// Names of the routines above, and of validaSomaParcelaCIAPBem, that answer false (without
    /// a message of their own) until their rules are built.
    QStringList recusas;
    /// Every call of the routines that are still empty, as "name(arguments)", in order.
    QStringList chamadas;

private:
    /// Records the call; false when the switch names the routine.
    bool responde(const QString &rotina, const QStringList &argumentos);

    void buildControls();
    void declareDataSets();

    header::HeaderContext &m_header;
    const ItemGeneration &m_generation;
};

} // namespace items
