/*
 * Builds the item editor form and answers the calls the header makes on it. Construction takes the
 * header's item source, declares the queries, builds the controls and then attaches the handlers
 * of the pages. The discount switch adds up the items' discounts and opens or locks the header's
 * note-discount edit by the result. The tax checks are adapters: they convert the header's
 * arguments for the shared global routines and insist on the edits those need. `responde` keeps
 * the call log in `chamadas` and takes its answer from `recusas`.
 */
#include "itemeditor.h"

#include "U_NotaEntradaRotinas.h"
#include "itemnovosql.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

namespace items {

// The header context and the generation are kept as references, so both must outlive the editor.
ItemEditor::ItemEditor(header::HeaderContext &context, const ItemGeneration &generation,
                       QWidget *owner)
    : TF_DetailGrid2(owner, generation.formName), m_header(context), m_generation(generation)
{
    setCaption(QStringLiteral("Detalhes Item Entrada"));
    DS_Item_Entrada = context.dataSource(QStringLiteral("DS_Item_Entrada"));
    declareDataSets();
    buildControls();
    // The wiring steps come after buildControls because handlers and cached pointers need existing
    // controls; searched earlier, they would not be found.
    wireLifecycle();
    wireMaterial();
    wireValores();
    wireSituacao();
    wireSituacaoCampo();
    wireIva();
    wireCfop();
    wireIcms();
    wireDifal();
    wirePaginas();
    wireLocalizacao();
    wireDistribuicao();
    wireRemessa();
    wireDesconto();
    wireTributos();
    wireLiberacao();
    wirePatrimonio();
    wireLote();
    wireCiap();
    wireImportacao();
    wirePrevidencia();
    resize(1000, 600);
    onShow = [this] { FormShow(); };
}

// The destroy handler has to run in this body: once a base class destructor starts, this class's
// members are already gone.
ItemEditor::~ItemEditor()
{
    // FormDestroy reads the editor's own members.
    runDestroy();
}

// Returns true whenever it returns; a missing document or discount edit is reported by an
// exception, before anything is changed.
bool ItemEditor::configurarCampoDesconto(double sequencial_item_entrada, double desconto_item,
                                         const QString &gravar_valor)
{
    ui::DBEdit *DBEdit8 = m_header.noteDiscountEdit();
    db::Query *nota = m_header.documento();
    if (!DBEdit8 || !nota)
        throw db::UsageError(
            QStringLiteral("O cabeçalho não tem o documento ou o desconto da nota"));
    // A null sum converts to 0, so a document without stored discounts counts as having none.
    const double soma =
        nota->database()
            .value(items::sql::somaDescontoOutrosItens,
                   {{QStringLiteral("sequencial_nota_entrada"),
                     nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()},
                    {QStringLiteral("sequencial_item_entrada"), sequencial_item_entrada}})
            .toDouble();
    // The edited row's new discount (or a deleted row's, negated) counts with the stored ones.
    const double descontoItens = soma + desconto_item;
    // With a stored sum of 30 and desconto_item 12.5 the total is 42.5: the edit is locked and
    // grey, and "S" writes 42.5 into DESCONTOS. A total of 0 frees it.
    const bool semDescontoNosItens = descontoItens == 0;
    DBEdit8->setEnabled(semDescontoNosItens);
    DBEdit8->setColor(semDescontoNosItens ? ui::clWhite : ui::clMenu);
    // Any other flag changes only the edit's state and leaves the document's column alone.
    if (gravar_valor == QLatin1String("S"))
        nota->fieldByName(QStringLiteral("DESCONTOS")).setAsFloat(descontoItens);
    return true;
}

bool ItemEditor::responde(const QString &rotina, const QStringList &argumentos)
{
    // The record is made in one piece: the tax runs make it a dozen times each.
    qsizetype tamanho = rotina.size() + 2;
    // Two extra characters per argument cover the separator, one pair more than needed: GerarBem
    // with "12" and "S" reserves 17 for the 15 of "GerarBem(12, S)".
    for (const QString &a : argumentos)
        tamanho += a.size() + 2;
    QString chamada;
    chamada.reserve(tamanho);
    chamada.append(rotina).append(QLatin1Char('('));
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        if (i > 0)
            chamada.append(QLatin1String(", "));
        chamada.append(argumentos.at(i));
    }
    chamada.append(QLatin1Char(')'));
    chamadas.append(std::move(chamada));
    // The call is already logged here, so a refused one shows in `chamadas` too. The name must
    // match exactly, case included.
    return recusas.isEmpty() || !recusas.contains(rotina);
}

namespace {

/// An edit the header passes by its name: it must be there.
template <class T> T &obrigatorio(T *control, const char *name)
{
    // Runs while the arguments are being evaluated, so a missing control throws before the shared
    // routine is entered.
    if (!control)
        throw db::UsageError(
            QStringLiteral("O editor de itens não tem o controle %1").arg(QLatin1String(name)));
    return *control;
}

} // namespace

bool ItemEditor::ValidaCFOPEntrada(double CFOP)
{
    // The leading :: is essential: without it the name finds this member, which would call itself
    // without end.
    return ::ValidaCFOPEntrada(CFOP);
}

bool ItemEditor::ValidaBaseCreditoCFOP(ui::DBText *descricao, const QVariant &baseCredito,
                                       double CFOP)
{
    // The shared routine takes the CFOP before the credit base, the reverse of this signature.
    // Both are doubles, so swapping them would still compile. A null base goes in as 0.
    return ::ValidaBaseCreditoCFOP(obrigatorio(descricao, "de descrição da base de crédito"), CFOP,
                                   baseCredito.toDouble());
}

bool ItemEditor::ValidaTipoCreditoCFOP(ui::DBText *descricao, const QVariant &tipoCredito,
                                       double CFOP)
{
    return ::ValidaTipoCreditoCFOP(obrigatorio(descricao, "de descrição do tipo de crédito"), CFOP,
                                   tipoCredito.toDouble());
}

bool ItemEditor::ValidaSituacaoICMS(const QString &situacao, int flag, ui::DBEdit *aliquota,
                                    double transferenciaICMS, ui::DBEdit *valor,
                                    ui::DBCheckBox *liberado, const QString &categoria,
                                    double numeroCampo)
{
    // Only flag 1 becomes true; any other number is false. The release box is passed on as a
    // pointer without the presence check the two edits get.
    return ::ValidaSituacaoICMS(situacao, flag == 1, obrigatorio(aliquota, "de alíquota de ICMS"),
                                transferenciaICMS, obrigatorio(valor, "de valor de ICMS"), liberado,
                                categoria, numeroCampo);
}

bool ItemEditor::ValidaSituacaoIPI(const QString &situacao, int flag, ui::DBEdit *aliquota,
                                   ui::DBEdit *valor, ui::DBCheckBox *liberado)
{
    return ::ValidaSituacaoIPI(situacao, flag == 1, obrigatorio(aliquota, "de alíquota de IPI"),
                               obrigatorio(valor, "de valor de IPI"), liberado);
}

bool ItemEditor::ValidaSituacaoPisCofins(const QString &situacao, int flag, ui::DBEdit *aliquotaPis,
                                         ui::DBEdit *valorPis, ui::DBEdit *aliquotaCofins,
                                         ui::DBEdit *valorCofins, ui::DBCheckBox *liberadoPis,
                                         ui::DBCheckBox *liberadoCofins)
{
    // C++ does not fix the order in which arguments are evaluated, so with several edits missing
    // the exception may name any one of them.
    return ::ValidaSituacaoPisCofins(
        situacao, flag == 1, obrigatorio(aliquotaPis, "de alíquota de PIS"),
        obrigatorio(valorPis, "de valor de PIS"),
        obrigatorio(aliquotaCofins, "de alíquota de COFINS"),
        obrigatorio(valorCofins, "de valor de COFINS"), liberadoPis, liberadoCofins);
}

bool ItemEditor::ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor)
{
    return ::ValidaPisCofinsPessoaFisica(situacao, fornecedor);
}

} // namespace items
