// The stand-in database: numeric columns with their precision. The demo database as the scripts
// make it (db/build database NAME --demo): names in upper case, tax ids and access keys whose check
// digits the module's own routines accept, each key agreeing with its document, items with their
// purchase quantity and unit, a demo user who
// sees the customer-return category, sequences past every key the demo gave by hand, and a desk
// that opens on today's destined documents.
#include "fixture.h"

#include <invoice/browse/U_Nota_Entrada_Novo.h>

#include <shell/Rotinas.h>
#include <shell/U_NORVA_Texto.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

class DemoData : public tests::OnDemoDatabase<::testing::Test>
{
protected:
    void SetUp() override { m_db = tests::openDatabase(demoName()); }

    // Every row of a statement, its columns joined by "|".
    QStringList rows(const QString &sql)
    {
        db::Query q(*m_db);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList columns;
            for (int i = 0; i < q.fieldCount(); ++i)
                columns << q.field(i).asString();
            out << columns.join(QLatin1Char('|'));
        }
        return out;
    }

    std::unique_ptr<db::Database> m_db;
};

// The rows a check refuses, each with the check's message, joined by ";" (empty: none refused).
QString refusedRows(const QStringList &rows,
                    const std::function<QString(const QStringList &columns)> &check)
{
    QStringList refused;
    for (const QString &row : rows)
        if (const QString message = check(row.split(QLatin1Char('|'))); !message.isEmpty())
            refused << row + QStringLiteral(": ") + message;
    return refused.join(QLatin1Char(';'));
}

bool taxIdIsValid(const QString &id)
{
    // CNPJ: weights 2 to 9 from the right; CPF: 2 to 11. Both digits by modulus 11.
    const int maiorPeso = id.size() == 14 ? 9 : 11;
    if (id.size() != 14 && id.size() != 11)
        return false;
    const QString first = DigitoModulo11(id.left(id.size() - 2), maiorPeso, false);
    const QString second = DigitoModulo11(id.left(id.size() - 2) + first, maiorPeso, false);
    return id.right(2) == first + second;
}

TEST_F(DemoData, TaxIdsHaveValidCheckDigits)
{
    const QStringList ids = rows(QStringLiteral(
        "SELECT 'empresa ' || codigo_empresa, cnpj FROM norva_fis.empresa "
        "UNION ALL SELECT 'fornecedor ' || codigo_fornecedor, cgc FROM norva_mat.fornecedor "
        "UNION ALL SELECT 'cliente ' || codigo_cliente, cgc FROM norva_fin.cliente "
        "UNION ALL SELECT 'entidade ' || codigo_entidade, cpf_cnpj FROM norva_ven.entidade "
        "UNION ALL SELECT 'destinada ' || nnf, cnpj_emitente FROM norva_fis.mde_consultaretorno"));
    EXPECT_GE(ids.size(), 12);
    EXPECT_EQ(refusedRows(ids,
                          [](const QStringList &c) {
                              return taxIdIsValid(c[1]) ? QString() : QStringLiteral("inválido");
                          }),
              QString());
}

TEST_F(DemoData, AccessKeysHaveValidCheckDigitsAndAgreeWithTheirDocuments)
{
    const QStringList keys = rows(QStringLiteral(
        "SELECT 'nota ' || nota_entrada, chave_acesso_nfe FROM norva_mat.nota_entrada WHERE "
        "chave_acesso_nfe IS NOT NULL "
        "UNION ALL SELECT 'destinada ' || nnf, chave FROM norva_fis.mde_consultaretorno "
        "UNION ALL SELECT 'manifesto ' || evento, chave_acesso FROM norva_nfe.historico_manifesto "
        "UNION ALL SELECT 'multicte ' || cte_numero, cte_chave_acesso FROM "
        "norva_ven.item_multicte"));
    EXPECT_GE(keys.size(), 19);
    EXPECT_EQ(refusedRows(keys,
                          [](const QStringList &c) {
                              QString mensagens;
                              ValidaChaveAcesso(c[1], 0, QString(), mensagens);
                              return mensagens.simplified();
                          }),
              QString());

    // Each document's key names its state, emission month, issuer (a CPF padded to 14), model,
    // series and number, as the header's key check compares them.
    const QStringList documents = rows(QStringLiteral(
        "SELECT n.chave_acesso_nfe, f.uf, f.cgc, e.cnpj, n.nota_entrada, n.serie, m.codigo, "
        "       to_char(n.data_emissao, 'YYYY-MM-DD') "
        "  FROM norva_mat.nota_entrada n JOIN norva_mat.fornecedor f ON f.codigo_fornecedor = "
        "n.codigo_fornecedor "
        "  JOIN norva_fis.empresa e ON e.codigo_empresa = n.codigo_empresa "
        "  JOIN norva_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = "
        "n.id_modelo_documento_efd"));
    EXPECT_GE(documents.size(), 12);
    const QHash<QString, int> ibge{
        {QStringLiteral("MS"), 50}, {QStringLiteral("MT"), 51}, {QStringLiteral("SP"), 35}};
    EXPECT_EQ(refusedRows(documents,
                          [&ibge](const QStringList &c) {
                              QString mensagens;
                              ValidaChaveAcesso(c[0], ibge.value(c[1]), c[2], mensagens, c[3],
                                                c[4].toInt(), c[5].toInt(), c[6].toInt(),
                                                QDate::fromString(c[7], Qt::ISODate));
                              return mensagens.simplified();
                          }),
              QString());
}

TEST_F(DemoData, NamesAreInUpperCase)
{
    const QStringList names =
        rows(QStringLiteral("SELECT razao_social FROM norva_fis.empresa UNION ALL SELECT "
                            "razao_social FROM norva_mat.fornecedor "
                            "UNION ALL SELECT razao_social FROM norva_fin.cliente UNION ALL SELECT "
                            "nome FROM norva_ven.entidade "
                            "UNION ALL SELECT nome_emitente FROM norva_fis.mde_consultaretorno "
                            "WHERE nome_emitente IS NOT NULL "
                            "UNION ALL SELECT descricao FROM norva_mat.categoria_nota_entrada"));
    EXPECT_EQ(refusedRows(names,
                          [](const QStringList &c) {
                              return c[0] == c[0].toUpper() ? QString()
                                                            : QStringLiteral("minúsculas");
                          }),
              QString());
}

TEST_F(DemoData, DemoUserSeesTheCustomerReturnCategory)
{
    // The list's category rule: a flag of 0 opens it to all, a flag of 1 to the users given it
    // (the return with occurrence reports is open to all).
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT t.descricao FROM norva_mat.categoria_nota_entrada t WHERE t.devolucao = 1 "
            "   AND (t.utiliza_permissao_usuario = 0 OR (t.utiliza_permissao_usuario = 1 AND "
            "EXISTS ("
            "        SELECT 1 FROM norva_mat.categoria_entrada_usuario u "
            "         WHERE u.sequencial_categoria_entrada = t.sequencial_categoria_entrada AND "
            "u.usuario = 'MARIA'))) ORDER BY t.sequencial_categoria_entrada")),
        (QStringList{QStringLiteral("DEVOLUÇÃO DE VENDA"),
                     QStringLiteral("DEVOLUÇÃO DE VENDA COM BOLETIM DE OCORRÊNCIA")}));
}

// Each material an item may take has what the item editor completes from it: its own unit
// described, among its units at factor 1, every unit of it described with a factor, and an active
// stock row in a warehouse of each company.
TEST_F(DemoData, MaterialsCarryTheirUnitsFactorsAndWarehouses)
{
    const QStringList incomplete = rows(QStringLiteral(
        "SELECT m.codigo_material, concat_ws(' ',"
        "  CASE WHEN NOT EXISTS (SELECT 1 FROM norva_mat.unidade_medida u"
        "                         WHERE u.codigo_unidade_medida = m.codigo_unidade_medida)"
        "       THEN 'unidade sem descrição' END,"
        "  CASE WHEN NOT EXISTS (SELECT 1 FROM norva_mat.conversao_unidade c"
        "                         WHERE c.codigo_material = m.codigo_material"
        "                           AND c.unidade_medida_conversao = m.codigo_unidade_medida"
        "                           AND c.fator_conversao = 1 AND c.unidade_default = 1)"
        "       THEN 'sem a própria unidade' END,"
        "  CASE WHEN EXISTS (SELECT 1 FROM norva_mat.conversao_unidade c"
        "                     WHERE c.codigo_material = m.codigo_material"
        "                       AND (coalesce(c.fator_conversao, 0) <= 0 OR NOT EXISTS ("
        "                            SELECT 1 FROM norva_mat.unidade_medida u"
        "                             WHERE u.codigo_unidade_medida = c.unidade_medida_conversao)))"
        "       THEN 'unidade sem fator' END,"
        "  (SELECT string_agg('sem almoxarifado da empresa ' || e.codigo_empresa, ' ')"
        "     FROM norva_fis.empresa e"
        "    WHERE NOT EXISTS (SELECT 1 FROM norva_mat.estoque s JOIN norva_mat.almoxarifado a"
        "                          ON a.codigo_almoxarifado = s.codigo_almoxarifado"
        "                       WHERE s.codigo_material = m.codigo_material AND s.ativo = 1"
        "                         AND a.codigo_empresa = e.codigo_empresa)"
        "      AND m.codigo_material < 8000)) faltas"
        "  FROM norva_mat.material m ORDER BY 1"));
    EXPECT_GE(incomplete.size(), 304);
    EXPECT_EQ(refusedRows(incomplete, [](const QStringList &c) { return c[1]; }), QString());
}

// The demo's items as the item editor writes them: a purchase quantity in a known purchase unit,
// and the stock quantity it gives.
TEST_F(DemoData, ItemsCarryTheirPurchaseQuantityAndUnit)
{
    const QStringList items = rows(QStringLiteral(
        "SELECT n.nota_entrada || '/' || i.codigo_material, concat_ws(' ',"
        "  CASE WHEN coalesce(i.quantidade_conversao, 0) <= 0 THEN 'sem quantidade de compra' END,"
        "  CASE WHEN NOT EXISTS (SELECT 1 FROM norva_mat.unidade_medida u"
        "                         WHERE u.codigo_unidade_medida = i.codigo_unidade_medida)"
        "       THEN 'sem unidade de compra' END,"
        "  CASE WHEN coalesce(i.quantidade_und, 0) <= 0 THEN 'sem quantidade de estoque' END)"
        "  FROM norva_mat.item_entrada i JOIN norva_mat.nota_entrada n"
        "    ON n.sequencial_nota_entrada = i.sequencial_nota_entrada ORDER BY 1"));
    EXPECT_FALSE(items.isEmpty());
    EXPECT_EQ(refusedRows(items, [](const QStringList &c) { return c[1]; }), QString());
}

// A sequence named after a table (sq_<table>) or after a table's one-column key (sq_<x> for
// id_<x> or sequencial_<x>) hands out that key: after the demo load its next value lies past every
// key there, so a row added through it (a supplier code the import learns, say) takes a free key.
// Every sequence of the suite's schemas feeds such a key, but the two whose values are no key.
TEST_F(DemoData, SequencesGoPastTheKeysOfTheirTables)
{
    const QStringList sequencias = rows(QStringLiteral(
        "SELECT q.sequencia, coalesce(q.tabela, '-'), CASE WHEN q.proximo <= q.maior THEN "
        "'atrás de ' || q.maior ELSE 'livre' END FROM ("
        "  SELECT s.schemaname || '.' || s.sequencename sequencia,"
        "         s.schemaname || '.' || t.relname tabela,"
        "         CASE WHEN s.last_value IS NULL THEN s.start_value"
        "              ELSE s.last_value + s.increment_by END proximo,"
        "         CASE WHEN t.relname IS NOT NULL THEN CAST(CAST((xpath('/row/m/text()', "
        "query_to_xml(format('SELECT max(%I) m FROM %I.%I', a.attname, s.schemaname, "
        "t.relname), false, true, '')))[1] AS text) AS numeric) END maior"
        "    FROM pg_sequences s"
        "    JOIN pg_namespace n ON n.nspname = s.schemaname"
        "    LEFT JOIN (pg_class t"
        "               JOIN pg_index i ON i.indrelid = t.oid AND i.indisprimary AND "
        "i.indnatts = 1"
        "               JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = i.indkey[0])"
        "      ON t.relnamespace = n.oid AND t.relkind = 'r'"
        "     AND (t.relname = substr(s.sequencename, 4)"
        "          OR a.attname IN ('id_' || substr(s.sequencename, 4),"
        "                           'sequencial_' || substr(s.sequencename, 4)))"
        "   WHERE s.schemaname LIKE 'norva%') q"
        " WHERE q.tabela IS NULL OR q.proximo <= q.maior ORDER BY 1"));
    // the session's number and the invoice's password are values, not keys
    EXPECT_EQ(sequencias.join(QLatin1Char(';')),
              QStringLiteral("norva.sq_sessao|-|livre;norva_mat.sq_senha_nota|-|livre"));

    // The code a later import learns for the demo's packaging supplier.
    EXPECT_NO_THROW(m_db->exec(QStringLiteral(
        "INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, "
        "codigo_fornecedor, codigo_material, codigo_material_fornecedor) "
        "VALUES (nextval('norva_mat.sq_material_fornecedor'), 103, 6001, '604030')")));
}

// The unified browse as the demo opens it: its desk tab lists the destined documents of today,
// the period it starts on.
class DemoDesk : public tests::OnDemoDatabase<ui::test::ScreenTest>
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase(demoName());
    }
    void TearDown() override
    {
        delete m_browse;
        m_db.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada_Novo *m_browse = nullptr;
};

TEST_F(DemoDesk, TheDefaultPeriodListsTodaysDestinedDocuments)
{
    m_browse = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    ui::test::showAndActivate(m_browse);
    ui::PageControl *pages = m_browse->tsImportacaoXML->pageControl();
    auto *bar = pages->findChild<QTabBar *>();
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->tabRect(pages->indexOf(m_browse->tsImportacaoXML)).center());
    ASSERT_EQ(pages->activePage(), m_browse->tsImportacaoXML);
    db::Query &q = *m_browse->Q_ImportaXML;
    QStringList listed;
    for (int row = 0; row < q.rowCount(); ++row)
        listed << q.valueAt(row, q.fieldByName(QStringLiteral("NNF")).index()).toString();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed.join(QLatin1Char(',')),
              QStringLiteral("5601,5602,7801,7802,7803,7804,7805,7806,7929,9201"));
}

} // namespace

namespace {

// Numbers are stored at the precision of the suite's columns, so an over-long number is refused
// rather than kept rounded: only the session scratch tables and their generic values are unbounded.
TEST(StandInSchema, NumericColumnsCarryAPrecision)
{
    const std::unique_ptr<db::Database> d = tests::openDatabase();
    db::Query q(*d);
    q.setSql(QStringLiteral("SELECT table_schema || '.' || table_name || '.' || column_name FROM "
                            "information_schema.columns "
                            " WHERE data_type = 'numeric' AND numeric_precision IS NULL AND "
                            "table_schema LIKE 'norva%' ESCAPE '' "
                            " ORDER BY 1"));
    q.open();
    QStringList unbounded;
    for (; !q.eof(); q.next())
        unbounded << q.field(0).asString();
    // What the application's login can see (the session tables behind these views are not its).
    EXPECT_EQ(unbounded.join(QLatin1Char(' ')),
              QStringLiteral(
                  "norva.clausula_in.chave norva.clausula_in.numero norva.norva_session.n_value"));
}

} // namespace
