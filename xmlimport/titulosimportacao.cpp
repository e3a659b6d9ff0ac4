// The payables of an import: each row of the payables grid, in due-date order, becomes a title of
// the new invoice or links the advance the user accepted when the document was loaded.
#include "deparaform.h"
#include "gravacaoimportacao.h"
#include "titulosimportacaosql.h"

#include <invoice/header/payables/titulossql.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>

namespace xmlimport {

namespace {

namespace tsql = titulosimportacaosql;
namespace hsql = header::titulossql;

/// The step's statements, each text made once.
struct Textos
{
    QString empresaLocal = QString::fromUtf8(hsql::EmpresaLocalCobranca);
    QString vincula = QString::fromUtf8(tsql::VinculaAdiantamento);
    QString pago = QString::fromUtf8(hsql::ValorVinculadoSemImpostoRetido);
    QString insere = QString::fromUtf8(tsql::InsereTitulo);
    QString custo = QString::fromUtf8(hsql::GeraCustoTitulo);
    QString custoAprovando = QString::fromUtf8(hsql::GeraCustoTituloAprovando);
};
const Textos &textos()
{
    static const Textos t;
    return t;
}

/// The user's local company for the invoice's company: the collection parameter's, else the
/// company itself.
QVariant empresaLocal(Gravacao &g)
{
    if (const auto linha = g.database.optionalRow(
            textos().empresaLocal, {{QStringLiteral("codigo_empresa"), g.codigoEmpresa}})) {
        const QVariant local = linha->value(QStringLiteral("codigo_empresa_local"));
        if (!local.isNull())
            return local;
    }
    return g.codigoEmpresa;
}

/// The fields of a payables row, looked up once.
struct CamposTitulo
{
    explicit CamposTitulo(const db::Query &t)
        : fornecedor(t.fieldByName(QStringLiteral("Fornecedor")).index()),
          vencimento(t.fieldByName(QStringLiteral("DataVencimento")).index()),
          valor(t.fieldByName(QStringLiteral("Valor")).index()),
          aprovado(t.fieldByName(QStringLiteral("Aprovado")).index()),
          adiantamento(t.fieldByName(QStringLiteral("Adiantamento")).index()),
          sequencialTitulo(t.fieldByName(QStringLiteral("SequencialTitulo")).index())
    {}
    int fornecedor, vencimento, valor, aprovado, adiantamento, sequencialTitulo;
};

void verificaFornecedorAtivo(const Gravacao &g, const QVariant &fornecedor)
{
    const QVariant entidade =
        BuscaValor(QStringLiteral("norva_mat.fornecedor"), QStringLiteral("id_entidade"),
                   QStringLiteral("codigo_fornecedor"), fornecedor);
    if (EntidadeAtiva(entidade.toDouble()) == 0)
        throw shell::Error(g.nNF + QStringLiteral(" - Atenção! Esse Fornecedor encontra-se "
                                                  "inativado no Sistema. Verificar o Cadastro de "
                                                  "Entidades! "));
}

/// The accepted advance linked to the invoice, then the two stops on what is already paid
/// against the invoice.
void vinculaAdiantamento(const Gravacao &g, const QVariant &titulo)
{
    const db::Binds chaves = {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                              {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), titulo}};
    g.database.exec(textos().vincula, chaves);
    const double pago =
        g.database.value(textos().pago, {{QStringLiteral("sequencial_nota_entrada"), g.nota}})
            .toDouble();
    if (pago == 0 && g.nValotTotalNF == 0)
        throw shell::Error(g.nNF + QStringLiteral("Atenção! Não é possível adicionar título, pois "
                                                  "o valor total da nota é igual a zero!"));
    if (pago > g.nValotTotalNF)
        throw shell::Error(g.nNF + QStringLiteral("Atenção! Não é possível adicionar título, pois "
                                                  "a somatória dos títulos é superior ao valor "
                                                  "total da nota!"));
}

} // namespace

void gravaTitulos(Gravacao &g)
{
    db::Query *titulos = g.form.RxMTitulos;
    postaEmEdicao(*titulos);
    const QVariant local = empresaLocal(g);
    static_cast<db::MemoryTable *>(titulos)->setSortFields(QStringLiteral("DataVencimento"));

    const CamposTitulo c(*titulos);
    const QString serie = g.numeroNota + QLatin1Char('-');
    // Nothing the save writes changes a supplier: each one asked once (a refusal ends it).
    QVariantList fornecedoresAceitos;
    for (int linha = 0; linha < titulos->rowCount(); ++linha) {
        const QVariant fornecedor = titulos->valueAt(linha, c.fornecedor);
        if (!fornecedoresAceitos.contains(fornecedor)) {
            verificaFornecedorAtivo(g, fornecedor);
            fornecedoresAceitos << fornecedor;
        }

        if (titulos->displayTextAt(linha, c.adiantamento) == QLatin1String("1")) {
            // The advance keeps its own distribution and approval: the cost and approval block
            // is for the titles the import creates.
            vinculaAdiantamento(g, titulos->valueAt(linha, c.sequencialTitulo));
            continue;
        }

        const double chave = ProximoSequencial(QStringLiteral("NORVA_FIN.SQ_TITULO_PAGAR"));
        const QVariant vencimento = titulos->valueAt(linha, c.vencimento);
        g.database.exec(
            textos().insere,
            {{QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave},
             {QStringLiteral("CODIGO_FORNECEDOR"), fornecedor},
             {QStringLiteral("DATA_EMISSAO"), g.dataEntrada},
             {QStringLiteral("DATA_VENCIMENTO"), vencimento},
             {QStringLiteral("VALOR"), valorExibido(titulos->displayTextAt(linha, c.valor))},
             {QStringLiteral("NUMERO_TITULO"), serie + QString::number(linha + 1)},
             {QStringLiteral("CODIGO_EMPRESA"), g.codigoEmpresa},
             {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
             {QStringLiteral("CODIGO_EMPRESA_LOCAL"), local}});

        const bool aprovado = titulos->displayTextAt(linha, c.aprovado) == QLatin1String("1");
        g.database.runBlock(aprovado ? textos().custoAprovando : textos().custo,
                            db::Binds{{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                                      {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave}});
    }
}

} // namespace xmlimport
