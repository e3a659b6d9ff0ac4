/*
 * Drives the classic list of incoming invoices: a filter panel, a coloured grid and the actions on
 * the chosen note. NotaEntradaDataSet supplies the queries, and the form's own pointers are
 * shortcuts into it. The constructor builds the controls, FormCreate checks that this generation
 * is allowed and creates the header editor, and FormShow fills the filters and reads the settings.
 * New, change and delete go through that editor, so they need FormCreate to have succeeded. A
 * refused form keeps vAtivaCadNotaEntrada false, which makes FormShow and FormDestroy do nothing.
 */
#include "U_Nota_Entrada.h"

#include "browsescreen.h"
#include "headereditor.h"
#include "importdialog.h"
#include "notaentradasql.h"

#include "cancelanota.h"
#include <framework/forms/C_DetailGrid2.h>

#include <framework/filters/titlesort.h>
#include <framework/lookups/pesquisaglobalbase.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/U_NORVA.h>

#include <QTimer>

TF_Nota_Entrada::TF_Nota_Entrada(QWidget *owner)
    : TF_EntryGrid2(owner, QStringLiteral("F_Nota_Entrada"))
{
    setCaption(QStringLiteral("Notas Entrada"));
    resize(1290, 680);
    m_data = new browse::NotaEntradaDataSet(browse::Generation::Classic, this);
    // The callback reads CheckBox6, which only buildFilterPanel creates, so it must not be called
    // before that. Reading the box at call time keeps the answer current without copying its
    // state.
    m_data->dateRangeEnabled = [this] { return CheckBox6->isChecked(); };
    Q_Nota_Entrada = &m_data->notaEntrada();
    Upd_Nota_Entrada = &m_data->updNotaEntrada();
    DS_Nota_Entrada = &m_data->dsNotaEntrada();
    Q_Empresa = &m_data->empresa();
    DSEmpresa = &m_data->dsEmpresa();
    // The context receives the addresses of these flags, not their values, because FormShow fills
    // them in only later.
    m_context = std::make_unique<browse::NotaEntradaBrowseContext>(
        this, *m_data,
        browse::NotaEntradaBrowseContext::Fields{&v_AprovacaoTituloPagar, &vFluxoEntrada,
                                                 &utiliza_nfe, nullptr, &tipo_ambiente});
    browse::placeToolBarTags(this, nullptr);
    buildFilterPanel();
    browse::wrapWhenNarrow(Panel1);

    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setReadOnly(true);
    struct Column
    {
        const char *field;
        const char *caption;
        int width;
    };
    static const Column columns[] = {{"CODIGO_EMPRESA", "Emp.", 30},
                                     {"CODIGO_MODELO_DOCUMENTO", "Mod.", 30},
                                     {"ESPECIE", "Esp.", 37},
                                     {"SERIE", "Série", 35},
                                     {"NOTA_ENTRADA", "Documento", 95},
                                     {"DESC_SITUACAO", "Situação", 70},
                                     {"DESC_FORMA_EMISSAO", "Modo", 66},
                                     {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria", 53},
                                     {"CODIGO_CLIENTE_FORNECEDOR", "Remetente", 62},
                                     {"NOME_CLIENTE_FORNECEDOR", "Razão Social", 243},
                                     {"DATA_EMISSAO", "Emissão", 67},
                                     {"DATA_ENTRADA", "Entrada", 67},
                                     {"VALOR_TOTAL", "Valor Total", 140},
                                     {"CRIACAO", "Criação", 211}};
    // The columns name their fields as the server returns them (unquoted names in lower case),
    // so that the title sort writes them back into the SQL as they are.
    for (const Column &c : columns)
        DBGrid1->addColumn(QString::fromLatin1(c.field).toLower(), QString::fromUtf8(c.caption),
                           c.width);
    DBGrid1->setDataSource(DS_Nota_Entrada);
    // the Part's widths are those of a smaller face: every title and value reads whole
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, DBGrid1, [this] {
        // once the open has given the fields their display formats
        QTimer::singleShot(0, DBGrid1, [this] { framework::fitLookupColumns(DBGrid1); });
    });
    // The text takes the font colour of the matching filter box, so the panel doubles as the
    // legend. A selected row in a focused grid turns white and returns early; once the grid loses
    // focus, the row shows its situation's colour again. A situation that matches no entry keeps
    // the default colour.
    DBGrid1->onDrawColumnCell = [this](int row, ui::GridColumn *, ui::GridCellStyle &style) {
        if (style.selected && DBGrid1->hasFocus()) {
            style.textColor = Qt::white;
            return;
        }
        const int column = Q_Nota_Entrada->fieldByName(QStringLiteral("SITUACAO")).index();
        // Reads the row being painted, which is usually not the dataset's current record; a plain
        // field access would give each line the current record's situation.
        const QString situacao = Q_Nota_Entrada->valueAt(row, column).toString();
        const std::pair<const char *, ui::CheckBox *> colours[] = {
            {"D", CkbDivergentes}, {"A", CkbAbertas},    {"F", CkbFechadas},
            {"V", CkbAdvertencia}, {"C", CkbCanceladas}, {"R", CkbDenegadas}};
        for (const auto &[letter, box] : colours)
            if (situacao == QLatin1String(letter))
                style.textColor = ui::colorFromVcl(box->fontColor());
    };
    DBGrid1->onDblClick = [this] { B_Altera->click(); };
    DBGrid1->onTitleClick = [this](ui::GridColumn *column) { DBGrid1TitleClick(column); };
    Grid = DBGrid1;

    ExecutaConsulta1 =
        PopupMenu1->addItem(QStringLiteral("ExecutaConsulta1"), QStringLiteral("Executa Consulta"),
                            QKeySequence(Qt::Key_F9));
    ExecutaConsulta1->onClick = [this] {
        // The shortcut obeys the button's state, so F9 cannot run the query while the button is
        // disabled.
        if (b_executa->isEnabled())
            b_executa->click();
    };
    B_Novo->onClick = [this] { B_NovoClick(); };
}

TF_Nota_Entrada::~TF_Nota_Entrada()
{
    runDestroy();
    // The window closes (and its controls hide) only after this class is gone.
    Combo_Empresa->onCloseUp = {};
    CheckBox6->onClick = {};
}

// Creates the filter controls and connects their handlers. It has to run before the constructor
// uses Panel1, and before a grid row is painted, since the painting code reads the boxes' colours.
void TF_Nota_Entrada::buildFilterPanel()
{
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setHeight(40);
    Combo_Empresa = new ui::DBLookupComboBox(Panel1, QStringLiteral("Combo_Empresa"));
    Combo_Empresa->setListSource(DSEmpresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    Combo_Empresa->setBounds(8, 8, 280, 24);
    Combo_Empresa->onCloseUp = [this] { Combo_EmpresaCloseUp(); };
    CheckBox6 = new ui::CheckBox(Panel1, QStringLiteral("CheckBox6"), QStringLiteral("Entrada"));
    CheckBox6->setChecked(true);
    CheckBox6->setBounds(296, 10, 70, 20);
    CheckBox6->onClick = [this] { CheckBox6Click(); };
    DataInicialEd = new ui::DateEdit(Panel1, QStringLiteral("DataInicialEd"));
    DataInicialEd->setBounds(368, 8, 100, 24);
    DataFinalEd = new ui::DateEdit(Panel1, QStringLiteral("DataFinalEd"));
    DataFinalEd->setBounds(474, 8, 100, 24);
    // All situation boxes start checked and differ only in name, caption and position. The
    // captions given here are provisional: FormShow replaces them, and the colours, with those
    // from situationCaption.
    auto box = [this](const char *name, const char *caption, int left) {
        auto *c = new ui::CheckBox(Panel1, QLatin1String(name), QString::fromUtf8(caption));
        c->setChecked(true);
        c->setBounds(left, 10, 110, 20);
        return c;
    };
    CkbAbertas = box("CkbAbertas", "* Abertas", 582);
    CkbAdvertencia = box("CkbAdvertencia", "* Advertências", 694);
    CkbDivergentes = box("CkbDivergentes", "* Divergentes", 806);
    CkbCanceladas = box("CkbCanceladas", "* Canceladas", 918);
    CkbDenegadas = box("CkbDenegadas", "* Denegadas", 1030);
    CkbFechadas = box("CkbFechadas", "* Fechadas", 1142);
    b_executa = new ui::SpeedButton(Panel1, QStringLiteral("b_executa"), QStringLiteral(">"));
    b_executa->setBounds(1256, 8, 24, 24);
    b_executa->onClick = [this] { b_executaClick(); };
    Label5 = new ui::Label(
        Panel1, QStringLiteral("Label5"),
        QStringLiteral(
            "* Essas descrições e cores são preenchidas em tempo de execução padronizando  a "
            "descrição de todas as telas que possuem esses filtros"));
    Label5->setVisible(false);
}

void TF_Nota_Entrada::FormCreate()
{
    TF_EntryGrid2::FormCreate();
    vAtivaCadNotaEntrada = true;
    // On refusal the flag goes false before the close is posted, so a FormShow or FormDestroy that
    // still arrives finds it and skips work that needs the missing header editor.
    if (!browse::generationAllowed(browse::Generation::Classic)) {
        vAtivaCadNotaEntrada = false;
        ui::showError(browse::generationRefusal(browse::Generation::Classic));
        postClose();
        return;
    }
    telaChamadaNotaEntrada = false;
    MainTable = Q_Nota_Entrada;
    m_header.reset(browse::createHeaderEditor(browse::Generation::Classic, this, *m_context));
    browse::createImportDialog(this);
    // The hooks come from the header editor, so it must exist first; FormDestroy removes them
    // before destroying it.
    m_data->hooks = m_header->hooks();
}

void TF_Nota_Entrada::FormShow()
{
    if (!vAtivaCadNotaEntrada)
        return;
    vCalculoFaturamento = m_data->readCalculoFaturamento();
    const std::pair<ui::CheckBox *, const char *> boxes[] = {
        {CkbAbertas, "D"},    {CkbAdvertencia, "V"}, {CkbDivergentes, "I"},
        {CkbCanceladas, "C"}, {CkbDenegadas, "R"},   {CkbFechadas, "F"}};
    for (const auto &[box, letter] : boxes) {
        const browse::SituationCaption c = browse::situationCaption(QLatin1String(letter));
        box->setCaption(c.caption);
        box->setFontColor(c.color);
    }
    Q_Empresa->close();
    Q_Empresa->open();
    Combo_Empresa->setKeyValue(EmpresaAtual());
    // Calling the handler directly sets the default period, so each showing replaces dates typed
    // earlier while the box is checked. It has to come before the dates are passed to the list
    // below.
    if (CheckBox6->isChecked())
        CheckBox6Click();
    Q_Nota_Entrada->close();
    // The first list takes every situation whatever the boxes say; their state counts only once
    // b_executaClick runs. The parameters are set before the base FormShow because the code after
    // it already reads the list.
    m_data->setListParameters(m_data->selectedCompany(), browse::SituationFlags::all(),
                              DataInicialEd->date(), DataFinalEd->date());
    TF_EntryGrid2::FormShow();
    browse::setSupplyMode(true);
    // The setting is read for the company of the list's current row; an empty list has no row to
    // ask, so company 0 is used.
    vFluxoEntrada = browse::readFluxoEntrada(
        Q_Nota_Entrada->isEmpty()
            ? 0
            : Q_Nota_Entrada->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    v_AprovacaoTituloPagar = false;
    // The whole set is kept in m_nfe for b_cancela_notaClick, while the single fields below repeat
    // parts of it; utiliza_nfe and tipo_ambiente are also what the browse context points to.
    m_nfe = browse::readNfeParameters(browse::Generation::Classic);
    utiliza_nfe = m_nfe.utilizaNfe;
    tipo_ambiente = m_nfe.tipoAmbiente;
    tipo_emissor = m_nfe.tipoEmissor;
}

void TF_Nota_Entrada::FormDestroy()
{
    if (!vAtivaCadNotaEntrada)
        return;
    TF_EntryGrid2::FormDestroy();
    // Undoes the supply mode that FormShow switched on, so it does not outlast this window.
    browse::setSupplyMode(false);
    if (m_header) {
        // The hooks belong to the header editor; emptying them first keeps the dataset from
        // calling into an object that is about to be destroyed.
        m_data->hooks = {};
        m_header.reset();
    }
    if (browse::ImportDialog *dialog = browse::importDialog()) {
        // The shared pointer is cleared before the form is released, so nobody can fetch a dialog
        // that is on its way out. The local variable still reaches it for the release.
        browse::setImportDialog(nullptr);
        dialog->form()->release();
    }
}

// Switches the period filter. On, it proposes the 60 days up to the server's date: if today is day
// 100 of the year, the range starts on day 40. Off, both dates become null and the editors are
// disabled. The list itself is not queried here.
void TF_Nota_Entrada::CheckBox6Click()
{
    const bool on = CheckBox6->isChecked();
    DataInicialEd->setEnabled(on);
    DataFinalEd->setEnabled(on);
    if (on) {
        const QDate today = DataHoraServidor().date();
        DataInicialEd->setDate(today.addDays(-60));
        DataFinalEd->setDate(today);
    } else {
        DataInicialEd->setDate(QDate());
        DataFinalEd->setDate(QDate());
    }
}

void TF_Nota_Entrada::B_NovoClick()
{
    // The classic browse accepts "<Todas>": the new row takes the session's company.
    m_header->enableNewDocumentControls();
    m_header->editor()->NovoRegistro(Q_Nota_Entrada);
}

// The base handler runs first, then the controls that must stay fixed on an existing note are
// disabled before the editor opens the record.
void TF_Nota_Entrada::B_AlteraClick()
{
    TF_EntryGrid2::B_AlteraClick();
    m_header->disableExistingDocumentControls();
    m_header->editor()->AlteraRegistro(Q_Nota_Entrada);
}

void TF_Nota_Entrada::B_ExcluiClick()
{
    TF_EntryGrid2::B_ExcluiClick();
    m_header->editor()->ExcluiRegistro(Q_Nota_Entrada);
}

// Choosing a company reopens the list at once, but only this parameter changes. Dates and
// situations keep the values of the last setListParameters call, so edits to those filters wait
// for b_executaClick.
void TF_Nota_Entrada::Combo_EmpresaCloseUp()
{
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(m_data->selectedCompany());
    Q_Nota_Entrada->open();
}

void TF_Nota_Entrada::b_executaClick()
{
    Q_Nota_Entrada->close();
    // The flags are filled by position, and their order differs from the order of the boxes on the
    // panel. The two fixed false values are positions without a box here, so inserting or moving a
    // member of SituationFlags would silently shift the filters.
    const browse::SituationFlags flags{CkbAbertas->isChecked(),
                                       CkbDivergentes->isChecked(),
                                       CkbAdvertencia->isChecked(),
                                       CkbCanceladas->isChecked(),
                                       CkbDenegadas->isChecked(),
                                       false,
                                       false,
                                       CkbFechadas->isChecked()};
    m_data->setListParameters(m_data->selectedCompany(), flags, DataInicialEd->date(),
                              DataFinalEd->date());
    Q_Nota_Entrada->open();
}

void TF_Nota_Entrada::DBGrid1TitleClick(ui::GridColumn *Column)
{
    OrdenaPorColuna(DBGrid1, Column);
}

// Uses the parameters that FormShow read, so the form must have been shown before a note is
// cancelled.
void TF_Nota_Entrada::b_cancela_notaClick()
{
    browse::cancelaNota(*Q_Nota_Entrada, m_nfe);
}

// Limits both the company box and the list to the session's company. The box's query gets a new
// text, which stays in force for later showings, and FormShow then opens it and resets the
// filters. The list is reopened last, because FormShow sets its company from the box.
void TF_Nota_Entrada::restringeEmpresaAtual()
{
    const double empresa = EmpresaAtual().toDouble();
    // FormShow opens the box again: the restriction is in its text
    Q_Empresa->close();
    Q_Empresa->setSql(browse::empresaAtualListSql());
    Q_Empresa->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(empresa);
    FormShow();
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(empresa);
    Q_Nota_Entrada->open();
}

// Moves the list to the note with the given key and tells whether it was found. The loaded rows
// are tried first, which spares a query. Otherwise the list is read again, so a note saved since
// the last open can appear. The parameters stay as they are, so a note outside the current filters
// still gives false.
bool TF_Nota_Entrada::posicionaNota(double sequencial)
{
    const QString chave = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");
    if (Q_Nota_Entrada->isActive() && Q_Nota_Entrada->locate(chave, sequencial))
        return true;
    Q_Nota_Entrada->close();
    Q_Nota_Entrada->open();
    return Q_Nota_Entrada->locate(chave, sequencial);
}
