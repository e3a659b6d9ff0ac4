// The payables of an import: each row of the payables grid, in due-date order, becomes a title of
// the new invoice or links the advance the user accepted when the document was loaded.
#include "deparaform.h"
#include "gravacaoimportacao.h"
#include "titulosimportacaosql.h"

#include <invoice/header/payables/titulossql.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/batch.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>

#include <optional>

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
    QString ativaDoFornecedor = QString::fromUtf8(tsql::AtivaDoFornecedor);
    QString chaves = QString::fromUtf8(tsql::ChavesTitulos);
};
const Textos &textos()
{
    static const Textos t;
    return t;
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

void verificaFornecedorAtivo(const Gravacao &g, const QVariant &ativa)
{
    if (entidadeAtiva(ativa) == 0)
        throw shell::Error(g.nNF + QStringLiteral(" - Atenção! Esse Fornecedor encontra-se "
                                                  "inativado no Sistema. Verificar o Cadastro de "
                                                  "Entidades! "));
}

/// The accepted advance linked to the invoice, and the amount then paid against it, added to
/// lote; verificaPago checks that amount once the batch ran.
int pedeAdiantamento(const Gravacao &g, db::Batch &lote, const QVariant &titulo)
{
    lote.add(textos().vincula, {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                                {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), titulo}});
    return lote.add(textos().pago, {{QStringLiteral("sequencial_nota_entrada"), g.nota}});
}

/// The two stops on what is already paid against the invoice.
void verificaPago(const Gravacao &g, double pago)
{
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
    static_cast<db::MemoryTable *>(titulos)->setSortFields(QStringLiteral("DataVencimento"));
    if (titulos->rowCount() == 0)
        return;

    const CamposTitulo c(*titulos);
    const auto adiantamento = [&](int linha) {
        return titulos->displayTextAt(linha, c.adiantamento) == QLatin1String("1");
    };
    // Read together: the user's local company, the state of each supplier (nothing the save
    // writes changes a supplier) and the keys of the titles created.
    QVariantList fornecedores;
    int criados = 0;
    for (int linha = 0; linha < titulos->rowCount(); ++linha) {
        if (const QVariant f = titulos->valueAt(linha, c.fornecedor); !fornecedores.contains(f))
            fornecedores << f;
        criados += adiantamento(linha) ? 0 : 1;
    }
    db::Batch leituras(g.database);
    const int empresaLocal =
        leituras.add(textos().empresaLocal, {{QStringLiteral("codigo_empresa"), g.codigoEmpresa}});
    std::vector<int> estados;
    for (const QVariant &f : fornecedores)
        estados.push_back(
            leituras.add(textos().ativaDoFornecedor, {{QStringLiteral("CODIGO_FORNECEDOR"), f}}));
    const int chaves =
        criados > 0 ? leituras.add(textos().chaves, {{QStringLiteral("QUANTOS"), criados}}) : -1;
    leituras.run();
    // the collection parameter's local company, else the company itself
    QVariant local = g.codigoEmpresa;
    if (const auto linha = leituras.optionalRow(empresaLocal))
        if (const QVariant v = linha->value(QStringLiteral("codigo_empresa_local")); !v.isNull())
            local = v;
    const QVariantList novas = chaves >= 0 ? leituras.column(chaves) : QVariantList();

    // The titles, their cost blocks and the advances' links in one round trip, but for the
    // amount paid after each advance, which is checked before the rows after it.
    const QString serie = g.numeroNota + QLatin1Char('-');
    std::optional<db::Batch> escrita(std::in_place, g.database);
    QVariantList aceitos;
    qsizetype proxima = 0;
    for (int linha = 0; linha < titulos->rowCount(); ++linha) {
        const QVariant fornecedor = titulos->valueAt(linha, c.fornecedor);
        if (!aceitos.contains(fornecedor)) {
            verificaFornecedorAtivo(
                g, leituras.column(estados[size_t(fornecedores.indexOf(fornecedor))]).value(0));
            aceitos << fornecedor;
        }

        if (adiantamento(linha)) {
            // The advance keeps its own distribution and approval: the cost and approval block
            // is for the titles the import creates.
            const int pago =
                pedeAdiantamento(g, *escrita, titulos->valueAt(linha, c.sequencialTitulo));
            escrita->run();
            verificaPago(g, escrita->value(pago).toDouble());
            escrita.emplace(g.database);
            continue;
        }

        const QVariant chave = novas.value(proxima++);
        escrita->add(
            textos().insere,
            {{QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave},
             {QStringLiteral("CODIGO_FORNECEDOR"), fornecedor},
             {QStringLiteral("DATA_EMISSAO"), g.dataEntrada},
             {QStringLiteral("DATA_VENCIMENTO"), titulos->valueAt(linha, c.vencimento)},
             {QStringLiteral("VALOR"), valorExibido(titulos->displayTextAt(linha, c.valor))},
             {QStringLiteral("NUMERO_TITULO"), serie + QString::number(linha + 1)},
             {QStringLiteral("CODIGO_EMPRESA"), g.codigoEmpresa},
             {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
             {QStringLiteral("CODIGO_EMPRESA_LOCAL"), local}});

        const bool aprovado = titulos->displayTextAt(linha, c.aprovado) == QLatin1String("1");
        escrita->addBlock(aprovado ? textos().custoAprovando : textos().custo,
                          {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                           {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave}});
    }
    escrita->run();
}

} // namespace xmlimport
