// The showing of the header: its steps at each showing, the close of the window, the energy tab,
// the lower page control, the plate and the party side, and the pieces of the showing the
// configuration and the category decide.
#include "displayroom.h"

#include <invoice/header/context/headercoresql.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/divergences/conferenciasql.h>

#include <framework/forms/editorcycle.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/image.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/timer.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

namespace {

// Used by endClose to find the same document again after the list behind the header has been
// reread.
const QString kChaveNota = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");

} // namespace

// --- the document row ---------------------------------------------------------------------------

ui::TabSheet *header::DisplayRoom::abaAposExibicao()
{
    // Any name other than "TabSheetDados" leads to the items tab, so a policy that returns
    // something else still gets a valid page.
    return policy().tabAfterShowing() == QLatin1String("TabSheetDados") ? TabSheetDados
                                                                        : TabSheetItens;
}

void header::DisplayRoom::focaPrimeiroCampoNovo()
{
    // The order of this list is the order of preference. The first control able to take the focus
    // gets it, and if none can, the focus stays where it is.
    for (QWidget *w : {static_cast<QWidget *>(DBEdit28), static_cast<QWidget *>(DBEdtCNPJPessoa),
                       static_cast<QWidget *>(DBEdit4), static_cast<QWidget *>(DBEdit25),
                       static_cast<QWidget *>(DBEdit30), static_cast<QWidget *>(dbNFOrigem),
                       static_cast<QWidget *>(dbSerieOrigem)}) {
        if (ui::control(w)->canFocus()) {
            headerForm()->setActiveControl(w);
            return;
        }
    }
}

void header::DisplayRoom::beginShowing()
{
    // The showing's flags and counters start over.
    db::Query *nota = documento();
    v_credito_icms_ativo_permanente = 0;
    nao_gravou_detalhe = false;
    // The base width of the reception grid's product column; PageControl1Change returns to it
    // before each layout.
    v_larguracoluna = 193;
    utiliza_registroc100 = 0;
    vObrigatorioTituloPagar = 0;
    vRealizaApontamentoRetornoNotaRemessa = 0;
    // Despite the name this keeps the supplier's code, as text, and not its tax number.
    vCGCFornecedorold = db::column(*nota, "CODIGO_FORNECEDOR").asString();
}

// Fills the screen for the current document in a fixed order: configuration, datasets, category,
// then the locks that depend on them. Moving a step up can make it read values of the document
// shown before, because the window and its fields are reused.
void header::DisplayRoom::showDocument()
{
    db::Query *nota = documento();
    // The remembered parties, for the exits that compare.
    quebraPeso = 0;
    utilizaQuantidadeCaixa = 0;
    vNFE_Produtor_Rural = 0;
    // Remembers whether the document was new when shown. PageControl1Change uses it to restrict
    // the entry date lock to new documents.
    auxT = inserting() ? 0 : 1;
    v_codigo_cliente_old = db::column(*nota, "CODIGO_CLIENTE").asFloat();
    v_codigo_fornecedor_old = db::column(*nota, "CODIGO_FORNECEDOR").asFloat();
    if (policy().selectAllAndDataPanelByOrigin())
        B_SelecionarTodos->setCaption(QStringLiteral("Se&leciona\nTudo"));
    // The configuration the showing reads, in one round trip.
    m_configuracao = nota->database()
                         .optionalRow(QString::fromUtf8(header::coresql::ConfiguracaoCabecalho))
                         .value_or(QVariantMap());
    GERAR_ITEM_ENTRADA = configInt("GERAR_ITEM_ENTRADA");
    // Closed and bound again at each showing because the next document may belong to another
    // company. PageControl1Change reuses the dataset while it is open and would otherwise read the
    // wrong company's parameters.
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(db::column(*nota, "CODIGO_EMPRESA").value());
    Q_Parametros->open();
    // The datasets of the document, by its key.
    reopenByKey(Q_NotaEntradaAnexos);
    reopenByKey(Q_Ordem_Compra_Entregue);
    reopenByKey(Q_Titulo_Pagar);
    reabreItens();
    reopenByKey(Q_Frete_Nota);
    // The freight flag is a second parameter beside the document key, so it has to be bound before
    // reopenByKey opens the query.
    Q_Grid_Tributacao->close();
    Q_Grid_Tributacao->paramByName(QStringLiteral("frete"))
        .setValue(db::column(*nota, "EH_FRETE").value());
    reopenByKey(Q_Grid_Tributacao);
    qryTipoLigacao->close();
    qryTipoLigacao->open();
    qryGrupoTensao->close();
    qryGrupoTensao->open();
    // The energy tab and the tax grid's formats.
    configuraAbaEnergia();
    // Formats are set after the dataset is open and only where the field is found. Amounts show
    // two decimals and the rate four, so a rate of 7.5 shows the digits 7 and 5000.
    for (const char *f : {"base_calculo", "valor_imposto"})
        if (db::Field *c = Q_Grid_Tributacao->findField(QString::fromLatin1(f)))
            c->setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
    if (db::Field *c = Q_Grid_Tributacao->findField(QStringLiteral("aliquota")))
        c->setDisplayFormat(QStringLiteral("#,###,###,##0.0000"));
    if (!Q_Grid_Tributacao->isEmpty())
        Edit1->setText(
            Q_Grid_Tributacao->fieldByName(QStringLiteral("codigo_natureza_operacao")).asString());
    // The other taxes, by the company's country.
    Q_Outra_Tributacao->close();
    // The company's country, by the join the lookup names (a fixed text, bound company).
    {
        const std::optional<QVariantMap> pais = nota->database().optionalRow(
            QString::fromUtf8(header::sql::PaisEmpresa),
            {{QStringLiteral("codigo_empresa"), db::column(*nota, "CODIGO_EMPRESA").value()}});
        // A company without a country row binds null here; the dataset is still opened.
        Q_Outra_Tributacao->paramByName(QStringLiteral("codigo_pais"))
            .setValue(pais ? pais->value(QStringLiteral("codigo_pais")) : QVariant());
    }
    Q_Outra_Tributacao->paramByName(QStringLiteral("frete"))
        .setValue(db::column(*nota, "EH_FRETE").value());
    reopenByKey(Q_Outra_Tributacao);
    // Cost distribution and related documents; related documents fix the type.
    reopenByKey(Q_DistribuicaoCusto);
    reopenByKey(q_DocumentosRelacionados);
    Q_TipoDocRelacionados->close();
    Q_TipoDocRelacionados->open();
    if (!q_DocumentosRelacionados->isEmpty()) {
        dbcomboTipo->setEnabled(false);
        checkRateioManual->setEnabled(false);
    } else {
        // Manual apportionment can be switched on only while no document is related yet and the
        // type is "NE". Any related document takes the other branch and freezes both controls.
        const bool ne =
            db::column(*nota, "TIPO_DOCUMENTOS_RELACIONADOS").asString() == QLatin1String("NE");
        checkRateioManual->setVisible(true);
        checkRateioManual->setEnabled(ne);
    }
    view_DocRelacionadosRateio->setVisible(db::column(*nota, "RATEIO_MANUAL").asInteger() != 0);
    HabilitaControles(tsDocumentosRelacionados,
                      !(situacao() == QLatin1String("F") || situacao() == QLatin1String("C")));
    // An automatic cost line cannot be deleted.
    const bool custoAutomatico =
        !Q_DistribuicaoCusto->isEmpty() &&
        Q_DistribuicaoCusto->fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("A");
    // Follows the current line only: origin "A" blocks the deletion, and an empty list leaves it
    // enabled at this point.
    b_ExcluiCusto->setEnabled(!custoAutomatico);
    ExcluiCusto1->setEnabled(!custoAutomatico);
    reopenByKey(Q_Total_Custo);
    reopenByKey(Q_NotaEntradaInvoice);
    // The tax situation's caption follows a typed code.
    if (!Edit1->text().isEmpty() && editing()) {
        // The exit fills the caption from the code, but it is run only when the edit could really
        // be left by the user. In the other cases the caption is cleared so that no old
        // description stays.
        if (ui::control(Edit1)->canFocus())
            Edit1Exit();
        else
            Label32->setCaption(QString());
    } else {
        Label32->setCaption(QString());
    }
    PageControl1->setActivePage(abaAposExibicao());
    if (policy().conferenceHasPages())
        pgcConferencia->setActivePage(tbsDivergenciaNota);
    // The document edits the configuration shows.
    const bool complemento = configInt("VISUALIZA_NUMERO_COMPLEMENTO") == 1;
    // Set before applyDocumentEditConfiguration, which reads this edit's visibility to decide
    // about Label29.
    DBEdit30->setVisible(complemento);
    Label29->setVisible(complemento);
    applyDocumentEditConfiguration();
    tbsContabil->setTabVisible(configInt("Utiliza_Objeto_Custo_Entrada") == 1);
    // Origin "R" closes the instalment buttons, the item buttons and the first group. The title
    // grid itself stays enabled, so the rows can still be browsed.
    const bool origemR = db::column(*nota, "ORIGEM").asString() == QLatin1String("R");
    for (ui::SpeedButton *b : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
        b->setEnabled(!origemR);
    for (ui::MenuItem *m : {Adiciona2, Modifica2, Exclui2})
        m->setEnabled(!origemR);
    grd_Titulo_Pagar->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(GroupBox1), static_cast<QWidget *>(b_add_item),
                       static_cast<QWidget *>(b_exclui_item)})
        w->setEnabled(!origemR);
    if (policy().selectAllAndDataPanelByOrigin()) {
        Panel24->setEnabled(!origemR);
        B_SelecionarTodos->setEnabled(!origemR);
    }
    // The category's exit, and the category edits of a new document.
    DBEdit28Exit(headerForm());
    // A new document may still choose its category and currency; a stored one has both fixed and
    // shown in the menu colour. The category's exit has already run above, so its effects are in
    // place before these edits are set.
    if (inserting()) {
        DBEdit28->setEnabled(true);
        DBEdit28->setColor(ui::clWindow);
        DBEdit31->setEnabled(true);
        DBEdit31->setColor(ui::clWindow);
        // A lookup button with nothing behind it stays off.
        b_categoria->setEnabled(bool(b_categoria->onClick));
        b_moeda->setEnabled(bool(b_moeda->onClick));
        if (policy().newDocumentFocusChain())
            focaPrimeiroCampoNovo();
    } else {
        DBEdit28->setEnabled(false);
        DBEdit28->setColor(ui::clMenu);
        b_categoria->setEnabled(false);
        // An existing document starts at its number when that edit can take the focus; otherwise
        // the opening page is selected again.
        if (ui::control(DBEdit4)->canFocus())
            headerForm()->setActiveControl(DBEdit4);
        else
            PageControl1->setActivePage(abaAposExibicao());
        DBEdit31->setEnabled(false);
        DBEdit31->setColor(ui::clMenu);
        b_moeda->setEnabled(false);
    }
    // The buttons of the situation; an edit remembers the number it had.
    applyButtonsOfSituation(true);
    // Only an edit has an earlier number to keep; for a new document numero_antigo is not set
    // here.
    if (editing())
        numero_antigo = db::column(*nota, "NOTA_ENTRADA").asFloat();
    // The cost system's date and the chart of accounts' captions.
    applyCostSystemDate();
    plano_contas_unificado = configInt("plano_contas_unificado");
    // With a unified chart of accounts one caption and one column serve for the account, so the
    // two separate account columns are hidden. Without it the same label reads "Empenho" and those
    // columns appear.
    const bool unificado = plano_contas_unificado == 1;
    if (policy().costTablePanelFollowsItemsTab())
        Panel9->setVisible(unificado && !TabSheetItens->tabVisible());
    else
        pnDistribuicaoFinanceiraTopo->setVisible(false);
    const QString conta = unificado ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
    L_Empenho->setCaption(conta);
    if (ui::GridColumn *c =
            grd_DistribuicaoCusto->columnByField(QStringLiteral("DESCRICAO_EMPENHO")))
        c->setCaption(conta);
    for (const char *f : {"CONTA", "DESCRICAO_CONTA_CONTABIL"})
        if (ui::GridColumn *c = grd_DistribuicaoCusto->columnByField(QString::fromLatin1(f)))
            c->setVisible(!unificado);
    // The account is checked only for a document being edited, with the code already stored in it.
    if (editing() && unificado)
        verifica_conta_contabil(db::column(*nota, "CODIGO_EMPENHO").asFloat());
    // The category's steps, the occurrence reports and the requester and commission panels.
    showStepsOfCategory();
    // Depends on showStepsOfCategory having just run. The requester and commission panels below
    // read its flags too, so that call has to stay ahead of them.
    SpeedButton8->setEnabled(editing() && solicita_boletim_ocorrencia == 1);
    SpeedButton9->setEnabled(editing() && solicita_boletim_ocorrencia == 1);
    applyRequesterPanel();
    // On a hidden transport tab the plate controls are left alone.
    if (tbsTransporte->tabVisible())
        exibePlacaVeiculo(db::column(*nota, "UTILIZA_PLACA").asInteger() == 1);
    applyCommissionPanels();
    reopenByKey(Q_BO);
    reopenByKey(Q_OrdemAbastecimento);
    reopenByKey(qryOrdCompAnimais);
    valida_ordem_compra_animais = true;
    if (!policy().newDocumentFocusChain() && ui::control(DBEdit28)->canFocus())
        headerForm()->setActiveControl(DBEdit28);
    // The totals as read, for the exits that compare.
    new_despesas_acessorias = old_despesas_acessorias =
        db::column(*nota, "DESPESAS_ACESSORIAS").asFloat();
    // Old and new start equal, so a later comparison differs only after a real change. With 100
    // read and 120 typed, the pair becomes 100 and 120.
    new_total_produtos = old_total_produtos = db::column(*nota, "TOTAL_PRODUTOS").asFloat();
    new_descontos = old_descontos = db::column(*nota, "DESCONTOS").asFloat();
    // The items side may not be available, in which case its discount field is not configured.
    if (header::ItemServices *item = itemServices())
        item->configurarCampoDesconto(0, 0, QStringLiteral("N"));
    applyCountryCaptions();
    // For entity type "E" the number loses its display format and its mask, so it is shown and
    // typed as it is.
    if (db::column(*nota, "tipo_entidade").asString() == QLatin1String("E")) {
        db::Field &numero = db::column(*nota, "nota_entrada");
        numero.setDisplayFormat(QString());
        numero.setEditMask(QString());
    }
    reopenByKey(Q_VerificaNotasReferenciadas);
    // The link may be null. The dataset is then closed and its group hidden, so the freight letter
    // of an earlier document cannot remain visible.
    if (db::column(*nota, "SEQUENCIAL_CARTA_FRETE").isNull()) {
        Q_CartaFrete->close();
        gbCartaFrete->setVisible(false);
    } else {
        Q_CartaFrete->close();
        Q_CartaFrete->paramByName(QStringLiteral("sequencial_carta_frete"))
            .setValue(db::column(*nota, "SEQUENCIAL_CARTA_FRETE").value());
        Q_CartaFrete->open();
        gbCartaFrete->setVisible(true);
    }
    // Workflow, field states and the lower page.
    alternaCamposTransparentes();
    // The field locks by items and titles come before the lock pass by situation, so that the
    // situation has the last word where both touch a control.
    verificaWorkflow();
    habilitaDesabilitaCampos();
    ativaDesativaTela(!policy().isReadOnlySituation(situacao()));
    // Needs the final visibility of the transport, accounting and energy tabs, two of which were
    // decided earlier in this method.
    exibePageControlInferior();
    Q_EspecieSerie->close();
    Q_EspecieSerie->paramByName(QStringLiteral("CODIGO"))
        .setValue(db::column(*nota, "CODIGO_MODELO_DOCUMENTO").value());
    Q_EspecieSerie->open();
    if (GRB_RegraFinanceira->isVisibleTo(GroupBox6))
        cxDB_RegraFinanceira->setEnabled(!boletimPedidoCartao(documentKey()));
    // Keeps the document model and, below, the category as they were when shown, for later
    // comparison with what the user enters.
    v_codigo_modelo_documento_old = db::column(*nota, "CODIGO_MODELO_DOCUMENTO").asString();
    v_sequencial_categoria_entrada_old =
        db::column(*nota, "SEQUENCIAL_CATEGORIA_ENTRADA").asFloat();
    // The tax-authority check starts over.
    ErroChaveAcessoSefaz = QStringLiteral("N");
    // The key, the result images and the buttons of the previous check are cleared before
    // exibeConsultaSefaz decides what this document offers. Called earlier, its choices would be
    // undone by these lines.
    v_ChaveAcessoNfe.clear();
    SincronizaTecnoSpeed = 0;
    imgChaveValidaSefaz->setVisible(false);
    imgChaveInvalidaSefaz->setVisible(false);
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    SBSinconizaSEFAZ->setEnabled(false);
    SBConsultaSEFAZ->setEnabled(false);
    exibeConsultaSefaz();
    // Some headers finish here. They get neither the purchase order history, nor the jump to the
    // conference tab, nor the analysis lock below, so a step meant for every header has to stand
    // above this line.
    if (policy().showingEndsAtTaxAuthority()) {
        V_Carrega_CPF_CNPJ = true;
        return;
    }
    exibeHistoricoOrdemCompra();
    verificaPropriedadeRural();
    // The mark is used by this showing only (a new document opens on its items).
    if (encontrouDivergencia) {
        // Cleared before the tab is changed, so the jump happens for one showing only. The handler
        // is called directly to make sure the tab's data is loaded.
        encontrouDivergencia = false;
        PageControl1->setActivePage(TabSheetConferencia);
        PageControl1Change(PageControl1);
    }
    // The document opens for analysis unless its situation locks it.
    V_Carrega_CPF_CNPJ = true;
    // The analysis lock comes last and covers what the earlier passes enabled. The captions are
    // set again below because a policy may make ativaDesativaTela do nothing.
    if (!policy().locksForAnalysis(situacao())) {
        habilitaTelaAnalise(true);
        // The top panel may have been locked by the closed document shown before: only now can
        // the new document's first field take the focus.
        if (inserting())
            focaPrimeiroCampoNovo();
    } else {
        habilitaTelaAnalise(false);
        ativaDesativaTela(false);
        b_conferir_nota->setCaption(QStringLiteral("&Fechar Nota"));
        FecharNota1->setCaption(QStringLiteral("Fechar Nota"));
    }
    // Applies when the closing was started by the import and the category works with an expense
    // contract, a flag read by showStepsOfCategory.
    if (importacao().FechamentoViaImportacao && contrato_despesa == 1) {
        if (nota->state() != db::DataSetState::Edit && nota->state() != db::DataSetState::Insert)
            nota->edit();
        // The number must be in the row before the exit runs, since the exit finds the instalment
        // by it. The dataset is put in edit first, as a browsing row cannot be written.
        db::column(*nota, "NUMERO_TITULO").setValue(browseContext()->numeroTitulo());
        edtParcelaExit();
    }
}

// Refuses in two ways. A "no" to the invoice question throws Abort, while a "no" to the divergence
// question returns false with the action set to None. A caller has to handle both.
bool header::DisplayRoom::confirmClose(ui::CloseAction &Action)
{
    db::Query *nota = documento();
    // A null invoice total means there is nothing to compare, so no question is asked. Otherwise
    // the comparison is exact, and a difference of one cent is enough to ask.
    if (TabInvoice->tabVisible() && !valor_total_invoice.isNull() &&
        valor_total_invoice.toDouble() !=
            nota->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat()) {
        if (!ui::confirm(QStringLiteral("A soma das despesas por Invoices deverá ser igual ao "
                                        "Valor total da Nota! Deseja continuar?")))
            throw db::Abort();
    }
    // A document in situation "D" asks before it is left, except when the window was opened from
    // the approval of payable titles.
    if (!browseContext()->aprovacaoTituloPagar() && situacao() == QLatin1String("D")) {
        if (!ui::confirm(QStringLiteral("Ainda possue(m) divergência(s) para esta nota. Deseja "
                                        "realmente sair?"))) {
            Action = ui::CloseAction::None;
            // The user stays in the document, so the row is put back in edit unless it is already
            // being edited or inserted.
            if (nota->state() != db::DataSetState::Edit &&
                nota->state() != db::DataSetState::Insert)
                nota->edit();
            return false;
        }
    }
    return true;
}

void header::DisplayRoom::endClose(ui::CloseAction Action)
{
    db::Query *nota = documento();
    Q_Item_Entrada->close();
    Q_DivergenciaRecepcaoFisica->close();
    Q_DivergenciaRecepcaoFisicaDet->close();
    // The list is read again only when the window really closes. The row in edit is cancelled
    // before that, and the key then brings the list back to the same document.
    if (Action != ui::CloseAction::None && nota->isActive()) {
        // the framework's close asked about any change: a row still in edit has none, and the
        // list is read again all the same
        framework::cancelRowInEdit(nota);
        ReabreMantendoPosicao(*nota, kChaveNota);
    }
    // Stopped on every way out of this method, so that no tax-authority check fires after the
    // document has been left.
    TimerSefaz->setEnabled(false);
}

// --- energy tab, lower page control, plate, party -----------------------------------------------

void header::DisplayRoom::configuraAbaEnergia()
{
    db::Query *nota = documento();
    // The fields can be read only on an open dataset with a row; without one the tab keeps its
    // state.
    if (!nota->isActive() || nota->isEmpty())
        return;
    const QString modelo = nota->fieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")).asString();
    // Four document models count as energy; any other model clears the two fields and hides the
    // tab.
    const bool energia = modelo == QLatin1String("06") || modelo == QLatin1String("28") ||
                         modelo == QLatin1String("29") || modelo == QLatin1String("66");
    db::Field &ligacao = nota->fieldByName(QStringLiteral("CODIGO_TIPO_LIGACAO"));
    db::Field &tensao = nota->fieldByName(QStringLiteral("CODIGO_GRUPO_TENSAO"));
    // Puts the row in edit only at the moment a value is about to change. Merely looking at a
    // document therefore leaves it unmodified.
    auto writable = [nota] {
        if (nota->state() != db::DataSetState::Edit && nota->state() != db::DataSetState::Insert)
            nota->edit();
    };
    if (!energia) {
        // An empty value already means none: only a stored one is cleared, so that opening a
        // document changes nothing that the close would ask to save.
        for (db::Field *campo : {&ligacao, &tensao}) {
            if (!campo->isNull() && campo->asFloat() != 0) {
                writable();
                campo->setValue(0);
            }
        }
        tbsEnergia->setTabVisible(false);
    } else {
        tbsEnergia->setTabVisible(true);
        const std::optional<QVariantMap> padrao = nota->database().optionalRow(
            QString::fromUtf8(header::sql::ParametroMateriaisEnergia),
            {{QStringLiteral("codigo_empresa"),
              nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
        if (padrao) {
            const std::pair<db::Field *, const char *> pares[] = {{&ligacao, "codigo_tipo_ligacao"},
                                                                  {&tensao, "codigo_grupo_tensao"}};
            for (const auto &[campo, coluna] : pares) {
                const double valor = padrao->value(QString::fromLatin1(coluna)).toDouble();
                // A default fills a gap and never replaces a choice. With a default of 3, a stored
                // 2 stays and a null or 0 becomes 3; a default of 0 writes nothing and does not
                // start an edit.
                if ((campo->isNull() || campo->asFloat() == 0) && valor > 0) {
                    writable();
                    campo->setValue(valor);
                }
            }
        }
    }
}

void header::DisplayRoom::exibePageControlInferior()
{
    if (policy().neutral(Routine::exibePageControlInferior))
        return;
    // The panel is only a frame for three tabs, so it disappears when none of them is visible.
    pnlPageControl2->setVisible(tbsTransporte->tabVisible() || tbsContabil->tabVisible() ||
                                tbsEnergia->tabVisible());
}

void header::DisplayRoom::exibePlacaVeiculo(bool visible)
{
    Label18->setVisible(visible);
    DBEdit14->setVisible(visible);
    DBEdit15->setVisible(visible);
}

void header::DisplayRoom::HabilitaFornecedorOuCliente(int Devolucao)
{
    // Only the value 1 selects the customer; any other value means supplier. The same controls are
    // bound to the other fields, so what is typed after the switch goes into the other party's
    // column.
    const bool cliente = Devolucao == 1;
    Label1->setCaption(cliente ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"));
    DBEdit1->setDataField(cliente ? QStringLiteral("CODIGO_CLIENTE")
                                  : QStringLiteral("CODIGO_FORNECEDOR"));
    DBEdtCNPJPessoa->setDataField(cliente ? QStringLiteral("CGC_CLIENTE")
                                          : QStringLiteral("CGC_FORNECEDOR"));
    DBText1->setDataField(cliente ? QStringLiteral("RAZAO_SOCIAL_CLIENTE")
                                  : QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
}

// --- pieces of the showing ----------------------------------------------------------------------

void header::DisplayRoom::applyDocumentEditConfiguration()
{
    // The two edits trade the positions 240 and 316, and the tab order is rebuilt to match what is
    // seen from left to right.
    if (configInt("Documento_Nota_Entrada") == 1) {
        DBEdit25->setVisible(true);
        DBEdit25->setLeft(240);
        DBEdit30->setLeft(316);
        QWidget::setTabOrder(DBEdit4, DBEdit25);
        QWidget::setTabOrder(DBEdit25, DBEdit30);
        // Visibility is asked relative to the panel, so the answer is right even while the window
        // itself is still hidden. The label appears only when both edits do.
        Label29->setVisible(DBEdit30->isVisibleTo(pnTopoEsquerdo));
    } else {
        DBEdit25->setVisible(false);
        Label29->setVisible(false);
        DBEdit30->setLeft(240);
        DBEdit25->setLeft(316);
        QWidget::setTabOrder(DBEdit4, DBEdit30);
        QWidget::setTabOrder(DBEdit30, DBEdit25);
    }
}

bool header::DisplayRoom::costSystemApplies()
{
    const QVariant inicio = inicioSistemaCusto();
    const db::Field &entrada = documento()->fieldByName(QStringLiteral("DATA_ENTRADA"));
    // Compares whole days: a start at 10:00 still covers an entry at 08:00 of the same day. If
    // either date is null the cost system does not apply.
    return !inicio.isNull() && !entrada.isNull() &&
           inicio.toDateTime().date() <= entrada.asDateTime().date();
}

void header::DisplayRoom::applyCostSystemDate()
{
    // For a new document only the existence of a start date counts, not its relation to the entry
    // date. When there is one, the instalments can be viewed but not changed by hand.
    if (inserting()) {
        const bool definida = !inicioSistemaCusto().isNull();
        GrCusto->setVisible(definida);
        if (definida) {
            grd_Titulo_Pagar->setEnabled(true);
            for (ui::SpeedButton *b :
                 {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
                b->setEnabled(false);
            for (ui::MenuItem *m : {Adiciona2, Modifica2, Exclui2})
                m->setEnabled(false);
        }
    } else {
        GrCusto->setVisible(costSystemApplies());
    }
}

void header::DisplayRoom::showStepsOfCategory()
{
    const std::optional<QVariantMap> c = documento()->database().optionalRow(
        QString::fromUtf8(header::sql::CategoriaFlags),
        {{QStringLiteral("CATEGORIA"),
          documento()->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value()}});
    // The row's keys are in lower case, so the column name is converted before the search. Without
    // a category row every value is null, which makes the plain flags below 0 or false.
    auto value = [&c](const char *coluna) {
        return c ? c->value(QString::fromLatin1(coluna).toLower()) : QVariant();
    };
    // The exception among the flags: null means required. A category with 0 here frees the
    // document from a purchase order, while a missing category or an unset flag gives 1.
    obriga_ordem_compra =
        value("OBRIGATORIO_ORDEM_COMPRA").isNull() ? 1 : value("OBRIGATORIO_ORDEM_COMPRA").toInt();
    contrato_despesa = value("CONTRATO_DESPESA").toInt();
    solicita_boletim_ocorrencia = value("SOLICITAR_BOLETIM_OCORRENCIA").toInt();
    exige_ordem_abastecimento = value("EXIGE_ORDEM_ABASTECIMENTO").toInt();
    utiliza_registroc100 = value("EFD_REGISTROC100").toInt();
    vObrigatorioTituloPagar = value("OBRIGATORIO_TITULO_PAGAR").toInt();
    vRealizaApontamentoRetornoNotaRemessa = value("REALIZAR_APONTAMENTO_RET_REM").toInt();
    valida_comissao = value("VALIDA_COMISSAO").toInt() == 1;
    valida_comissao_compra = value("VALIDA_COMISSAO_COMPRA").toInt() == 1;
    valida_fechamento_frete_compra = value("VALIDA_FECHAMENTO_FRETE_COMPRA").toInt() == 1;
}

void header::DisplayRoom::applyRequesterPanel()
{
    if (policy().neutral(Routine::applyRequesterPanel))
        return;
    const std::optional<QVariantMap> w =
        documento()->database().optionalRow(QString::fromUtf8(header::sql::GrupoWorkflow));
    utiliza_workflow = w ? w->value(QStringLiteral("ativo")).toInt() : 0;
    // The requester is asked for only when the workflow is active and neither a purchase order nor
    // an expense contract applies. Both flags come from showStepsOfCategory, which has to run
    // first.
    panel_Solicitante->setVisible(utiliza_workflow == 1 && obriga_ordem_compra == 0 &&
                                  contrato_despesa == 0);
}

void header::DisplayRoom::applyCommissionPanels()
{
    if (policy().neutral(Routine::applyCommissionPanels))
        return;
    // The order of the tests is a priority: the agent's commission hides the other panel even if
    // the purchase flags are set too. Between those two, the purchase commission decides the
    // caption.
    if (valida_comissao) {
        PnlContaCorrente->setVisible(true);
        Pnl_FechamentoComissaEntidade->setVisible(false);
    } else if (valida_comissao_compra || valida_fechamento_frete_compra) {
        PnlContaCorrente->setVisible(false);
        // at the top of the panel: in the place of the agent's account, under the reception
        Pnl_FechamentoComissaEntidade->setVisible(true);
        Lb_ComissaoEntidade->setCaption(valida_comissao_compra
                                            ? QStringLiteral("Fechamento Comissão Compra")
                                            : QStringLiteral("Fechamento Frete Compra"));
    } else {
        PnlContaCorrente->setVisible(false);
        Pnl_FechamentoComissaEntidade->setVisible(false);
    }
}

void header::DisplayRoom::applyCountryCaptions()
{
    // Opened on demand and left open, since the dataset belongs to the browse context and not to
    // this window.
    db::Query *config = browseContext()->configNorva();
    if (!config->isActive())
        config->open();
    const db::Field *pais =
        config->isEmpty() ? nullptr : config->findField(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    const bool iva = pais && pais->asInteger() == 5860;
    GrIcmsIpi->setCaption(iva ? QStringLiteral("IVA") : QStringLiteral("ICMS/IPI/PIS/COFINS/ISS"));
    if (policy().stampedPaperByCountry()) {
        PnlControleTimbrado->setVisible(iva);
        // Index 8 is the ninth column; it is looked up only when the IVA caption is wanted, and a
        // missing column is passed over.
        if (ui::GridColumn *nona = iva ? DBGrid3->column(8) : nullptr)
            nona->setCaption(QStringLiteral("IVA"));
        return;
    }
    if (iva)
        if (ui::GridColumn *c = grd_ItensEntrada->columnByField(QStringLiteral("VALOR_TOTAL")))
            c->setCaption(QStringLiteral("IVA"));
}

void header::DisplayRoom::withdrawLookupsWithoutSearch()
{
    // Only ever switches buttons off. It has to run again after each pass that enables whole
    // panels.
    for (ui::SpeedButton *b :
         {b_empresa, b_categoria, b_fornecedor, b_moeda, btnContrato, btnParcela})
        if (!b->onClick)
            b->setEnabled(false);
}

void header::DisplayRoom::applyButtonsOfSituation(bool withClose)
{
    const QString s = situacao();
    // Situation "V" alone is not enough for the button: while reopening is possible, settling is
    // not offered.
    b_baixar->setEnabled(s == QLatin1String("V") && !b_reabrir->isEnabled());
    BaixarDivergncias1->setEnabled(s == QLatin1String("V"));
    ReabrirDivergncias1->setEnabled(false);
    // The showing passes true and decides about closing; the lock pass passes false, so that it
    // does not overrule a state set since then.
    if (withClose) {
        b_conferir_nota->setEnabled(s != QLatin1String("C") && s != QLatin1String("R"));
        // The menu item copies the button's own flag. The plain enabled state would also be false
        // when only a parent panel is locked.
        FecharNota1->setEnabled(ui::ownEnabled(b_conferir_nota));
    }
    // The protocol belongs to situation "F" alone, in the button and in the menu alike.
    btnProtocolo->setEnabled(s == QLatin1String("F"));
    Protocolo1->setEnabled(s == QLatin1String("F"));
}
