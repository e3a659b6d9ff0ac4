// The tax tab of the unified header: the tax lines and the other taxes, their regeneration
// ("Processar"), the withheld-tax check before payables and the reprocessing of the items after
// the document's products total, discount or accessory expenses change.
#include "taxationroom.h"
#include "tributacaosql.h"
#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/items/itemeventssql.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <invoice/browse/headereditor.h>
#include <invoice/browse/importcontext.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/text/formats.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridtableview.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>
#include <shell/U_NORVA_Texto.h>

#include <QTableView>

#include <optional>

namespace {

namespace tsql = header::tributacaosql;

// Reads a query value as a number. Null, a key absent from the row's map and text that does not
// convert all give 0, so callers can compare with 0 or 1 without a null test.
double numero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toDouble();
}

// Sets a display format by column name and skips a column the query does not have, so one caller
// can serve queries with different columns.
void formato(db::Query &q, const char *campo, const char *formato)
{
    if (db::Field *f = q.findField(QString::fromLatin1(campo)))
        f->setDisplayFormat(QString::fromLatin1(formato));
}

/// The CFOP box's text as a number; nothing when it is not one.
std::optional<double> cfopDaCaixa(const QString &texto)
{
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

} // namespace

void TF_Nota_Entrada_Detalhe_Novo::wireTributacaoTab()
{
    wireTributacao();
}

// Connects the widgets and both queries of the tab to this object's methods. The lambdas capture
// this, so the object must live as long as the widgets and queries can fire. Buttons and pop-up
// items share the same handlers, which is why several handlers test the button's own enabled state
// again.
void header::TaxationRoom::wireTributacao()
{
    b_gera_tributacao->onClick = [this] { b_gera_tributacaoClick(); };
    b_adiciona_tributacao->setHint(QStringLiteral("Adiciona registro"));
    b_exclui_tributacao->setHint(QStringLiteral("Exclui registro"));
    // The grid's own pop-up: the tab change hides the buttons beside it.
    const QStringList nomes = policy().taxLinePopupNames();
    // The policy's list needs at least three names, in this order: the pop-up, its add item and
    // its delete item. QList::at does not tolerate an index past the end.
    PopupTributacao = new ui::PopupMenu(grd_Tributacao, nomes.at(0));
    MenuItem1 = PopupTributacao->addItem(nomes.at(1), QStringLiteral("Adiciona"),
                                         QKeySequence(Qt::Key_Insert));
    MenuItem11 = PopupTributacao->addItem(nomes.at(2), QStringLiteral("Exclui"),
                                          QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ui::setPopupMenu(grd_Tributacao, PopupTributacao);
    b_adiciona_tributacao->onClick = [this] { b_adiciona_tributacaoClick(); };
    MenuItem1->onClick = [this] { b_adiciona_tributacaoClick(); };
    b_exclui_tributacao->onClick = [this] { b_exclui_tributacaoClick(); };
    MenuItem11->onClick = [this] { b_exclui_tributacaoClick(); };
    // the grid has no click event of its own: its table's cell click
    QObject::connect(grd_Tributacao->tableView(), &QAbstractItemView::clicked, headerForm(),
                     ui::guarded(headerForm(), [this] { view_TributacaoCellClick(); }));
    // Runs on a change of row as well as of data, so the delete actions follow the line the user
    // is on.
    ds_grid_tributacao->onDataChange = [this](db::DataSource &, db::Field *) {
        ds_grid_tributacaoDataChange();
    };
    Q_Grid_Tributacao->afterInsert = [this](db::Query &q) { Q_Grid_TributacaoAfterInsert(q); };
    Q_Grid_Tributacao->afterOpen = [](db::Query &q) {
        formato(q, "ALIQUOTA", "#,###,###,##0.0000");
        formato(q, "ALIQUOTA_ICMS_CORRESP", "#,###,###,##0.0000");
    };
    Q_Grid_Tributacao->beforePost = [this](db::Query &q) { Q_Grid_TributacaoBeforePost(q); };

    b_add_tributacao->setHint(QStringLiteral("Adiciona registro "));
    b_modifica_tributacao->setHint(QStringLiteral("Modifica registro "));
    b_del_tributacao->setHint(QStringLiteral("Exclui registro "));
    b_add_tributacao->onClick = [this] { b_add_tributacaoClick(); };
    b_modifica_tributacao->onClick = [this] { b_modifica_tributacaoClick(); };
    b_del_tributacao->onClick = [this] { b_del_tributacaoClick(); };
    // A double click reaches the grid even when the button is disabled, so the button's state
    // decides whether the editor opens.
    grd_OutrosImpostos->onDblClick = [this] {
        if (ui::ownEnabled(b_modifica_tributacao))
            b_modifica_tributacaoClick();
    };
    Q_Outra_Tributacao->afterInsert = [this](db::Query &q) { Q_Outra_TributacaoAfterInsert(q); };
    Q_Outra_Tributacao->afterOpen = [](db::Query &q) {
        for (const auto &[campo, mascara] : {std::pair{"BASE_CALCULO", "##,###,##0.00"},
                                             std::pair{"IMPOSTO_CREDITADO", "##,###,##0.00"},
                                             std::pair{"ALIQUOTA", "##,###,##0.0000"}}) {
            // Formats belong to the field objects, so they are set on opening, when the fields are
            // there to be found. The edit mask is cleared as well, leaving the display format
            // alone to shape these numbers.
            formato(q, campo, mascara);
            if (db::Field *f = q.findField(QString::fromLatin1(campo)))
                f->setEditMask(QString());
        }
    };
    Q_Outra_Tributacao->afterScroll = [this](db::Query &q) { Q_Outra_TributacaoAfterScroll(q); };
    Q_Outra_Tributacao->beforePost = [this](db::Query &q) { Q_Outra_TributacaoBeforePost(q); };
    Q_Outra_Tributacao->afterPost = [this](db::Query &q) { Q_Outra_TributacaoAfterPost(q); };
}

QVariant header::TaxationRoom::codigoPaisEmpresa()
{
    // The country of the document's company by the lookup's join of the two tables: a fixed text
    // with the company bound.
    db::Query *nota = documento();
    const std::optional<QVariantMap> pais = nota->database().optionalRow(
        QString::fromUtf8(header::sql::PaisEmpresa),
        {{QStringLiteral("codigo_empresa"),
          nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    // Without a matching company row the result is a null QVariant, not an error.
    // atualizaGridTributacao binds it as it is to the query of the other taxes.
    return pais ? pais->value(QStringLiteral("codigo_pais")) : QVariant();
}

// --- "Processar" and the grids ----------------------------------------------------------------

void header::TaxationRoom::b_gera_tributacaoClick()
{
    // The document the lines belong to: the imported one while an import closes.
    const header::HeaderFields &global =
        F_Nota_Entrada_Detalhe_Novo ? F_Nota_Entrada_Detalhe_Novo->fields() : fields();
    // While an import closes, the key comes from the global header form if there is one, otherwise
    // from this object's own fields. In the other cases it is the key of the open document. The
    // delete and the generation below must use this same key.
    const QVariant chave = policy().taxTabKnowsImport() && importacao().FechamentoViaImportacao
                               ? QVariant(global.SequenceNotaEntradaImportacao)
                               : documentKey();
    db::Query *nota = documento();
    const bool gravaNota = policy().processarPostsTheDocument();
    // One unit with the document's row where it is written first, so a failed regeneration
    // keeps the row and the lines there were, and leaves nothing for a later commit to store.
    db::Database &database = nota->database();
    try {
        // Covers the posted row, the delete and the generation. RecalculaImpostoItens calls this
        // method with its own scope already open, in which case this one is nested and not the
        // outermost.
        db::SaveScope unidade(database);
        if (gravaNota) {
            emEdicao();
            nota->post();
            nota->applyUpdates();
            // In a nested call the outer unit owns the final commit, so the posted row is handed
            // over to that unit here. At the outermost level the row is settled by commitUpdates
            // after the commit below.
            if (!unidade.isOutermost())
                nota->commitUpdatesInUnit(unidade);
        }
        // The earlier generated lines go before the block creates new ones; in the opposite order
        // the delete could take the fresh lines with it.
        database.exec(QString::fromUtf8(header::itemeventssql::ApagaTributacaoAutomatica),
                      {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), chave}});
        database.runBlock(QString::fromUtf8(header::sql::GeraTributacaoItem),
                          db::Binds{{QStringLiteral("sequencial_nota"), chave}});
        // Asked while the unit is still open, because the answer decides what happens after the
        // commit. The document's pending changes are settled only once the database has accepted
        // them, so a failed commit leaves them pending.
        const bool propria = unidade.isOutermost();
        unidade.commit();
        if (gravaNota && propria)
            nota->commitUpdates();
    } catch (...) {
        // The typed row stays in edit, pending for the next save.
        if (gravaNota)
            emEdicao();
        // The scope was declared inside the try block, so it is already destroyed when this
        // handler runs. Rethrowing lets the caller see the failure, and it keeps
        // RecalculaImpostoItens from committing its wider unit.
        throw;
    }
    if (gravaNota)
        emEdicao();
    // The grids show the new lines.
    atualizaGridTributacao();
}

// Reopens both tax grids for the current document, then brings the nature box and the Processar
// button in line with what was loaded. With an empty nature box it returns early and the grids
// keep what they were showing.
void header::TaxationRoom::atualizaGridTributacao()
{
    if (policy().neutral(Routine::atualizaGridTributacao))
        return;
    if (Edit1->text().trimmed().isEmpty())
        return;
    const QVariant frete = documento()->fieldByName(QStringLiteral("EH_FRETE")).value();
    // The tax lines of the document.
    Q_Grid_Tributacao->close();
    // The parameters are set between close and reopen, since an open result would still belong to
    // the old values. The country and freight values also serve later:
    // Q_Outra_TributacaoBeforePost reads codigo_pais back from its query.
    Q_Grid_Tributacao->paramByName(QStringLiteral("frete")).setValue(frete);
    reopenByKey(Q_Grid_Tributacao);
    // The other taxes, by the company's country.
    Q_Outra_Tributacao->close();
    Q_Outra_Tributacao->paramByName(QStringLiteral("codigo_pais")).setValue(codigoPaisEmpresa());
    Q_Outra_Tributacao->paramByName(QStringLiteral("frete")).setValue(frete);
    reopenByKey(Q_Outra_Tributacao);
    // The rates and the other taxes get their formats after every open.
    formato(*Q_Grid_Tributacao, "Base_Calculo", "#,###,###,##0.00");
    formato(*Q_Grid_Tributacao, "Imposto_Creditado", "#,###,###,##0.00");
    formato(*Q_Grid_Tributacao, "Aliquota", "#,###,###,##0.0000");
    // Generating needs a nature of operation.
    const QString natureza = Edit1->text();
    // Uses the text as it stood before the first tax line may replace it below. Both an empty box
    // and "0" count as no nature and disable the button.
    b_gera_tributacao->setEnabled(!natureza.isEmpty() && natureza != QLatin1String("0"));
    // The nature follows the first tax line.
    if (!Q_Grid_Tributacao->isEmpty()) {
        // Assigning the text does not by itself run the exit handling, so Edit1Exit is called
        // explicitly to process the new nature.
        Edit1->setText(
            Q_Grid_Tributacao->fieldByName(QStringLiteral("Codigo_Natureza_Operacao")).asString());
        Edit1Exit();
    }
    if (!Edit1->text().trimmed().isEmpty())
        Edit1Exit();
}

// --- Tax lines ----------------------------------------------------------------------------------

void header::TaxationRoom::b_adiciona_tributacaoClick()
{
    // The pop-up's add item and its Insert key also arrive here, and the pop-up item has an
    // enabled state of its own; this test makes the button's state count for them too.
    if (!ui::ownEnabled(b_adiciona_tributacao))
        return;
    // No new line without a nature of operation.
    if (Edit1->text().trimmed().isEmpty()) {
        ui::dialogs().message(ui::MessageKind::Error,
                              QStringLiteral("Informe a Natureza de Operação!"), ui::Buttons::Ok);
        if (ui::control(Edit1)->canFocus())
            headerForm()->setActiveControl(Edit1);
        return;
    }
    // The document is saved first.
    saveAndEdit();
    // The tax editor over a new line.
    header::TributacaoServices *editor = subForms() ? subForms()->tributacao() : nullptr;
    // The editor exists only where sub-forms are provided. Without it no line is inserted, but the
    // document has been saved and the page change below still runs.
    if (editor) {
        editor->rtipoimposto->setEnabled(true);
        editor->PnlTributacao->setVisible(true);
        editor->editor()->NovoRegistro(Q_Grid_Tributacao);
    }
    // The pages follow.
    PageControl1Change(headerForm());
}

// Gives a new line its key from the database sequence and ties it to the document before the user
// edits it. The amounts start at 0 rather than null, so a line posted with some of them untouched
// still holds numbers.
void header::TaxationRoom::Q_Grid_TributacaoAfterInsert(db::Query &q)
{
    db::column(q, "SEQUENCIAL_TRIBUTACAO_ENTRADA")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_TRIBUTACAO_ENTRADA")));
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    for (const char *nome : {"IMPOSTO_CREDITADO", "ALIQUOTA", "BASE_CALCULO", "REDUCAO_BASE_ICMS",
                             "IMPOSTO_CALCULADO"})
        db::column(q, nome).setValue(0);
    // "M" marks a line entered by hand. ds_grid_tributacaoDataChange compares this column with "A"
    // and, while the items tab is visible, allows deletion only of lines that are not "A".
    db::column(q, "ORIGEM").setValue(QStringLiteral("M"));
}

// Completes a tax line from the screen just before it is stored: the nature and its description
// come from the header's box and label, not from the editor. Whatever the line held in those two
// columns is overwritten on each post.
void header::TaxationRoom::Q_Grid_TributacaoBeforePost(db::Query &q)
{
    // A box text that is no number is refused here, not by the conversion.
    const std::optional<double> cfop = cfopDaCaixa(Edit1->text());
    // The code below dereferences cfop without another test, so it depends on the refusal leaving
    // this method by throwing. Replacing it with a plain message would need a return or a throw
    // after it.
    if (!cfop) {
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Natureza de Operação inválida!"));
    }
    db::column(q, "CODIGO_NATUREZA_OPERACAO").setValue(*cfop);
    db::column(q, "DESCRICAO_NATUREZA_OPERACAO").setValue(Label32->caption());
    // The type's caption.
    static const char *const tributacoes[] = {"Tributado", "Isentas", "Outras", "Diferença"};
    // Types 1 to 4 map to array positions 0 to 3, so type 2 gives "Isentas". Any other type leaves
    // TRIBUTACAO as it was and never reads outside the array.
    const int tipo = db::column(q, "CODIGO_TIPO_TRIBUTACAO").asInteger();
    if (tipo >= 1 && tipo <= 4)
        db::column(q, "TRIBUTACAO").setValue(QString::fromUtf8(tributacoes[tipo - 1]));
    // A new line's observation comes from the nature and the tax.
    header::TributacaoServices *editor = subForms() ? subForms()->tributacao() : nullptr;
    // Three conditions protect existing text: the line is being inserted, its observation is still
    // null, and the editor is there to supply the tax type. Editing an old line therefore never
    // replaces its observation, even a blank one.
    if (q.state() == db::DataSetState::Insert && db::column(q, "OBSERVACOES").isNull() && editor) {
        const QVariant observacao = Observacao_Imposto(
            *cfop, editor->rtipoimposto->value().toDouble(), editor->cx->value().toDouble(),
            documento()->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
        if (!observacao.isNull())
            db::column(q, "OBSERVACOES").setValue(observacao);
    }
}

// Deletes the current tax line through the editor, then reloads the grid from the database and
// refreshes the page. An empty grid is refused first, so the editor is not asked to delete a line
// that is not there.
void header::TaxationRoom::b_exclui_tributacaoClick()
{
    if (!ui::ownEnabled(b_exclui_tributacao))
        return;
    if (Q_Grid_Tributacao->isEmpty()) {
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Não existe Tributação gerada para ser removida!"),
                   QStringLiteral(".:: Advertência ::."));
    }
    if (header::TributacaoServices *editor = subForms() ? subForms()->tributacao() : nullptr)
        editor->editor()->ExcluiRegistro(Q_Grid_Tributacao);
    reopenByKey(Q_Grid_Tributacao);
    PageControl1Change(headerForm());
}

void header::TaxationRoom::ds_grid_tributacaoDataChange()
{
    // The data source also reports changes while the query is closed, when there is no current
    // line whose origin could be read.
    if (!Q_Grid_Tributacao->isActive())
        return;
    const bool vazia = Q_Grid_Tributacao->isEmpty();
    // A read-only document keeps its lines: a line change there enables nothing the state
    // disabled (the grid's pop-up stays reachable).
    const bool editavel = !policy().isReadOnlySituation(situacao());
    // With the items tab visible, only the delete actions are set here, and only if there is a
    // line; the add actions and an empty grid keep the state given elsewhere.
    if (itemsTabVisible()) {
        if (!vazia) {
            // On an editable document a line of origin "M" can be deleted and one of origin "A"
            // cannot. A null origin reads as different from "A" and so counts as manual.
            const bool manual =
                editavel && Q_Grid_Tributacao->fieldByName(QStringLiteral("origem")).asString() !=
                                QLatin1String("A");
            b_exclui_tributacao->setEnabled(manual);
            MenuItem11->setEnabled(manual);
        }
        return;
    }
    // Without the items tab the origin plays no part: on an editable document automatic lines can
    // be deleted as well. The add actions are set only when the grid is empty.
    b_exclui_tributacao->setEnabled(editavel);
    MenuItem11->setEnabled(editavel);
    if (vazia) {
        MenuItem1->setEnabled(editavel);
        b_adiciona_tributacao->setEnabled(editavel);
    }
}

// Copies the clicked line's nature into the header's box and looks up its name for the label. This
// matters beyond display, because Q_Grid_TributacaoBeforePost writes the nature in the box to the
// line being posted.
void header::TaxationRoom::view_TributacaoCellClick()
{
    if (!Q_Grid_Tributacao->isActive() || Q_Grid_Tributacao->isEmpty())
        return;
    const db::Field &cfop =
        Q_Grid_Tributacao->fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    // An unreadable or empty box counts as 0 here, so any line with a nonzero nature fills it.
    // When box and line already agree, the lookup in the database is skipped.
    if (cfop.isNull() || cfop.asFloat() == cfopDaCaixa(Edit1->text()).value_or(0))
        return;
    Edit1->setText(cfop.asString());
    Label32->setCaption(BuscaValor(QStringLiteral("NORVA_MAT.Natureza_Operacao"),
                                   QStringLiteral("Nome"),
                                   QStringLiteral("Codigo_Natureza_Operacao"), cfop.value())
                            .toString());
}

// --- Other taxes ---------------------------------------------------------------------------------

void header::TaxationRoom::b_add_tributacaoClick()
{
    if (!ui::ownEnabled(b_add_tributacao))
        return;
    // The document is saved before the editor inserts, because the new tax takes documentKey() as
    // its link in Q_Outra_TributacaoAfterInsert.
    saveAndEdit();
    if (header::OutraTributacaoServices *editor =
            subForms() ? subForms()->outraTributacao() : nullptr)
        editor->editor()->NovoRegistro(Q_Outra_Tributacao);
}

void header::TaxationRoom::b_modifica_tributacaoClick()
{
    if (!ui::ownEnabled(b_modifica_tributacao))
        return;
    // Opening a tax for change ends the import-closing mode. From then on b_gera_tributacaoClick
    // works on documentKey() instead of the imported document's key.
    if (policy().taxTabKnowsImport())
        importacao().FechamentoViaImportacao = false;
    if (header::OutraTributacaoServices *editor =
            subForms() ? subForms()->outraTributacao() : nullptr)
        editor->editor()->AlteraRegistro(Q_Outra_Tributacao);
}

void header::TaxationRoom::b_del_tributacaoClick()
{
    if (!ui::ownEnabled(b_del_tributacao))
        return;
    if (header::OutraTributacaoServices *editor =
            subForms() ? subForms()->outraTributacao() : nullptr)
        editor->editor()->ExcluiRegistro(Q_Outra_Tributacao);
}

// Fills the key, the document link and the starting values of a new tax. An unreadable nature is
// tolerated here and leaves the column unset, whereas posting a line of the other grid refuses it.
void header::TaxationRoom::Q_Outra_TributacaoAfterInsert(db::Query &q)
{
    db::Database &database = q.database();
    q.fieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"))
        .setValue(database.value(QString::fromUtf8(tsql::ProximaTributacao)));
    q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(documentKey());
    if (!Edit1->text().trimmed().isEmpty())
        if (const std::optional<double> cfop = cfopDaCaixa(Edit1->text()))
            q.fieldByName(QStringLiteral("codigo_natureza_operacao")).setValue(*cfop);
    // The tax starts as shown on the document. Q_Outra_TributacaoBeforePost turns this to 0 when
    // the chosen tax type is retained at source.
    q.fieldByName(QStringLiteral("destacado")).setValue(1);
    q.fieldByName(QStringLiteral("LIBERADO_IMPOSTO_CREDITADO")).setValue(0);
}

// Sets the two buttons again for each row reached. Modify depends on the row's origin alone, while
// delete also needs a document whose situation is not read-only.
void header::TaxationRoom::Q_Outra_TributacaoAfterScroll(db::Query &q)
{
    const bool manual = q.fieldByName(QStringLiteral("ORIGEM")).asString() != QLatin1String("A");
    b_modifica_tributacao->setEnabled(manual);
    // A denied document (and one awaiting analysis, where it exists) is read-only as a cancelled
    // or closed one: its lines are not deleted either.
    b_del_tributacao->setEnabled(manual && !policy().isReadOnlySituation(situacao()));
}

// Checks one of the other taxes before it is stored and derives the columns that depend on its
// type. The tax type comes first because its row supplies the retention flag and the
// cumulative-base flag used further down. Each refusal has to leave by throwing, since the code
// after it relies on the value just tested.
void header::TaxationRoom::Q_Outra_TributacaoBeforePost(db::Query &q)
{
    db::Database &database = q.database();
    db::Query *nota = documento();
    header::OutraTributacaoServices *editor = subForms() ? subForms()->outraTributacao() : nullptr;
    // Tolerates a null control, which is what the refusals pass when there is no editor, and skips
    // one that cannot take focus. The refusals receive it inside lambdas that capture locals by
    // reference, so those must not be kept beyond this call.
    auto foca = [this](QWidget *controle) {
        if (controle && ui::control(controle)->canFocus())
            controle->setFocus(Qt::OtherFocusReason);
    };
    // The tax type must be allowed for the country and the category.
    const std::optional<QVariantMap> tipo = database.optionalRow(
        QString::fromUtf8(tsql::TipoImpostoPermitido),
        {{QStringLiteral("codigo_tipo_imposto"), db::column(q, "CODIGO_TIPO_IMPOSTO").value()},
         {QStringLiteral("codigo_pais"), q.paramByName(QStringLiteral("codigo_pais")).value()},
         {QStringLiteral("sequencial_categoria_entrada"),
          nota->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value()},
         {QStringLiteral("frete"), nota->fieldByName(QStringLiteral("EH_FRETE")).value()}});
    if (!tipo) {
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Tipo imposto inválido !"),
                   [&] { foca(editor ? editor->DBEdit4 : nullptr); });
    }
    // A tax retained at source is not shown on the document.
    if (numero(tipo->value(QStringLiteral("retencao_fonte"))) == 1)
        db::column(q, "Destacado").setValue(0);
    // A visible retention code must be given.
    const db::Field &retencao = db::column(q, "codigo_retencao");
    // isVisibleTo tests the panel relative to the editor's form, so the code stays mandatory even
    // if the form itself is not on screen at that moment.
    if (editor && editor->PanelCodigoRetencao->isVisibleTo(editor->form()) && retencao.isNull()) {
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! É obrigatório informar o Código de "
                                  "Retenção. Por favor verifique."));
    }
    // The retention type follows the code.
    if (retencao.isNull() || retencao.asString().isEmpty()) {
        // Removes the type left by an earlier code; otherwise a tax whose code was erased would
        // keep a retention type with nothing behind it.
        db::column(q, "id_tipo_retencao_irrf").clear();
    } else {
        // The pair of code and tax type is looked up, not the code alone, so changing only the tax
        // type can make a previously accepted code fail.
        const std::optional<QVariantMap> permitida =
            database.optionalRow(QString::fromUtf8(tsql::RetencaoPermitida),
                                 {{QStringLiteral("codigo_retencao"), retencao.asString()},
                                  {QStringLiteral("codigo_tipo_imposto"),
                                   db::column(q, "CODIGO_TIPO_IMPOSTO").value()}});
        if (!permitida) {
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("Atenção! Este tipo de retenção não é permitido "
                                      "para este imposto! Verifique o cadastro de "
                                      "Tipo Imposto!"));
        }
        db::column(q, "ID_TIPO_RETENCAO_IRRF")
            .setValue(permitida->value(QStringLiteral("id_tipo_retencao_irrf")));
    }
    // Both rounded to the cent, halves to even, so a base equal to the total passes.
    if (numero(tipo->value(QStringLiteral("base_calculo_cumulativa"))) == 0) {
        // A base of 100.004 against a total of 100.00 compares as 100.00 with 100.00 and passes,
        // while 100.01 is refused. A type with a nonzero base_calculo_cumulativa skips the test; a
        // null flag counts as 0 and is tested.
        const double base = ArredondaDecimais(2, db::column(q, "BASE_CALCULO").asFloat());
        const double total =
            ArredondaDecimais(2, nota->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat());
        if (base > total) {
            const QString formato = QStringLiteral("#.00########");
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("ATENÇÃO: a base de cálculo informada (") +
                           text::formatFloat(formato, base) +
                           QStringLiteral(") está maior que o total da nota (") +
                           text::formatFloat(formato, total) + QStringLiteral(")"),
                       [&] { foca(editor ? editor->DBEdit1 : nullptr); });
        }
    }
}

void header::TaxationRoom::Q_Outra_TributacaoAfterPost(db::Query &)
{
    // The cost date is typed only from the cost system's start.
    const QVariant inicioCusto = inicioSistemaCusto();
    const db::Field &entrada = documento()->fieldByName(QStringLiteral("Data_Entrada"));
    // The date stays open when the start of the cost system or the entry date is unknown, and also
    // when the two are equal. It is locked only for an entry earlier than the start.
    DBDateEdit1->setEnabled(inicioCusto.isNull() || entrada.isNull() ||
                            inicioCusto.toDateTime() <= entrada.asDateTime());
    // Inside the editor's save unit, whose commit the block's COMMIT stands for.
    runCommittingBlock(header::sql::GeraTributacaoItem);
}

// --- Withheld taxes and payables ---------------------------------------------------------------

bool header::TaxationRoom::Valida_GeracaoTitPagar_ImpostosRetidos(double sequencial_nota_entrada)
{
    // Where the policy switches this check off, the answer is true, the same as for a document
    // that passes.
    if (policy().neutral(Routine::Valida_GeracaoTitPagar_ImpostosRetidos))
        return true;
    db::Query q(documento()->database());
    q.setSql(QString::fromUtf8(tsql::ImpostosRetidosSemTitulo));
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(sequencial_nota_entrada);
    q.open();
    // The query lists the taxes that stand in the way, so an empty result is the good case.
    if (q.isEmpty())
        return true;
    const QString quebra = policy().retainedTaxLineBreak();
    QString texto = QStringLiteral("Configure os parâmetros para Geração do Título a Pagar Em "
                                   "Detalhes do Cadastro Tipo Imposto!") +
                    quebra + QStringLiteral("Tipo Imposto: ");
    // Adds one line per tax in the form code-description, so the user sees all the types to
    // configure in a single message.
    for (q.first(); !q.eof(); q.next())
        texto += quebra + q.fieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).asString() +
                 QLatin1Char('-') + q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    ui::dialogs().message(ui::MessageKind::Warning, texto, ui::Buttons::Ok,
                          QStringLiteral("Atenção"));
    // The user has already been told why; a caller only has to stop on false.
    return false;
}

// --- Reprocessing of the items
// --------------------------------------------------------------------

void header::TaxationRoom::RecalculaImpostoItens()
{
    // Spreads changed totals, discounts or expenses over the items in four stages: leave early if
    // nothing needs spreading, ask about manual tax lines, recompute item by item, then regenerate
    // the tax lines. The new_ members hold the values just typed and the old_ members those of the
    // last completed spread.
    db::Query *nota = documento();
    db::Database &database = nota->database();
    // Expenses need a product value.
    if (new_despesas_acessorias > 0 && new_total_produtos == 0 &&
        db::column(*nota, "VALOR_SERVICO").asFloat() == 0) {
        ui::dialogs().message(ui::MessageKind::Error,
                              QStringLiteral("Para informar despesas acessórias o campo Valor "
                                             "Produtos deve ser maior que zero!"),
                              ui::Buttons::Ok);
        if (ui::control(DBEdit7)->canFocus())
            headerForm()->setActiveControl(DBEdit7);
        // Throwing stops the calling action as well, unlike the plain returns below, which let it
        // continue. A document with a service value is let through even when its products total is
        // 0.
        throw db::Abort();
    }
    // Nothing to spread when the totals did not change.
    if (new_total_produtos == old_total_produtos && new_descontos == old_descontos &&
        new_despesas_acessorias == old_despesas_acessorias)
        return;
    // If products go from 100 to 120 with no discount or expenses before or after, there is
    // nothing to share out. A discount going from 5 to 0 does continue, because the items still
    // carry shares of the old one.
    if (new_despesas_acessorias <= 0 && old_despesas_acessorias <= 0 && new_descontos <= 0 &&
        old_descontos <= 0)
        return;
    // Items with manual tax lines are asked about.
    const QVariant chave = documentKey();
    const QVariantMap manual =
        database
            .optionalRow(QString::fromUtf8(tsql::TributacaoManualItens),
                         {{QStringLiteral("sequencial_nota_entrada"), chave}})
            .value_or(QVariantMap());
    // No row, a null count and a count of 0 all end here, so a document without items to recompute
    // is neither asked about nor changed.
    if (numero(manual.value(QStringLiteral("quantidade"))) == 0)
        return;
    if (numero(manual.value(QStringLiteral("maximo"))) == 1 &&
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Existem tributações que foram alteradas "
                                             "manualmente, devido a essa alteração as "
                                             "tributações serão reprocessadas e as alterações "
                                             "manuais serão perdidas, deseja continuar?"),
                              ui::Buttons::YesNo) != ui::ModalResult::Yes) {
        // A refusal puts back both the document's fields and the new_ members. Restoring only the
        // fields would leave the members different, and the next call would ask the same question
        // again.
        emEdicao();
        db::column(*nota, "TOTAL_PRODUTOS").setValue(old_total_produtos);
        db::column(*nota, "Descontos").setValue(old_descontos);
        db::column(*nota, "DESPESAS_ACESSORIAS").setValue(old_despesas_acessorias);
        new_total_produtos = old_total_produtos;
        new_descontos = old_descontos;
        new_despesas_acessorias = old_despesas_acessorias;
        // The total the exit took from the declined values goes back with them.
        if (db::column(*nota, "TOTAL_PRODUTOS").asFloat() > 0)
            Valor_Total();
        return;
    }
    // The whole run is one unit; a failure midway leaves every item as it was.
    {
        // b_gera_tributacaoClick opens its own scope inside this one, so its commit is nested and
        // the last word stays with the commit at the end of this block.
        db::SaveScope unidade(database);
        reabreItens();
        // When the items carry discounts of their own, the document's discount is passed as 0 so
        // that it is not shared out a second time.
        const double descontoNota = numero(manual.value(QStringLiteral("desconto_itens"))) == 0
                                        ? db::column(*nota, "DESCONTOS").asFloat()
                                        : 0;
        // Products and services together form the total handed to each item's calculation: 900 of
        // products and 100 of services give 1000.
        const double totalNota = db::column(*nota, "TOTAL_PRODUTOS").asFloat() +
                                 db::column(*nota, "VALOR_SERVICO").asFloat();
        const double despesasNota = db::column(*nota, "DESPESAS_ACESSORIAS").asFloat();
        shell::IcmsItemContext contexto;
        contexto.codigoPaisEmpresa =
            static_cast<int>(numero(LeConfiguracao(QStringLiteral("codigo_pais_empresa"))));
        // The currency comparison is made only for this country code; elsewhere the context keeps
        // its default. If the document's index or the configured currency is null, the document
        // does not count as being in national currency.
        if (contexto.codigoPaisEmpresa == 5860) {
            const QVariant moeda = LeConfiguracao(QStringLiteral("moeda_nacional"));
            const db::Field &indice = db::column(*nota, "CODIGO_INDICE");
            contexto.notaEmMoedaNacional =
                !indice.isNull() && !moeda.isNull() && indice.asFloat() == moeda.toDouble();
        }
        // A separate query drives the loop, so walking through the items does not move the cursor
        // of the grid on screen.
        db::Query itens(database);
        itens.setSql(QString::fromUtf8(tsql::ItensRecalculo));
        itens.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(chave);
        itens.open();
        const QString atualiza = QString::fromUtf8(header::sql::Q_Atualiza_Item);
        const QString distribuicao = QString::fromUtf8(tsql::AtualizarDistribuicaoFinanc);
        for (itens.first(); !itens.eof(); itens.next()) {
            // A fresh structure for each item keeps results of the previous one from leaking in.
            // The discount, total and expenses are those of the whole document, while the other
            // amounts come from the item's row.
            shell::IcmsItemValues v;
            v.aliquota = db::column(itens, "ICMS").asFloat();
            v.reducao = db::column(itens, "REDUCAO_ICMS").asFloat();
            v.base = db::column(itens, "BASE_CALCULO_ICMS").asFloat();
            v.valorIcms = db::column(itens, "VALOR_ICMS_NFE").asFloat();
            v.descontoNota = descontoNota;
            v.valorItem = db::column(itens, "VALOR_MERCADORIA").asFloat();
            v.totalNota = totalNota;
            v.despesasNota = despesasNota;
            v.frete = db::column(itens, "VALOR_FRETE").asFloat();
            // The IPI enters the calculation only for items flagged to include it in the ICMS
            // base; for the others 0 is passed, whatever their VALOR_IPI.
            v.ipi = db::column(itens, "DESTACA_IPI_BASE_CALCULO_ICMS").asFloat() == 1
                        ? db::column(itens, "VALOR_IPI").asFloat()
                        : 0;
            v.tipoTributacao = db::column(itens, "CODIGO_TIPO_TRIBUTACAO").asFloat();
            v.despesasItem = db::column(itens, "DESPESAS_ACESSORIAS").asFloat();
            v.atualizaBase = 1;
            v.calculaValor = 1;
            v.sequencialNota = numero(chave);
            v.sequencialItem = db::column(itens, "SEQUENCIAL_ITEM_ENTRADA").asFloat();
            v.naoConsideraDesconto = db::column(itens, "NAO_CONSIDERA_DESCONTO").asFloat();
            // The ICMS of a transfer is deferred on the items of situation "090".
            v.percentualDiferido = 0;
            // Three conditions must hold together: the policy allows it, the document is marked as
            // a transfer, and the item has situation "090". In any other case the calculation gets
            // 0.
            v.transferencia = policy().recomputationDefersTransfer() &&
                                      NFE_transferenciaICMS == 1 &&
                                      db::column(itens, "CODIGO_SITUACAO_TRIBUTARIA").asString() ==
                                          QLatin1String("090")
                                  ? 1
                                  : 0;
            // Works on v in place: despesasItem goes in as the item's current share and is read
            // back as the new one, and descontoItem, not set above, is expected from this call.
            CalculaICMSItem(v, contexto);
            const QVariant chaveItem =
                itens.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value();
            database.runBlock(atualiza,
                              db::Binds{{QStringLiteral("DESPESAS_ACESSORIAS"), v.despesasItem},
                                        {QStringLiteral("ICMS"), v.aliquota},
                                        {QStringLiteral("REDUCAO_ICMS"), v.reducao},
                                        {QStringLiteral("BASE_CALCULO_ICMS"), v.base},
                                        {QStringLiteral("VALOR_ICMS_NFE"), v.valorIcms},
                                        {QStringLiteral("DESCONTO_NOTA"), v.descontoItem},
                                        {QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chaveItem}});
            // Needs both sides of the change. The old discount and expenses come from the loop's
            // row, read before the update above, and the new ones from v, so the two calls must
            // stay within the same pass.
            database.runBlock(
                distribuicao,
                db::Binds{{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chaveItem},
                          {QStringLiteral("OLD_DESCONTO_NOTA"),
                           db::column(itens, "DESCONTO_NOTA").asFloat()},
                          {QStringLiteral("OLD_DESPESAS_ACESSORIAS"),
                           db::column(itens, "DESPESAS_ACESSORIAS").asFloat()},
                          {QStringLiteral("NEW_DESCONTO_NOTA"), v.descontoItem},
                          {QStringLiteral("NEW_DESPESAS_ACESSORIAS"), v.despesasItem}});
        }
        // The rounding difference goes to the document, then the tax lines are generated again.
        AjustaDiferencaRateioNota(db::column(*nota, "DESCONTOS").asFloat(), despesasNota,
                                  numero(chave));
        reabreItens();
        // Comes after the item updates and the adjustment so that the tax lines are generated from
        // the final item values. A failure here throws past the commit below.
        b_gera_tributacaoClick();
        unidade.commit();
    }
    // The totals as spread, for the next comparison.
    old_total_produtos = new_total_produtos;
    old_descontos = new_descontos;
    old_despesas_acessorias = new_despesas_acessorias;
}

// Makes Enter move to the next control as Tab would. Other keys pass through unchanged.
void header::TaxationRoom::DBGrid4KeyPress(QChar &key)
{
    if (key != QLatin1Char('\r'))
        return;
    // The key is passed by reference; emptying it tells the sender that it was consumed, so the
    // grid does not act on Enter as well.
    key = QChar();
    headerForm()->selectNext();
}
