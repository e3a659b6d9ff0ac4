#pragma once

// The attachment editor of both headers over the header's Q_NotaEntradaAnexos: the file is chosen
// through the file dialog only (its name into the row, its path kept for the header, which
// stores the bytes inside this editor's save) and described in at most 250 characters.

#include <framework/forms/C_DetailGrid5.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace ui {
class DBEdit;
class DBMemo;
class SpeedButton;
} // namespace ui

namespace subforms {

class AnexoEditor : public TF_DetailGrid5, public header::AnexosServices
{
    Q_OBJECT

public:
    /// The most characters a description takes.
    static constexpr int kDescricaoMaxima = 250;

    AnexoEditor(header::HeaderContext &context, QWidget *owner,
                const QString &name = QStringLiteral("F_Nota_Entrada_Detalhe_Anexos_Novo"));

    ui::Form *form() override { return this; }
    TF_DetailGrid5 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *DS_NotaEntradaAnexos = nullptr;
    ui::DBEdit *edtArquivo = nullptr;
    ui::SpeedButton *B_Anexo = nullptr;
    ui::DBMemo *edtDescricao = nullptr;

    /// No file chosen yet; the file edit first.
    void FormShow();
    /// The file dialog: the path kept, the name into the row, the description next.
    void B_AnexoClick();
    /// The row saved with its file, then the next one without a file.
    void B_NovoClick();
};

} // namespace subforms
