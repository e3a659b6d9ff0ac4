// A title stored through the host's statements (empty values as the suite stores them, dates
// without time, a long observation kept whole), the change command with and without approval
// rows, and the regeneration of the title's distribution after the apply, inside the save's unit.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/speedbutton.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;
using payablestest::PayablesTest;

// Every test here starts with a host already built and a title opened, and Regeneration builds on
// the same set-up. linha() reads a title through stored(), while emOutraSessao() counts it from
// another session; using both tells a title that is merely written from one that is committed.
class Save : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        criaHost();
        abre(1);
    }
    db::Query &q() { return *host->tituloPagar(); }
    db::Field &f(const char *nome) { return q().fieldByName(QString::fromLatin1(nome)); }
    TF_Titulo_Pagar_Detalhe *editor() { return F_Titulo_Pagar_Detalhe; }
    // The inner SELECT is a scalar subquery, so a title that does not exist gives one NULL, read
    // as an empty string, instead of no row. concat_ws leaves out NULL arguments together with
    // their separator, which would shift the later values, so a column that may be NULL has to be
    // wrapped in coalesce by the caller.
    QString linha(const QString &colunas, const QVariant &chave)
    {
        return stored(
                   QStringLiteral("SELECT (SELECT concat_ws('|', %1) FROM norva_fin.titulo_pagar "
                                  "WHERE sequencial_titulo_pagar = %2)")
                       .arg(colunas)
                       .arg(chave.toDouble()))
            .toString();
    }
    // Another session sees only committed rows, so the result is 0 while a title is still inside
    // an open transaction or after a rollback.
    int emOutraSessao(const QVariant &chave)
    {
        return emOutraSessaoValor(QStringLiteral("SELECT count(*) FROM "
                                                 "norva_fin.titulo_pagar WHERE "
                                                 "sequencial_titulo_pagar = %1")
                                      .arg(chave.toDouble()))
            .toInt();
    }
};

TEST_F(Save, EmptyValuesAndDatesAsTheStatementsStoreThem)
{
    novoTitulo();
    // The key is already there on the new row, before anything is stored, and is kept to find the
    // title after the save.
    const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
    for (const char *vazio : {"MULTA", "MORA_DIARIA", "ABATIMENTO", "DESPESAS", "DESCONTO_DIARIO",
                              "JUROS_MULTA", "JUROS_MORA", "VALOR_JUROS", "VALOR_DOCUMENTO",
                              "NUMERO_TITULO_BANCO", "VALOR_FECHAMENTO_CAMBIO"})
        f(vazio).clear();
    // The three dates get different times of day, 15:30, 09:05 and 23:59, so that a time surviving
    // the save could not pass for midnight.
    f("DATA_VENCIMENTO").setValue(QDateTime(QDate(2026, 12, 30), QTime(15, 30)));
    f("DATA_VENCIMENTO_ORIGINAL").setValue(QDateTime(QDate(2026, 12, 30), QTime(9, 5)));
    f("DESCONTO").setValue(2);
    f("DATA_DESCONTO").setValue(QDateTime(QDate(2026, 12, 20), QTime(23, 59)));
    // Only the description is set here; the code in tipo_desconto has to follow from it, and '$'
    // is expected as V below.
    f("DESC_TIPO_DESCONTO").setValue(QStringLiteral("$"));
    editor()->Grava();
    // the insert leaves an empty exchange rate empty; the change below stores it as 0
    const QString colunas = QStringLiteral(
        "multa, mora_diaria, abatimento, despesas, desconto_diario, juros_multa, juros_mora, "
        "valor_juros, coalesce(CAST(valor_documento AS varchar), '-'), numero_titulo_banco, "
        "to_char(data_vencimento, 'DD/MM/YYYY HH24:MI'), "
        "to_char(data_vencimento_original, 'DD/MM/YYYY HH24:MI'), "
        "to_char(data_desconto, 'DD/MM/YYYY HH24:MI'), "
        "coalesce(CAST(valor_fechamento_cambio AS varchar), '-'), usuario_criacao, "
        "CAST(codigo_usuario > 0 AS varchar), tipo_desconto");
    // The values stand in the order of colunas. Cleared amounts come back as zero at their
    // column's scale, 0.00 or 0.0000, the cleared bank number as a dot and the dates at 00:00. The
    // dash is the coalesce mark for NULL, here only for the exchange rate.
    EXPECT_EQ(linha(colunas, chave).toStdString(),
              QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.0000|0.0000|0.00|0.00|.|30/12/2026 "
                             "00:00|30/12/2026 00:00|20/12/2026 00:00|-|%1|true|V")
                  .arg(usuario)
                  .toStdString());

    // changed: an empty document value stays empty, an empty exchange rate becomes 0
    q().edit();
    for (const char *vazio :
         {"VALOR_DOCUMENTO", "VALOR_FECHAMENTO_CAMBIO", "MULTA", "NUMERO_TITULO_BANCO"})
        f(vazio).clear();
    editor()->Grava();
    // The two nullable columns trade places compared with the insert: the document value was
    // stored as 0.00 and is now NULL, while the exchange rate was NULL and is now 0.0000.
    EXPECT_EQ(linha(QStringLiteral("coalesce(CAST(valor_documento AS varchar), '-'), "
                                   "valor_fechamento_cambio, multa, numero_titulo_banco"),
                    chave),
              QStringLiteral("-|0.0000|0.00|."));
}

TEST_F(Save, ALongObservationSurvivesASaveThatDidNotChangeIt)
{
    // 300 letters plus FIM make 303 characters, with an ending that cannot be mistaken for the
    // filling, so any cut is seen both in the length and in the last three characters.
    exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET observacao = rpad('x', 300, 'x') || "
                        "'FIM' WHERE sequencial_titulo_pagar = 9001"));
    abre(9001);
    // The query presents only the first 255 characters. Writing this field back unchanged would
    // therefore shorten the stored text.
    EXPECT_EQ(f("OBSERVACAO").asString().size(), 255);
    q().edit();
    f("NUMERO_TITULO").setValue(QStringLiteral("OUTRO"));
    editor()->Grava();
    // Length 303 and the ending FIM show that the save of another field left the observation
    // column alone.
    EXPECT_EQ(
        linha(QStringLiteral("numero_titulo, length(observacao), right(observacao, 3)"), 9001),
        QStringLiteral("OUTRO|303|FIM"));

    // The counterpart: once the field itself is changed, the new text replaces the whole stored
    // one, with nothing left of the old tail.
    q().edit();
    f("OBSERVACAO").setValue(QStringLiteral("REVISTA"));
    editor()->Grava();
    EXPECT_EQ(linha(QStringLiteral("observacao"), 9001), QStringLiteral("REVISTA"));
}

TEST_F(Save, TheChangeCommandEditsOnlyWhatApprovalsAllow)
{
    struct Case
    {
        const char *what;
        double chave;
        const char *aprovacao; // the title's approval row, none when null
        bool editavel;
    };
    // company 1 does not allow changing titles with approval rows, company 2 does
    const Case cases[] = {
        {"no approval rows", 9001, nullptr, true},
        {"seen, company refusing changes", 9002, "V", false},
        {"approved, company refusing changes", 9001, "A", false},
        {"approved, company allowing changes", 9007, "A", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Title 9001 appears both without an approval and with one, so rows of an earlier case
        // must not carry over.
        exec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar_aprovacao"));
        if (c.aprovacao)
            exec(QStringLiteral("INSERT INTO norva_fin.titulo_pagar_aprovacao "
                                "(sequencial_titulo_pagar, tipo, usuario, data) VALUES (%1, '%2', "
                                "'APROVADOR', sysdate())")
                     .arg(c.chave)
                     .arg(QString::fromLatin1(c.aprovacao)));
        abre(c.chave);
        bool mostrado = false;
        // The command blocks while the editor is shown, and the step runs meanwhile. The mostrado
        // flag proves that it ran, since otherwise the checks inside it would be skipped without a
        // failure.
        duringModal([&] { click(host->botaoAltera()); }, {[&] {
                        mostrado = true;
                        EXPECT_EQ(editor()->AtivaOuDesativa, c.editavel);
                        EXPECT_EQ(q().state(),
                                  c.editavel ? db::DataSetState::Edit : db::DataSetState::Browse);
                        // the command disables the instalments, and the show's locks enable
                        // them again for a title that may be changed
                        EXPECT_TRUE(editor()->b_parcela->isEnabled());
                        editor()->close();
                    }});
        EXPECT_TRUE(mostrado);
        // Closing without a change ends the edit as well, so the editable and the locked cases
        // both finish in browse state.
        EXPECT_EQ(q().state(), db::DataSetState::Browse);
        EXPECT_TRUE(editor()->Q_Total->isActive());
        EXPECT_EQ(editor()->Q_Total->paramByName(QStringLiteral("Chave")).value().toDouble(),
                  c.chave);
        // One host and editor serve all the cases, so the button is handed on enabled whatever the
        // last case did to it.
        editor()->b_parcela->setEnabled(true);
    }
    // a title the user may not see: nothing to change, and nothing inserted in its place
    abre(9005);
    bool mostrado = false;
    // No editor is expected here. The step only provides a way out, so that one shown by mistake
    // would fail the check below instead of blocking the test.
    duringModal([&] { click(host->botaoAltera()); }, {[&] {
                    mostrado = true;
                    q().cancel();
                    editor()->close();
                }});
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(q().recordCount(), 0);
    EXPECT_FALSE(q().updatesPending());
}

// What the regeneration saw: the title as the session read it then, "" when not stored.
class Regeneration : public Save
{
protected:
    // The hook is set after Save::SetUp() because the editor exists only once the host has been
    // created. It replaces whatever geraCusto held, so these tests observe when the regeneration
    // is called, not what it generates.
    void SetUp() override
    {
        Save::SetUp();
        editor()->geraCusto = [this] {
            // Recorded before the possible throw, so a failing run leaves its entry too and the
            // tests can tell a failed call from one that never came.
            vistos << linha(QStringLiteral("valor"), f("SEQUENCIAL_TITULO_PAGAR").value());
            if (falha)
                throw shell::Error(QStringLiteral("A distribuição não pôde ser gerada."));
        };
    }
    QStringList vistos;
    bool falha = false;
};

TEST_F(Regeneration, RunsAfterTheEditorsApplyInsideItsSave)
{
    db::Query *tabela = &q();
    // Declared outside the steps because the key is known only while the new record is open, but
    // is needed after the editor has closed.
    QVariant chave;
    // the title editor's own insert and save, as the user clicks them
    duringModal([&] { editor()->NovoRegistro(tabela); }, {[&] {
                    chave = f("SEQUENCIAL_TITULO_PAGAR").value();
                    f("CODIGO_FORNECEDOR").setValue(100);
                    f("RAZAO_SOCIAL_FORNECEDOR").setValue(QStringLiteral("FORNECEDOR ATIVO"));
                    f("VALOR").setValue(250);
                    f("NUMERO_TITULO").setValue(QStringLiteral("7003"));
                    click(editor()->B_Grava);
                }});
    // A list of exactly one value shows that the regeneration ran once and that the title was
    // already written with 250.00 when it did.
    EXPECT_EQ(vistos, QStringList({QStringLiteral("250.00")}));
    EXPECT_EQ(emOutraSessao(chave), 1);

    // a failed regeneration takes the title back with it
    vistos.clear();
    falha = true;
    // Announced before the editor opens, because the message appears during the click on the save
    // button, inside the modal step.
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("A distribuição não pôde ser gerada."));
    duringModal([&] { editor()->NovoRegistro(tabela); }, {[&] {
                    chave = f("SEQUENCIAL_TITULO_PAGAR").value();
                    f("CODIGO_FORNECEDOR").setValue(100);
                    f("RAZAO_SOCIAL_FORNECEDOR").setValue(QStringLiteral("FORNECEDOR ATIVO"));
                    f("VALOR").setValue(90);
                    f("NUMERO_TITULO").setValue(QStringLiteral("7004"));
                    click(editor()->B_Grava);
                    // A failed save must leave the user in the editor with the typed data.
                    EXPECT_TRUE(editor()->isVisible());
                    // back to edit with the row still to be inserted
                    EXPECT_EQ(q().state(), db::DataSetState::Edit);
                    EXPECT_EQ(q().updateStatus(), db::UpdateStatus::Inserted);
                    // The row is still waiting to be inserted, so it is dropped first; the editor
                    // can then be cancelled and closed without trying to save it again.
                    q().cancel();
                    editor()->Cancela();
                    editor()->close();
                }});
    // The regeneration did see the title as written, yet afterwards neither the other session nor
    // this one finds it: the insert was rolled back, not just left uncommitted.
    EXPECT_EQ(vistos, QStringList({QStringLiteral("90.00")}));
    EXPECT_EQ(emOutraSessao(chave), 0);
    EXPECT_EQ(linha(QStringLiteral("valor"), chave), QString());
}

TEST_F(Regeneration, ADeleteRemovesTheTitleByItsKeyAndRegeneratesNothing)
{
    abre(9002);
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Deseja excluir registro?"));
    editor()->ExcluiRegistro(&q());
    EXPECT_EQ(emOutraSessao(9002), 0);
    // The neighbouring title must survive, which shows that the delete is limited to the key.
    EXPECT_EQ(emOutraSessao(9001), 1);
    EXPECT_TRUE(vistos.isEmpty());
}

TEST_F(Regeneration, RunsAfterTheApplyOfACallerThatSavesItself)
{
    // Both runs go through the same calls; only falha decides whether the regeneration throws.
    for (const bool falhando : {false, true}) {
        SCOPED_TRACE(falhando);
        vistos.clear();
        falha = falhando;
        novoTitulo();
        f("VALOR").setValue(75);
        const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
        try {
            // Declared inside the try block, so when the regeneration throws, the scope is left
            // without a commit before the handler runs.
            db::SaveScope scope(*database);
            q().post();
            EXPECT_TRUE(vistos.isEmpty()); // not at the post: the title is not stored yet
            q().applyUpdates();
            // A caller that applies the updates itself has to make this call after applyUpdates()
            // and before the commit: earlier the title is not in the table yet, later a failure
            // could no longer take it back.
            host->aposAplicar();
            scope.commit();
            // The cached changes are marked as done only after the database commit has succeeded;
            // until then cancelUpdates() can still discard them.
            q().commitUpdates();
            EXPECT_FALSE(falhando);
        } catch (const shell::Error &) {
            EXPECT_TRUE(falhando);
            q().cancelUpdates();
        }
        // One entry in both runs: the failing regeneration is neither repeated nor skipped.
        EXPECT_EQ(vistos, QStringList({QStringLiteral("75.00")}));
        EXPECT_EQ(emOutraSessao(chave), falhando ? 0 : 1);
        // Nothing may remain pending after a failure either, or a later save would run a
        // regeneration that belongs to this title.
        EXPECT_FALSE(host->regeneracaoPendente());
    }
}

} // namespace
