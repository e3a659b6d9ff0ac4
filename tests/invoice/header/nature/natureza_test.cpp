// The nature of operation of the tax tab and the apportionment table of the financial tab, typed
// into their boxes and left as the user does; the distribution rows read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QTableView>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 of company 1 (state MS) from supplier 10; natures of each kind; table 31 splits 60/40
// over two commitments, table 32 has no items.
const char *const kNaturezas = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = DATE '2000-01-01',
       codigo_pais_empresa = 1058;
UPDATE norva_mat.nota_entrada SET valor_total = 250 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'Compra no estado', 'DE', 'E'), (2102, 'Compra', 'Compra de outro estado', 'FE', 'E'),
       (3102, 'Compra', 'Compra do exterior', 'EI', 'E')
    ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET nome = EXCLUDED.nome,
       tipo_natureza = EXCLUDED.tipo_natureza;
DELETE FROM norva_ger.tabela_rateio_item WHERE id_tabela_rateio IN (31, 32);
DELETE FROM norva_ger.tabela_rateio WHERE id_tabela_rateio IN (31, 32);
INSERT INTO norva_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (31, 'Administrativo'), (32, 'Vazia');
INSERT INTO norva_ger.tabela_rateio_item (id_tabela_rateio_item, id_tabela_rateio, codigo_empenho,
       codigo_objeto_custo, percentual)
VALUES (311, 31, 3101, 7, 60), (312, 31, 3102, NULL, 40);
TRUNCATE norva.chamada_pacote;
)SQL";

// These cases seed natures and apportionment tables by SQL, type into the boxes of the opened
// header, and compare captions, flags and messages with what the database then holds. The database
// is the state they share: each case writes its supplier, category or configuration values first
// and only then lists and opens the document. Expected dialogs are scripted just before the action
// that raises them, because the check runs inside that action. Some cases run against both
// headers, the last one against the classic header alone.
class Natureza : public HeaderScreen
{
protected:
    // The script can be run again at will: it deletes or upserts what it inserts, items before
    // their tables, so a test may replay it between cases to undo the previous one.
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kNaturezas));
    }
    /// The distribution rows of document 1 as "origin/commitment/value" joined by "|".
    QString custos()
    {
        // Without rows string_agg gives NULL, which becomes "-". The order by id keeps the rows in
        // a fixed sequence, as in "T/3101/150.00|T/3102/100.00". concat_ws skips NULLs, so a row
        // without a commitment would show one part fewer.
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', origem, codigo_empenho, "
                         "valor), '|' ORDER BY id_nota_entrada_custo), '-') FROM "
                         "norva_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
};

/// The nature's cases in the header of each generation.
class NaturezaOf : public Natureza, public ::testing::WithParamInterface<browse::Generation>
{
};

// The nature typed and left: its name beside it when it suits the states; a refusal with its
// message keeps the focus in the box and leaves the name empty, and on the unified header marks
// the divergence.
TEST_P(NaturezaOf, TheNatureExitChecksTheStates)
{
    // Expected when the supplier is in the company's own state but the nature is of type FE, as
    // 2102 for a supplier in MS.
    const QString dentro =
        QStringLiteral("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!");
    const QString fora = QStringLiteral("Não pode utilizar esta CFOP, pois não é Fora do Estado!");
    const QString exterior =
        QStringLiteral("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
    const QString inexistente = QStringLiteral("CFOP inexistente !");
    // An empty message means the nature is accepted and the label shows its name; a filled one
    // means it is refused and the label stays empty. No case fills both.
    const struct
    {
        const char *name;
        const char *uf;
        // With 1 the state check does not apply: 1102 passes for a supplier in MT, which refuses
        // it when this is 0.
        int frete;
        // The company's country. With 5860 the state check is skipped as well, yet 9999 is still
        // refused there, so whether the nature exists is checked whatever the country.
        int pais;
        QString typed;
        QString message;
        QString label;
        // Whether b_gera_tributacao is enabled after the exit. It does not follow the refusal:
        // 9999 and "11o2" are refused and leave it enabled, and only "0" disables it.
        bool processar;
    } cases[] = {
        {"same state",
         "MS",
         0,
         1058,
         QStringLiteral("1102"),
         {},
         QStringLiteral("Compra no estado"),
         true},
        {"same state, outside nature", "MS", 0, 1058, QStringLiteral("2102"), dentro, {}, true},
        {"other state",
         "MT",
         0,
         1058,
         QStringLiteral("2102"),
         {},
         QStringLiteral("Compra de outro estado"),
         true},
        {"other state, inside nature", "MT", 0, 1058, QStringLiteral("1102"), fora, {}, true},
        {"abroad",
         "EX",
         0,
         1058,
         QStringLiteral("3102"),
         {},
         QStringLiteral("Compra do exterior"),
         true},
        {"abroad, inside nature", "EX", 0, 1058, QStringLiteral("1102"), exterior, {}, true},
        {"freight document",
         "MT",
         1,
         1058,
         QStringLiteral("1102"),
         {},
         QStringLiteral("Compra no estado"),
         true},
        {"country 5860",
         "MT",
         0,
         5860,
         QStringLiteral("1102"),
         {},
         QStringLiteral("Compra no estado"),
         true},
        {"unknown", "MS", 0, 5860, QStringLiteral("9999"), inexistente, {}, true},
        {"no number", "MS", 0, 1058, QStringLiteral("11o2"), inexistente, {}, true},
        {"zero", "MS", 0, 1058, QStringLiteral("0"), inexistente, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes all three settings, so none inherits the state, freight flag or
        // country of the case before it.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET uf = '%1' WHERE "
                                        "codigo_fornecedor = 10; UPDATE "
                                        "norva_mat.categoria_nota_entrada SET frete = %2 WHERE "
                                        "sequencial_categoria_entrada = 1; UPDATE "
                                        "norva.config_norva SET codigo_pais_empresa = %3")
                             .arg(QLatin1String(c.uf))
                             .arg(c.frete)
                             .arg(c.pais));
        listCompany(1, GetParam());
        alter(1, {[&] {
                  clickTab(rooms().TabSheetImpostos);
                  // Cleared so that the flag checked below can come only from this exit.
                  rooms().encontrouDivergencia = false;
                  retype(rooms().Edit1, c.typed);
                  // Scripted before the focus moves, since leaving the box is what raises the
                  // message. Accepted natures script nothing.
                  if (!c.message.isEmpty())
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, c.message);
                  // Moving the focus to the grid is the exit that runs the check; typing alone
                  // does not.
                  focus(rooms().grd_Tributacao->tableView());
                  // Lets events posted during the exit run, so that the focus and captions are
                  // settled before they are compared.
                  QApplication::processEvents();
                  dialogs().verifyAllShown();
                  EXPECT_EQ(rooms().Label32->caption(), c.label);
                  // The classic header is expected to leave the flag false even after a refusal,
                  // so the generation is part of the condition.
                  EXPECT_EQ(rooms().encontrouDivergencia,
                            GetParam() == browse::Generation::Unified && !c.message.isEmpty());
                  EXPECT_EQ(rooms().Edit1->hasFocus(), !c.message.isEmpty());
                  EXPECT_EQ(rooms().b_gera_tributacao->isEnabled(), c.processar);
                  // a refused box keeps the user until it holds a nature that suits
                  if (!c.message.isEmpty()) {
                      // Emptied before the change of tab below, which leaves the box again: a
                      // refused number still in it would be checked once more with no answer
                      // scripted.
                      retype(rooms().Edit1, QString());
                      pressKey(rooms().Edit1, Qt::Key_Delete);
                  }
                  clickTab(rooms().TabSheetItens);
              }});
    }
}

// Runs each TEST_P of NaturezaOf once per header, including the one defined further down, since
// the suites are expanded only when the tests are registered at start. The TEST_F on Natureza is
// not repeated.
INSTANTIATE_TEST_SUITE_P(BothGenerations, NaturezaOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

// The table applied: the header saved first; Yes writes the table's shares of the document's
// total (its block commits on its own), No writes nothing; a document entered before the cost
// system and a table id that is no number are refused before anything is asked.
TEST_P(NaturezaOf, TheTableAppliesItsSharesOfTheTotal)
{
    // Only the start of the question; each case adds the table's description and the question
    // mark, which ties the text to the table typed.
    const QString pergunta =
        QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ");
    const struct
    {
        const char *name;
        // An SQL expression, put unquoted into the UPDATE, so "current_date + 30" is computed by
        // the database and always lies ahead of today.
        const char *inicioCusto;
        QString table;
        QString label;
        MessageKind kind;
        ModalResult answer;
        QString message;
        // What custos() returns after the click. The document's total is 250, so 60% gives 150.00
        // for commitment 3101 and 40% gives 100.00 for 3102; "-" means no row was written.
        QString stored;
        // Shows whether the header was saved. The cost-date refusal leaves it empty, so that check
        // comes before the save; the invalid table id finds "salva" stored, so that check comes
        // after it.
        const char *observacoes;
    } cases[] = {
        {"Yes", "DATE '2000-01-01'", QStringLiteral("31"), QStringLiteral("Administrativo"),
         MessageKind::Confirmation, ModalResult::Yes, pergunta + QStringLiteral("Administrativo?"),
         QStringLiteral("T/3101/150.00|T/3102/100.00"), "salva"},
        {"No", "DATE '2000-01-01'", QStringLiteral("31"), QStringLiteral("Administrativo"),
         MessageKind::Confirmation, ModalResult::No, pergunta + QStringLiteral("Administrativo?"),
         QStringLiteral("-"), "salva"},
        {"entered before the cost system", "current_date + 30", QStringLiteral("31"),
         QStringLiteral("Administrativo"), MessageKind::Warning, ModalResult::Ok,
         QStringLiteral("Data de Entrada menor que a Data do Sistema de Custo!!!"),
         QStringLiteral("-"), ""},
        {"no number", "DATE '2000-01-01'", QStringLiteral("3l"), QString(), MessageKind::Error,
         ModalResult::Ok, QStringLiteral("Tabela de rateio inválida!"), QStringLiteral("-"),
         "salva"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole seed is replayed to drop the rows a Yes case wrote. Clearing observacoes keeps
        // an earlier "salva" from passing for this case's save, and the cost date must come last
        // because the seed sets its own.
        tests::adminExec(QString::fromUtf8(kNaturezas) +
                         QStringLiteral("UPDATE norva_mat.nota_entrada SET observacoes = NULL "
                                        "WHERE sequencial_nota_entrada = 1; UPDATE "
                                        "norva.config_norva SET data_sistema_custo_ne = %1")
                             .arg(QLatin1String(c.inicioCusto)));
        listCompany(1, GetParam());
        alter(1, {[&] {
                  clickTab(rooms().TabSheetCusto);
                  // Gives the header a pending change, so that a save leaves a trace in the
                  // database.
                  retype(rooms().DBMemo1, QStringLiteral("salva"));
                  retype(rooms().Edit2, c.table);
                  focus(rooms().grd_DistribuicaoCusto->tableView());
                  // For "3l" the label is just empty: no dialog is scripted yet at this point, so
                  // the invalid id is reported by the button and not by leaving the box.
                  EXPECT_EQ(rooms().Label39->caption(), c.label);
                  dialogs().expectMessage(c.kind, c.answer, c.message);
                  click(rooms().SpeedButton3);
                  dialogs().verifyAllShown();
                  // Read from the database while the document is still open, before the cancel
                  // below, so the rows cannot owe anything to a later save.
                  EXPECT_EQ(custos(), c.stored);
                  // The grid's dataset must show the new rows without reopening the document: two,
                  // one for each item of table 31.
                  EXPECT_EQ(rooms().Q_DistribuicaoCusto->recordCount(),
                            c.stored == QLatin1String("-") ? 0 : 2);
                  // NULL is read as an empty text, so a memo typed but never saved compares equal
                  // to "".
                  EXPECT_EQ(value(QStringLiteral("SELECT coalesce(observacoes, '') FROM "
                                                 "norva_mat.nota_entrada WHERE "
                                                 "sequencial_nota_entrada = 1"))
                                .toString(),
                            QLatin1String(c.observacoes));
                  // Drops what is still unsaved, such as the memo text after the cost-date
                  // refusal, so that no pending change is left when the step ends.
                  rooms().documento()->cancel();
              }});
        // The arguments are the table and then the document. The whole log for the routine is
        // compared, so a second call would fail the Yes case and a single call would fail the
        // others.
        EXPECT_EQ(calls(QStringLiteral("pkg_tabela_rateio_item.incluir_nota_entrada_custo")),
                  c.answer == ModalResult::Yes
                      ? QStringLiteral("pkg_tabela_rateio_item.incluir_nota_entrada_custo(31, 1)")
                      : QString());
        // The seed empties the log for the next case; this also leaves it empty after the last
        // one.
        tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
    }
}

// The natures of the document's tax lines listed in the box (each once), its typed nature kept and
// checked again by its exit. No control of the header runs it.
TEST_F(Natureza, TheBoxListsTheNaturesOfTheDocumentsTaxLines)
{
    // Two of the three lines share 1102 under different tax types, so a list with repeats would
    // have three entries. 2102 is inserted first, while the box is expected to list 1102 first.
    // The state MS makes 1102 a nature that suits.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.fornecedor SET uf = 'MS' WHERE codigo_fornecedor = 10;"
        "DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;"
        "INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, "
        "sequencial_nota_entrada, codigo_tipo_imposto, codigo_natureza_operacao) VALUES "
        "(6301, 1, 1, 2102), (6302, 1, 1, 1102), (6303, 1, 2, 1102);"));
    listCompany(1, browse::Generation::Classic);
    alter(1, {[&] {
              clickTab(classic->TabSheetImpostos);
              // Typed before the list is filled, to show that replacing the items does not lose
              // the text.
              retype(classic->Edit1, QStringLiteral("1102"));
              classic->Lista_Natureza(nullptr);
              EXPECT_EQ(classic->Edit1->items(),
                        (QStringList{QStringLiteral("1102"), QStringLiteral("2102")}));
              EXPECT_EQ(classic->Edit1->text(), QStringLiteral("1102"));
              // The name appears only for an accepted nature, so this shows that the check ran
              // again and passed.
              EXPECT_EQ(classic->Label32->caption(), QStringLiteral("Compra no estado"));
              clickTab(classic->TabSheetItens);
          }});
    // Removes just the three lines added here, so that they do not stay on document 1 for tests
    // that do not run this seed.
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_tributacao_entrada BETWEEN "
        "6301 AND 6303;"));
}

} // namespace
} // namespace headertest
