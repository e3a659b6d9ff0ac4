/*
 * Edits one addition of an item: number, manufacturer and discount, bound to a data source that
 * belongs to the item editor. The manufacturer can be typed or picked from a lookup, and both
 * paths end in DBEdtCodFabricanteExit, which resolves the code to a name and an entity id through
 * the item editor. The resolved values go into MainTable, the data set inherited from the grid
 * form, so nothing is resolved until that is set and in edit or insert state.
 */
#include "U_NotaEntradaDetalheItemAdicao.h"

#include "formcontrols.h"
#include "itemeditor.h"

#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/column.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

// The item editor is held by reference and must outlive this form, which calls it for lookups and
// uses its data source.
TF_NotaEntradaDetalheItemAdicao_Novo::TF_NotaEntradaDetalheItemAdicao_Novo(items::ItemEditor &item,
                                                                           QWidget *owner,
                                                                           const QString &name)
    : TF_DetailGrid5(owner, name), m_item(item)
{
    setCaption(QStringLiteral("Adição"));
    // Searches direct children only, so a source of the same name deeper in the editor's tree is
    // not picked up. The editor must already own DS_Adicao, as findChild returns null otherwise.
    auto *fonte =
        item.findChild<db::DataSource *>(QStringLiteral("DS_Adicao"), Qt::FindDirectChildrenOnly);
    QWidget *corpo = items::addClientPanel(this);
    DBEdtNumeroAdicao = items::addBound<ui::DBEdit>(corpo, QStringLiteral("DBEdtNumeroAdicao"),
                                                    QStringLiteral("Número Adição"), fonte,
                                                    QStringLiteral("NUMERO_ADICAO"));
    DBEdtNumeroAdicao->setMaxLength(3);
    DBEdtNumeroAdicao->setMaximumWidth(60);
    DBEdtCodFabricante = new ui::DBEdit(corpo, QStringLiteral("DBEdtCodFabricante"));
    DBEdtCodFabricante->setDataSource(fonte);
    DBEdtCodFabricante->setDataField(QStringLiteral("CODIGO_FORNECEDOR"));
    DBEdtCodFabricante->setFixedWidth(90);
    B_CodFabricante =
        new ui::SpeedButton(corpo, QStringLiteral("B_CodFabricante"), QStringLiteral("..."));
    B_CodFabricante->setFixedWidth(24);
    DBTxtFabricante = new ui::DBText(corpo, QStringLiteral("DBTxtFabricante"));
    DBTxtFabricante->setDataSource(fonte);
    DBTxtFabricante->setDataField(QStringLiteral("RAZAO_SOCIAL_FABRICANTE"));
    DBTxtFabricante->setMinimumWidth(300);
    items::addRow(corpo, QStringLiteral("Código Fabricante"),
                  items::inRow(corpo, {DBEdtCodFabricante, B_CodFabricante, DBTxtFabricante}));
    DBEdtDesconto =
        items::addBound<ui::DBEdit>(corpo, QStringLiteral("DBEdtDesconto"),
                                    QStringLiteral("Desconto"), fonte, QStringLiteral("DESCONTO"));
    DBEdtDesconto->setMaximumWidth(120);
    resize(620, 160);

    B_CodFabricante->onClick = [this] { B_CodFabricanteClick(); };
    // F3 goes through the button's click instead of calling the routine, so key and mouse share
    // the handler set above.
    header::teclaF3(DBEdtCodFabricante, B_CodFabricante, [this] { B_CodFabricante->click(); });
    header::aoSair(DBEdtCodFabricante, [this] { DBEdtCodFabricanteExit(); });
    onShow = [this] {
        // Must be set before the inherited FormShow, which runs next, so that the base class sees
        // this form's first field.
        FirstTabField = DBEdtNumeroAdicao;
        TF_DetailGrid5::FormShow();
    };
}

// A cancelled lookup returns a null variant and leaves the row as it was, without putting it into
// edit state.
void TF_NotaEntradaDetalheItemAdicao_Novo::B_CodFabricanteClick()
{
    setActiveControl(DBEdtCodFabricante);
    const QVariant escolhido = m_item.pesquisaFornecedorAtivo();
    if (escolhido.isNull() || !MainTable)
        return;
    // Only a browsing table needs edit(); one already in Edit or Insert keeps its pending changes.
    if (MainTable->state() == db::DataSetState::Browse)
        MainTable->edit();
    db::column(*MainTable, "CODIGO_FORNECEDOR").setValue(escolhido);
    // Called explicitly because setting the column from code does not leave the edit, so name and
    // entity would otherwise still belong to the former code.
    DBEdtCodFabricanteExit();
}

// Does nothing unless the row is being edited, so tabbing through a browsed row neither queries
// the supplier nor writes to it.
void TF_NotaEntradaDetalheItemAdicao_Novo::DBEdtCodFabricanteExit()
{
    if (!MainTable || (MainTable->state() != db::DataSetState::Edit &&
                       MainTable->state() != db::DataSetState::Insert))
        return;
    const std::optional<QVariantMap> fornecedor =
        m_item.fornecedorAtivo(db::column(*MainTable, "CODIGO_FORNECEDOR").value());
    // Name and entity id are written together, so they cannot describe different suppliers. With
    // no active supplier found both become null, while the typed code stays in CODIGO_FORNECEDOR.
    db::column(*MainTable, "RAZAO_SOCIAL_FABRICANTE")
        .setValue(fornecedor ? fornecedor->value(QStringLiteral("razao_social")) : QVariant());
    db::column(*MainTable, "CODIGO_FABRICANTE")
        .setValue(fornecedor ? fornecedor->value(QStringLiteral("id_entidade")) : QVariant());
}

// Adds no behaviour; it only passes another object name to the same form.
TF_NotaEntradaDetalheItemAdicao::TF_NotaEntradaDetalheItemAdicao(items::ItemEditor &item,
                                                                 QWidget *owner)
    : TF_NotaEntradaDetalheItemAdicao_Novo(item, owner,
                                           QStringLiteral("F_NotaEntradaDetalheItemAdicao"))
{}
