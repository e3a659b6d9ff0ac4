/*
 * Lets the user choose advances for a document being imported and turns them into rows of its
 * payables dataset. The form works on the queries and source handed over in AdiantamentosDaNota,
 * and its grid shows that source. The button checks the selection against the document's total,
 * appends one payable for each settled title not there yet, stages its key in list 1 and reruns
 * the advances query. No statement of its own is sent to the database, and a registered factory
 * hands the form to its caller.
 */
#include "U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "tituloadiantamentograde.h"

#include <framework/filters/titlesort.h>
#include <framework/forms/formframe.h>
#include <shell/U_NORVA.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 *F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 =
    nullptr;

namespace {

QString campo(const char *nome)
{
    return QString::fromLatin1(nome);
}

} // namespace

// The structure is copied, but the datasets it refers to are not, so they must outlive the form.
// The total is read once here; a later change of the document's total is not seen.
TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(
    const subforms::AdiantamentosDaNota &advances, QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3")),
      rVALOR_TOTAL(advances.valorTotalNota), m_adiantamentos(advances)
{
    setCaption(QStringLiteral("Titulo Adiantamento"));
    resize(1016, 360);
    btnAdicionaVencimento = framework::addToolBarButton(
        ToolBar1, QStringLiteral("btnAdicionaVencimento"), QStringLiteral("Adiciona no Vencimento"),
        QStringLiteral("Adiciona no Vencimento"));
    btnAdicionaVencimento->onClick = [this] { btnAdicionaVencimentoClick(); };
    DBGrid1 = subforms::adiantamento::criaGrade(this, m_adiantamentos.fonte);
    DBGrid1->onTitleClick = [this](ui::GridColumn *coluna) { DBGrid1TitleClick(coluna); };
}

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3()
{
    if (F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 == this)
        F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = nullptr;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::FormShow()
{
    // the grid marks the current row as the list opens; that is no choice of the user's
    DBGrid1->clearSelection();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::DBGrid1TitleClick(ui::GridColumn *Column)
{
    OrdenaPorColuna(DBGrid1, Column);
}

// Visiting the rows moves the query's cursor and leaves it on the last one selected, so a caller
// must position it again before reading fields.
double TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::somaValorAbertoSelecionados()
{
    db::Query &q = *m_adiantamentos.titulos;
    double soma = 0;
    for (const db::Bookmark &linha : DBGrid1->selectedRows()) {
        q.gotoBookmark(linha);
        soma += q.fieldByName(campo("VALOR_ABERTO")).asFloat();
    }
    return soma;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::btnAdicionaVencimentoClick()
{
    using subforms::adiantamento::recusa;
    db::Query &q = *m_adiantamentos.titulos;
    db::Query &titulos = *m_adiantamentos.RxMTitulos;
    subforms::adiantamento::exigeSelecao(*DBGrid1);
    // A single advance is capped at the total below; several must fit in it.
    if (DBGrid1->selectedRowCount() > 1) {
        const double selecionado = somaValorAbertoSelecionados();
        // Tested apart from the comparison below, which 0 > 0 would not trigger; without it,
        // advances worth nothing would be added to a document worth nothing.
        if (selecionado == 0 && rVALOR_TOTAL == 0)
            recusa(*DBGrid1, ui::MessageKind::Warning,
                   QStringLiteral("Atenção! Não é possível adicionar título, pois o valor total "
                                  "da nota é igual a zero!"));
        if (selecionado > rVALOR_TOTAL)
            recusa(*DBGrid1, ui::MessageKind::Warning,
                   QStringLiteral("Atenção! Não é possível adicionar título, pois a somatória dos "
                                  "títulos é superior ao valor total da nota!"));
    }
    // List 1 is emptied after the checks and before the loop, so it ends up holding the keys added
    // by this click.
    LimpaClausulaIn(1);
    auto valor = [&q](const char *nome) { return q.fieldByName(campo(nome)).value(); };
    for (const db::Bookmark &linha : DBGrid1->selectedRows()) {
        q.gotoBookmark(linha);
        const QVariant chave = valor("SEQUENCIAL_TITULO_PAGAR");
        // A title already among the payables is passed over before its settlement is looked at, so
        // choosing it twice gives one row.
        if (titulos.locate(campo("SequencialTitulo"), chave))
            continue;
        // The callback reruns the advances query because this refusal skips the reread after the
        // loop. Payables posted for earlier titles stay, with their keys staged.
        if (q.fieldByName(campo("DATA_BAIXA")).isNull())
            ui::refuse(ui::MessageKind::Error,
                       subforms::adiantamento::naoLiquidado(valor("NUMERO_TITULO").toString()),
                       [&q] {
                           q.close();
                           q.open();
                       });
        titulos.append();
        auto poe = [&titulos](const char *nome, const QVariant &v) {
            titulos.fieldByName(campo(nome)).setValue(v);
        };
        const double aberto = q.fieldByName(campo("VALOR_ABERTO")).asFloat();
        // An advance of 1500 against a total of 1000 becomes a payable of 1000; one of 400 keeps
        // its 400. The cap matters for a single selection, whose value was not compared above.
        poe("Valor", aberto > rVALOR_TOTAL ? rVALOR_TOTAL : aberto);
        poe("NumeroDuplicata", valor("NUMERO_TITULO"));
        poe("DataVencimento", valor("DATA_VENCIMENTO"));
        poe("Fornecedor", valor("CODIGO_FORNECEDOR"));
        poe("RazaoSocial", valor("RAZAO_SOCIAL_FORNECEDOR"));
        poe("Sequencial", chave);
        poe("Aprovado", valor("SITUACAO_APROVACAO"));
        // This is the column the locate above searches, so it must hold the title's key for the
        // duplicate test to work.
        poe("SequencialTitulo", chave);
        poe("Adiantamento", 1);
        titulos.post();
        // Staged after the post, so a key enters the list once its payable exists.
        InsereClausulaIn(1, chave.toDouble());
    }
    // Executed again with the keys now in list 1, so that the titles just staged leave the grid.
    q.close();
    q.open();
    DBGrid1->clearSelection();
}

namespace subforms {

void registerTituloAdiantamentoV3()
{
    registerTituloAdiantamentoV3Factory(
        [](QWidget *owner, const AdiantamentosDaNota &advances) -> std::unique_ptr<ui::Form> {
            auto *form =
                ui::createForm<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>(advances, owner);
            // The global is a plain reference; the caller owns the form through the returned
            // pointer, and the destructor clears the global.
            F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = form;
            return std::unique_ptr<ui::Form>(form);
        });
}

} // namespace subforms
