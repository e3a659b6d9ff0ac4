/*
 * Lets the user edit one payable title together with its payment modalities, cost distribution and
 * instalments, working on the title query of the host form F_Titulo_Pagar. The constructor builds
 * the toolbar, header and tabs and then binds the buttons; creation adds the sub-editors that the
 * buttons open. Commands that touch dependent rows generally store the title first, call the
 * sub-editor, then reopen the queries that show the result. Closing settles unsaved changes, may
 * refuse a due date, and puts the controls back for the next show. Many handlers read
 * F_Titulo_Pagar without testing it, so the host must exist before they run.
 */
#include "U_Titulo_Pagar_Detalhe.h"

#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "titulopagarsql.h"

#include <framework/forms/editorcycle.h>
#include <platform/db/column.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/formats.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

#include <QAbstractButton>

#include <memory>

TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe = nullptr;

// The order matters: the builders come first because the liga methods at the end assign handlers
// through the control pointers, which must already be set by then.
TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe"))
{
    setCaption(QStringLiteral("Título Pagar Detalhe"));
    resize(1008, 574);
    auto *source = qobject_cast<db::DataSource *>(
        ui::findComponent(QStringLiteral("F_Titulo_Pagar.DS_TituloPagar")));
    // When neither lookup yields a data source, source stays null and is handed to the builders
    // like that.
    if (!source && F_Titulo_Pagar) // a host owned by another window is not found by name
        source = F_Titulo_Pagar->DS_TituloPagar;

    Q_Total = new db::Query(this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->setSql(QString::fromUtf8(payables::sql::Q_Total));
    declaraDatasets();
    Ds_Total->setDataSet(Q_Total);

    buildToolBar();
    buildHeaderPanel(source);
    PageControl1 = new ui::PageControl(this, QStringLiteral("PageControl1"));
    PageControl1->setAlign(ui::Align::Client);
    buildDocumento(source);
    buildDistribuicao(source);
    buildFavorecido(source);
    buildModalidade(source);
    buildHistoricoPagamento(source);
    buildOcorrencias();
    buildAnexos();
    buildNotaEntrada();
    buildOutrasAbas();
    // Makes the document tab the first one shown, whatever page was current after the tabs were
    // added.
    PageControl1->setCurrentWidget(TabSheet1);

    ligaComandos();
    ligaDocumento();
    ligaDistribuicao();
    FirstTabField = RG_Origem;
    // The hooks capture this and run after construction, so FormCreate finds the controls in
    // place.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onDestroy = [this] { FormDestroy(); };
    ligaValoresEGrava();
}

// runDestroy is called here and not left to a base destructor, because FormDestroy belongs to this
// class and can run only while this part of the object still exists. The global is cleared only if
// it points to this instance, so destroying a second editor does not detach the one in use.
TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe()
{
    runDestroy();
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

void TF_Titulo_Pagar_Detalhe::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    // A save of MainTable runs this hook inside its own unit; Gravar passes it on for that table
    // only.
    OnCommit = &TF_Titulo_Pagar_Detalhe::commitHook;
    nao_gravou = false;
    // The modality form is owned by this editor, the other four have no owner. FormDestroy
    // releases all five, so a sub-form added here needs its line there too.
    F_Titulo_Pagar_Detalhe_Custo = ui::createForm<TF_Titulo_Pagar_Detalhe_Custo>(nullptr);
    F_Titulo_Pagar_Detalhe_Modalidade = ui::createForm<TF_Titulo_Pagar_Detalhe_Modalidade>(this);
    F_GerarParcelasContasPagar = ui::createForm<TF_GerarParcelasContasPagar>(nullptr);
    F_Titulo_Pagar_Detalhe_Ocorrencia = ui::createForm<TF_Titulo_Pagar_Detalhe_Ocorrencia>(nullptr);
    F_Titulo_Pagar_Detalhe_Anexos = ui::createForm<TF_Titulo_Pagar_Detalhe_Anexos>(nullptr);

    // The academic origin sits before the conversion when the installation uses it.
    QStringList captions = {QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"),
                            QStringLiteral("Adiantamento"), QStringLiteral("Outras Despesas"),
                            QStringLiteral("Previsões")};
    // Captions and values are matched by position, so both lists must grow together. With the
    // academic origin, index 5 is "C", 6 is "O" and 7 is "L"; without it, "O" moves to 5 and "L"
    // to 6. Code that needs an origin should therefore use the letter, not the index.
    QStringList values = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"),
                          QStringLiteral("D"), QStringLiteral("P")};
    if (LeConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1) {
        captions << QStringLiteral("Acadêmico");
        values << QStringLiteral("C");
    }
    captions << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    values << QStringLiteral("O") << QStringLiteral("L");
    RG_Origem->setItems(captions);
    RG_Origem->setValues(values);
    RG_Origem->refresh();
    // The advance origin stays visible, so titles that have it still show it, but its button
    // cannot be clicked. The button is found by its caption: changing the text in the list above
    // without changing it here would leave the button enabled.
    for (QAbstractButton *b : RG_Origem->findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String("Adiantamento"))
            b->setEnabled(false);
}

namespace {

// Takes the global by reference so that it can be nulled after the release. A form never created
// or already released is skipped, which makes a repeated FormDestroy harmless.
template <typename Form> void releaseSubForm(Form *&global)
{
    if (!global)
        return;
    global->release();
    global = nullptr;
}

} // namespace

void TF_Titulo_Pagar_Detalhe::FormDestroy()
{
    releaseSubForm(F_Titulo_Pagar_Detalhe_Custo);
    releaseSubForm(F_Titulo_Pagar_Detalhe_Modalidade);
    releaseSubForm(F_GerarParcelasContasPagar);
    releaseSubForm(F_Titulo_Pagar_Detalhe_Ocorrencia);
    releaseSubForm(F_Titulo_Pagar_Detalhe_Anexos);
}

// Inside the save's unit, right after the apply: the title is stored when its distribution is
// rebuilt, and a failure of the rebuild rolls the title back with it.
void TF_Titulo_Pagar_Detalhe::commitHook(bool deleting)
{
    // A deletion has no distribution to rebuild, and without a host there is nobody to do it; in
    // both cases the save goes on with no further work.
    if (!deleting && F_Titulo_Pagar)
        F_Titulo_Pagar->aposAplicar();
}

namespace {

// A null query counts as not being edited, so callers need no test of their own.
bool editando(const db::Query *q)
{
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// Only switches controls on; read-only flags and colours are separate and must be reset by the
// caller, as B_NovoClick does for DBEdit20.
void habilita(std::initializer_list<QWidget *> controles)
{
    for (QWidget *c : controles)
        c->setEnabled(true);
}

} // namespace

// Reads the current row of the host's query, so the value must be taken before that query is
// closed or moved.
QVariant TF_Titulo_Pagar_Detalhe::chaveTitulo() const
{
    return db::column(*F_Titulo_Pagar->Q_TituloPagar, "SEQUENCIAL_TITULO_PAGAR").value();
}

void TF_Titulo_Pagar_Detalhe::ligaComandos()
{
    B_Novo->onClick = [this] { B_NovoClick(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    PageControl1->onChange = [this](QObject *) { PageControl1Change(); };
    b_parcela->onClick = [this] { b_parcelaClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    // The grid's menu: Insert re-opens the rows even while adding is disabled.
    Adiciona3->onClick = [this] { SpeedButton1Click(); };
    // The enabled test sits here and in the double click because SpeedButton2Click does not make
    // it. The insert and delete handlers test their own buttons, so their menu items call them
    // directly.
    Modifica3->onClick = [this] {
        if (ui::ownEnabled(SpeedButton2))
            SpeedButton2Click();
    };
    Exclui3->onClick = [this] { SpeedButton3Click(); };
    DBGrid3->onDblClick = [this](QObject *) {
        if (ui::ownEnabled(SpeedButton2))
            SpeedButton2Click();
    };
    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_modifica->onClick = [this] { b_modificaClick(); };
    b_exclui->onClick = [this] { b_excluiClick(); };
    // The menu's keys stay with their buttons: a locked title keeps its distribution.
    Adiciona1->onClick = [this] {
        if (ui::ownEnabled(b_adiciona))
            b_adicionaClick();
    };
    // No test is needed here or in the double click below: b_modificaClick checks its button
    // itself, unlike the add and delete handlers.
    Modifica1->onClick = [this] { b_modificaClick(); };
    Exclui1->onClick = [this] {
        if (ui::ownEnabled(b_exclui))
            b_excluiClick();
    };
    DBGrid2->onDblClick = [this](QObject *) { b_modificaClick(); };
}

// Stores the given dataset and leaves it in edit, so a caller can go on changing the row without
// reopening the edit. Only MainTable gets the commit hook; another dataset is stored without
// regenerating the distribution.
void TF_Titulo_Pagar_Detalhe::Gravar(db::Query *DataSet)
{
    // One unit like the save, so that the title and its regenerated distribution are stored
    // together or not at all.
    framework::saveRecord(*DataSet, DataSet == MainTable ? OnCommit : &nothingToCommit, [DataSet] {
        if (!editando(DataSet))
            DataSet->edit();
    });
    DataSet->edit();
}

void TF_Titulo_Pagar_Detalhe::B_NovoClick()
{
    // The distribution of the title being left is generated and checked first, while that title is
    // still the current row; the base call then moves on to the new one.
    GeraCustoTituloPagar();
    Verifica_Rateio();
    if (!editando(MainTable))
        MainTable->edit();
    TF_DetailGrid2::B_NovoClick();
    b_parcela->setEnabled(true);
    if (ui::ownEnabled(B_Novo))
        RG_Origem->setFocus();
    // The field may have been locked for the previous title, so enabled state, read-only flag and
    // colour are all reset for the new one.
    DBEdit20->setEnabled(true);
    DBEdit20->setReadOnly(false);
    DBEdit20->setColor(ui::clWindow);
    habilita(
        {b_Empresa, AdrockDBCalcEdit4, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico});
}

// Opens the instalment dialog for the current title, then reloads the host's query on a single
// title and returns to the document tab. Without a typed value nothing is generated or saved.
void TF_Titulo_Pagar_Detalhe::b_parcelaClick()
{
    if (DBEdit7->text().trimmed().isEmpty()) {
        ui::dialogs().message(ui::MessageKind::Error, QStringLiteral("Valor deve ser digitado !"),
                              ui::Buttons::Ok);
        DBEdit4->setFocus();
        return;
    }
    GeraCustoTituloPagar();
    db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    // The title is saved before the dialog only when the editor is active, the title has no
    // settlement date and it is being edited; otherwise the dialog works with the row as it
    // stands.
    if (AtivaOuDesativa && db::column(titulo, "DATA_BAIXA").isNull() && editando(&titulo))
        Grava();

    TF_GerarParcelasContasPagar &parcelas = *F_GerarParcelasContasPagar;
    parcelas.Edit1->setText(QStringLiteral("1"));
    parcelas.Label7->setText(
        ui::formatFloat(QStringLiteral("##,###,##0.00"), db::column(titulo, "VALOR").asFloat()));
    parcelas.cxDateEdit1->setDate(DBDateEdit2->date().date());
    for (QWidget *w : std::initializer_list<QWidget *>{parcelas.Label5, parcelas.Label8,
                                                       parcelas.Label6, parcelas.DBText1})
        w->setVisible(false);
    parcelas.AdrockRadioGroup1->setItemIndex(2);
    parcelas.showModal();

    // Must come before the close below, since chaveTitulo reads the current row. If the dialog
    // reports a new key, that title is loaded; a 0 means none, and the same title is loaded again.
    const QVariant chave =
        parcelas.v_new_sequencial != 0 ? QVariant(parcelas.v_new_sequencial) : chaveTitulo();
    titulo.close();
    const QString principal = F_Titulo_Pagar->GetSQLPrincipal();
    if (!principal.isEmpty())
        titulo.setSql(principal);
    // Company 0 and "S" for all three states keep the user's search filters from hiding the title,
    // so CHAVE alone picks it. For example, a title that is overdue is still found when the search
    // showed only open ones.
    titulo.paramByName(QStringLiteral("EMPRESA")).setValue(0);
    titulo.paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioAtual());
    titulo.paramByName(QStringLiteral("CHAVE")).setValue(chave);
    for (const char *estado : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        titulo.paramByName(QString::fromLatin1(estado)).setAsString(QStringLiteral("S"));
    titulo.open();
    titulo.edit();

    reabre(Q_Custo_Titulo_Pagar);
    PageControl1->setActivePage(TabSheet1);
    if (ui::ownEnabled(DBDateEdit2) && DBDateEdit2->isEnabled())
        DBDateEdit2->setFocus();
    // Remembered until the close, where FormClose replaces this one-title query with a normal
    // search.
    gerou_parcela = 1;
}

void TF_Titulo_Pagar_Detalhe::SpeedButton1Click()
{
    // The title is stored before the modality is added, so the new row has a stored title to
    // belong to. Grava may end the edit, hence the edit call after it; the second one restores the
    // edit if the sub-editor ended it, except when v_nota_entrada_fechado is set.
    if (ui::ownEnabled(SpeedButton1) && editando(MainTable)) {
        Grava();
        MainTable->edit();
        F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(Q_Titulo_Modalidade);
        if (!v_nota_entrada_fechado && !editando(MainTable))
            MainTable->edit();
    }
    // Both queries are reopened even when nothing was added, because the list and its total must
    // be read together to agree.
    reabre(Q_Titulo_Modalidade);
    reabre(Q_Total_Modalidade);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click()
{
    // Only a title still being inserted is saved first; a title already stored can have its
    // modality changed without that.
    if (MainTable->state() == db::DataSetState::Insert) {
        Grava();
        MainTable->edit();
    }
    F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(Q_Titulo_Modalidade);
    reabre(Q_Titulo_Modalidade);
    reabre(Q_Total_Modalidade);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click()
{
    if (!ui::ownEnabled(SpeedButton3))
        return;
    F_Titulo_Pagar_Detalhe_Modalidade->ExcluiRegistro(Q_Titulo_Modalidade);
    reabre(Q_Titulo_Modalidade);
    reabre(Q_Total_Modalidade);
}

// Compares the current VALOR with the one held before the pending change. The distribution
// handlers use it to store a new value before costs are spread over it.
bool TF_Titulo_Pagar_Detalhe::valorAlterado() const
{
    const db::Field &valor = db::column(*MainTable, "VALOR");
    return valor.value() != valor.oldValue();
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick()
{
    if (!VerificaPermissaoDistribuicao(QStringLiteral("adicionar")))
        return;
    if (editando(MainTable) || valorAlterado()) {
        // Stored first so that the cost form distributes the current VALOR, not the previous one.
        // Gravar leaves the title in edit, and the check after this block restores that state if
        // the cost form ended it.
        Gravar(MainTable);
        F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(Q_Custo_Titulo_Pagar);
    }
    if (!editando(MainTable))
        MainTable->edit();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick()
{
    // The button is tested before the permission, so a disabled button stops the call before
    // VerificaPermissaoDistribuicao runs.
    if (!ui::ownEnabled(b_modifica) || !VerificaPermissaoDistribuicao(QStringLiteral("alterar")))
        return;
    if (MainTable->state() == db::DataSetState::Insert || valorAlterado()) {
        Gravar(MainTable);
        // The save can regenerate the distribution, possibly leaving no rows, so the edit is
        // started only if there is one.
        if (!Q_Custo_Titulo_Pagar->isEmpty())
            Q_Custo_Titulo_Pagar->edit();
    }
    F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(Q_Custo_Titulo_Pagar);
}

void TF_Titulo_Pagar_Detalhe::b_excluiClick()
{
    if (!VerificaPermissaoDistribuicao(QStringLiteral("excluir")))
        return;
    F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(Q_Custo_Titulo_Pagar);
    // The total has to be read again after the deletion, or the warning would use the amount from
    // before it. With VALOR 1000 and A_DISTRIBUIR 400 the user is told 400 is missing; with no
    // total row, the whole 1000. At zero or below there is no warning.
    reabre(Q_Total_Custo);
    QString falta;
    if (Q_Total_Custo->isEmpty())
        falta = db::column(*MainTable, "VALOR").asString();
    else if (db::column(*Q_Total_Custo, "A_DISTRIBUIR").asFloat() > 0)
        falta = db::column(*Q_Total_Custo, "A_DISTRIBUIR").asString();
    if (!falta.isEmpty())
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Atenção! Faltam ") + falta +
                                  QStringLiteral(" a serem distribuídos na apuração dos custos!!!"),
                              ui::Buttons::Ok);
}

// Each tab loads what it needs when it is opened, so its data follows changes made on the other
// tabs. Tabs not tested here need no work.
void TF_Titulo_Pagar_Detalhe::PageControl1Change()
{
    ui::TabSheet *aba = PageControl1->activePage();
    db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    if (aba == TabSheet4)
        reabre(Q_Titulo_Modalidade);
    if (aba == TabSheet2)
        GeraCustoTituloPagar();
    if (aba == TabSheet3) {
        const QString indice = db::column(titulo, "CODIGO_INDICE").asString();
        const bool estrangeira =
            indice != LeConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toString();
        if (estrangeira)
            lbMoedaEstrangeira->setText(CifraIndice(indice));
        ExibePaineisMoeda(estrangeira);
        // A display column; a row only shown is left as it was read.
        if (editando(&titulo) && db::column(titulo, "VALOR_ABERTO").asFloat() == 0)
            db::column(titulo, "COTACAO_HOJE").setValue(0);
    }
    if (aba == tbFavorecido) {
        // Anything but "J", a blank included, is treated as a natural person and gets the CPF
        // label.
        const QString tipo =
            db::column(titulo, "TIPO_PESSOA_FAVORECIDO_CCE").asString() == QLatin1String("J")
                ? QStringLiteral("J")
                : QStringLiteral("F");
        lblCNPJ->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ")
                                                    : QStringLiteral("CPF"));
        Q_Aux->close();
        Q_Aux->paramByName(QStringLiteral("TIPO_ENTIDADE")).setAsString(tipo);
        Q_Aux->open();
        // The mask is set on the field of the title query, so it must be renewed whenever the
        // person type changes; with no row for the type the mask is cleared rather than left from
        // the previous title.
        db::column(titulo, "CGC_FAVORECIDO")
            .setEditMask(Q_Aux->isEmpty() ? QString() : db::column(*Q_Aux, "MASCARA").asString());
    }
}

void TF_Titulo_Pagar_Detalhe::FormClose(QObject *, ui::CloseAction &Action)
{
    // The save question (No remembers that nothing was stored, for the invoice headers).
    if (closeMayAsk() && (framework::hasChangesToSave(MainTable) ||
                          framework::focusedControlHasTyping(*this, MainTable))) {
        switch (ui::ask(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                        ui::Buttons::YesNoCancel)) {
        case ui::ModalResult::Yes:
            Grava();
            break;
        case ui::ModalResult::No:
            Cancela();
            nao_gravou = true;
            break;
        default:
            // Cancelling keeps the editor open and returns at once, so the navigation, captions
            // and open edit stay untouched.
            Action = ui::CloseAction::None;
            return;
        }
    }
    // Leaving the editor: the navigation and the due-date check.
    if (AtivaOuDesativa) {
        // Needed only after instalments were generated, because b_parcelaClick left the host's
        // query on one title.
        if (gerou_parcela == 1)
            atualizaNavegacao();
        // Runs after the save question, so the dates checked are those left by the answer. A
        // refusal returns before the controls are reset and the edit is cancelled, leaving the
        // user on the due date to correct it.
        if (prazoVencimentoRecusado()) {
            ui::dialogs().message(
                ui::MessageKind::Information,
                QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!")
                    .arg(m_prazoMinimo),
                ui::Buttons::Ok);
            PageControl1->setActivePage(TabSheet1);
            DBDateEdit2->setFocus();
            Action = ui::CloseAction::None;
            return;
        }
    }
    // The captions the show changed go back to their designed text.
    LbEstrangeira1->setText(QStringLiteral("Liquidado"));
    LbEstrangeira2->setText(QStringLiteral("Liquidado"));
    lbMoedaNacional->setText(QStringLiteral("Moeda Nacional"));
    // What the show may have disabled; read-only states stay as they are.
    for (QWidget *c : controlesReabertos())
        c->setEnabled(true);
    // An edit left open is cancelled.
    if (editando(MainTable))
        MainTable->cancel();
}

// A control that gets disabled for some titles must be listed here, or it would stay disabled for
// the next title opened in the same editor.
std::vector<QWidget *> TF_Titulo_Pagar_Detalhe::controlesReabertos() const
{
    return {DBEdit1,     DBEdit2,           DBEdit13,      DBEdit15,
            DBEdit18,    DBEdit20,          DBEdit4,       DBEdit7,
            dbMultaPerc, dbMoraPerc,        DBEdit12,      DBEdit8,
            DBEdit9,     DBEdit14,          DBEdit11,      DBEdit16,
            DBEdit10,    dbEdtTaxaBoleto,   dbdtDocumento, B_Local,
            b_Empresa,   B_Especie,         b_Fornecedor,  B_Contrato,
            b_Matricula, b_indice,          b_Banco,       DBDateEdit2,
            DBDateEdit3, DBDateEdit4,       edmObservacao, edmObservacaoPagEletronico,
            DBComboBox1, AdrockDBCalcEdit4, RG_Origem};
}

// Returns the host to a general search: key 0 drops the single title, company 0 drops the company
// choice, and only the open titles are ticked. The query is closed before its parameter changes,
// and B_PesquisaClick opens it again from these settings.
void TF_Titulo_Pagar_Detalhe::atualizaNavegacao()
{
    TF_Titulo_Pagar &host = *F_Titulo_Pagar;
    host.Q_TituloPagar->close();
    host.Q_TituloPagar->paramByName(QStringLiteral("CHAVE")).setValue(0);
    host.Combo_Empresa->setKeyValue(0);
    host.CheckBox1->setChecked(true);
    host.CheckBox2->setChecked(false);
    host.CheckBox3->setChecked(false);
    host.B_PesquisaClick();
}

// Built as the close has always done it: the distribution's minimum counts only while updates
// are still pending, and the refusal only for a row that is not modified.
bool TF_Titulo_Pagar_Detalhe::prazoVencimentoRecusado()
{
    db::Query &titulo = *MainTable;
    const std::unique_ptr<db::Query> prazo =
        shell::novaQuery(QString::fromUtf8(payables::sql::prazoVencimento));
    prazo->paramByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"))
        .setValue(db::column(titulo, "CODIGO_EMPRESA_LOCAL").value());
    prazo->paramByName(QStringLiteral("DATA_EMISSAO"))
        .setValue(db::column(titulo, "DATA_EMISSAO").value());
    prazo->paramByName(QStringLiteral("DATA_VENCIMENTO"))
        .setValue(db::column(titulo, "DATA_VENCIMENTO").value());
    prazo->open();
    // Field 0 is the minimum term and field 1 the days of this title; without a row both count as
    // 0. The minimum is kept in a member because FormClose shows it in the refusal message.
    m_prazoMinimo = prazo->isEmpty() ? 0 : prazo->field(0).value().toLongLong();
    const qint64 dias = prazo->isEmpty() ? 0 : prazo->field(1).value().toLongLong();
    // Without pending changes the date is accepted here, whatever the minimum says.
    if (!(titulo.cachedUpdates() && framework::hasChangesToSave(&titulo)))
        return false;
    const std::unique_ptr<db::Query> empenho =
        shell::novaQuery(QString::fromUtf8(payables::sql::prazoVencimentoEmpenho));
    empenho->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chaveTitulo());
    empenho->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(db::column(titulo, "CODIGO_EMPRESA").value());
    empenho->open();
    const qint64 minimoEmpenho = empenho->field(0).value().toLongLong();
    // A negative value keeps the first minimum, while 0 replaces it and turns the check off. With
    // a first minimum of 10 and 12 days, a value of 15 makes the date too early, since 12 is below
    // 15; -1 keeps 10, and the date passes.
    if (minimoEmpenho >= 0)
        m_prazoMinimo = minimoEmpenho;
    if (!(m_prazoMinimo > 0 && dias < m_prazoMinimo))
        return false;
    // Even a term that is too short is refused only if the title has no conversion rows and
    // RegistroAlterado is false; the query is reopened so that it answers for the current title.
    reabre(Q_Conversao);
    return Q_Conversao->isEmpty() && !RegistroAlterado(&titulo);
}

// Later rules own these bodies.
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() {}
