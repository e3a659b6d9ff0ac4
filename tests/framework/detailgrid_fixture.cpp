/*
 * Sets up a small table, a query with cached updates over it and one editor of each generation,
 * both on the same data source. Tests seed rows through the admin connection and read results
 * through another session, so they see what was committed and not what the query holds in its
 * cache.
 */
#include "detailgrid_fixture.h"

#include <platform/ui/form.h>

#include <QStringList>

namespace detailgridtest {

void DetailGridTest::SetUp()
{
    ScreenTest::SetUp();
    // Tables left from an earlier run are dropped first, and the permissions are emptied so that a
    // denial set by one test does not reach the next.
    tests::adminExec(QStringLiteral(
        "DROP TABLE IF EXISTS norva.editor_teste; DROP TABLE IF EXISTS norva.editor_log;"
        "CREATE TABLE norva.editor_teste (codigo numeric PRIMARY KEY, nome varchar(40));"
        "CREATE TABLE norva.editor_log (texto varchar(40));"
        "GRANT ALL ON norva.editor_teste, norva.editor_log TO norva_user;"
        "DELETE FROM norva.permissao_usuario"));
    db = tests::openDatabase();
    upd = std::make_unique<db::UpdateSql>();
    upd->setInsertSql(
        QStringLiteral("INSERT INTO norva.editor_teste (codigo, nome) VALUES (:codigo, :nome)"));
    // The row is found by its old key, so a changed code still works: renumbering 1 to 5 sets
    // codigo = 5 where codigo = 1.
    upd->setModifySql(QStringLiteral(
        "UPDATE norva.editor_teste SET codigo = :codigo, nome = :nome WHERE codigo = :old_codigo"));
    upd->setDeleteSql(QStringLiteral("DELETE FROM norva.editor_teste WHERE codigo = :old_codigo"));
    q = std::make_unique<db::Query>(*db);
    q->setObjectName(QStringLiteral("Q_Teste"));
    q->setSql(QStringLiteral("SELECT codigo, nome FROM norva.editor_teste ORDER BY codigo"));
    q->setCachedUpdates(true);
    q->setUpdateObject(upd.get());
    q->open();
    ds = std::make_unique<db::DataSource>();
    ds->setDataSet(q.get());
    editor.reset(ui::createForm<Editor2>(ds.get(), QStringLiteral("F_EditorTeste")));
    editor5.reset(ui::createForm<Editor5>(ds.get(), QStringLiteral("F_EditorTeste5")));
}

// Releases users before what they use: editors, data source, query, connection. The update object
// goes after the query, which was given a plain pointer to it. The check for a null connection
// covers a setup that stopped early.
void DetailGridTest::TearDown()
{
    editor5.reset();
    editor.reset();
    ds.reset();
    q.reset();
    if (db && db->inTransaction())
        db->rollback();
    db.reset();
    upd.reset();
    ScreenTest::TearDown();
}

void DetailGridTest::seed(const QString &values)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva.editor_teste VALUES ") + values);
    // The query was opened in SetUp, so it must be reopened to see the new rows.
    q->close();
    q->open();
}

void DetailGridTest::reseed(const QString &values)
{
    tests::adminExec(QStringLiteral("DELETE FROM norva.editor_teste"));
    seed(values);
}

void DetailGridTest::denyUpdate(bool denied)
{
    // The stand-in package answers for upper(session_user), the test login.
    const QString user =
        qEnvironmentVariable("PGUSER").toUpper().replace(QLatin1Char('\''), QStringLiteral("''"));
    // The delete always runs, so repeated calls do not pile up rows and false simply leaves no
    // denial.
    tests::adminExec(QStringLiteral("DELETE FROM norva.permissao_usuario") +
                     (denied ? QStringLiteral("; INSERT INTO norva.permissao_usuario "
                                              "(usuario, no_update) VALUES ('%1', 1)")
                                   .arg(user)
                             : QString()));
}

QString DetailGridTest::committed()
{
    // Gives for example "1:Ana,2:Bruno". string_agg over no rows is null, which coalesce turns
    // into an empty string.
    return tests::valueInOtherSession(
               QStringLiteral("SELECT coalesce(string_agg(codigo || ':' || nome, ',' "
                              "ORDER BY codigo), '') FROM norva.editor_teste"))
        .toString();
}

int DetailGridTest::loggedRows()
{
    return tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.editor_log"))
        .toInt();
}

void DetailGridTest::runEditor(const std::function<void()> &call, std::vector<ui::test::Step> steps)
{
    ui::Form owner(nullptr, QStringLiteral("F_Dono"));
    std::vector<ui::test::Step> all;
    // This step goes first and stays inside the call while the editor is open; the later steps run
    // meanwhile. Once the editor closes, the call returns and the result Ok ends the owner's modal
    // loop too.
    all.push_back([&] {
        call();
        owner.setModalResult(ui::ModalResult::Ok);
    });
    for (auto &s : steps)
        all.push_back(std::move(s));
    ui::test::runModal(owner, std::move(all));
}

} // namespace detailgridtest
