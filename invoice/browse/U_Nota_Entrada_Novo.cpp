/*
 * Runs the unified incoming-invoice browse: one search panel above three tabs, for the document
 * list, the XML import and the multi-CTe list, with a period, query and grid for each. The
 * constructor builds the controls; FormCreate then saves the original statements and creates the
 * header editor, FormShow resets dates, captions and list, and FormDestroy takes the editor down.
 * Searches meet in btnLocalizaClick, which picks the active tab and hands its saved statement and
 * the search request to a search function. Record commands go to the header editor. If creation is
 * refused, vAtivaCadNotaEntrada stays false and showing and destroying return at once.
 */
#include "U_Nota_Entrada_Novo.h"

#include "U_Dados_XML_Novo.h"
#include "browsescreen.h"
#include "headereditor.h"
#include "importcontext.h"

#include "cancelanota.h"
#include "desksql.h"
#include "notaentradacolumns.h"
#include <framework/forms/C_DetailGrid2.h>
#include <framework/forms/formframe.h>

#include <framework/reports/C_PesquisaGlobal5Report.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/button.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/U_NORVA.h>

#include <QShortcut>

using browse::SearchField;

TF_Nota_Entrada_Novo::TF_Nota_Entrada_Novo(QWidget *owner)
    : TF_EntryGrid2(owner, QStringLiteral("F_Nota_Entrada_Novo"))
{
    setCaption(QStringLiteral("Notas Entrada"));
    resize(1280, 720);
    m_data = new browse::NotaEntradaDataSet(browse::Generation::Unified, this);
    // These pointers are aliases of objects that m_data hands out, not separate queries. Closing
    // one or changing its statement here also changes what m_data works with.
    Q_Nota_Entrada = &m_data->notaEntrada();
    Upd_Nota_Entrada = &m_data->updNotaEntrada();
    DS_Nota_Entrada = &m_data->dsNotaEntrada();
    Q_Empresa = &m_data->empresa();
    DSEmpresa = &m_data->dsEmpresa();
    // The context receives the addresses of these form fields, not their values. It can therefore
    // see what FormShow assigns later, and the fields must stay valid for as long as the context
    // is used.
    m_context = std::make_unique<browse::NotaEntradaBrowseContext>(
        this, *m_data,
        browse::NotaEntradaBrowseContext::Fields{&v_AprovacaoTituloPagar, &vFluxoEntrada,
                                                 &utiliza_nfe, &v_numero_titulo, &tipo_ambiente});

    B_Localiza = framework::addToolBarButton(
        ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
        QStringLiteral("Localizar os registros de Notas Fiscais"));
    browse::placeToolBarTags(this, B_Localiza);

    buildSearchPanel();
    pgPrincipal = new ui::PageControl(this, QStringLiteral("pgPrincipal"));
    pgPrincipal->setAlign(ui::Align::Client);
    buildNotasEntradaTab();
    buildImportaXmlTab();
    // The panels are looked up by object name, so this has to follow the building of the tabs. A
    // name that isn't found is skipped, which means that renaming a panel would quietly lose its
    // wrapping.
    for (const char *panel : {"pnFiltrosNotasEntrada", "pnSelecaoDestinados"})
        if (auto *p = findChild<QWidget *>(QLatin1String(panel)))
            browse::wrapWhenNarrow(p);
    buildMultiCteTab();
    // Hooked up after the tabs are built, so that a page change during construction can't start a
    // search through controls that don't exist yet.
    pgPrincipal->onChange = [this] { pgPrincipalChange(); };

    B_Novo->onClick = [this] { B_NovoClick(); };
    // Presses the panel's button instead of calling the search, so both buttons take the same path
    // with the same sender.
    B_Localiza->onClick = [this] { btnLocaliza->click(); };
    ImportaXML1 = PopupMenu1->addItem(QStringLiteral("ImportaXML1"), QStringLiteral("Importa XML"));
    ImportaXML1->onClick = [this] { btnLocalizaClick(ImportaXML1); };
}

TF_Nota_Entrada_Novo::~TF_Nota_Entrada_Novo()
{
    // Called from this class's own destructor so that virtual calls made inside it still reach the
    // methods of this class. From a base destructor they would no longer do so.
    runDestroy();
    // The window closes (and its controls hide) only after this class is gone: a control hidden
    // or removed then must not reach the handlers of this form.
    Combo_Empresa->onCloseUp = {};
    pgPrincipal->onChange = {};
    Word_Search->onChange = {};
    Word_Search->onExit = {};
    Word_Search->onKeyDown = {};
}

void TF_Nota_Entrada_Novo::buildSearchPanel()
{
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(40);
    Combo_Empresa = new ui::DBLookupComboBox(Panel1, QStringLiteral("Combo_Empresa"));
    Combo_Empresa->setListSource(DSEmpresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    Combo_Empresa->setBounds(8, 8, 300, 24);
    Combo_Empresa->onCloseUp = [this] { Combo_EmpresaCloseUp(); };
    ComboCampo = new ui::ComboBox(Panel1, QStringLiteral("ComboCampo"));
    // searchRequest casts the item index straight to SearchField, so the order of these captions
    // must match the order of that enum. A new entry or a changed order has to be made in both
    // places.
    ComboCampo->setItems({QStringLiteral("Documento"), QStringLiteral("Chave de Acesso"),
                          QStringLiteral("Código Emitente"), QStringLiteral("CPF/CNPJ Emitente"),
                          QStringLiteral("Nome Emitente")});
    ComboCampo->setBounds(316, 8, 140, 24);
    ComboCampo->onCloseUp = [this] { ComboCampoCloseUp(); };
    ComboOperador = new ui::ComboBox(Panel1, QStringLiteral("ComboOperador"));
    // The index is cast to SearchOperator in the same way. Counted from zero, index 3 is "=",
    // after Contendo, Iniciado and Finalizado, and that is the operator selected at the start.
    ComboOperador->setItems({QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                             QStringLiteral("Finalizado"), QStringLiteral("="), QStringLiteral("<"),
                             QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                             QStringLiteral("<>")});
    ComboOperador->setItemIndex(3);
    ComboOperador->setBounds(464, 8, 90, 24);
    ComboOperador->onCloseUp = [this] { Word_Search->setFocus(); };
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    Word_Search->setCharCase(ui::Edit::CharCase::Upper);
    Word_Search->setBounds(562, 8, 280, 24);
    Word_Search->onChange = [this] { Word_SearchChange(); };
    Word_Search->onExit = [this] { Word_SearchExit(); };
    Word_Search->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        Word_SearchKeyDown(key);
    };
    btnPesquisaEmitente =
        new ui::SpeedButton(Panel1, QStringLiteral("btnPesquisaEmitente"), QStringLiteral("..."));
    // The button lies inside the area of the full search box, which spans 562 to 842. It has room
    // once ComboCampoCloseUp narrows the box to 50, because the box then ends at 612 and the
    // button starts at 616. Until then FormShow keeps the button hidden.
    btnPesquisaEmitente->setBounds(616, 8, 24, 24);
    btnPesquisaEmitente->onClick = [this] { btnPesquisaEmitenteClick(); };
    lbEmitente = new ui::Label(Panel1, QStringLiteral("lbEmitente"));
    lbEmitente->setBounds(646, 12, 200, 20);
    btnLocaliza =
        new ui::Button(Panel1, QStringLiteral("btnLocaliza"), QStringLiteral("&Localiza"));
    btnLocaliza->setHint(QStringLiteral("Localizar os registros de Notas Fiscais"));
    btnLocaliza->setBounds(850, 8, 90, 24);
    btnLocaliza->onClick = [this] { btnLocalizaClick(btnLocaliza); };
    // the desk's log tells the user to refresh the search with F3
    auto *atualiza = new QShortcut(QKeySequence(Qt::Key_F3), this);
    atualiza->setContext(Qt::WindowShortcut);
    // The shortcut calls the handler without going through the button, so it checks for itself
    // that the button is enabled and visible, and it runs the search inside ui::guard.
    connect(atualiza, &QShortcut::activated, this, [this] {
        if (btnLocaliza->isEnabled() && btnLocaliza->isVisibleTo(this))
            ui::guard(this, [this] { btnLocalizaClick(btnLocaliza); });
    });
}

void TF_Nota_Entrada_Novo::buildNotasEntradaTab()
{
    tsNotasEntrada = new ui::TabSheet(pgPrincipal, QStringLiteral("tsNotasEntrada"),
                                      QStringLiteral("Notas de Entrada"));
    auto *filters = new ui::Panel(tsNotasEntrada, QStringLiteral("pnFiltrosNotasEntrada"));
    filters->setAlign(ui::Align::Top);
    filters->setHeight(34);
    Label4 = new ui::Label(filters, QStringLiteral("Label4"), QStringLiteral("Período Entrada"));
    Label4->setBounds(8, 8, 100, 20);
    DataInicialEd = new ui::DateEdit(filters, QStringLiteral("DataInicialEd"));
    DataInicialEd->setBounds(108, 5, 100, 24);
    DataFinalEd = new ui::DateEdit(filters, QStringLiteral("DataFinalEd"));
    DataFinalEd->setBounds(211, 5, 100, 24);
    auto box = [filters](const char *name, const char *caption, bool checked, int left,
                         int width = 112) {
        auto *c = new ui::CheckBox(filters, QLatin1String(name), QString::fromUtf8(caption));
        c->setChecked(checked);
        c->setBounds(left, 7, width, 20);
        return c;
    };
    CkbAbertas = box("CkbAbertas", "* Abertas", true, 315);
    CkbAdvertencia = box("CkbAdvertencia", "* Advertências", true, 430);
    CkbDivergentes = box("CkbDivergentes", "* Divergentes", true, 545);
    CkbCanceladas = box("CkbCanceladas", "* Canceladas", false, 660);
    CkbDenegadas = box("CkbDenegadas", "* Denegadas", false, 775);
    // Placed to the right of the two analysis boxes created next, although it is made before them.
    // FormCreate moves it when those boxes are hidden.
    CkbFechadas = box("CkbFechadas", "* Fechadas", false, 1079);
    ChkAgAnalise = box("ChkAgAnalise", "* Ag. Análise", true, 890, 92);
    ChkAnalisado = box("ChkAnalisado", "* Analisado", true, 985, 92);
    btn_ExportaExcelNotaEntrada = new ui::SpeedButton(
        filters, QStringLiteral("btn_ExportaExcelNotaEntrada"), QStringLiteral("Excel"));
    btn_ExportaExcelNotaEntrada->setHint(QStringLiteral("Exportar para Excel"));
    btn_ExportaExcelNotaEntrada->setBounds(1195, 5, 60, 24);
    btn_ExportaExcelNotaEntrada->onClick = [this] { btn_ExportaExcelNotaEntradaClick(); };
    view_NotasEntrada =
        new ui::GridBandedTableView(tsNotasEntrada, QStringLiteral("view_NotasEntrada"));
    view_NotasEntrada->setAlign(ui::Align::Client);
    view_NotasEntrada->setReadOnly(true);
    browse::createNotasEntradaColumns(*view_NotasEntrada);
    view_NotasEntrada->setDataSource(DS_Nota_Entrada);
    view_NotasEntrada->onCustomDrawCell = [this](ui::GridTableView *, int record, ui::GridColumn *,
                                                 ui::GridCellStyle &style) {
        // The letter is read from the record being painted. The query's current row would be wrong
        // here, since it stays the same while the grid paints many records.
        const QVariant situacao =
            view_NotasEntrada->displayedValue(record, QStringLiteral("SITUACAO"));
        // A row takes the font colour of its situation's filter box, so the boxes also serve as
        // the legend. These are the letters of SITUACAO; situationCaption has keys of its own, so
        // open documents are A here and D in setSituationCaptions. A letter without a match stays
        // black.
        const std::pair<const char *, ui::CheckBox *> colours[] = {
            {"D", CkbDivergentes}, {"A", CkbAbertas},   {"F", CkbFechadas},  {"V", CkbAdvertencia},
            {"C", CkbCanceladas},  {"R", CkbDenegadas}, {"O", ChkAgAnalise}, {"L", ChkAnalisado}};
        style.textColor = Qt::black;
        for (const auto &[letter, box] : colours)
            if (situacao.toString() == QLatin1String(letter))
                style.textColor = ui::colorFromVcl(box->fontColor());
        // Tested last so that the selection's white on navy replaces the situation colour, which
        // might be unreadable on the dark background.
        if (style.selected) {
            style.textColor = Qt::white;
            style.background = ui::colorFromVcl(ui::clNavy);
        }
    };
    view_NotasEntrada->onDblClick = [this] { view_NotasEntradaDblClick(); };
    cxGridBandTV = view_NotasEntrada;
}

void TF_Nota_Entrada_Novo::buildImportaXmlTab()
{
    tsImportacaoXML = new ui::TabSheet(pgPrincipal, QStringLiteral("tsImportacaoXML"),
                                       QStringLiteral("Importação XML"));
    auto *filters = new ui::Panel(tsImportacaoXML, QStringLiteral("pnFiltrosImportacaoXML"));
    filters->setAlign(ui::Align::Top);
    filters->setHeight(34);
    Label6 = new ui::Label(filters, QStringLiteral("Label6"), QStringLiteral("Período Emissão"));
    Label6->setBounds(8, 8, 90, 20);
    cxDataInicial = new ui::DateEdit(filters, QStringLiteral("cxDataInicial"));
    cxDataInicial->setBounds(100, 5, 100, 24);
    cxDataFinal = new ui::DateEdit(filters, QStringLiteral("cxDataFinal"));
    cxDataFinal->setBounds(206, 5, 100, 24);
    Q_ImportaXML = new db::Query(this);
    Q_ImportaXML->setObjectName(QStringLiteral("Q_ImportaXML"));
    Q_ImportaXML->setSql(browse::importaXmlSql());
    UpImportaXML = browse::neverAppliedUpdateObject(this, QStringLiteral("UpImportaXML"));
    // Cached updates hold changes to the listed rows in the query instead of writing them straight
    // to the database. The multi-CTe query is set up the same way.
    Q_ImportaXML->setCachedUpdates(true);
    Q_ImportaXML->setUpdateObject(UpImportaXML);
    // The document's total shows as money, like the totals of the document list.
    Q_ImportaXML->afterOpen = [](db::Query &q) {
        if (db::Field *total = q.findField(QStringLiteral("VALORTOTAL")))
            total->setDisplayFormat(QStringLiteral("###,###,##0.00"));
    };
    DS_ImportaXML = new db::DataSource(this);
    DS_ImportaXML->setObjectName(QStringLiteral("DS_ImportaXML"));
    DS_ImportaXML->setDataSet(Q_ImportaXML);
    redtResultado = new ui::RichEdit(tsImportacaoXML, QStringLiteral("redtResultado"));
    redtResultado->setAlign(ui::Align::Bottom);
    redtResultado->setHeight(90);
    redtResultado->setReadOnly(true);
    view_ImportacaoXml =
        new ui::GridBandedTableView(tsImportacaoXML, QStringLiteral("view_ImportacaoXml"));
    view_ImportacaoXml->setAlign(ui::Align::Client);
    browse::createImportaXmlColumns(*view_ImportacaoXml);
    view_ImportacaoXml->setDataSource(DS_ImportaXML);
    Q_ParametrosEDoc = new db::Query(this);
    Q_ParametrosEDoc->setObjectName(QStringLiteral("Q_ParametrosEDoc"));
    Q_ParametrosEDoc->setSql(QString::fromUtf8(browse::deskSql::ParametrosEDoc));
    buildDestinados();
    buildManifesto();
    buildImportacao();
}

void TF_Nota_Entrada_Novo::buildMultiCteTab()
{
    // The tab is built whatever the settings say, because they are read later; FormShow then shows
    // or hides it. Its query and controls can therefore be used without checking that they exist.
    tsMultiCte =
        new ui::TabSheet(pgPrincipal, QStringLiteral("tsMultiCte"), QStringLiteral("Multi CTe"));
    auto *filters = new ui::Panel(tsMultiCte, QStringLiteral("pnFiltrosMultiCte"));
    filters->setAlign(ui::Align::Top);
    filters->setHeight(34);
    lbPeriodoMultiCTE = new ui::Label(filters, QStringLiteral("lbPeriodoMultiCTE"),
                                      QStringLiteral("Período Emissão"));
    lbPeriodoMultiCTE->setBounds(8, 8, 90, 20);
    cxDataInicialMultiCTE = new ui::DateEdit(filters, QStringLiteral("cxDataInicialMultiCTE"));
    cxDataInicialMultiCTE->setBounds(100, 5, 100, 24);
    Label7 = new ui::Label(filters, QStringLiteral("Label7"), QStringLiteral("a"));
    Label7->setBounds(202, 8, 10, 20);
    cxDataFinalMultiCTE = new ui::DateEdit(filters, QStringLiteral("cxDataFinalMultiCTE"));
    cxDataFinalMultiCTE->setBounds(214, 5, 100, 24);
    Q_MultiCTE = new db::Query(this);
    Q_MultiCTE->setObjectName(QStringLiteral("Q_MultiCTE"));
    Q_MultiCTE->setSql(browse::multiCteSql());
    UpMultiCTE = browse::neverAppliedUpdateObject(this, QStringLiteral("UpMultiCTE"));
    Q_MultiCTE->setCachedUpdates(true);
    Q_MultiCTE->setUpdateObject(UpMultiCTE);
    DS_MultiCTE = new db::DataSource(this);
    DS_MultiCTE->setObjectName(QStringLiteral("DS_MultiCTE"));
    DS_MultiCTE->setDataSet(Q_MultiCTE);
    view_MultiCTE = new ui::GridBandedTableView(tsMultiCte, QStringLiteral("view_MultiCTE"));
    view_MultiCTE->setAlign(ui::Align::Client);
    browse::createMultiCteColumns(*view_MultiCTE);
    view_MultiCTE->setDataSource(DS_MultiCTE);
    buildMultiCte();
}

void TF_Nota_Entrada_Novo::FormCreate()
{
    TF_EntryGrid2::FormCreate();
    vAtivaCadNotaEntrada = true;
    // On refusal the saved statements, MainTable, m_header and the hooks stay unset. The close is
    // posted because the form is still being created, and the false flag keeps FormShow and
    // FormDestroy from using what was not set up.
    if (!browse::generationAllowed(browse::Generation::Unified)) {
        vAtivaCadNotaEntrada = false;
        ui::showError(browse::generationRefusal(browse::Generation::Unified));
        postClose();
    } else {
        // Saved before a search can alter the statements. Searches start again from these texts,
        // so the conditions of one search don't pile up on the next.
        SQLOriginalNotaEntrada = Q_Nota_Entrada->sql().text();
        SQLOriginalImportaXML = Q_ImportaXML->sql().text();
        SQLOriginalMultiCTE = Q_MultiCTE->sql().text();
        telaChamadaNotaEntrada = false;
        MainTable = Q_Nota_Entrada;
        // The editor has to exist before its hooks can be given to m_data below. FormDestroy
        // undoes this in the opposite order.
        m_header.reset(browse::createHeaderEditor(browse::Generation::Unified, this, *m_context));
        F_Dados_XML_Novo = ui::createForm<TF_Dados_XML_Novo>(this);
        m_data->hooks = m_header->hooks();
    }
    const bool console = m_data->readDivergenceConsoleAtCreation();
    // With the console, the closed box stands after the analysis boxes, which end at 985 + 92 =
    // 1077. Without it they are hidden and the box moves to 897, next to the denied box, which
    // ends at 775 + 112 = 887.
    CkbFechadas->setLeft(console ? 1079 : 897);
    ChkAgAnalise->setVisible(console);
    ChkAnalisado->setVisible(console);
}

void TF_Nota_Entrada_Novo::setToday()
{
    // The day comes from the server, so a wrong workstation clock doesn't shift the periods. The
    // document list goes back 60 days: 1 March in a common year gives 31 December. The other two
    // tabs start with today alone.
    const QDate today = DataHoraServidor().date();
    DataInicialEd->setDate(today.addDays(-60));
    DataFinalEd->setDate(today);
    cxDataInicial->setDate(today);
    cxDataFinal->setDate(today);
    cxDataInicialMultiCTE->setDate(today);
    cxDataFinalMultiCTE->setDate(today);
}

void TF_Nota_Entrada_Novo::setSituationCaptions()
{
    const std::pair<ui::CheckBox *, const char *> boxes[] = {
        {CkbAbertas, "D"},   {CkbAdvertencia, "V"}, {CkbDivergentes, "I"}, {CkbCanceladas, "C"},
        {CkbDenegadas, "R"}, {CkbFechadas, "F"},    {ChkAgAnalise, "O"},   {ChkAnalisado, "L"}};
    // The colour set here is read back by the cell painting of the document grid, so this must run
    // before the rows can show their situation colours.
    for (const auto &[box, letter] : boxes) {
        const browse::SituationCaption c = browse::situationCaption(QLatin1String(letter));
        box->setCaption(c.caption);
        box->setFontColor(c.color);
    }
}

void TF_Nota_Entrada_Novo::FormShow()
{
    if (!vAtivaCadNotaEntrada)
        return;
    OrganizaBotoesBarra(ToolBar1);
    pgPrincipal->setActivePage(tsNotasEntrada);
    lbEmitente->setVisible(false);
    btnPesquisaEmitente->setVisible(false);
    Word_Search->setWidth(280);
    setToday();
    ComboCampo->setItemIndex(0);
    vCalculoFaturamento = m_data->readCalculoFaturamento();
    setSituationCaptions();
    Q_Empresa->close();
    Q_Empresa->open();
    // Starts on the session's company. The key must be set before setListParameters below, which
    // takes the company from selectedCompany.
    Combo_Empresa->setKeyValue(EmpresaAtual());
    setToday();
    // Shown again on an open form: the list starts over from its own statement.
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->sql().setText(SQLOriginalNotaEntrada);
    // The first list uses default situation flags, not the state of the boxes; those count from
    // the first search on. The parameters are filled after the statement is restored and before
    // the base form's showing, since the rows are consulted right after it.
    m_data->setListParameters(m_data->selectedCompany(), browse::SituationFlags(),
                              DataInicialEd->date(), DataFinalEd->date());
    TF_EntryGrid2::FormShow();
    browse::setSupplyMode(true);
    // The setting is read for the company of the current row in the list, or for 0 when the list
    // is empty and there is no row to ask.
    vFluxoEntrada = browse::readFluxoEntrada(
        Q_Nota_Entrada->isEmpty()
            ? 0
            : Q_Nota_Entrada->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    v_AprovacaoTituloPagar = false;
    // The whole set is kept in m_nfe because cancelling a document needs it later. The single
    // values are also copied into fields, since m_context points at utiliza_nfe and tipo_ambiente
    // and would otherwise miss them.
    m_nfe = browse::readNfeParameters(browse::Generation::Unified);
    utiliza_nfe = m_nfe.utilizaNfe;
    tipo_ambiente = m_nfe.tipoAmbiente;
    tipo_emissor = m_nfe.tipoEmissor;
    tsMultiCte->setTabVisible(m_nfe.ativarIntegracaoMultiCte == 1);
    updateRecordButtons();
}

void TF_Nota_Entrada_Novo::FormDestroy()
{
    if (!vAtivaCadNotaEntrada)
        return;
    TF_EntryGrid2::FormDestroy();
    browse::setSupplyMode(false);
    if (m_header) {
        // The hooks are emptied before the editor goes, or m_data would be left with callbacks
        // into a destroyed object.
        m_data->hooks = {};
        m_header.reset();
    }
    if (F_Dados_XML_Novo) {
        F_Dados_XML_Novo->release();
        // The global pointer is cleared together with the release, so that a later test of it
        // doesn't find a form that is gone.
        F_Dados_XML_Novo = nullptr;
    }
}

bool TF_Nota_Entrada_Novo::refuseAllCompanies()
{
    // Key 0 means that no single company is chosen. The box is then put back to the session's
    // company, yet the result is still true: the caller stops, and the user repeats the command
    // after seeing which company is now selected.
    if (m_data->selectedCompany() != 0)
        return false;
    ui::showInformation(QStringLiteral("Empresa não foi selecionada."),
                        QStringLiteral("Informação"));
    Combo_Empresa->setKeyValue(EmpresaAtual());
    Combo_Empresa->setFocus();
    return true;
}

void TF_Nota_Entrada_Novo::B_NovoClick()
{
    if (refuseAllCompanies())
        return;
    // The controls are prepared before the record is opened, because they may still be disabled
    // from the last existing document that B_AlteraClick showed.
    m_header->enableNewDocumentControls();
    m_header->editor()->NovoRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_AlteraClick()
{
    TF_EntryGrid2::B_AlteraClick();
    m_header->disableExistingDocumentControls();
    m_header->selectItemsTab();
    // This flag is shared with the XML import. It is cleared before the editor opens, so that a
    // document opened by hand isn't treated as one being closed by an import.
    browse::importContext().FechamentoViaImportacao = false;
    const db::Field *devolucao = Q_Nota_Entrada->findField(QStringLiteral("DEVOLUCAO"));
    // A missing DEVOLUCAO column or an empty list counts as 0, which binds the party box to the
    // supplier; 1 binds it to the customer.
    m_header->HabilitaFornecedorOuCliente(
        devolucao && !Q_Nota_Entrada->isEmpty() ? devolucao->asInteger() : 0);
    m_header->editor()->AlteraRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::B_ExcluiClick()
{
    TF_EntryGrid2::B_ExcluiClick();
    m_header->editor()->ExcluiRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada_Novo::view_NotasEntradaDblClick()
{
    B_Altera->click();
}

void TF_Nota_Entrada_Novo::Combo_EmpresaCloseUp()
{
    btnLocalizaClick(Combo_Empresa);
}

void TF_Nota_Entrada_Novo::updateRecordButtons()
{
    // The record commands act on the document list, so they are off on the other two tabs. There,
    // new and delete also depend on NO_Insert and NO_Delete. The menu items copy the state of the
    // buttons, so the buttons must be set first.
    const bool notas = pgPrincipal->activePage() == tsNotasEntrada;
    B_Novo->setEnabled(notas && !NO_Insert);
    B_Altera->setEnabled(notas);
    B_Exclui->setEnabled(notas && !NO_Delete);
    B_Filtro->setEnabled(notas);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
}

void TF_Nota_Entrada_Novo::pgPrincipalChange()
{
    ui::TabSheet *page = pgPrincipal->activePage();
    // The document and multi-CTe tabs search again on each visit. The import tab does so just when
    // its query is closed or empty; otherwise its rows and the result text below them stay as the
    // user left them.
    if (page == tsNotasEntrada || page == tsMultiCte ||
        (page == tsImportacaoXML && (!Q_ImportaXML->isActive() || Q_ImportaXML->isEmpty())))
        btnLocalizaClick(this);
    updateRecordButtons();
}

browse::SituationFlags TF_Nota_Entrada_Novo::checkedFlags() const
{
    // The values fill SituationFlags by position: open, divergent, warning, cancelled, denied,
    // awaiting analysis, analysed, closed. This is not the order on the screen, and since they are
    // plain booleans a swapped pair would compile and filter wrongly.
    return {CkbAbertas->isChecked(),    CkbDivergentes->isChecked(), CkbAdvertencia->isChecked(),
            CkbCanceladas->isChecked(), CkbDenegadas->isChecked(),   ChkAgAnalise->isChecked(),
            ChkAnalisado->isChecked(),  CkbFechadas->isChecked()};
}

browse::SearchRequest TF_Nota_Entrada_Novo::searchRequest(ui::DateEdit *inicial,
                                                          ui::DateEdit *final) const
{
    browse::SearchRequest r;
    // A combo box without a selection has index -1, which qMax turns into 0. The search then falls
    // back to the first entries, Documento and Contendo, and not to a value outside the enums.
    r.field = SearchField(qMax(0, ComboCampo->itemIndex()));
    r.op = browse::SearchOperator(qMax(0, ComboOperador->itemIndex()));
    r.text = Word_Search->text();
    r.flags = checkedFlags();
    // A date box without a valid date reads as today's local date.
    r.dataInicial = inicial->date().isValid() ? inicial->date() : QDate::currentDate();
    r.dataFinal = final->date().isValid() ? final->date() : QDate::currentDate();
    return r;
}

void TF_Nota_Entrada_Novo::btnLocalizaClick(QObject *Sender)
{
    ui::TabSheet *page = pgPrincipal->activePage();
    browse::SearchCondition condition;
    if (page == tsNotasEntrada) {
        // This tab may be searched with no single company chosen; the other two go through
        // refuseAllCompanies first.
        condition = browse::searchNotasEntrada(*m_data, SQLOriginalNotaEntrada,
                                               searchRequest(DataInicialEd, DataFinalEd));
        if (condition.valid) {
            view_NotasEntrada->beginUpdate();
            view_NotasEntrada->applyBestFit();
            view_NotasEntrada->endUpdate();
        }
    } else {
        if (refuseAllCompanies())
            return;
        // Lives until the end of this else block, so the normal cursor is back before the message
        // further down is shown.
        ui::WaitCursor wait;
        if (page == tsImportacaoXML) {
            // A null sender leaves the result text in place, so a caller can refresh the list
            // without wiping the messages there. The buttons, the company box and the tab change
            // pass an object and start with an empty text.
            if (Sender)
                redtResultado->clearLines();
            condition = browse::searchImportaXml(*Q_ImportaXML, SQLOriginalImportaXML,
                                                 m_data->selectedCompany(),
                                                 searchRequest(cxDataInicial, cxDataFinal));
            if (condition.valid) {
                view_ImportacaoXml->applyBestFit();
                view_ImportacaoXml->setFocus();
            }
        } else {
            condition =
                browse::searchMultiCte(*Q_MultiCTE, SQLOriginalMultiCTE,
                                       searchRequest(cxDataInicialMultiCTE, cxDataFinalMultiCTE));
            if (condition.valid) {
                view_MultiCTE->applyBestFit();
                // A long error text is read in its memo, not by pushing the invoice band away.
                if (ui::GridColumn *erro =
                        view_MultiCTE->columnByField(QStringLiteral("CTE_LOG_ERROS"));
                    erro && erro->width() > 360)
                    erro->setWidth(360);
                view_MultiCTE->setFocus();
            }
        }
    }
    // All three searches report bad input through the same condition. The user gets its message
    // and returns to the search text to correct it.
    if (!condition.valid) {
        ui::showInformation(condition.message, QStringLiteral("Informação"));
        Word_Search->setFocus();
    }
}

void TF_Nota_Entrada_Novo::ComboCampoCloseUp()
{
    // Text typed for one field makes no sense for another, so it is dropped along with the
    // issuer's name.
    Word_Search->setText(QString());
    lbEmitente->setCaption(QString());
    const bool emitente = ComboCampo->itemIndex() == int(SearchField::CodigoEmitente);
    lbEmitente->setVisible(emitente);
    btnPesquisaEmitente->setVisible(emitente);
    Word_Search->setWidth(emitente ? 50 : 280);
    // A name is seldom typed in full, so that field starts with index 0, Contendo. The others
    // start with index 3, "=".
    ComboOperador->setItemIndex(ComboCampo->itemIndex() == int(SearchField::NomeEmitente) ? 0 : 3);
    Word_Search->setFocus();
}

void TF_Nota_Entrada_Novo::btnPesquisaEmitenteClick()
{
    Word_Search->setFocus();
    if (!F_PesquisaGlobal5Report)
        return;
    // A reference to the lookup form's own parameters, so the assignments below take effect when
    // Open runs.
    TParametrosPesquisa &p = F_PesquisaGlobal5Report->parametrosPesquisa;
    // The multi-select lookup marks its rows in the selection column, which the statement
    // selects first; without it no marked supplier could come back.
    p.Sql = QStringLiteral(" SELECT 0 SEL, CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão "
                           "Social\", CGC \"CNPJ\" FROM NORVA_MAT.FORNECEDOR ");
    p.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> escolhidos = F_PesquisaGlobal5Report->Open();
    if (!escolhidos || escolhidos->isEmpty())
        return;
    // Several suppliers can be marked, but the search box holds one code, so the first one is
    // taken. Cancelling or marking none leaves the box as it was.
    Word_Search->setText(escolhidos->constFirst());
    // Called directly because the code was set by the program and the user hasn't left the box;
    // otherwise the supplier's name would not appear yet.
    Word_SearchExit();
}

void TF_Nota_Entrada_Novo::btn_ExportaExcelNotaEntradaClick()
{
    // A closed or empty list is passed over without a message, so no empty sheet is produced.
    if (Q_Nota_Entrada->isActive() && !Q_Nota_Entrada->isEmpty())
        ExportaGridExcel(view_NotasEntrada);
}

void TF_Nota_Entrada_Novo::Word_SearchChange()
{
    // While an access key is typed, the period and situation controls listed here are greyed out,
    // and emptying the text enables them again. Spaces alone count as empty. Disabling doesn't
    // change their values, which searchRequest still puts into the request.
    const bool porChave = !Word_Search->text().trimmed().isEmpty() &&
                          ComboCampo->itemIndex() == int(SearchField::ChaveAcesso);
    for (QWidget *w : std::initializer_list<QWidget *>{
             CkbAbertas, CkbDivergentes, CkbFechadas, CkbAdvertencia, CkbCanceladas, CkbDenegadas,
             DataInicialEd, DataFinalEd, cxDataInicial, cxDataFinal, cxDataInicialMultiCTE,
             cxDataFinalMultiCTE, Label4, Label6, Label7, lbPeriodoMultiCTE})
        w->setEnabled(!porChave);
}

void TF_Nota_Entrada_Novo::Word_SearchKeyDown(int key)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // accepted.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btnLocaliza->isEnabled())
        btnLocalizaClick(btnLocaliza);
}

void TF_Nota_Entrada_Novo::Word_SearchExit()
{
    if (ComboCampo->itemIndex() != int(SearchField::CodigoEmitente))
        return;
    const QString text = Word_Search->text().trimmed();
    bool numero = false;
    text.toDouble(&numero);
    // Text that isn't a number can't be a supplier code, so it clears the name without a query:
    // "152" is looked up, "ABC" is not.
    lbEmitente->setCaption(!numero ? QString()
                                   : BuscaValor(QStringLiteral("NORVA_MAT.FORNECEDOR"),
                                                QStringLiteral("RAZAO_SOCIAL"),
                                                QStringLiteral("CODIGO_FORNECEDOR"), text)
                                         .toString());
}

void TF_Nota_Entrada_Novo::b_cancela_notaClick()
{
    // Works on the list's current row, with the settings read when the form was last shown.
    browse::cancelaNota(*Q_Nota_Entrada, m_nfe);
}
