// The freight tab of the unified header: the documents this freight document carries, through
// the freight editor; the freight letter's formats; the freight-modality list and the reception
// lookup.
#include "freightroom.h"
#include "fretesql.h"
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/parties/partiesroom.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/formats.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

// Sets up the freight tab once its grid, buttons and datasets exist. Call it once, since each run
// creates the columns and the pop-up menu again. The handlers capture this, so the room has to
// outlive the controls and datasets that call them.
void header::FreightRoom::wireFrete()
{
    // A null title marks the column whose heading depends on the generation; here that is SERIE
    // alone.
    const struct
    {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"ESPECIE", "Esp.", 40},
                   {"NOTA_ENTRADA", "Nota Entrada", 90},
                   {"SERIE", nullptr, 50},
                   {"CODIGO_FORNECEDOR", "Fornecedor", 80},
                   {"RAZAO_SOCIAL", "Razão Social", 300},
                   {"VALOR_TOTAL", "Valor", 100}};
    // The column's object name is a fixed prefix plus the field, for instance view_FreteNotaSERIE,
    // while the binding uses the bare field name SERIE. The null title is replaced by the policy's
    // before it can reach fromUtf8.
    for (const auto &c : colunas)
        grd_FreteNota->createColumn(
            QStringLiteral("view_FreteNota") + QLatin1String(c.campo), QLatin1String(c.campo),
            c.titulo ? QString::fromUtf8(c.titulo) : policy().freightSeriesTitle(), c.largura);
    B_Adiciona_Nota->onClick = [this] { B_Adiciona_NotaClick(); };
    B_Exclui_Nota->onClick = [this] { B_Exclui_NotaClick(); };
    PopupMenu6 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu6"));
    Adiciona4 = PopupMenu6->addItem(QStringLiteral("Adiciona4"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Exclui4 = PopupMenu6->addItem(QStringLiteral("Exclui4"), QStringLiteral("Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Menu items and shortcuts share the methods of the buttons, so the enabled and empty-list
    // checks inside those methods hold for them too.
    Adiciona4->onClick = [this] { Adiciona4Click(); };
    Exclui4->onClick = [this] { Exclui4Click(); };
    ui::setPopupMenu(grd_FreteNota, PopupMenu6);
    Q_Frete_Nota->afterInsert = [this](db::Query &q) { Q_Frete_NotaAfterInsert(q); };
    Q_Frete_Nota->afterOpen = [this](db::Query &q) { Q_Frete_NotaAfterOpen(q); };
    // This event can refuse the row by throwing; the other events wired here only fill in values,
    // formats or parameters.
    Q_Frete_Nota->beforePost = [this](db::Query &q) { Q_Frete_NotaBeforePost(q); };
    Q_CartaFrete->afterOpen = [this](db::Query &q) { Q_CartaFreteAfterOpen(q); };
    Q_ModalidadeFrete->beforeOpen = [this](db::Query &q) { Q_ModalidadeFreteBeforeOpen(q); };
    SpeedButton7->onClick = [this] { SpeedButton7Click(); };
}

void header::FreightRoom::B_Adiciona_NotaClick()
{
    // The shortcut and the menu reach this method without the button, so its state is tested here.
    if (!ui::ownEnabled(B_Adiciona_Nota))
        return;
    // The document is saved before its key is used: the key becomes the list's parameter below and
    // the SEQUENCIAL_NOTA_FRETE of the inserted row.
    saveAndEdit();
    Q_Frete_Nota->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documentKey());
    if (FreteServices *frete = subForms() ? subForms()->frete() : nullptr)
        frete->editor()->NovoRegistro(Q_Frete_Nota);
    // The list is read again with the parameter just set, whether the editor added a row, was left
    // without one or could not be opened.
    Q_Frete_Nota->close();
    Q_Frete_Nota->open();
}

void header::FreightRoom::B_Exclui_NotaClick()
{
    // Without a current row there is nothing for the editor to remove. Unlike adding, this path
    // neither saves the document nor reopens the list.
    if (!ui::ownEnabled(B_Exclui_Nota) || Q_Frete_Nota->isEmpty())
        return;
    if (FreteServices *frete = subForms() ? subForms()->frete() : nullptr)
        frete->editor()->ExcluiRegistro(Q_Frete_Nota);
}

void header::FreightRoom::Adiciona4Click()
{
    B_Adiciona_NotaClick();
}

void header::FreightRoom::Exclui4Click()
{
    B_Exclui_NotaClick();
}

void header::FreightRoom::Q_Frete_NotaAfterInsert(db::Query &q)
{
    db::column(q, "SEQUENCIAL_FRETE_NOTA_ENTRADA")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_FRETE_NOTA_ENTRADA")));
    // This column holds the freight document on screen. The goods document it carries is a
    // different column, SEQUENCIAL_NOTA_ENTRADA, which is still to be chosen and is read when the
    // row is posted.
    db::column(q, "SEQUENCIAL_NOTA_FRETE").setValue(documentKey());
}

void header::FreightRoom::Q_Frete_NotaAfterOpen(db::Query &q)
{
    db::column(q, "VALOR_TOTAL").setDisplayFormat(QStringLiteral("###,###,##0.00"));
}

void header::FreightRoom::Q_Frete_NotaBeforePost(db::Query &q)
{
    // The carried document is read from the database by the key in the row being posted, since the
    // row itself is not relied on for the entry date.
    const std::optional<QVariantMap> transportada =
        q.database().optionalRow(QString::fromUtf8(fretesql::NotaTransportada),
                                 {{QStringLiteral("sequencial_nota_entrada"),
                                   db::column(q, "SEQUENCIAL_NOTA_ENTRADA").value()}});
    // With no stored document under that key there is no date to compare, and the post goes on
    // without a question.
    if (!transportada)
        return;
    // A null data_entrada turns into an invalid QDate, which differs from any valid date, so the
    // question is then asked.
    const QDate entrada = transportada->value(QStringLiteral("data_entrada")).toDate();
    // The comparison is of entry dates; the unified question names this document's emission.
    if (entrada == campo("DATA_ENTRADA").asDateTime().date())
        return;
    // Only the date shown changes here, not the test above. Say the carried document entered on
    // day 10, and this one entered on day 12 and was issued on day 8: the question arises from 10
    // against 12, and shows 12 when the policy names the entry date and 8 when it does not.
    const char *dataDoFrete =
        policy().freightQuestionNamesEntryDate() ? "DATA_ENTRADA" : "DATA_EMISSAO";
    const QString pergunta =
        QStringLiteral("A nota entrada ") +
        transportada->value(QStringLiteral("nota_entrada")).toString() +
        QStringLiteral(" a qual irá fazer o rateio possui data entrada ") +
        ui::formatDateTime(QStringLiteral("dd/mm/yyyy"), entrada.startOfDay()) +
        QStringLiteral(" diferente da nota do frete ") +
        ui::formatDateTime(QStringLiteral("dd/mm/yyyy"), campo(dataDoFrete).asDateTime()) +
        QStringLiteral(", deseja prosseguir ?");
    // Any answer other than Yes, closing the dialog included, throws out of the event, so the row
    // is not posted.
    if (ui::dialogs().message(ui::MessageKind::Confirmation, pergunta, ui::Buttons::YesNo) !=
        ui::ModalResult::Yes)
        throw db::Abort();
}

void header::FreightRoom::Q_CartaFreteAfterOpen(db::Query &q)
{
    // Set after each open, both amounts show grouped thousands and two decimals; the stored values
    // are not changed.
    for (const char *campo : {"VALOR_CTE", "VALOR_CARTA_FRETE"})
        db::column(q, campo).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void header::FreightRoom::Q_ModalidadeFreteBeforeOpen(db::Query &q)
{
    // The parameters of the document's company, read again when another company's are open.
    if (!Q_Parametros->isActive() ||
        Q_Parametros->paramByName(QStringLiteral("codigo_empresa")).value() !=
            campo("CODIGO_EMPRESA").value()) {
        // The parameter can differ because the user moved to a document of another company. The
        // dataset is closed and reopened so that the version read below belongs to this document's
        // company; when the company is the same, the open rows are reused.
        Q_Parametros->close();
        Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
            .setValue(campo("CODIGO_EMPRESA").value());
        Q_Parametros->open();
    }
    // The version stays null when the company has no parameter row, when the column is absent or
    // when its value is null.
    QVariant versao;
    if (!Q_Parametros->isEmpty())
        if (const db::Field *f = Q_Parametros->findField(QStringLiteral("VERSAO_XML_NFE")))
            versao = f->value();
    // A text of blanks counts as no version. The trim serves this test alone: a filled value is
    // passed on as it was read.
    if (versao.isNull() || versao.toString().trimmed().isEmpty())
        versao = QStringLiteral("3.10");
    // The event runs before the query opens, so the parameter is in place when the list is read.
    q.paramByName(QStringLiteral("VERSAO_XML_NFE")).setValue(versao.toString());
}

void header::FreightRoom::SpeedButton7Click()
{
    // Receptions are stored by entity, so the document's supplier and client are first resolved to
    // one; the search below is then limited to it and to the document's company.
    const QVariant entidade =
        entidadeDaRecepcao(documento()->database(), policy(), campo("CODIGO_FORNECEDOR").value(),
                           campo("CODIGO_CLIENTE").value());
    // The search lambda captures the local entidade by reference, so it has to run before this
    // method returns. Keeping it for later would need a capture by value.
    pesquisaCampo(
        DBEdit16,
        [&] {
            return F_PesquisaGlobal5->Open(
                QString::fromUtf8(fretesql::PesquisaRecepcao), 1, 1, 1, pgStyle::pgWordSearch,
                QString(),
                {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()},
                 {QStringLiteral("id_entidade"), entidade}});
        },
        [this] { DBEdit16Exit(); });
}
