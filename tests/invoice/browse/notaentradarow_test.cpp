// The master row: defaults of a new document, what the update object writes, the after-post
// mark, the deletion guard and the cancellation.
#include "fixture.h"

#include <invoice/browse/cancelanota.h>
#include <invoice/browse/notaentradadataset.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QDate>
#include <gtest/gtest.h>

namespace {

using browse::Generation;
using browse::SituationFlags;
using ui::test::ScriptedDialogs;

// These tests insert, change, delete and cancel documents, so the fixture is loaded again before
// each one instead of once for the suite. Dialogs are answered from a script, with no user
// present.
class NotaEntradaRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        browsetest::loadFixture();
        m_db = tests::openDatabase();
        m_today = m_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                      .toDateTime()
                      .date();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        // The former dialogs are kept so that TearDown can put them back for tests that follow in
        // the same binary.
        m_previous = ui::setDialogs(m_dialogs);
    }
    void TearDown() override
    {
        // The script is checked first, while it is still installed, so an expected message that
        // never came up fails the test that announced it.
        m_dialogs->verifyAllShown();
        ui::setDialogs(m_previous);
    }

    // The list of every situation and company, opened (on one document when key is given).
    void openList(browse::NotaEntradaDataSet &data, double key = 0)
    {
        data.setListParameters(0, SituationFlags::all(), m_today.addDays(-60), m_today);
        // Key 0 means no key, and the list keeps its 60-day range; another value opens that one
        // document whatever its date.
        data.notaEntrada().paramByName(QStringLiteral("CHAVE")).setAsFloat(key);
        data.notaEntrada().open();
    }
    // One save as the record editor does it.
    void save(db::Query &q)
    {
        // The order matters: post() ends the edit, applyUpdates() writes the pending row inside
        // the scope, and commitUpdates() runs only after the scope has committed. An exception on
        // the way skips the later steps, so the row is not marked as saved when the database did
        // not keep it.
        db::SaveScope scope(*m_db);
        q.post();
        q.applyUpdates();
        scope.commit();
        q.commitUpdates();
    }
    QString stored(double key, const QString &columns)
    {
        // CONCAT_WS leaves out NULL values together with their separator, so callers wrap a column
        // that may be NULL in COALESCE(..., 'null'); otherwise the fields after it would move one
        // place. The column list becomes part of the statement text, while the key is bound as a
        // parameter.
        return m_db
            ->value(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = :k")
                        .arg(columns),
                    {{QStringLiteral("k"), key}})
            .toString();
    }

    std::unique_ptr<db::Database> m_db;
    QDate m_today;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<ui::Dialogs> m_previous;
};

// The defaults are read straight from the inserted row, which is cancelled afterwards, so nothing
// is saved.
TEST_F(NotaEntradaRow, NewRowDefaultsFollowTheChosenCompany)
{
    struct Case
    {
        const char *name;
        double boxCompany; // 0 = "<Todas>": the session's company (1)
        const char *expected;
    } cases[] = {
        {"company 2 of a country 598", 2, "2|Frigorífico Dois|UY|598|A"},
        {"<Todas> takes the session's company", 0, "1|Frigorífico Um|MS|1058|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
        // Starts at -1, a value the hook is not expected to pass, so the later check for 0 also
        // proves that the hook was called.
        int bound = -1;
        data.hooks.bindParties = [&](int devolucao) { bound = devolucao; };
        data.empresa().open();
        // The company dataset must stand on the chosen row before insert(), since the new document
        // takes its company from there. The assertion is fatal because a failed search would test
        // the defaults of some other company.
        ASSERT_TRUE(data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), c.boxCompany));
        openList(data);
        db::Query &q = data.notaEntrada();
        q.insert();
        QStringList v;
        for (const char *f :
             {"CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "UF_EMPRESA", "CODIGO_PAIS", "SERIE"})
            v << q.fieldByName(QLatin1String(f)).asString();
        // For company 1 the expected text ends in a separator because SERIE stays empty; company
        // 2, of country 598, gets the series A.
        EXPECT_EQ(v.join(QLatin1Char('|')), QString::fromUtf8(c.expected));
        v.clear();
        for (const char *f :
             {"TIPO_FRETE", "SITUACAO", "DESCRICAO_SITUACAO", "ORIGEM", "CONFERIDA",
              "CODIGO_INDICE", "IMPORTADA", "TIPO_DOCUMENTOS_RELACIONADOS", "RATEIO_MANUAL",
              "VOUCHER", "VOUCHER_UTILIZADO", "TRANSFERENCIA", "FRETE", "DESCONTOS",
              "DESPESAS_ACESSORIAS", "VALOR_IPI", "VALOR_SERVICO", "SUBSTITUICAO_ICMS"})
            v << q.fieldByName(QLatin1String(f)).asString();
        EXPECT_EQ(v.join(QLatin1Char('|')),
                  QStringLiteral("C|A|ABERTA|M|N|1|0|NE|0|0|0|0|0|0|0|0|0|0"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_ENTRADA")).asDateTime(),
                  QDateTime(m_today, QTime(0, 0)));
        // The key is already drawn from the sequence at insert, before any save, and the fixture
        // set that sequence to 1000.
        EXPECT_GT(q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat(), 1000);
        EXPECT_GT(q.fieldByName(QStringLiteral("SENHA")).asFloat(), 0);
        EXPECT_EQ(bound, 0);
        q.cancel();
    }
}

// Follows one document through an insert and three later changes, reading the stored columns after
// each save rather than the dataset's own values.
TEST_F(NotaEntradaRow, UpdateObjectWritesTheStoredColumnsByItsRules)
{
    browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
    data.empresa().open();
    openList(data);
    db::Query &q = data.notaEntrada();
    q.insert();
    // Key and SENHA are noted before saving: the key finds the row again, and SENHA is compared
    // later to show that a change does not overwrite it.
    const double key = q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat();
    const QString senha = q.fieldByName(QStringLiteral("SENHA")).asString();
    q.fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setAsFloat(1);
    q.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setAsFloat(0);
    q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(0);
    q.fieldByName(QStringLiteral("CONFERIDA")).clear();
    q.fieldByName(QStringLiteral("TOTAL_PRODUTOS")).clear();
    q.fieldByName(QStringLiteral("VALOR_TOTAL")).clear();
    q.fieldByName(QStringLiteral("VOUCHER")).setAsFloat(50);
    q.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))
        .setAsString(QStringLiteral("11111111111111111111111111111111111111111111"));
    // Given a value here on purpose, so that the null expected for it below shows that the insert
    // leaves the column out.
    q.fieldByName(QStringLiteral("DATA_BAIXA_DIVERGENCIA"))
        .setAsDateTime(QDateTime(m_today, QTime(0, 0)));
    save(q);
    // Supplier and customer 0 become NULL, NULL becomes "N" or 0, the total stays NULL at insert,
    // the discharge date is written only by a change.
    EXPECT_EQ(
        stored(
            key,
            QStringLiteral(
                "COALESCE(CAST(codigo_fornecedor AS text), 'null'), COALESCE(CAST(codigo_cliente "
                "AS text), 'null'), "
                "conferida, total_produtos, COALESCE(CAST(valor_total AS text), 'null'), voucher, "
                "COALESCE(CAST(data_baixa_divergencia AS text), 'null'), chave_acesso_nfe")),
        QStringLiteral(
            "null|null|N|0.00|null|50.00|null|11111111111111111111111111111111111111111111"));

    // A category whose note the firm issues keeps the stored key; so does an imported row.
    struct Change
    {
        const char *name;
        double categoria;
        double importada;
        const char *expectedKey;
    } changes[] = {
        {"own note keeps the key", 2, 0, "11111111111111111111111111111111111111111111"},
        {"imported row keeps the key", 1, 1, "11111111111111111111111111111111111111111111"},
        {"plain row takes the new key", 1, 0, "22222222222222222222222222222222222222222222"},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stored key, made of ones, written directly to the table.
        // Without this reset a key accepted in one case would carry over into the next.
        m_db->exec(
            QStringLiteral("UPDATE norva_mat.nota_entrada SET sequencial_categoria_entrada = :c, "
                           "importada = :i, "
                           "chave_acesso_nfe = '11111111111111111111111111111111111111111111' "
                           "WHERE sequencial_nota_entrada = :k"),
            {{QStringLiteral("c"), c.categoria},
             {QStringLiteral("i"), c.importada},
             {QStringLiteral("k"), key}});
        // The table was changed behind the dataset, so it is closed and read again by key. One row
        // must come back before it is edited.
        q.close();
        openList(data, key);
        ASSERT_EQ(q.recordCount(), 1);
        q.edit();
        q.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))
            .setAsString(QStringLiteral("22222222222222222222222222222222222222222222"));
        q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(0);
        // VOUCHER and SENHA are edited but expected to keep their stored values: 99 is ignored in
        // favour of the 50.00 from the insert, and 12345 in favour of the number noted above.
        q.fieldByName(QStringLiteral("VOUCHER")).setAsFloat(99);
        q.fieldByName(QStringLiteral("SENHA")).setAsFloat(12345);
        // An emptied total is stored as 0.00 by a change, whereas the insert above kept it NULL.
        q.fieldByName(QStringLiteral("VALOR_TOTAL")).clear();
        save(q);
        EXPECT_EQ(stored(key, QStringLiteral("chave_acesso_nfe, COALESCE(CAST(codigo_cliente AS "
                                             "text), 'null'), voucher, senha, valor_total")),
                  QLatin1String(c.expectedKey) + QStringLiteral("|null|50.00|") + senha +
                      QStringLiteral("|0.00"));
    }
}

TEST_F(NotaEntradaRow, AfterPostLocksTheHeaderAndMarksTheReportOfAClosedDocument)
{
    // Links reports 7 and 8, both in situation A, to documents 4 and 11. Document 4 is already
    // closed in category 1; document 11 is closed here and moved to category 2, whose
    // imprime_nota_devolucao is 1, so the two cases differ in the category's flag.
    m_db->runBlock(QStringLiteral("INSERT INTO norva_ven.boletim_ocorrencia_dev "
                                  "(id_boletim_ocorrencia_dev, situacao) VALUES (7, 'A'), (8, 'A');"
                                  "UPDATE norva_mat.nota_entrada SET id_boletim_ocorrencia_dev = 7 "
                                  "WHERE sequencial_nota_entrada = 4;"
                                  "UPDATE norva_mat.nota_entrada SET id_boletim_ocorrencia_dev = "
                                  "8, situacao = 'F', sequencial_categoria_entrada = 2 "
                                  " WHERE sequencial_nota_entrada = 11;"));
    struct Case
    {
        const char *name;
        double key;
        double report;
        const char *expected;
    } cases[] = {
        {"closed, category without own note", 4, 7, "I"},
        {"closed, category printing its own note", 11, 8, "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
        // Both hooks raise the same counter, so the 2 expected after one save is one call of each.
        int locks = 0;
        data.hooks.lockCategory = [&] { ++locks; };
        data.hooks.lockCompany = [&] { ++locks; };
        openList(data, c.key);
        db::Query &q = data.notaEntrada();
        q.edit();
        // The text itself does not matter; it gives the row a change to post, which is what sets
        // off the after-post work.
        q.fieldByName(QStringLiteral("OBSERVACOES")).setAsString(QStringLiteral("conferida"));
        save(q);
        EXPECT_EQ(locks, 2);
        // Report 7 moves from A to I, while report 8 keeps the A it was inserted with.
        EXPECT_EQ(
            m_db->value(QStringLiteral("SELECT situacao FROM norva_ven.boletim_ocorrencia_dev "
                                       "WHERE id_boletim_ocorrencia_dev = :b"),
                        {{QStringLiteral("b"), c.report}})
                .toString(),
            QLatin1String(c.expected));
    }
}

TEST_F(NotaEntradaRow, DeletionIsRefusedWhilePurchaseOrdersAreLinked)
{
    // Only document 1 gets a linked order; document 4 has none and shows that an ordinary deletion
    // still goes through.
    m_db->exec(QStringLiteral("INSERT INTO norva_mat.ordem_compra_entregue "
                              "(sequencial_ordem_compra, sequencial_nota_entrada) VALUES (1, 1)"));
    for (double key : {1.0, 4.0}) {
        browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
        openList(data, key);
        db::Query &q = data.notaEntrada();
        const bool refused = key == 1;
        // The message has to be announced before the deletion is tried, since it is shown during
        // that call.
        if (refused)
            m_dialogs->expectMessage(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. "
                               "EXCLUA A ORDEM DE COMPRA ANTES DE EXCLUIR A NOTA"));
        db::SaveScope scope(*m_db);
        if (refused) {
            // The refusal comes as an exception from deleteRecord() itself, before anything is
            // applied, so the scope is simply rolled back.
            EXPECT_THROW(q.deleteRecord(), db::Abort);
            scope.rollback();
        } else {
            q.deleteRecord();
            q.applyUpdates();
            scope.commit();
            q.commitUpdates();
        }
        // Counts in the table, not in the dataset, so the row must really be gone or really be
        // kept: 0 for document 4, 1 for document 1.
        EXPECT_EQ(m_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                             "sequencial_nota_entrada = :k"),
                              {{QStringLiteral("k"), key}})
                      .toInt(),
                  refused ? 1 : 0);
    }
}

// The cases share one load of the fixture and their order counts: document 2 is refused first and
// keeps its D, and only then is it cancelled. The other way round, it would already be C.
TEST_F(NotaEntradaRow, CancellationAsksRefusesTheOwnEmitterAndReopensTheList)
{
    struct Case
    {
        const char *name;
        double key;
        // The two cases on document 2 differ in the second value alone, 1 or 2. Document 1 is
        // given the same values as the refused case but has no nota_fiscal row, so it gets the
        // question.
        browse::NfeParameters parametros;
        std::optional<ui::ModalResult> answer; // nothing: refused before the question
        const char *expected;
    } cases[] = {
        {"own emitter in production refused", 2, {1, 1, 1, 0}, std::nullopt, "D"},
        {"own emitter in test environment", 2, {1, 2, 1, 0}, ui::ModalResult::Yes, "C"},
        {"no NF-e row: emitter 1", 1, {1, 1, 1, 0}, ui::ModalResult::Yes, "C"},
        {"answer No", 4, {0, 0, 0, 0}, ui::ModalResult::No, "F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
        openList(data, c.key);
        // With an answer, the confirmation question is expected; without one, the notice that
        // sends the user to the issuing program, which is closed with Ok.
        if (c.answer)
            m_dialogs->expectMessage(
                ui::MessageKind::Information, *c.answer,
                QStringLiteral("Confirma o cancelamento da Nota de Entrada? "));
        else
            m_dialogs->expectMessage(
                ui::MessageKind::Information, ui::ModalResult::Ok,
                QStringLiteral(
                    "Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Norva."));
        browse::cancelaNota(data.notaEntrada(), c.parametros);
        EXPECT_EQ(stored(c.key, QStringLiteral("situacao")), QLatin1String(c.expected));
        // The list was opened on this one document, so its current row after the call shows
        // whether it was read again with the new situation.
        EXPECT_EQ(data.notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                  QLatin1String(c.expected));
        // Holds for the refused and the declined cases too: whichever way the call ends, it must
        // leave no transaction open.
        EXPECT_FALSE(m_db->inTransaction());
    }
}

} // namespace
