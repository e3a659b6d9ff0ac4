// The item's discount and its direct application: the discount percentage and value exits (the
// value keeps the document's discount as the sum of the items'), "Não Considerar Desconto nos
// Impostos", the direct-application check of the material and the switch that shows the
// distribution page or deletes the item's distribution lines.

#include "itemdescontosql.h"
#include "itemeditor.h"
#include "itemeditorsql.h"
#include "itemmaterialsql.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <QScopedValueRollback>

namespace items {

namespace {

/// The release boxes a discount feeds, withdrawn in this order when it changes.
/// A discount exit acts only while its edit is enabled (its own flag) and not read-only.
bool descontoEditavel(ui::DBEdit *edit)
{
    const ui::Control *c = ui::control(edit);
    return edit && ui::ownEnabled(edit) && !(c && c->isReadOnly());
}

/// The edit's column, 0 when the edit is empty.
double valorDoEdit(const ui::DBEdit *edit, const db::Field &campo)
{
    return edit->text().trimmed().isEmpty() ? 0 : campo.asFloat();
}

} // namespace

void ItemEditor::wireDesconto()
{
    DBEdit12->onEnter = [this] { DBEdit12Enter(DBEdit12); };
    DBEdit12->onExit = [this] { DBEdit12Exit(DBEdit12); };
    DBEdit17->onEnter = [this] { DBEdit17Enter(DBEdit17); };
    DBEdit17->onExit = [this] { DBEdit17Exit(DBEdit17); };
    if (auto *box = controle<ui::DBCheckBox>("cbNaoConsideraDesconto"))
        box->onClick = [this, box] { cbNaoConsideraDescontoClick(box); };
    if (auto *box = controle<ui::DBCheckBox>("cbTipoAplicacao"))
        box->onClick = [this, box] { cbTipoAplicacaoClick(box); };
}

// --- the discount ---

void ItemEditor::DBEdit12Enter(QObject *)
{
    desconto_Old = MainTable && MainTable->isActive()
                       ? valorDoEdit(DBEdit12, item("PERCENTUAL_DESCONTO_ITEM"))
                       : 0;
}

void ItemEditor::DBEdit12Exit(QObject *Sender)
{
    if (!descontoEditavel(DBEdit12) || !itemAlterado())
        return;
    Valor_Total_Item(Sender);
    Valor_Total();
    Valor_Unitario(Sender);
    desconto_New = valorDoEdit(DBEdit12, item("PERCENTUAL_DESCONTO_ITEM"));
    // The document's discount follows when the item is saved.
    const bool mudou = desconto_Old != desconto_New;
    if (mudou)
        retiraLiberacoes(CampoLiberacao::PERCENTUAL_DESCONTO_ITEM);
    aplicaSituacoes(ChamadorSituacao::DBEdit12Exit, mudou);
}

void ItemEditor::DBEdit17Enter(QObject *)
{
    valorDescontoOld =
        MainTable && MainTable->isActive() ? valorDoEdit(DBEdit17, item("VALOR_DESCONTO_ITEM")) : 0;
}

void ItemEditor::DBEdit17Exit(QObject *Sender)
{
    if (!descontoEditavel(DBEdit17) || !itemAlterado())
        return;
    valorDescontoNew = valorDoEdit(DBEdit17, item("VALOR_DESCONTO_ITEM"));
    const bool mudou = valorDescontoOld != valorDescontoNew;
    if (mudou) {
        configurarCampoDesconto(item("SEQUENCIAL_ITEM_ENTRADA").asFloat(), valorDescontoNew,
                                QStringLiteral("S"));
        m_descontoEscritoNaNota = true;
        Valor_Total_Item(Sender);
        Valor_Total();
        Valor_Unitario(Sender);
        retiraLiberacoes(CampoLiberacao::VALOR_DESCONTO_ITEM);
    }
    aplicaSituacoes(ChamadorSituacao::DBEdit17Exit, mudou);
}

void ItemEditor::cbNaoConsideraDescontoClick(QObject *)
{
    if (!isVisible() || !itemAlterado())
        return;
    retiraLiberacoes(CampoLiberacao::NaoConsideraDesconto);
    aplicaSituacoes(ChamadorSituacao::cbNaoConsideraDescontoClick, true);
}

// --- direct application ---

void ItemEditor::marcaAplicacaoDireta(bool marcada)
{
    // The box follows its column; a row not being changed only shows it.
    QScopedValueRollback<bool> emCurso(m_aplicacaoDiretaEmCurso, true);
    if (itemAlterado())
        item("APLICACAO_DIRETA").setAsFloat(marcada ? 1 : 0);
    if (auto *box = controle<ui::DBCheckBox>("cbTipoAplicacao"))
        box->setChecked(marcada);
}

void ItemEditor::VerificaAplicacaoDireta()
{
    // Recorded, as the tax runs are, so that the exits calling it can be followed.
    responde(QStringLiteral("VerificaAplicacaoDireta"), {});
    if (!MainTable || !MainTable->isActive())
        return;
    db::Database &database = MainTable->database();
    const QVariant material = item("CODIGO_MATERIAL").value();
    const auto cadastro = database.optionalRow(QString::fromUtf8(materialsql::LoteTipoMaterial),
                                               {{QStringLiteral("codigo_material"), material}});
    if (!cadastro)
        return;
    auto *box = controle<ui::DBCheckBox>("cbTipoAplicacao");
    const QString tipo = cadastro->value(QStringLiteral("tipo_material")).toString();
    if (tipo == QLatin1String("P") && box && box->isChecked()) {
        marcaAplicacaoDireta(false);
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("ATENÇÃO! Não é possível selecionar a opção Aplicação Direta "
                                  "pois se trata de um produto e Aplicação Direta somente é "
                                  "permitido para Material e Serviço. Por favor verifique."));
    }
    if (tipo != QLatin1String("M") || !itemAlterado())
        return;
    // A material bought through an approved order on this document follows the order.
    const bool compraAprovada = database
                                    .value(QString::fromUtf8(descontosql::CompraAprovadaMaterial),
                                           {{QStringLiteral("codigo_material"), material},
                                            {QStringLiteral("sequencial_nota_entrada"),
                                             documento("SEQUENCIAL_NOTA_ENTRADA").value()}})
                                    .toInt() > 0;
    if (compraAprovada)
        return;
    const bool doCadastro = cadastro->value(QStringLiteral("aplicacao_direta")).toDouble() == 1;
    if (doCadastro)
        marcaAplicacaoDireta(true);
    if (box)
        box->setEnabled(!doCadastro);
}

void ItemEditor::cbTipoAplicacaoClick(QObject *)
{
    // The box this handler (or the check it runs) sets raises its click again: not handled twice.
    if (m_aplicacaoDiretaEmCurso)
        return;
    QScopedValueRollback<bool> emCurso(m_aplicacaoDiretaEmCurso, true);
    const bool exibindo = isVisible();
    const bool temDistribuicao = Q_Objeto_Custo_Empenho && Q_Objeto_Custo_Empenho->isActive() &&
                                 !Q_Objeto_Custo_Empenho->isEmpty();
    if (temDistribuicao && exibindo && !Novo) {
        marcaAplicacaoDireta(true);
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Não é possível desabilitar esta opção, pois existe uma ou mais "
                                  "distribuições financeiras relacionadas !"));
    }
    if (!exibindo)
        return;
    VerificaAplicacaoDireta();
    const auto categoria =
        MainTable->database().optionalRow(QString::fromUtf8(editorsql::ObjetoCustoCategoria),
                                          {{QStringLiteral("sequencial_categoria_entrada"),
                                            documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
    const bool porItem =
        categoria &&
        categoria->value(QStringLiteral("objeto_custo_item_nota_entrada")).toDouble() != 0;
    const auto *box = controle<ui::DBCheckBox>("cbTipoAplicacao");
    auto *memo = controle<QWidget>("DBMemo1");
    if (porItem || (box && box->isChecked())) {
        TabSheet2->setTabVisible(true);
        TabSheet2Show(TabSheet2);
        if (!porItem) {
            memo->setEnabled(true);
            ui::control(memo)->setColor(ui::clWhite);
        }
    } else {
        TabSheet2->setTabVisible(false);
        memo->setEnabled(false);
        ui::control(memo)->setColor(ui::clMenu);
        // Inside an open save unit the block's commit is the unit's; outside one nothing else
        // is pending, the rows being cached until their save.
        MainTable->database().runBlock(
            QString::fromUtf8(descontosql::ExcluiDistribuicaoItem),
            db::Binds{
                {QStringLiteral("sequencial_nota"), item("SEQUENCIAL_NOTA_ENTRADA").value()},
                {QStringLiteral("codigo_material"), item("CODIGO_MATERIAL").value()},
                {QStringLiteral("codigo_almoxarifado"), item("CODIGO_ALMOXARIFADO").value()}});
        // Its parameters are the item's (its before-open).
        Q_Objeto_Custo_Empenho->close();
        Q_Objeto_Custo_Empenho->open();
    }
    AjustaForm();
}

void ItemEditor::Grava()
{
    TF_DetailGrid2::Grava();
    m_descontoEscritoNaNota = false;
}

void ItemEditor::devolveDescontoDaNota()
{
    if (!m_descontoEscritoNaNota)
        return;
    m_descontoEscritoNaNota = false;
    // No row is left out: the discarded one counts with what it has stored.
    configurarCampoDesconto(0, 0, QStringLiteral("S"));
}

} // namespace items
