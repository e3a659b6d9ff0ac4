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

std::function<void()> pedeLeiturasTitulos(Gravacao &g, db::Batch &lote)
{
    db::Query *titulos = g.form.RxMTitulos;
    postaEmEdicao(*titulos);
    static_cast<db::MemoryTable *>(titulos)->setSortFields(QStringLiteral("DataVencimento"));
    if (titulos->rowCount() == 0)
        return [&g] { g.leiturasTitulos.emplace(); };
    // The user's local company, the state of each supplier (nothing the save writes changes a
    // supplier) and the keys of the titles created.
    const CamposTitulo c(*titulos);
    QVariantList fornecedores;
    int criados = 0;
    for (int linha = 0; linha < titulos->rowCount(); ++linha) {
        if (const QVariant f = titulos->valueAt(linha, c.fornecedor); !fornecedores.contains(f))
            fornecedores << f;
        criados += titulos->displayTextAt(linha, c.adiantamento) == QLatin1String("1") ? 0 : 1;
    }
    const int empresaLocal =
        lote.add(textos().empresaLocal, {{QStringLiteral("codigo_empresa"), g.codigoEmpresa}});
    std::vector<int> estados;
    for (const QVariant &f : fornecedores)
        estados.push_back(
            lote.add(textos().ativaDoFornecedor, {{QStringLiteral("CODIGO_FORNECEDOR"), f}}));
    const int chaves =
        criados > 0 ? lote.add(textos().chaves, {{QStringLiteral("QUANTOS"), criados}}) : -1;
    return [&g, &lote, fornecedores, empresaLocal, estados, chaves] {
        LeiturasTitulos l;
        // the collection parameter's local company, else the company itself
        l.empresaLocal = g.codigoEmpresa;
        if (const auto linha = lote.optionalRow(empresaLocal))
            if (const QVariant v = linha->value(QStringLiteral("codigo_empresa_local"));
                !v.isNull())
                l.empresaLocal = v;
        l.fornecedores = fornecedores;
        for (const int estado : estados)
            l.ativas << lote.column(estado).value(0);
        if (chaves >= 0)
            l.chaves = lote.column(chaves);
        g.leiturasTitulos = std::move(l);
    };
}

void gravaTitulosEm(Gravacao &g, std::optional<db::Batch> &depois)
{
    if (!g.leiturasTitulos) {
        db::Batch leituras(g.database);
        const std::function<void()> guarda = pedeLeiturasTitulos(g, leituras);
        leituras.run();
        guarda();
    }
    const LeiturasTitulos &l = *g.leiturasTitulos;
    db::Query *titulos = g.form.RxMTitulos;
    if (titulos->rowCount() == 0)
        return;
    const CamposTitulo c(*titulos);

    // The titles, their cost blocks and the advances' links in one round trip, but for the
    // amount paid after each advance, which is checked before the rows after it: with an
    // advance the step sends its own batches.
    const QString serie = g.numeroNota + QLatin1Char('-');
    bool comAdiantamento = false;
    for (int linha = 0; linha < titulos->rowCount(); ++linha)
        comAdiantamento =
            comAdiantamento || titulos->displayTextAt(linha, c.adiantamento) == QLatin1String("1");
    // The writes of the steps before go first: before the advances' own batches, and before a
    // supplier's refusal (met before any title is sent).
    const auto enviaAnteriores = [&g, &depois] {
        if (depois && !depois->isEmpty()) {
            depois->run();
            depois.emplace(g.database);
        }
    };
    if (!comAdiantamento) {
        QVariantList vistos;
        for (int linha = 0; linha < titulos->rowCount(); ++linha)
            if (const QVariant f = titulos->valueAt(linha, c.fornecedor); !vistos.contains(f)) {
                vistos << f;
                try {
                    verificaFornecedorAtivo(g, l.ativas.value(l.fornecedores.indexOf(f)));
                } catch (...) {
                    enviaAnteriores();
                    throw;
                }
            }
    } else {
        enviaAnteriores();
    }
    if (!depois)
        depois.emplace(g.database);
    std::optional<db::Batch> proprio;
    if (comAdiantamento)
        proprio.emplace(g.database);
    db::Batch *escrita = comAdiantamento ? &*proprio : &*depois;
    QVariantList aceitos;
    qsizetype proxima = 0;
    for (int linha = 0; linha < titulos->rowCount(); ++linha) {
        const QVariant fornecedor = titulos->valueAt(linha, c.fornecedor);
        if (!aceitos.contains(fornecedor)) {
            verificaFornecedorAtivo(g, l.ativas.value(l.fornecedores.indexOf(fornecedor)));
            aceitos << fornecedor;
        }

        if (titulos->displayTextAt(linha, c.adiantamento) == QLatin1String("1")) {
            // The advance keeps its own distribution and approval: the cost and approval block
            // is for the titles the import creates.
            const int pago =
                pedeAdiantamento(g, *proprio, titulos->valueAt(linha, c.sequencialTitulo));
            proprio->run();
            verificaPago(g, proprio->value(pago).toDouble());
            proprio.emplace(g.database);
            continue;
        }

        const QVariant chave = l.chaves.value(proxima++);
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
             {QStringLiteral("CODIGO_EMPRESA_LOCAL"), l.empresaLocal}});

        const bool aprovado = titulos->displayTextAt(linha, c.aprovado) == QLatin1String("1");
        escrita->addBlock(aprovado ? textos().custoAprovando : textos().custo,
                          {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), g.nota},
                           {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave}});
    }
    if (proprio)
        proprio->run();
}

void gravaTitulos(Gravacao &g)
{
    std::optional<db::Batch> escrita;
    gravaTitulosEm(g, escrita);
    if (escrita)
        escrita->run();
}

} // namespace xmlimport
