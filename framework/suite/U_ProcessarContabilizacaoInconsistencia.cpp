/*
 * Loads the accounting-posting inconsistencies and offers them both as a grid on screen and as a
 * printed list. One query feeds the two: the grid reads it through a data source, the report
 * directly. The constructor builds the controls and the report layout in code, ties the handlers
 * and opens the query last. FormCreate then fills the company and period strings, which the
 * report's beforePrint handler copies into the heading, so it has to run before a print for those
 * two labels to have text.
 */
#include <framework/suite/U_ProcessarContabilizacaoInconsistencia.h>

#include <framework/forms/formframe.h>

#include <shell/U_Library.h>
#include <shell/U_NORVA.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/label.h>
#include <platform/report/report.h>
#include <platform/report/shape.h>
#include <platform/report/sysdata.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <optional>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// One entry gives both the heading in the page header and the data text in the detail band, so the
// two line up. The description must stay the last entry of the array, because the constructor
// makes the last detail item the wrapping one.
struct ColunaRelatorio
{
    const char *titulo;
    const char *campo;
    double esquerda;
    double largura;
};

// The printed columns; the description goes whole, wrapped over as many lines as it takes.
const ColunaRelatorio colunasRelatorio[] = {
    {"Empresa", "CODIGO_EMPRESA", 0, 50}, {"Data", "DATA", 55, 100},
    {"Chave", "CHAVE", 160, 110},         {"Espécie", "ESPECIE", 275, 60},
    {"Documento", "DOCUMENTO", 340, 80},  {"Descrição", "DESCRICAO_ERRO", 425, 320},
};

// Automatic sizing is turned off so the label keeps the width it is given; the centred title and
// the two heading values that start out empty depend on that.
report::Label *rotulo(report::Band *band, const QString &name, const QString &caption, double left,
                      double top, double width)
{
    auto *l = new report::Label(band, name, caption);
    l->setBounds(left, top, width, 17);
    l->setAutoSize(false);
    return l;
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"))
{
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    resize(760, 420);
    B_Imprime = framework::addToolBarButton(ToolBar1, QStringLiteral("B_Imprime"),
                                            QStringLiteral("&Imprime"), QString());

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // DESCRICAO is the description cut to 250 characters, for the grid; i.* still brings the full
    // DESCRICAO_ERRO, which the report prints. Both outputs take their row order from this
    // statement.
    Q_Inconsistencia->setSql(
        QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao\n"
                       "  from NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO i\n"
                       " order by i.DATA, i.ESPECIE"));
    DS_Inconsistencia = new db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1 = new ui::Panel(this, QStringLiteral("cxGrid1"));
    ui::setVclClass(cxGrid1, "TcxGrid");
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1DBTableView1 = new ui::GridTableView(cxGrid1, QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setAlign(ui::Align::Client);
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    struct Coluna
    {
        const char *campo;
        const char *titulo;
        int largura;
    };
    // The field names must match the select's columns, including its DESCRICAO alias.
    const Coluna colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", 60},
        {"DATA", "Data", 80},
        {"CHAVE", "Chave", 90},
        {"ESPECIE", "Espécie", 70},
        {"DOCUMENTO", "Documento", 90},
        {"DESCRICAO", "Descrição", 340},
    };
    for (const Coluna &c : colunas) {
        const QString campo = QLatin1String(c.campo);
        ui::GridColumn *coluna =
            cxGrid1DBTableView1->createColumn(QStringLiteral("cxGrid1DBTableView1") + campo, campo,
                                              QString::fromUtf8(c.titulo), c.largura);
        coluna->setReadOnly(true);
    }
    // The footer counts rows on the company column. The result of columnByField is used unchecked,
    // so CODIGO_EMPRESA has to remain among the columns above.
    cxGrid1DBTableView1->columnByField(QStringLiteral("CODIGO_EMPRESA"))
        ->setFooter(ui::FooterKind::Count, QStringLiteral("Total:,0"));
    cxGrid1DBTableView1->setFooterVisible(true);
    cxGrid1DBTableView1->setReadOnly(true);

    Relatorio = new report::Report(this, QStringLiteral("Relatorio"));
    Relatorio->setReportTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio->setDataSet(Q_Inconsistencia);
    report::PageFrame &pagina = Relatorio->frame();
    pagina.leftMargin = pagina.topMargin = pagina.rightMargin = 6.35;
    pagina.bottomMargin = 19.05;

    auto *cabecalho =
        new report::Band(Relatorio, report::BandKind::PageHeader, QStringLiteral("ppHeaderBand1"));
    cabecalho->setHeight(96);
    // The title, heading values, rules and page number are sized from this width and follow the
    // band. The data columns do not: their positions are fixed and end at 425 + 320 = 745.
    const double largura = cabecalho->width();
    report::Label *titulo =
        rotulo(cabecalho, QStringLiteral("ppLabelTitulo"),
               QStringLiteral("Relação Inconsistências Contabilização"), 0, 0, largura);
    titulo->setFontSize(12);
    titulo->setFontBold(true);
    titulo->setAlignment(Qt::AlignHCenter);
    rotulo(cabecalho, QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"), 0, 28, 60)
        ->setFontBold(true);
    // Left empty here and filled by RelatorioBeforePrint. It starts at 80, hence the width less 80
    // to end at the band's right edge.
    pplbEmpresa = rotulo(cabecalho, QStringLiteral("pplbEmpresa"), QString(), 80, 28, largura - 80);
    rotulo(cabecalho, QStringLiteral("ppLabelPeriodo"), QStringLiteral("Período:"), 0, 46, 60)
        ->setFontBold(true);
    pplbPeriodo = rotulo(cabecalho, QStringLiteral("pplbPeriodo"), QString(), 80, 46, largura - 80);
    auto *detalhe =
        new report::Band(Relatorio, report::BandKind::Detail, QStringLiteral("ppDetailBand1"));
    // One text line high, the same 17 as the items in it; only the description may grow beyond
    // that.
    detalhe->setHeight(17);
    for (const ColunaRelatorio &c : colunasRelatorio) {
        const QString campo = QLatin1String(c.campo);
        // The column headings sit at 72 and are 17 high, so they end at 89, exactly where the rule
        // below them starts; the rule is 6 high and ends at 95, inside the band's 96.
        report::Label *tituloColuna =
            rotulo(cabecalho, QStringLiteral("ppLabel_") + campo, QString::fromUtf8(c.titulo),
                   c.esquerda, 72, c.largura);
        tituloColuna->setFontSize(8);
        tituloColuna->setFontBold(true);
        auto *texto = new report::DBText(detalhe, QStringLiteral("ppDBText_") + campo);
        texto->setDataField(campo);
        texto->setBounds(c.esquerda, 0, c.largura, 17);
        texto->setAutoSize(false);
        texto->setFontSize(8);
    }
    // The loop's last turn added the DESCRICAO_ERRO text, so it is the last printable of the
    // detail band. The cast is not checked: an item of another kind added to this band before this
    // line would break it, and a column appended to the array would take over the wrapping.
    auto *descricao = static_cast<report::DBText *>(detalhe->printables().back());
    descricao->setWordWrap(true);
    descricao->setStretch(true);
    (new report::Shape(cabecalho, QStringLiteral("ppLine1")))->setBounds(0, 89, largura, 6);

    auto *rodape =
        new report::Band(Relatorio, report::BandKind::PageFooter, QStringLiteral("ppFooterBand1"));
    rodape->setHeight(24);
    (new report::Shape(rodape, QStringLiteral("ppLine2")))->setBounds(0, 0, largura, 6);
    rotulo(rodape, QStringLiteral("ppLabelSistema"),
           QStringLiteral("Norva - Sistemas Corporativos - RB"), 0, 6, 260);
    rotulo(rodape, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 460, 6, 60);
    auto *emissao = new report::SysData(rodape, QStringLiteral("ppSystemVariableData"),
                                        report::SysDataKind::Date);
    emissao->setBounds(525, 6, 90, 17);
    rotulo(rodape, QStringLiteral("ppLabelPagina"), QStringLiteral("Pag.:"), 650, 6, 40);
    auto *numeroPagina = new report::SysData(rodape, QStringLiteral("ppSystemVariablePagina"),
                                             report::SysDataKind::PageNumber);
    // Runs from 692 to the right edge, so the band must be wider than 692; right alignment keeps
    // the number at the edge whatever its digits.
    numeroPagina->setBounds(692, 6, largura - 692, 17);
    numeroPagina->setAlignment(Qt::AlignRight);
    // Both arguments of the event are ignored; the handler only sets the heading.
    Relatorio->beforePrint = [this](report::Report &, bool &) { RelatorioBeforePrint(); };

    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    // Opened while the form is being built, so the rows are read before FormCreate runs.
    // B_ImprimeClick does not reopen the query.
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble()).toUpper();
    // The date comes from the server, not from this machine's clock. The same day is used for both
    // ends of the period, and the text only heads the report: it does not limit the rows selected.
    const QString hoje = ui::formatDateTime(shell::shortDateFormat(), DataHoraServidor());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // An empty result means the dialog gave no number of copies, and nothing is printed.
    const std::optional<int> copias = ui::dialogs().print(1);
    if (!copias)
        return;
    // Created after the dialog closes, so the wait cursor covers only the printing and ends with
    // this method.
    ui::WaitCursor wait;
    Relatorio->print(*copias);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Copied at print time rather than when the form is built, because the constructor runs before
    // FormCreate has set the strings; a later change to either string also reaches the next print.
    pplbEmpresa->setCaption(sEmpresaContabil);
    pplbPeriodo->setCaption(sPeriodoContabil);
}
