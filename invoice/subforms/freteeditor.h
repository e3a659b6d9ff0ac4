#pragma once

// The freight apportionment editor of both headers: one carried document of the header's
// Q_Frete_Nota, named by its supplier and number; the save finds the document's key in the
// header's company (the user chooses when the number repeats) before the framework's save.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace db {
class Field;
}
namespace ui {
class DBEdit;
class DBText;
class SpeedButton;
} // namespace ui

namespace subforms {

class FreteEditor : public TF_DetailGrid2, public header::FreteServices
{
    Q_OBJECT

public:
    /// Bound to the header's DS_Frete_Nota; the company is the header's document's.
    FreteEditor(header::HeaderContext &context, QWidget *owner,
                const QString &name = QStringLiteral("F_Nota_Entrada_Frete_Novo"));

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source of the rows (not owned; nullptr when the header has none).
    db::DataSource *DS_Frete_Nota = nullptr;
    ui::DBEdit *DBEdit1 = nullptr; // supplier code
    ui::SpeedButton *b_fornecedor = nullptr;
    ui::DBText *DBText1 = nullptr; // supplier name
    ui::DBEdit *DBEdit2 = nullptr; // carried document's number
    ui::SpeedButton *b_Nota = nullptr;

    /// The supplier code first, the number's lookup off until a supplier is typed.
    void FormShow();
    void b_fornecedorClick();
    /// The supplier's name; the number's lookup follows the typed code.
    void DBEdit1Exit();
    void b_NotaClick();
    /// The carried document's key by number, supplier and company: a number that is no integer
    /// raises; several documents, the user's choice; none, a refusal (nothing is stored without
    /// the carried document).
    void ObtemSequencialNota();

private:
    db::Field &campo(const char *name);
    QVariant empresa();

    header::HeaderContext &m_context;
};

} // namespace subforms
