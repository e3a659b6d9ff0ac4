#pragma once

// The additions editor "Adição" of the item's import page, over the item editor's Q_Adicao: the
// addition's number, its manufacturer (an active supplier, stored by its entity) and discount.
// The unified editor's class; the classic one is the same form under its own name.

#include <framework/forms/C_DetailGrid5.h>

namespace items {
class ItemEditor;
}
namespace ui {
class DBEdit;
class DBText;
class SpeedButton;
} // namespace ui

class TF_NotaEntradaDetalheItemAdicao_Novo : public TF_DetailGrid5
{
    Q_OBJECT

public:
    TF_NotaEntradaDetalheItemAdicao_Novo(
        items::ItemEditor &item, QWidget *owner = nullptr,
        const QString &name = QStringLiteral("F_NotaEntradaDetalheItemAdicao_Novo"));

    ui::DBEdit *DBEdtNumeroAdicao = nullptr;  // "Número Adição", at most 3 characters
    ui::DBEdit *DBEdtCodFabricante = nullptr; // "Código Fabricante": the supplier's code
    ui::SpeedButton *B_CodFabricante = nullptr;
    ui::DBText *DBTxtFabricante = nullptr; // the manufacturer's name
    ui::DBEdit *DBEdtDesconto = nullptr;   // "Desconto"

    /// The active suppliers' lookup; a chosen code runs the exit.
    void B_CodFabricanteClick();
    /// The active supplier of the typed code gives the name and the entity; none clears both.
    void DBEdtCodFabricanteExit();

private:
    items::ItemEditor &m_item;
};

class TF_NotaEntradaDetalheItemAdicao : public TF_NotaEntradaDetalheItemAdicao_Novo
{
    Q_OBJECT

public:
    explicit TF_NotaEntradaDetalheItemAdicao(items::ItemEditor &item, QWidget *owner = nullptr);
};
