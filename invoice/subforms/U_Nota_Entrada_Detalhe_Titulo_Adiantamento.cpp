/*
 * Lists a supplier's advance titles and links the selected ones to the stored document. The
 * constructor wires the query, source, toolbar button and grid but opens nothing; the caller runs
 * abre to bind supplier and company, may ask temTitulos whether rows came, and then calls mostra.
 * The button writes the document's key into each selected title with its own UPDATE, reruns abre
 * with the document's supplier and company, and reopens the header's payables query. A registered
 * factory creates the form for the header.
 */
#include "U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "tituloadiantamentograde.h"

#include <framework/filters/titlesort.h>
#include <framework/forms/formframe.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/tituloadiantamentosql.h>
#include <shell/U_NORVA.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento *F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;

namespace {

// The link lives on the title's own row, so a title carries one document key at a time and linking
// inserts no record.
const char *const kVincula = "UPDATE NORVA_FIN.TITULO_PAGAR\n"
                             "   SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
                             " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";

} // namespace

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(
    header::HeaderContext &header, QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Titulo_Adiantamento")),
      m_header(header)
{
    setCaption(QStringLiteral("Titulo Adiantamento"));
    resize(1016, 360);
    Q_Titulo_Adiantamento = new db::Query(header.documento()->database(), this);
    Q_Titulo_Adiantamento->setObjectName(QStringLiteral("Q_Titulo_Adiantamento"));
    Q_Titulo_Adiantamento->sql().setText(
        QString::fromUtf8(header::tituloadiantamentosql::Q_Titulo_Adiantamento));
    // The header's list: every approval state, and the mapping form's staging is not its own.
    AlternaBlocosSQL(*Q_Titulo_Adiantamento, header::tituloadiantamentosql::blocosMapeamento(),
                     false);
    // Hooked before the first open, so the formats are applied again at each opening, including
    // the reread after linking.
    Q_Titulo_Adiantamento->afterOpen = [this](db::Query &) { Q_Titulo_AdiantamentoAfterOpen(); };
    DS_Titulo_Adiantamento = new db::DataSource(this);
    DS_Titulo_Adiantamento->setObjectName(QStringLiteral("DS_Titulo_Adiantamento"));
    DS_Titulo_Adiantamento->setDataSet(Q_Titulo_Adiantamento);
    SpeedButton1 = framework::addToolBarButton(ToolBar1, QStringLiteral("SpeedButton1"),
                                               QStringLiteral("Adiciona no Vencimento"),
                                               QStringLiteral("Adiciona no Vencimento"));
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    DBGrid1 = subforms::adiantamento::criaGrade(this, DS_Titulo_Adiantamento);
    DBGrid1->onTitleClick = [this](ui::GridColumn *coluna) { DBGrid1TitleClick(coluna); };
}

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento()
{
    // The factory points the global at its newest instance, so an older one being destroyed must
    // not clear it.
    if (F_Nota_Entrada_Detalhe_Titulo_Adiantamento == this)
        F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::abre(const QVariant &cgcFornecedor,
                                                       const QVariant &codigoEmpresa)
{
    // SpeedButton1Click calls this while the list is still open; closing first makes the new
    // parameter values take effect in a fresh execution.
    Q_Titulo_Adiantamento->close();
    Q_Titulo_Adiantamento->paramByName(QStringLiteral("CGC_FORNECEDOR")).setValue(cgcFornecedor);
    Q_Titulo_Adiantamento->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    Q_Titulo_Adiantamento->open();
}

bool TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::temTitulos() const
{
    // Before abre has run there is no result set, so the active test comes first and the answer is
    // false.
    return Q_Titulo_Adiantamento->isActive() && !Q_Titulo_Adiantamento->isEmpty();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::mostra()
{
    showModal();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::Q_Titulo_AdiantamentoAfterOpen()
{
    // Changes the display alone: 1234.5 is shown grouped with two decimals, as 1,234.50, while the
    // field keeps its number.
    for (const char *nome : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"})
        Q_Titulo_Adiantamento->fieldByName(QString::fromLatin1(nome))
            .setDisplayFormat(QStringLiteral(",0.00"));
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::FormShow()
{
    // the grid marks the current row as the list opens; that is no choice of the user's
    DBGrid1->clearSelection();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::DBGrid1TitleClick(ui::GridColumn *Column)
{
    OrdenaPorColuna(DBGrid1, Column);
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::SpeedButton1Click()
{
    // Asked before anything is written: with no rows the loop would link nothing and the method
    // would go straight to the rereads.
    subforms::adiantamento::exigeSelecao(*DBGrid1);
    db::Query &q = *Q_Titulo_Adiantamento;
    db::Query &nota = *m_header.documento();
    db::Database &database = q.database();
    const QVariant documento = nota.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    // Each link is stored at once: the titles linked before an unsettled one stay linked.
    for (const db::Bookmark &linha : DBGrid1->selectedRows()) {
        q.gotoBookmark(linha);
        // An empty settlement date refuses the title and leaves the method. With titles A, B and C
        // selected and B unsettled, A is already linked, C is not tried, and the rereads after the
        // loop do not run.
        if (q.fieldByName(QStringLiteral("DATA_BAIXA")).isNull())
            ui::refuse(ui::MessageKind::Error,
                       subforms::adiantamento::naoLiquidado(
                           q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString()));
        database.exec(QString::fromLatin1(kVincula),
                      {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documento},
                       {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
                        q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()}});
    }
    q.first();
    // Supplier and company are taken from the document as it stands now, not from the values the
    // list was first opened with.
    abre(nota.fieldByName(QStringLiteral("CGC_FORNECEDOR")).value(),
         nota.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    DBGrid1->clearSelection();
    // The header may have no query of this name; then there is no payables list to refresh.
    // Otherwise closing and opening executes it again, so the new links show.
    if (db::Query *titulos = m_header.query(QStringLiteral("Q_Titulo_Pagar"))) {
        titulos->close();
        titulos->open();
    }
}

namespace subforms {

void registerTituloAdiantamento()
{
    // The header receives the form through the services interface, while the global keeps the
    // concrete type for direct access.
    header::registerTituloAdiantamentoFactory(
        [](header::HeaderContext &header) -> header::TituloAdiantamentoServices * {
            F_Nota_Entrada_Detalhe_Titulo_Adiantamento =
                new TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(header);
            return F_Nota_Entrada_Detalhe_Titulo_Adiantamento;
        });
}

} // namespace subforms
