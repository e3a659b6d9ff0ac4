#pragma once

// The trip-expense dialog of the unified item editor ("Distribuição Financiera de Despesa"): the
// supplier's open trip expenses, searched, ticked and saved as distribution lines of the item
// that opened it, each expense then paid by its line.

#include <framework/forms/C_EntryGrid2.h>

#include <QVariant>

namespace db {
class DataSource;
class UpdateSql;
} // namespace db
namespace ui {
class ComboBox;
class Edit;
class Label;
class Panel;
} // namespace ui

namespace items {

/// What the dialog's lines are made for: the item's document, material and warehouse, and the
/// document's company and supplier, whose expenses are listed.
struct ItemDaDespesa
{
    QVariant sequencialNotaEntrada;
    QVariant codigoMaterial;
    QVariant codigoAlmoxarifado;
    QVariant codigoEmpresa;
    QVariant codigoFornecedor;
};

} // namespace items

class TF_Nota_Entrada_Detalhe_Item_Despesa_Novo : public TF_EntryGrid2
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(
        const items::ItemDaDespesa &item, QWidget *owner = nullptr,
        const QString &name = QStringLiteral("F_Nota_Entrada_Detalhe_Item_Despesa_Novo"));
    ~TF_Nota_Entrada_Detalhe_Item_Despesa_Novo() override;

    /// The list for the item's company and supplier, opened by the show.
    void abreDespesas();

    void FormCreate() override;
    void FormShow() override;
    /// "&Localizar" (and leaving the search edit with a text): the condition over the column
    /// chosen in "&Campo", its value bound; a value that is not a number for a column that is
    /// not a text is refused with "Valor Inválido!" and the list stays.
    void btnLocalizarClick();
    void edPesquisaExit();
    /// "Selecionar Todos", "Desmarcar Todos", "Inverter Seleção": every row the grid shows, in
    /// its order, changed and posted when its tick changes.
    void btnSelecionarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();
    /// "&Grava": a line per ticked expense and each expense's link, in one unit; an expense a
    /// line pays already (another user's) leaves nothing written, and says so. The dialog closes.
    void btnGravarClick();
    /// `lblTotal`: the values of the ticked rows.
    void atualizaTotal();

    db::Query *Q_ViagemDespesa = nullptr;
    db::UpdateSql *UpdateSQL1 = nullptr;
    db::DataSource *ds_ViagemDespesa = nullptr;
    ui::GridTableView *cxGrid1DBTableView1 = nullptr;
    ui::Panel *Panel1 = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::ComboBox *ComboCampo = nullptr;
    ui::ComboBox *ComboBox2 = nullptr;
    ui::Edit *edPesquisa = nullptr;
    ui::SpeedButton *btnLocalizar = nullptr;
    ui::SpeedButton *btnGravar = nullptr;
    ui::SpeedButton *btnSelecionarTodos = nullptr;
    ui::SpeedButton *btnDesmarcarTodos = nullptr;
    ui::SpeedButton *btnInverterSelecao = nullptr;
    ui::Label *lblTotal = nullptr;

private:
    void marca(int (*novo)(int atual));

    items::ItemDaDespesa m_item;
    bool m_somando = true;
};

extern TF_Nota_Entrada_Detalhe_Item_Despesa_Novo *F_Nota_Entrada_Detalhe_Item_Despesa_Novo;
