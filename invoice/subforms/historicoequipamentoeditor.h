#pragma once

// The equipment-history editor of both headers over the header's Q_HistoricoEquip: an asset the
// document's items charge (typed or looked up, checked each time its field is left) and a free
// observation. The header numbers the row and checks it again before the post.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace ui {
class DBMemo;
class DBText;
class SpeedButton;
} // namespace ui

namespace subforms {

class HistoricoEquipamentoEditor : public TF_DetailGrid2,
                                   public header::HistoricoEquipamentoServices
{
    Q_OBJECT

public:
    /// The most characters an observation takes.
    static constexpr int kObservacaoMaxima = 512;

    HistoricoEquipamentoEditor(
        header::HeaderContext &context, QWidget *owner,
        const QString &name = QStringLiteral("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo"));

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *DS_HistoricoEquip = nullptr;
    ui::SpeedButton *b_equipamento = nullptr;
    ui::DBText *DBText5 = nullptr;
    ui::DBMemo *DBMemo1 = nullptr;
    /// The asset of the typed code among the document's charged ones.
    db::Query *Q_Bem = nullptr;

    /// The asset code is the first field, then the base form's creation.
    void FormCreate();
    /// The assets the document's items charge, one line per charge; the choice is checked at once.
    void b_equipamentoClick();
    /// The typed code must name an asset the document's items charge (an empty field reads 0):
    /// its code, key and description into the row; otherwise refused, the focus kept.
    void DBEdit4Exit();
    /// F3 clicks the lookup, whatever its state.
    void DBEdit4KeyDown(int key);

private:
    QVariant documento() const;
    header::HeaderContext &m_context;
};

} // namespace subforms
