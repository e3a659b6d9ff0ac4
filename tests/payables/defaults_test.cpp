// What a new title holds after its insert: the company of the search settings or the session's,
// the local company of the parameters, the first species the user may use, the invoice of the
// header editors (the unified one prevailing) and the server's date as its issue date.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/dblookupcombobox.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using payablestest::HeaderStandIn;
using payablestest::PayablesTest;

// The tests on a new title follow one order: change the data or the session, create the host, open
// the query, insert, and read the unsaved row. v and s read the current row of the host's title
// query, so they need that insert to have happened.
class Defaults : public PayablesTest
{
protected:
    QVariant v(const char *campo)
    {
        return host->tituloPagar()->fieldByName(QString::fromLatin1(campo)).value();
    }
    QString s(const char *campo) { return v(campo).toString(); }
    void sessao(int empresa)
    {
        // The company belongs to the database session and stays set until the next call, so it is
        // set before criaHost in each case.
        database->exec(QStringLiteral("CALL pkg_norva.set_empresa(%1)").arg(empresa));
    }
};

TEST_F(Defaults, TheCompanyListHoldsThePermittedCompaniesAndAllOfThem)
{
    criaHost();
    QStringList rows;
    db::Query &q = *host->Q_Empresa;
    for (q.first(); !q.eof(); q.next())
        rows << q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString() + QLatin1Char('|') +
                    q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    // The whole list is compared in order, so a company beyond the permitted ones would fail it as
    // an extra row; the row for all companies comes last, with key 0.
    EXPECT_EQ(rows,
              QStringList({QStringLiteral("1|(01) EMPRESA UM"),
                           QStringLiteral("2|(02) EMPRESA DOIS"), QStringLiteral("0|<Todas>")}));
}

TEST_F(Defaults, CompanyAndLocalCompanyOfANewTitle)
{
    struct Case
    {
        const char *what;
        int lista;  // the company list's row
        int sessao; // the session's company
        const char *parametros;
        int empresa, local;
    };
    // Key 0 in the list hands the choice to the session's company, while key 2 wins over session
    // company 1. The local company is the parameters' 2 until the fourth row nulls it and the
    // fifth deletes the parameters; then it is 1, the title's own company in those rows. These
    // changes stay for the rows after them, so the order of the table matters.
    const Case cases[] = {
        {"\"<Todas>\": the session's company", 0, 1, nullptr, 1, 2},
        {"\"<Todas>\" in another session company", 0, 2, nullptr, 2, 2},
        {"a company of the list", 2, 1, nullptr, 2, 2},
        {"empty local company in the parameters", 0, 1,
         "UPDATE norva_fin.parametros SET codigo_empresa_local_tit_pagar = NULL", 1, 1},
        {"no parameters row", 0, 1, "DELETE FROM norva_fin.parametros", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.parametros)
            exec(QString::fromLatin1(c.parametros));
        sessao(c.sessao);
        criaHost();
        host->Combo_Empresa->setKeyValue(c.lista);
        abre(1);
        host->tituloPagar()->insert();
        EXPECT_EQ(v("CODIGO_EMPRESA").toInt(), c.empresa);
        EXPECT_EQ(v("CODIGO_EMPRESA_LOCAL").toInt(), c.local);
        EXPECT_EQ(s("RAZAO_SOCIAL_EMPRESA"),
                  c.empresa == 1 ? QStringLiteral("EMPRESA UM") : QStringLiteral("EMPRESA DOIS"));
        EXPECT_EQ(s("RAZAO_SOCIAL_LOCAL"),
                  c.local == 1 ? QStringLiteral("EMPRESA UM") : QStringLiteral("EMPRESA DOIS"));
    }
}

TEST_F(Defaults, TheFirstSpeciesTheUserMayUse)
{
    struct Case
    {
        const char *permitidas; // the user's species keys
        int chave;
        const char *codigo, *descricao;
    };
    // Each row takes the lowest key away from the list above it, and the default moves on to the
    // next: 10, 11, 12. With no species permitted the columns are expected to read as 0 and empty
    // text, which is also what a null converts to.
    const Case cases[] = {
        {"10, 11, 12", 10, "DUP", "DUPLICATA"},
        {"11, 12", 11, "TIT", "TITULO"},
        {"12", 12, "BOL", "BOLETO"},
        {nullptr, 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chave);
        // The list of the previous case has to go, or key 10 would still be permitted in the
        // second.
        exec(QStringLiteral("DELETE FROM norva_fin.especie_titulo_usuario"));
        // With no keys nothing is inserted, since PostgreSQL cannot tell the type of an empty
        // ARRAY[].
        if (c.permitidas)
            exec(QStringLiteral("INSERT INTO norva_fin.especie_titulo_usuario (id_especie_titulo, "
                                "usuario) SELECT k, {USER} FROM unnest(ARRAY[%1]) k")
                     .arg(QString::fromLatin1(c.permitidas)));
        criaHost();
        abre(1);
        host->tituloPagar()->insert();
        EXPECT_EQ(v("SEQUENCIAL_ESPECIE_TITULO").toInt(), c.chave);
        EXPECT_EQ(s("CODIGO_ESPECIE"), QString::fromLatin1(c.codigo));
        EXPECT_EQ(s("DESCRICAO_ESPECIE_TITULO"), QString::fromLatin1(c.descricao));
    }
}

TEST_F(Defaults, TheFixedDefaultsOfANewTitle)
{
    criaHost();
    abre(1);
    host->tituloPagar()->insert();
    // The key is already there before the title is saved.
    EXPECT_GT(v("SEQUENCIAL_TITULO_PAGAR").toDouble(), 0);
    EXPECT_EQ(s("ORIGEM"), QStringLiteral("D"));
    EXPECT_EQ(s("USUARIO_CRIACAO"), usuario);
    EXPECT_EQ(s("MODALIDADE_PAGAMENTO"), QStringLiteral("00"));
    EXPECT_EQ(s("TIPO_DESCONTO"), QStringLiteral("P"));
    EXPECT_EQ(s("DESC_TIPO_DESCONTO"), QStringLiteral("%"));
    EXPECT_EQ(v("CODIGO_INDICE").toInt(), 1);
    EXPECT_EQ(s("DESCRICAO_INDICE"), QStringLiteral("REAL"));
    for (const char *zero :
         {"VALOR", "VALOR_PAGO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA", "MORA_DIARIA",
          "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
          "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"}) {
        // Null is tested apart because a null QVariant also converts to 0 and would pass the
        // comparison below.
        EXPECT_FALSE(v(zero).isNull()) << zero;
        EXPECT_EQ(v(zero).toDouble(), 0) << zero;
    }
    EXPECT_EQ(host->tituloPagar()->fieldByName(QStringLiteral("MULTA")).displayFormat(),
              QStringLiteral(",0.00"));
    EXPECT_EQ(v("DATA_EMISSAO").toDateTime(), QDateTime(hoje(), QTime(0, 0)));
    EXPECT_TRUE(v("SEQUENCIAL_NOTA_ENTRADA").isNull());
}

TEST_F(Defaults, TheInvoiceOfTheHeaderEditorsTheUnifiedOnePrevailing)
{
    // Category 7 leads to species 11 and company 2's parameters to species 12, while a title
    // without an invoice gets 10, so the species in the result shows which path was taken.
    exec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "sequencial_especie_titulo) VALUES (7, 'COMPRAS', 11);"
        "INSERT INTO norva_mat.parametro_materiais (codigo_empresa, sequencial_especie_default) "
        "VALUES (2, 12)"));
    const HeaderStandIn::Nota classica{
        501, 1, 100, {}, QDate(2026, 3, 2), 1500.5, QStringLiteral("000123"), QStringLiteral("NF"),
        7};
    // no supplier: the customer's code; no category: the species of the company's parameters
    const HeaderStandIn::Nota unificada{
        502, 2, {}, 103, QDate(2026, 3, 3), 80, QStringLiteral("456"), QStringLiteral("NF"), {}};
    struct Case
    {
        const char *what;
        bool comClassica, comUnificada;
        std::optional<HeaderStandIn::Nota> nota;
        int especie;
        const char *fornecedor;
    };
    // Both headers at once expect exactly what the unified one gives alone; the classic invoice's
    // values, such as supplier 100 and species 11, must not come through.
    const Case cases[] = {
        {"no header", false, false, std::nullopt, 10, ""},
        {"the classic header", true, false, classica, 11, "FORNECEDOR ATIVO"},
        {"the unified header", false, true, unificada, 12, "FAVORECIDO COM CONTA"},
        {"both headers", true, true, unificada, 12, "FAVORECIDO COM CONTA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<HeaderStandIn> a, b;
        if (c.comClassica)
            a = std::make_unique<HeaderStandIn>(QStringLiteral("F_Nota_Entrada_Detalhe"), classica);
        if (c.comUnificada)
            b = std::make_unique<HeaderStandIn>(QStringLiteral("F_Nota_Entrada_Detalhe_Novo"),
                                                unificada);
        criaHost();
        abre(1);
        host->tituloPagar()->insert();
        EXPECT_EQ(v("SEQUENCIAL_ESPECIE_TITULO").toInt(), c.especie);
        EXPECT_EQ(s("RAZAO_SOCIAL_FORNECEDOR"), QString::fromLatin1(c.fornecedor));
        // the issue date is the server's date, whatever the invoice's entry date
        EXPECT_EQ(v("DATA_EMISSAO").toDateTime(), QDateTime(hoje(), QTime(0, 0)));
        if (!c.nota) {
            EXPECT_EQ(s("ORIGEM"), QStringLiteral("D"));
            EXPECT_TRUE(v("SEQUENCIAL_NOTA_ENTRADA").isNull());
            continue;
        }
        const HeaderStandIn::Nota &n = *c.nota;
        EXPECT_EQ(s("ORIGEM"), QStringLiteral("M"));
        EXPECT_EQ(v("SEQUENCIAL_NOTA_ENTRADA").toDouble(), n.sequencial);
        EXPECT_EQ(v("CODIGO_EMPRESA").toDouble(), n.empresa);
        EXPECT_EQ(v("CODIGO_FORNECEDOR").toDouble(),
                  (n.fornecedor.isNull() ? n.cliente : n.fornecedor).toDouble());
        EXPECT_EQ(v("VALOR").toDouble(), n.valor);
        EXPECT_EQ(s("NUMERO_TITULO"), n.numero);
        // The bank's number passes through an integer and loses its leading zeros: "000123"
        // becomes "123", while NUMERO_TITULO keeps the six characters.
        EXPECT_EQ(s("NUMERO_TITULO_BANCO"), QString::number(n.numero.toInt()));
    }
}

} // namespace
