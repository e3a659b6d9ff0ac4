// The unified header's display states by situation and the main tab change.
#include "displayroom.h"
#include <invoice/header/context/headersql.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclclass.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QLineEdit>

namespace {

/// A read-only edit of the window's colour (or white) is drawn greyed, as a locked field, so that a
/// closed document does not look editable; the colour the code gave it stays its colour.
void showReadOnlyLook(QWidget *form)
{
    // Searches the whole widget tree under the form. It must run after the locks are set, since it
    // copies each edit's read-only flag as it stands at that moment.
    for (auto *edit : form->findChildren<QLineEdit *>()) {
        const ui::Control *c = ui::control(edit);
        // Edits with a colour of their own are skipped, so a highlight set elsewhere survives the
        // locking.
        if (!c || (c->color() != ui::clWindow && c->color() != ui::clWhite))
            continue;
        // Only the palette's base colour changes. The control's own colour is left as it was, and
        // that is what lets a later call paint the edit normal again once it is writable.
        QPalette p = edit->palette();
        p.setColor(QPalette::Base,
                   ui::colorFromVcl(edit->isReadOnly() ? ui::clBtnFace : c->color()));
        edit->setPalette(p);
    }
}

} // namespace

// Works in three stages: it reads or generates what the active tab shows, adjusts that tab's
// columns and buttons, then repeats the locks of the whole screen. showDocument also calls it
// directly after moving to the conference tab. Opening a tab can write to the database, because
// some tabs save the document and run server blocks.
void header::DisplayRoom::PageControl1Change(QObject *)
{
    if (policy().neutral(Routine::PageControl1Change))
        return;
    db::Query *nota = documento();
    db::Database &database = nota->database();
    ui::TabSheet *ativa = PageControl1->activePage();
    const bool fechada = situacao() == QLatin1String("F");
    const QVariant chave = documentKey();
    // The referenced documents; the tax tab asks whether the document has tax lines.
    reopenByKey(Q_VerificaNotasReferenciadas);
    // isVisibleTo asks whether the group would show once its tab does, so the test does not depend
    // on the window being on screen yet.
    if (ativa == TabSheetImpostos && GrIcmsIpi->isVisibleTo(TabSheetImpostos)) {
        // Generation runs only when the count is 0, so coming back to the tab does not rebuild
        // lines that already exist.
        if (database
                .value(QString::fromUtf8(header::sql::ExisteTributacao),
                       {{QStringLiteral("sequencial_nota_entrada"), chave}})
                .toInt() == 0)
            runCommittingBlock(header::sql::GeraTributacaoItem);
        db::Query naturezas(database);
        naturezas.setSql(QString::fromUtf8(header::sql::NaturezasTributacao));
        naturezas.paramByName(QStringLiteral("nota")).setValue(chave);
        naturezas.open();
        QStringList itens;
        for (naturezas.first(); !naturezas.eof(); naturezas.next())
            itens << naturezas.fieldByName(QStringLiteral("codigo_natureza_operacao")).asString();
        // The codes keep the order of the query and the first one is selected. With none, both the
        // edit and its caption are emptied, so the code of a document shown earlier does not stay
        // behind.
        Edit1->setItems(itens);
        if (itens.isEmpty()) {
            Edit1->setText(QString());
            Label32->setCaption(QString());
        } else {
            Edit1->setText(itens.first());
        }
        atualizaGridTributacao();
    }
    // The items tab reads the items, generating them when the category asks.
    if (ativa == TabSheetItens) {
        reabreItens();
        // Generation needs both an empty item list and the configuration value 1 that showDocument
        // loaded.
        if (Q_Item_Entrada->isEmpty() && GERAR_ITEM_ENTRADA == 1) {
            // The server block works on stored rows, so pending changes of the header are saved
            // first; a document in situation "F" is not saved. The second read after the block
            // brings the new items to the screen.
            if (!fechada)
                saveAndEdit();
            runCommittingBlock(header::sql::GeraItemEntrada);
            reabreItens();
        }
        cbCampoPesq->setItemIndex(0);
        edtPesq->clear();
        if (TabSheetItens->isEnabled() && ui::control(edtPesq)->canFocus())
            headerForm()->setActiveControl(edtPesq);
        // The policy may have no such column and then returns null. The flag comes from the
        // category, through showStepsOfCategory.
        if (ui::GridColumn *c = policy().itemRemittanceColumn(*this))
            c->setVisible(vRealizaApontamentoRetornoNotaRemessa == 1);
    }
    // The physical reception's column width and layout.
    ui::GridColumn *produto =
        view_RecepcaoFisica->columnByName(QStringLiteral("view_RecepcaoFisicaPRODUTO"));
    // The width must be put back before layRecepcaoFisica, which adds the tolerance column's width
    // to whatever it finds. From 193 and a tolerance of 60 the product column becomes 253; without
    // this line the next tab change would make it 313.
    produto->setWidth(v_larguracoluna);
    // (the unified header has no "&Dados" tab: its policy never asks for it)
    if (!policy().identificationLockOnDataTab() || ativa == TabSheetDados)
        habilitaDesabilitaCampos();
    // The occurrence report layout needs both the category's flag and the conference tab; on other
    // tabs the normal layout is put back.
    layRecepcaoFisica(solicita_boletim_ocorrencia == 1 && ativa == TabSheetConferencia);
    // The conference tab and its divergences.
    if (ativa == TabSheetConferencia) {
        TabSheetConferenciaShow();
        reabreConferenciaCompra();
        reopenByKey(Q_DivergenciaRecepcaoFisica, QStringLiteral("p_sequencial_nota_entrada"));
        // Visible before the detail opens: its opening expands the composed products.
        view_RecepcaoFisica->setDetailVisible(existemItensCompostos());
        reopenByKey(Q_DivergenciaRecepcaoFisicaDet, QStringLiteral("p_sequencial_nota"));
    }
    if (ativa == TabSheetEquipamento)
        reopenByKey(Q_HistoricoEquip);
    // The cost tab.
    if (ativa == TabSheetCusto) {
        // Saved first for the same reason as on the items tab: the cost block reads the stored
        // document. The entry date in it also decides whether the cost system applies.
        if (!fechada)
            saveAndEdit();
        if (costSystemApplies()) {
            GrCusto->setVisible(true);
            runCommittingBlock(header::sql::GeraCustoNotaFrete);
        } else {
            GrCusto->setVisible(false);
        }
        reopenByKey(Q_DistribuicaoCusto);
        reopenByKey(Q_Total_Custo);
    }
    if (ativa == TabInvoice)
        somaInvoices();
    aplicaBotoesTributacao();
    // auxT is 0 only when the document was being inserted as it was shown, so the entry date of an
    // older document is not touched here. For a new one the date locks as soon as a title exists
    // and opens again when the last one is gone.
    if (auxT == 0 && (!policy().entryDateLockNeedsDataTab() || TabSheetDados->tabVisible())) {
        const bool comTitulos = Q_Titulo_Pagar->isActive() && !Q_Titulo_Pagar->isEmpty();
        DBDateEdit1->setEnabled(!comTitulos);
        DBDateEdit1->setReadOnly(comTitulos);
    }
    // The other taxes are read again on their tab.
    if (ativa == TabSheetImpostos) {
        Q_Outra_Tributacao->close();
        reopenByKey(Q_Outra_Tributacao);
    }
    // Repeated at each tab change because it decides from rows the steps above may just have
    // reopened, such as the origin of the current line of Q_Outra_Tributacao.
    ativaDesativaTela(!policy().isReadOnlySituation(situacao()));
    Panel13->setVisible(false);
    // The titles are read again before their rules are applied, so that the rules see the current
    // rows.
    if (ativa == TabSheetCusto) {
        reopenByKey(Q_Titulo_Pagar);
        aplicaRegrasTitulosPagar();
    }
    // The related documents' tab.
    if (ativa == tsDocumentosRelacionados) {
        // showDocument normally leaves this dataset open for the document's company. It is bound
        // and opened here only if something closed it since.
        if (!Q_Parametros->isActive()) {
            Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
                .setValue(nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
            Q_Parametros->open();
        }
        // Existing related documents fix the type, so both controls are switched off. Nothing is
        // switched on here when the list is empty.
        if (!q_DocumentosRelacionados->isEmpty()) {
            dbcomboTipo->setEnabled(false);
            checkRateioManual->setEnabled(false);
        }
        const QString tipo =
            nota->fieldByName(QStringLiteral("TIPO_DOCUMENTOS_RELACIONADOS")).asString();
        // Stays null when the company has no parameter row or the field does not exist, and the
        // freight value column is then hidden.
        const db::Field *fechamentoFrete =
            Q_Parametros->isEmpty()
                ? nullptr
                : Q_Parametros->findField(QStringLiteral("FECHAMENTO_FRETE_FATURAMENTO"));
        auto coluna = [this](const char *campo) {
            return view_DocRelacionados->columnByField(QString::fromLatin1(campo));
        };
        // The freight value shows only when three things agree: the type is "NS", the document is
        // a freight one, and the company's parameter is 1. The two date columns below exclude each
        // other: "CT" shows the issue date, other types the entry date.
        if (ui::GridColumn *c = coluna("VALOR_FRETE"))
            c->setVisible(tipo == QLatin1String("NS") &&
                          nota->fieldByName(QStringLiteral("EH_FRETE")).asInteger() == 1 &&
                          fechamentoFrete && fechamentoFrete->asInteger() == 1);
        if (ui::GridColumn *c = coluna("DATA_EMISSAO"))
            c->setVisible(tipo == QLatin1String("CT"));
        if (ui::GridColumn *c = coluna("DATA_ENTRADA"))
            c->setVisible(tipo != QLatin1String("CT"));
    }
    // The buttons follow the current attachment row: only type "N" can be changed or deleted from
    // here. In a read-only situation this step leaves them as the lock pass set them.
    if (ativa == tabAnexos && !policy().isReadOnlySituation(situacao())) {
        const bool daNota = !Q_NotaEntradaAnexos->isEmpty() &&
                            Q_NotaEntradaAnexos->fieldByName(QStringLiteral("TIPO")).asString() ==
                                QLatin1String("N");
        B_ModificaAnexos->setEnabled(daNota);
        B_ExcluiAnexos->setEnabled(daNota);
    }
    verificaWorkflow();
}

void header::DisplayRoom::aplicaBotoesTributacao()
{
    // The decision rests on the grid's current row, not on the whole list, so it has to be taken
    // again after the dataset is reopened.
    const bool comLinhas = !Q_Grid_Tributacao->isEmpty();
    // Automatic tax lines cannot be deleted.
    const bool manual =
        comLinhas &&
        Q_Grid_Tributacao->fieldByName(QStringLiteral("origem")).asString() != QLatin1String("A");
    // Under this policy an empty grid leaves both the button and the menu item in their present
    // state.
    if (!policy().taxLineButtonsByItemsTab()) {
        if (comLinhas) {
            b_exclui_tributacao->setEnabled(manual);
            MenuItem11->setEnabled(manual);
        }
        return;
    }
    if (TabSheetItens->tabVisible()) {
        if (comLinhas)
            b_exclui_tributacao->setEnabled(manual);
    } else if (comLinhas) {
        // Without an items tab the items come only from the server's generation.
        b_exclui_tributacao->setEnabled(true);
        // This branch runs a committing server block, so a call made to set buttons also writes to
        // the database.
        runCommittingBlock(header::sql::GeraItemEntrada);
    } else {
        b_adiciona_tributacao->setEnabled(true);
        b_exclui_tributacao->setEnabled(true);
    }
}

// Switches the reception grid between two layouts: band 6 for the occurrence report, bands 7 and 8
// without it. The caller must have put the product column back to its base width.
void header::DisplayRoom::layRecepcaoFisica(bool comBoletim)
{
    // Bands are matched as they are at the moment of the call. A column moved to band -1 belongs
    // to none of the groups handled here.
    auto columnsOfBand = [this](int band) {
        QList<ui::GridColumn *> c;
        for (ui::GridColumn *column : view_RecepcaoFisica->columns())
            if (column->band() == band)
                c << column;
        return c;
    };
    for (ui::GridColumn *c : columnsOfBand(6))
        c->setVisible(comBoletim);
    for (int band : {7, 8})
        for (ui::GridColumn *c : columnsOfBand(band))
            c->setVisible(!comBoletim);
    ui::GridColumn *tolerancia =
        view_RecepcaoFisica->columnByName(QStringLiteral("view_RecepcaoFisicaTOLERANCIA"));
    if (comBoletim) {
        ui::GridColumn *produto =
            view_RecepcaoFisica->columnByName(QStringLiteral("view_RecepcaoFisicaPRODUTO"));
        // The report layout takes the tolerance column out of the bands and gives its width to the
        // product column, so the total stays the same. The other branch returns it to band 0.
        tolerancia->setBand(-1);
        tolerancia->setVisible(false);
        produto->setWidth(produto->width() + tolerancia->width());
    } else {
        tolerancia->setBand(0);
        tolerancia->setVisible(true);
    }
    // Has to come last, since it reads the visibility the band loops have just given to the weight
    // columns.
    colunasRecepcaoMaterial();
}

void header::DisplayRoom::colunasRecepcaoMaterial()
{
    if (policy().neutral(Routine::colunasRecepcaoMaterial))
        return;
    // Each measure names a pair of columns, for example QTDE_NOTA and PESO_NOTA, and both must
    // exist in the view. For material receptions only the second remains, captioned "Quantidade";
    // otherwise it reads "Kg" beside the pieces.
    for (const char *medida : {"NOTA", "RECEPCAO", "NF_COMPL", "NF_DEV", "DIFERENCA"}) {
        ui::GridColumn *qtde = view_RecepcaoFisica->columnByName(
            QStringLiteral("view_RecepcaoFisicaQTDE_") + QLatin1String(medida));
        ui::GridColumn *peso = view_RecepcaoFisica->columnByName(
            QStringLiteral("view_RecepcaoFisicaPESO_") + QLatin1String(medida));
        // The pieces column goes with its band's weight column (a band the layout hides).
        qtde->setVisible(!vRecepcaoMaterial && peso->isVisible());
        peso->setCaption(vRecepcaoMaterial ? QStringLiteral("Quantidade") : QStringLiteral("Kg"));
    }
}

// Goes from the general to the particular: whole containers first take the state, then single
// controls are corrected. A new exception must stand after the container pass that covers it, or
// that pass will overwrite it. True means the document can be edited.
void header::DisplayRoom::ativaDesativaTela(bool status)
{
    if (policy().neutral(Routine::ativaDesativaTela))
        return;
    db::Query *nota = documento();
    const QString s = situacao();
    // The close button's caption follows the situation.
    const bool fecha = status || policy().locksForAnalysis(s);
    // A document locked for analysis still offers "Fechar", although its screen is disabled;
    // "Reabrir" appears for the remaining locked situations.
    b_conferir_nota->setCaption(fecha ? QStringLiteral("&Fechar Nota")
                                      : QStringLiteral("&Reabrir Nota"));
    FecharNota1->setCaption(fecha ? QStringLiteral("Fechar Nota") : QStringLiteral("Reabrir Nota"));
    // Every panel and grid follows the state.
    for (QWidget *c : policy().screenStateContainers(*this))
        HabilitaControles(c, status);
    cbCampoPesq->setEnabled(status);
    b_del_tributacao->setEnabled(status);
    Edit1->setEnabled(status);
    // With this flag at 1 the instalments cannot be added, changed or removed even on an open
    // document. beginShowing puts the flag back to 0.
    if (status && v_credito_icms_ativo_permanente == 1) {
        for (ui::SpeedButton *b : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
            b->setEnabled(false);
        for (ui::MenuItem *m : {Adiciona2, Modifica2, Exclui2})
            m->setEnabled(false);
    }
    for (QWidget *c : std::initializer_list<QWidget *>{TabSheetConferencia, TabSheetEquipamento,
                                                       TabInvoice, Panel26})
        HabilitaControles(c, status);
    // A category that refuses manual typing locks its fields.
    const QVariant categoria =
        nota->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value();
    if (!categoria.isNull() && s != QLatin1String("F")) {
        const std::optional<QVariantMap> c = nota->database().optionalRow(
            QString::fromUtf8(header::sql::PermiteDigitacaoManual),
            {{QStringLiteral("sequencial_categoria_entrada"), categoria}});
        // A missing category row and a null flag both fail the comparison with "1", so the related
        // documents' tab is locked in doubt.
        const QVariant manual =
            c ? c->value(QStringLiteral("permitir_digitacao_manual")) : QVariant();
        HabilitaControles(tsDocumentosRelacionados, manual.toString() == QLatin1String("1"));
    }
    // A locked document keeps its modify buttons.
    policy().stateHeaderPanel(*this)->setEnabled(status);
    HabilitaControles(Panel22, status);
    // The container passes above have switched these buttons off, so they are given back
    // afterwards. The instalment button returns only while the ICMS credit flag is 0.
    if (!status) {
        b_modifica_item->setEnabled(true);
        b_ModificaCusto->setEnabled(true);
        b_modifica_vencimento->setEnabled(v_credito_icms_ativo_permanente == 0);
    }
    // The expense contract's fields only for situations "A" and "D".
    applyButtonsOfSituation(false);
    // Decided by the situation alone and not by the status argument. Lookup buttons without an
    // action are switched off again further down.
    const bool contrato = s == QLatin1String("A") || s == QLatin1String("D");
    for (QWidget *w : std::initializer_list<QWidget *>{edtContrato, btnContrato, edtParcela,
                                                       btnParcela, edtDataVencimento})
        w->setEnabled(contrato);
    // Automatic other-tax lines cannot be changed or deleted.
    if (Q_Outra_Tributacao->isActive() && !Q_Outra_Tributacao->isEmpty()) {
        const bool manual = Q_Outra_Tributacao->fieldByName(QStringLiteral("ORIGEM")).asString() !=
                            QLatin1String("A");
        b_modifica_tributacao->setEnabled(manual);
        // Combines with the state left by the earlier passes: a manual line on a locked screen
        // keeps the delete button off, while the modify button above depends only on the line's
        // origin.
        b_del_tributacao->setEnabled(manual && b_del_tributacao->isEnabled());
    }
    // Comes after the container passes, which know nothing of imports and would otherwise open the
    // imported panels again.
    applyImportedDocumentLocks(status);
    // A card order's occurrence report fixes the financial rule.
    if (GRB_RegraFinanceira->isVisibleTo(GroupBox6))
        cxDB_RegraFinanceira->setEnabled(!boletimPedidoCartao(documentKey()));
    // The last two calls close the pass: the lookups enabled on the way are withdrawn, and then
    // the edits are painted from their final read-only flags.
    withdrawLookupsWithoutSearch();
    showReadOnlyLook(headerForm());
}

void header::DisplayRoom::applyImportedDocumentLocks(bool status)
{
    db::Query *nota = documento();
    const QString s = situacao();
    // While a document is being inserted, the policy decides whether the import already locks it;
    // once stored, the IMPORTADA value 1 is enough.
    const bool importada = nota->fieldByName(QStringLiteral("IMPORTADA")).asInteger() == 1 &&
                           (policy().importLocksWhileInserting() || !inserting());
    const std::vector<QWidget *> paineisImportados = policy().importedDocumentPanels(*this);
    if (!importada) {
        // The same form shows one document after another: panels an imported document locked
        // follow this document's state.
        for (QWidget *c : paineisImportados)
            HabilitaControles(c, status);
        // The two order buttons follow different rules: adding depends on situation "A" or "D",
        // removing on the status passed in.
        b_add_ordem->setEnabled(s == QLatin1String("A") || s == QLatin1String("D"));
        b_exclui_ordem->setEnabled(status);
    } else {
        for (QWidget *c : paineisImportados)
            HabilitaControles(c, false);
        b_add_item->setEnabled(false);
        // Its IPI value stays editable while the document is open.
        if (!policy().isReadOnlySituation(s.left(1))) {
            // Must follow the panel loop, which would disable the edit again. Both properties are
            // set because either one alone can keep the value from being typed.
            DBEdit27->setEnabled(true);
            DBEdit27->setReadOnly(false);
        }
        // The purchase orders of an imported document came with its file: neither button is
        // offered (a removal button left enabled without its action would do nothing).
        b_add_ordem->setEnabled(false);
        b_exclui_ordem->setEnabled(false);
        groupOrdemCompraAnimais->setEnabled(true);
    }
    // Both buttons copy the state of their group, so they need to be set after the branches have
    // decided it.
    btnAdicionaOc->setEnabled(groupOrdemCompraAnimais->isEnabled());
    btnExcluiOc->setEnabled(groupOrdemCompraAnimais->isEnabled());
}

void header::DisplayRoom::habilitaDesabilitaCampos()
{
    if (policy().neutral(Routine::habilitaDesabilitaCampos))
        return;
    // An unopened dataset would look empty and leave the fields free, so both are opened before
    // they are asked for rows.
    if (!Q_Item_Entrada->isActive())
        reabreItens();
    if (!Q_Titulo_Pagar->isActive())
        reopenByKey(Q_Titulo_Pagar);
    // One item or one title is enough to lock the document's identification. The fields become
    // free again when both lists are empty.
    const bool travados = !Q_Item_Entrada->isEmpty() || !Q_Titulo_Pagar->isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit25, DBEdit30, DBEdit1, DBEdtCNPJPessoa,
                                                       DBEdit31, DBEdit2, DBEdit3})
        w->setEnabled(!travados);
    // The category's own flag: the top panel may still be locked from the document shown before.
    DBEdit4->setEnabled(!travados && ui::ownEnabled(DBEdit28));
    // The date edits carry two flags, so both are set in each direction; resetting only one would
    // leave a date locked for the next document.
    for (ui::DBDateEdit *d : {DBDateEdit1, dbDataEmissao}) {
        d->setEnabled(!travados);
        d->setReadOnly(travados);
    }
}

void header::DisplayRoom::habilitaTelaAnalise(bool enable)
{
    if (policy().neutral(Routine::habilitaTelaAnalise))
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{pnTopoEsquerdo, editor().B_Grava,
                                                       b_conferir_nota, btnProtocolo})
        w->setEnabled(enable);
    FecharNota1->setEnabled(enable);
    // The conference, purchase divergence and items tabs are left out, so they keep their state
    // while the rest of the document is locked.
    for (ui::TabSheet *t : headerForm()->findChildren<ui::TabSheet *>())
        if (t != TabSheetConferencia && t != tbsDivergenciaCompra && t != TabSheetItens)
            t->setEnabled(enable);
    // The comparison is by exact class name, so controls that derive from the group box under
    // another name are not touched.
    for (ui::GroupBox *g : headerForm()->findChildren<ui::GroupBox *>())
        if (ui::vclClassName(g) == "TGroupBox")
            g->setEnabled(enable);
    // Enabled whatever the argument is: sending to analysis stays possible while the screen is
    // locked.
    b_EnviarAnalise->setEnabled(true);
    withdrawLookupsWithoutSearch();
}
