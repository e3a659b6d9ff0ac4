/*
 * Shows the rows of an inconsistency table in a read-only grid that fills the form. The
 * constructor does nearly all the work: it builds the chain from query to data source to grid
 * view, adds the columns from a small table, and opens the query at the end. FormCreate runs the
 * base class first and then prepares the company and period texts.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "C_FormFrame.h"

#include <shell/U_Library.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/formats.h>
#include <platform/ui/gridcolumn.h>
#include <platform/ui/gridtableview.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"))
{
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    resize(760, 420);
    B_Imprime = framework::addToolBarButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QString());

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // The alias adds a DESCRICAO column, the first 250 characters of descricao_erro, and the last
    // grid column binds to that name. Renaming the alias would leave that column without its
    // field.
    Q_Inconsistencia->setSql(QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao\n"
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
    const Coluna colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", 60}, {"DATA", "Data", 80},           {"CHAVE", "Chave", 90},
        {"ESPECIE", "Espécie", 70},        {"DOCUMENTO", "Documento", 90}, {"DESCRICAO", "Descrição", 340},
    };
    for (const Coluna &c : colunas) {
        // Field names are plain ASCII, so Latin-1 is enough; the titles hold accents, as in
        // "Espécie", and must be read as UTF-8.
        const QString campo = QLatin1String(c.campo);
        ui::GridColumn *coluna = cxGrid1DBTableView1->createColumn(QStringLiteral("cxGrid1DBTableView1") + campo,
                                                                   campo, QString::fromUtf8(c.titulo), c.largura);
        coluna->setReadOnly(true);
    }
    // Has to follow the loop: the column looked up here is the one the loop created for
    // CODIGO_EMPRESA.
    cxGrid1DBTableView1->columnByField(QStringLiteral("CODIGO_EMPRESA"))->setFooter(ui::FooterKind::Count,
                                                                                   QStringLiteral("Total:,0"));
    cxGrid1DBTableView1->setFooterVisible(true);
    cxGrid1DBTableView1->setReadOnly(true);

    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    // Opened last, when the data source, the columns and the footer are already in place to
    // receive the rows.
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble()).toUpper();
    // The date is read once and used for both ends, so the period is always a single day and its
    // two halves cannot differ.
    const QString hoje = ui::formatDateTime(shell::shortDateFormat(), DataHoraServidor());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    throw shell::Error(QStringLiteral("Relatório \"Relatorio\" não disponível nesta versão do módulo."));
}
