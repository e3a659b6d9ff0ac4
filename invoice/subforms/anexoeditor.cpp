/*
 * Builds the attachment editor and ties its file button, F3 and the detail-grid save cycle
 * together. Choosing a file touches two places: the full path stays in arquivoAnexado and the bare
 * name goes into the NOME_ARQUIVO field of the current row. Showing the form empties the path
 * first, so a path from an earlier showing is not taken for the new row's file. The description is
 * bound to the same source and is cut to its limit while the user types.
 */
#include "anexoeditor.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/items/formcontrols.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextCursor>

subforms::AnexoEditor::AnexoEditor(header::HeaderContext &context, QWidget *owner,
                                   const QString &name)
    : TF_DetailGrid5(owner, name)
{
    setCaption(QStringLiteral("Detalhes Anexos"));
    DS_NotaEntradaAnexos = context.dataSource(QStringLiteral("DS_NotaEntradaAnexos"));
    QWidget *body = items::addClientPanel(this);
    auto *arquivo = new QWidget(body);
    auto *linha = new QHBoxLayout(arquivo);
    linha->setContentsMargins(0, 0, 0, 0);
    edtArquivo = new ui::DBEdit(arquivo, QStringLiteral("edtArquivo"));
    edtArquivo->setDataSource(DS_NotaEntradaAnexos);
    edtArquivo->setDataField(QStringLiteral("NOME_ARQUIVO"));
    // Only the file dialog names the file.
    edtArquivo->setReadOnly(true);
    edtArquivo->setColor(ui::clMenu);
    edtArquivo->setFontColor(ui::clNavy);
    edtArquivo->setFontBold(true);
    edtArquivo->setMinimumWidth(320);
    B_Anexo = new ui::SpeedButton(arquivo, QStringLiteral("B_Anexo"), QStringLiteral("..."));
    linha->addWidget(edtArquivo, 1);
    linha->addWidget(B_Anexo);
    items::addRow(body, QStringLiteral("Arquivo"), arquivo);
    edtDescricao = items::addBound<ui::DBMemo>(body, QStringLiteral("edtDescricao"),
                                               QStringLiteral("Descrição"), DS_NotaEntradaAnexos,
                                               QStringLiteral("DESCRICAO"));
    edtDescricao->setMinimumHeight(80);
    // The cut text is set from inside the textChanged handler, which emits textChanged again; the
    // nested call finds the text within the limit and returns. A paste that makes 300 characters
    // keeps the first 250, and the cursor goes to the end because setPlainText resets it. The size
    // counts UTF-16 units, so a character outside the basic plane counts as two.
    QObject::connect(edtDescricao, &QPlainTextEdit::textChanged, edtDescricao, [this] {
        const QString texto = edtDescricao->toPlainText();
        if (texto.size() <= kDescricaoMaxima)
            return;
        edtDescricao->setPlainText(texto.left(kDescricaoMaxima));
        edtDescricao->moveCursor(QTextCursor::End);
    });
    resize(520, 200);

    B_Anexo->onClick = [this] { B_AnexoClick(); };
    header::teclaF3(edtArquivo, B_Anexo, [this] { B_AnexoClick(); });
    // Both handlers lead to this class's own methods, which call the base versions themselves;
    // dropping those calls would lose the grid's show and save steps.
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

void subforms::AnexoEditor::FormShow()
{
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow();
}

void subforms::AnexoEditor::B_AnexoClick()
{
    const QString caminho =
        ui::dialogs().openFileName(QStringLiteral("Abrir"), QStringLiteral("*.* (*)"));
    // A cancelled dialog returns an empty path: the row and the path chosen before stay as they
    // are.
    if (caminho.isEmpty())
        return;
    arquivoAnexado = caminho;
    // A field can be written only while the table edits or inserts. A browsed row is opened for
    // editing here, and a row being inserted stays an insert.
    if (MainTable->state() != db::DataSetState::Edit &&
        MainTable->state() != db::DataSetState::Insert)
        MainTable->edit();
    // The folder is dropped: "/docs/nota.pdf" is stored as "nota.pdf".
    MainTable->fieldByName(QStringLiteral("NOME_ARQUIVO"))
        .setAsString(QFileInfo(caminho).fileName());
    setActiveControl(edtDescricao);
}

void subforms::AnexoEditor::B_NovoClick()
{
    setActiveControl(edtArquivo);
    TF_DetailGrid5::B_NovoClick();
}
