// The "Multi CTe" tab as the user works it: the tab clicked, a row clicked, "Importar" pressed;
// whatever stops the row is read back from its error text in PostgreSQL, nothing is shown and no
// invoice is written. "Posicionar" jumps to the row's destined document or its invoice.
#include "multictefixture.h"

#include <tests/xmlimport/save/savescreen.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/importcontext.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/db/savescope.h>
#include <platform/ui/button.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/guard.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Every row, and the invoice expected from it, carries this one key. Rows are therefore told apart
// by protocol, while invoices are looked up by key.
const QString kChave = QStringLiteral("35240299888777000166570010000007771000007773");

/// One row of the tab as the sales side leaves it.
struct Linha
{
    // Serves as the row's primary key too, so two rows of the same table need different protocols.
    int protocolo = 7925;
    // Chooses the table the row goes to: multicte_complementar when true, item_multicte otherwise.
    bool complementar = false;
    /// The stored XML; none when null.
    QString xml{};
    // The error text already on the row before the import; it lets a test tell a text that was
    // replaced or cleared from one left alone.
    QString erroAnterior{};
};

// Drives the tab through real clicks and reads the outcome back with SQL. A test sets its
// parameters, fills the rows with linhas(), imports with importa() or importaAteOCabecalho(), then
// checks erro() and notas().
class MultiCte : public savetest::SaveScreen
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the import forms and the batch's data, and the browse
        // opens last, when all it may need is in place.
        SaveScreen::SetUp();
        xmlimport::registerImportForms();
        tests::adminExec(multicte::lote());
        abreBrowse();
    }
    void TearDown() override
    {
        // The import context is shared beyond one test, so it is emptied here; otherwise a flag
        // left by a failed import would reach the next test.
        browse::importContext().clear();
        SaveScreen::TearDown();
    }

    // Replaces the whole content of both tables, so a second call in the same test drops the rows
    // of the first.
    void linhas(const QList<Linha> &ls)
    {
        tests::adminExec(
            QStringLiteral("TRUNCATE norva_ven.item_multicte, norva_ven.multicte_complementar"));
        for (const Linha &l : ls) {
            db::Query q(database());
            // The two statements differ in the table and its id column only. The issue date is
            // today in both, which is what the tests on the start of the rules count from.
            q.sql().setText(
                l.complementar
                    ? QStringLiteral(
                          "INSERT INTO norva_ven.multicte_complementar "
                          "(id_multicte_complementar, protocolo_integracao, cte_numero, "
                          "cte_serie, cte_chave_acesso, cte_data_emissao, cte_situacao, "
                          "cte_xml, cte_log_erros, cte_finalizado) VALUES (:id, :p, 777, "
                          "'1', :k, current_date, 'A', :x, :e, 0)")
                    : QStringLiteral(
                          "INSERT INTO norva_ven.item_multicte (id_item_multicte, "
                          "protocolo_integracao, cte_numero, cte_serie, "
                          "cte_chave_acesso, cte_data_emissao, cte_situacao, cte_xml, "
                          "cte_log_erros, cte_finalizado) VALUES (:id, :p, 777, '1', :k, "
                          "current_date, 'A', :x, :e, 0)"));
            // The protocol is bound twice: as a number for the id and as text for
            // protocolo_integracao, 7925 and "7925".
            q.setParamValues({{QStringLiteral("id"), l.protocolo},
                              {QStringLiteral("p"), QString::number(l.protocolo)},
                              {QStringLiteral("k"), kChave},
                              {QStringLiteral("x"), l.xml},
                              {QStringLiteral("e"), l.erroAnterior}});
            q.execSql();
        }
        // Ends a transaction the inserts may have left open. The tests later check that the import
        // leaves none, and one begun here would make that check fail.
        if (database().inTransaction())
            database().commit();
    }

    /// The tab clicked.
    void naAba()
    {
        QTabBar *abas = m_browse->pgPrincipal->findChild<QTabBar *>();
        // The click is skipped when the tab is already in front, so the helper can be called again
        // within a test.
        if (m_browse->pgPrincipal->activePage() != m_browse->tsMultiCte)
            QTest::mouseClick(
                abas, Qt::LeftButton, {},
                abas->tabRect(m_browse->pgPrincipal->indexOf(m_browse->tsMultiCte)).center());
        // A failed assertion returns from this helper only; the caller goes on to its next
        // statement.
        ASSERT_EQ(m_browse->pgPrincipal->activePage(), m_browse->tsMultiCte);
    }
    /// The tab clicked, searched, the row of the protocol clicked.
    void naLinha(int protocolo)
    {
        // Searching after the tab is opened makes rows just written by linhas() appear in the
        // dataset before it is scanned.
        naAba();
        click(m_browse->btnLocaliza);
        db::Query *q = m_browse->Q_MultiCTE;
        const int coluna = q->fieldByName(QStringLiteral("PROTOCOLO_INTEGRACAO")).index();
        // Values are read by row number, without moving the current record; the move is left to
        // the click, as it would be for the user.
        for (int r = 0; r < q->rowCount(); ++r)
            if (q->valueAt(r, coluna).toInt() == protocolo) {
                // The dataset's row number is used as the grid's, which holds as long as the grid
                // shows the rows in the dataset's order.
                clickCell(m_browse->view_MultiCTE->tableView(), r, 0);
                break;
            }
        // Covers both a protocol that was not found and a click that did not move the current
        // record.
        ASSERT_EQ(q->fieldByName(QStringLiteral("PROTOCOLO_INTEGRACAO")).asInteger(), protocolo);
    }

    void importa(int protocolo = 7925)
    {
        // The import works on the selected row, so the row is clicked first. The default protocol
        // is the default of Linha.
        naLinha(protocolo);
        click(m_browse->btnImportarMultiCTE);
    }

    QString erro(int protocolo = 7925, bool complementar = false)
    {
        // Reads the table itself and not the dataset on the screen, so the text has to have been
        // written. A null text comes back as an empty string.
        return valor(QStringLiteral("SELECT cte_log_erros FROM %1 WHERE protocolo_integracao = "
                                    "'%2'")
                         .arg(complementar ? QStringLiteral("norva_ven.multicte_complementar")
                                           : QStringLiteral("norva_ven.item_multicte"))
                         .arg(protocolo))
            .toString();
    }
    /// The batch's freight saved to its end (multicte::regrasDoFrete).
    void regrasDoFrete() { tests::adminExec(multicte::regrasDoFrete()); }
    /// "Importar" clicked on the row; the header the hand-over opens on a saved invoice is left
    /// at once. Whether it opened.
    bool importaAteOCabecalho(int protocolo = 7925)
    {
        // The click does not return while the header is open as a modal window, so the header is
        // closed from inside the callback. When no header exists the result stays false, which the
        // tests of failed imports expect.
        naLinha(protocolo);
        bool aberto = false;
        duringModal([&] { click(m_browse->btnImportarMultiCTE); }, {[&] {
                        if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo) {
                            // Visibility is noted before the modal result is set, since that
                            // result is what ends the window.
                            aberto = h->isVisible();
                            h->setModalResult(ui::ModalResult::Cancel);
                        }
                    }});
        return aberto;
    }
    QString notas()
    {
        // string_agg over no rows gives null, which becomes an empty string: an empty result means
        // no invoice has the key. Two invoices would give their numbers with a comma between.
        return valor(QStringLiteral("SELECT string_agg(nota_entrada::text, ',') FROM "
                                    "norva_mat.nota_entrada WHERE chave_acesso_nfe = '%1'")
                         .arg(kChave))
            .toString();
    }
};

QString cte(const char *versao)
{
    // All the versions come from the same 3.00 document with its version attributes rewritten, so
    // cte("2.00") and cte("4.00") differ in nothing else. For "3.00" the text stays as it is.
    QString x = enginetest::arquivo("cte300.xml");
    x.replace(QStringLiteral("versao=\"3.00\""), QStringLiteral("versao=\"%1\"").arg(versao));
    return x;
}

// Each case starts from a complete set of parameters and spoils what its own refusal needs, so the
// text on the row points to that one cause.
TEST_F(MultiCte, SettingsAndRulesStopTheRowWithTheirText)
{
    struct Caso
    {
        const char *nome;
        // SQL run after the common parameters are restored; it may hold several statements.
        const char *ajuste;
        QString texto;
    };
    // In the second case the rules begin tomorrow at 10:00 and the row is issued today, one day
    // too early. The last case also turns cost centres on for account 4101, because the common
    // parameters turn them off. The \r in the texts is part of what is stored.
    const Caso casos[] = {
        {"rules off", "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = NULL",
         QStringLiteral("É necessário ativar as Regras de Imposto Automático para realizar a "
                        "importação do Multi Cte")},
        {"issued the day before the rules began",
         "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = current_date + 1 + "
         "interval '10 hours'",
         QStringLiteral("Data de Emissão é \"anterior\" a data de ativação das Regras de Imposto "
                        "Automático")},
        {"no category", "UPDATE norva_ven.parametros SET multicte_categoria = NULL",
         QStringLiteral("Não foi configurado uma \"Categoria de Entrada\" para a importação do "
                        "Multi Cte!\rVerifique em: Parâmetros Módulo de Vendas -> Aba \"Multi "
                        "CTe\" -> \"Categoria CTe\".")},
        {"no ledger account", "UPDATE norva_ven.parametros SET multicte_conta_contabil = NULL",
         QStringLiteral("Não foi configurado uma \"Conta Contábil\" para a importação do Multi "
                        "Cte!\rVerifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> "
                        "Distribuição Financeira -> \"Conta Contábil\".")},
        {"no cost object for an account with cost centres",
         "UPDATE norva_ven.parametros SET multicte_objeto_custo = NULL; "
         "UPDATE norva_fis.conta_contabil SET possui_centro_custo = 1 WHERE conta = 4101",
         QStringLiteral("Não foi configurado um \"Objeto de Custo\" para a importação do Multi "
                        "Cte!\rVerifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> "
                        "Distribuição Financeira -> \"Objeto de Custo\".")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The changes of one case stay in the database, so everything a case may alter is put back
        // before the next one.
        tests::adminExec(QStringLiteral(
            "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = current_date - 30; "
            "UPDATE norva_ven.parametros SET multicte_categoria = 9931, "
            "multicte_conta_contabil = 4101, multicte_objeto_custo = 55 WHERE codigo_empresa = 73; "
            "UPDATE norva_fis.conta_contabil SET possui_centro_custo = 0 WHERE conta = 4101"));
        tests::adminExec(QString::fromUtf8(c.ajuste));
        // The document is a valid 4.00 one, so it cannot be the reason for the refusal.
        linhas({{7925, false, cte("4.00"), QStringLiteral("erro da tentativa anterior")}});
        importa();
        // Equality with the whole text also shows that the earlier error was replaced and not
        // added to.
        EXPECT_EQ(erro(), c.texto);
        EXPECT_TRUE(notas().isEmpty());
        // the grid shows the text written
        EXPECT_EQ(m_browse->Q_MultiCTE->fieldByName(QStringLiteral("CTE_LOG_ERROS")).asString(),
                  c.texto);
        EXPECT_FALSE(database().inTransaction()) << "the log is committed at once";
    }
}

// An accepted document is recognised by a later refusal: the category in the parameters does not
// exist, and only the form complains of that. No invoice is written in any case, yet the two
// outcomes can be told apart.
TEST_F(MultiCte, DocumentsReachTheFormOrAreRefusedWithTheirCause)
{
    // The key stands twice in the stored text, and the comparison is exact.
    const QString versao =
        QStringLiteral("Erro ao importar XML: Versão de XML não suportada! Apenas permitida versão "
                       "4.00 do layout da NFe! Chave de Acesso: ") +
        kChave + QStringLiteral(" - Chave de Acesso: ") + kChave;
    const QString categoria = QStringLiteral("Categoria de entrada não cadastrada");
    struct Caso
    {
        const char *nome;
        QString xml;
        // An SQL expression put into the UPDATE as it is, not a value. In the last case the rules
        // begin today at 10:00 and the row dated today is still accepted, so the time of day does
        // not count.
        const char *inicio;
        QString texto;
        /// True when the text only has to begin so.
        bool prefixo = false;
    };
    const Caso casos[] = {
        {"no XML", QString(), "current_date - 30",
         QStringLiteral("Erro ao importar XML do CTe: Chave de Acesso: ") + kChave +
             QStringLiteral(" não encontrada!")},
        {"CT-e 2.00", cte("2.00"), "current_date - 30", versao},
        {"text that is no XML", QStringLiteral("<cteProc versao=\"3.00\"><CTe>"),
         "current_date - 30", QStringLiteral("Erro ao importar XML: "), true},
        // the unknown category the settings name is the form's own refusal: the form was reached
        {"CT-e 3.00", cte("3.00"), "current_date - 30", categoria},
        {"CT-e 4.00", cte("4.00"), "current_date - 30", categoria},
        {"issued the day the rules began", cte("4.00"), "current_date + interval '10 hours'",
         categoria},
    };
    // Set by a handler that stands for whatever the application had before. An import may use its
    // own handler while it runs, but must put this one back.
    bool tratadoAntes = false;
    // The handler holds a reference to a local variable, so it has to be removed before the test
    // returns.
    ui::setApplicationExceptionHandler([&](QObject *, std::exception_ptr) { tratadoAntes = true; });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET inicio_imposto_entrada_auto = %1")
                .arg(QLatin1String(c.inicio)));
        linhas({{7925, false, c.xml, QStringLiteral("erro da tentativa anterior")}});
        importa();
        // The parser's own wording follows the prefix for broken XML, so only the beginning is
        // compared.
        if (c.prefixo)
            EXPECT_TRUE(erro().startsWith(c.texto)) << erro().toStdString();
        else
            EXPECT_EQ(erro(), c.texto);
        EXPECT_TRUE(notas().isEmpty());
        // A refused row must also leave the import mode and hide the progress panel; otherwise the
        // user's next work would still run as part of a batch.
        EXPECT_FALSE(browse::importContext().ImportacaoMultiCTe);
        EXPECT_FALSE(m_browse->pnlGerandoNota->isVisible());
        // whatever handled the application's errors before is back
        tratadoAntes = false;
        // An error is raised by hand to see who receives it. The flag was reset just before, so a
        // call made during the import cannot pass for this one.
        ui::handleException(nullptr, std::make_exception_ptr(shell::Error(QStringLiteral("x"))));
        EXPECT_TRUE(tratadoAntes);
    }
    // Takes away the local handler, so the error raised below goes to the message box.
    ui::setApplicationExceptionHandler({});
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();

    // a later refusal of a user's own work is shown again
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Recusado depois do lote"));
    // The expected box is announced beforehand, because it is answered while this call runs.
    ui::handleException(
        nullptr, std::make_exception_ptr(shell::Error(QStringLiteral("Recusado depois do lote"))));
    dialogs().verifyAllShown();
}

// Only the complementary category is cleared. The ordinary one stays set, so a refusal for lack of
// a category shows which parameter was read.
TEST_F(MultiCte, AComplementaryRowUsesItsCategoryAndItsTable)
{
    tests::adminExec(
        QStringLiteral("UPDATE norva_ven.parametros SET multicte_comp_categoria = NULL"));
    // One row in each table, with different earlier texts, so a text written to the wrong table
    // would show on 7926.
    linhas({{7925, true, cte("4.00"), QStringLiteral("antes")},
            {7926, false, cte("4.00"), QStringLiteral("intocado")}});
    naLinha(7925);
    // The dataset holds the rows of both tables, and TIPO tells which one a row came from.
    EXPECT_EQ(m_browse->Q_MultiCTE->fieldByName(QStringLiteral("TIPO")).asString(),
              QStringLiteral("MultiCTe Complementar"));
    // The button is clicked directly, as the row is already selected; importa() would search
    // again.
    click(m_browse->btnImportarMultiCTE);
    EXPECT_TRUE(erro(7925, true)
                    .startsWith(QStringLiteral("Não foi configurado uma \"Categoria de Entrada\"")))
        << erro(7925, true).toStdString();
    EXPECT_EQ(erro(7926), QStringLiteral("intocado"));
}

TEST_F(MultiCte, TheHeadersChecksWriteOnTheRowBeingImported)
{
    // The writer receives a protocol and no table name. Here 7926 is in the complementary table,
    // so that is where its text has to be found.
    linhas({{7925}, {7926, true}});
    naLinha(7926);
    // outside a save unit the text is committed at once
    database().startTransaction();
    // A transaction was opened just before, so finding none afterwards shows that the writer
    // committed it.
    browse::importContext().GravaLogErroMultiCTE(7926, QStringLiteral("Item sem CFOP"));
    EXPECT_FALSE(database().inTransaction());
    EXPECT_EQ(erro(7926, true), QStringLiteral("Item sem CFOP"));
    // inside one it goes with the unit
    {
        // Within the scope the writer must not commit: the rollback has to take its text away too.
        db::SaveScope unidade(database());
        browse::importContext().GravaLogErroMultiCTE(7926, QStringLiteral("desfeito"));
        unidade.rollback();
    }
    // The first text is still there because it was committed before the scope began; "desfeito" is
    // gone.
    EXPECT_EQ(erro(7926, true), QStringLiteral("Item sem CFOP"));
}

TEST_F(MultiCte, PositioningShowsTheDestinedDocumentOrTheInvoice)
{
    linhas({{7925}});
    struct Caso
    {
        const char *nome;
        // "F" makes the jump stop at the invoice in the list, "D" makes it open the header as
        // well.
        const char *situacao; // none: no invoice
    };
    const Caso casos[] = {{"no invoice", nullptr}, {"a closed invoice", "F"}, {"an open one", "D"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the invoice of the previous case, which used the same fixed number.
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.nota_entrada WHERE "
                                        "sequencial_nota_entrada = 7925"));
        if (c.situacao)
            tests::adminExec(
                QStringLiteral(
                    "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
                    "nota_entrada, serie, sequencial_categoria_entrada, situacao, codigo_indice, "
                    "codigo_fornecedor, chave_acesso_nfe, data_entrada, data_emissao, "
                    "valor_total, numero_documento, id_modelo_documento_efd) VALUES (7925, 73, "
                    "777, '1', 31, '%1', 1, 920, '%2', current_date, current_date, 1500, 777, 2)")
                    .arg(QLatin1String(c.situacao), kChave));
        // Clears the text the previous case typed, so the search in naLinha starts without it.
        m_browse->Word_Search->setText(QString());
        naLinha(7925);
        // the user's own criteria, which the jump leaves as they were
        m_browse->ComboCampo->setItemIndex(4);
        m_browse->ComboOperador->setItemIndex(0);
        m_browse->Word_Search->setText(QStringLiteral("RÁPIDOS"));
        // Stays null unless the header opens, and a null value reads as 0 in the check below.
        QVariant aberta;
        if (c.situacao && QLatin1String(c.situacao) == QLatin1String("D")) {
            // the document has no items: the header asks on leaving
            dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                    QStringLiteral("Ainda possue(m) divergência(s) para esta "
                                                   "nota. Deseja realmente sair?"));
            // The question comes up while the header is closing, inside this call, so its answer
            // was queued before the click.
            duringModal([&] { click(m_browse->btnPosicinarInconcistencia); }, {[&] {
                            TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                            ASSERT_TRUE(h);
                            // The value is copied while the header is open, because its dataset is
                            // not to be relied on after it closes.
                            aberta =
                                h->MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).value();
                            h->setModalResult(ui::ModalResult::Cancel);
                        }});
            dialogs().verifyAllShown();
        } else
            click(m_browse->btnPosicinarInconcistencia);
        // Without an invoice the jump goes to the XML import tab and stands on the document with
        // the row's key.
        if (!c.situacao) {
            EXPECT_EQ(m_browse->pgPrincipal->activePage(), m_browse->tsImportacaoXML);
            EXPECT_EQ(m_browse->Q_ImportaXML->fieldByName(QStringLiteral("CHAVE")).asString(),
                      kChave);
        } else {
            EXPECT_EQ(m_browse->pgPrincipal->activePage(), m_browse->tsNotasEntrada);
            EXPECT_EQ(m_browse->Q_Nota_Entrada->fieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))
                          .asString(),
                      kChave);
            // 777 for the open invoice; 0 for the closed one, whose case does not read a header.
            EXPECT_EQ(aberta.toInt(), QLatin1String(c.situacao) == QLatin1String("D") ? 777 : 0);
        }
        EXPECT_EQ(m_browse->ComboCampo->itemIndex(), 4);
        EXPECT_EQ(m_browse->ComboOperador->itemIndex(), 0);
        EXPECT_EQ(m_browse->Word_Search->text(), QStringLiteral("RÁPIDOS"));
    }
}

// The category is a known one this time, so the import gets past the check the other tests stop at
// and fails while taxes are being worked out. regrasDoFrete() is left out on purpose: with it the
// same row is saved.
TEST_F(MultiCte, ARefusalDeepInTheFormIsWrittenOnTheRowAndNothingIsSaved)
{
    // a known category whose entry-tax rules do not cover the freight's component
    tests::adminExec(QStringLiteral("UPDATE norva_ven.parametros SET multicte_categoria = 31"));
    linhas({{7925, false, cte("4.00"), QStringLiteral("erro da tentativa anterior")}});
    importa();
    // The beginning and the product are checked separately, as the text has further details around
    // them.
    EXPECT_TRUE(erro().startsWith(
        QStringLiteral("Ocorreu um erro ao buscar as Regras de Impostos de ICMS")))
        << erro().toStdString();
    EXPECT_TRUE(erro().contains(QStringLiteral("Produto: 3104 - FRETE PESO")))
        << erro().toStdString();
    EXPECT_TRUE(notas().isEmpty());
    EXPECT_FALSE(browse::importContext().ImportacaoMultiCTe);
    EXPECT_FALSE(database().inTransaction());
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

TEST_F(MultiCte, ARowBecomesAClosedInvoiceWithTheBatchsAccountAndCostObject)
{
    // Supplies what the previous test lacks; without it the row stops at the tax rules.
    regrasDoFrete();
    linhas({{7925, false, cte("4.00"), QStringLiteral("erro da tentativa anterior")}});
    // The header opens only for an invoice that was saved, so this is the first sign of success.
    EXPECT_TRUE(importaAteOCabecalho());
    EXPECT_EQ(erro(), QString()) << "the previous error is cleared";
    // The fields are joined with colons and the invoices with commas, so a second invoice with the
    // key would lengthen the text. The "t" is PostgreSQL's true for an entry date of today.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(concat_ws(':', n.nota_entrada, n.situacao, "
                                   "n.sequencial_categoria_entrada, n.codigo_fornecedor, "
                                   "n.data_entrada = current_date, n.valor_total), ',') FROM "
                                   "norva_mat.nota_entrada n WHERE n.chave_acesso_nfe = '%1'")
                        .arg(kChave))
                  .toString(),
              QStringLiteral("777:F:31:931:t:1500.00"));
    // The two components add up to the invoice's total, 1200.00 + 300.00 = 1500.00. Ordering by
    // material keeps the joined text the same from run to run.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(concat_ws(':', i.codigo_material, "
                                   "i.codigo_natureza_operacao, i.valor_total), ',' ORDER BY "
                                   "i.codigo_material) FROM "
                                   "norva_mat.item_entrada i JOIN norva_mat.nota_entrada n USING "
                                   "(sequencial_nota_entrada) WHERE n.chave_acesso_nfe = '%1'")
                        .arg(kChave))
                  .toString(),
              QStringLiteral("3104:2353:1200.00,3108:2353:300.00"));
    // Only material 3104 has a distribution: its full 1200.00 goes to account 4101 and cost object
    // 55, the values the batch is set up with. Material 3108 has no line here.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(concat_ws(':', d.codigo_material, "
                                   "d.codigo_empenho, d.codigo_objeto_custo, d.valor), ',') FROM "
                                   "norva_mat.objeto_custo_item_entrada d JOIN "
                                   "norva_mat.nota_entrada n USING (sequencial_nota_entrada) WHERE "
                                   "n.chave_acesso_nfe = '%1'")
                        .arg(kChave))
                  .toString(),
              QStringLiteral("3104:4101:55:1200.00"));
    EXPECT_FALSE(browse::importContext().ImportacaoMultiCTe);
    EXPECT_FALSE(database().inTransaction());
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// A save refused inside its unit writes nothing; a close that fails after the commit keeps the
// invoice as the save left it. Either way the row gets the text instead of a box, and no header
// opens. The same close failing later, on the user's own click, is shown again.
TEST_F(MultiCte, ASaveRefusalAndAFailingCloseAreWrittenOnTheRow)
{
    // With the rules in place the import would succeed, so the failure arranged by each case is
    // the only thing that can stop it.
    regrasDoFrete();
    struct Caso
    {
        const char *nome;
        // The database routine made to fail, with the message it raises; both go into
        // norva.falha_pacote.
        const char *rotina;
        const char *mensagem;
        QString texto;
        /// The invoice left: situation, services, total and items; empty when none.
        const char *nota;
    };
    // The order matters: the part after the loop uses the invoice and the failure left by the last
    // case, so the failing close must stay last. Its "A:1500.00:1500.00:2" is a saved invoice with
    // both items that was not closed.
    const Caso casos[] = {
        {"a save refused", "pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada",
         "caixas indisponíveis", QStringLiteral("Erro ao importar nota 777 - "), ""},
        {"a failing close", "pkg_tributacao_entrada.gera_tributacao_item",
         "tributação indisponível",
         QStringLiteral("Erro ao importar nota 777 - Multi CTe importado com inconsistências"),
         "A:1500.00:1500.00:2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Items are deleted before their invoice, because they are found through it. The failure
        // table is emptied too, so just one routine fails per case.
        tests::adminExec(
            QStringLiteral(
                "DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada IN (SELECT "
                "sequencial_nota_entrada FROM norva_mat.nota_entrada WHERE chave_acesso_nfe = "
                "'%1'); DELETE FROM norva_mat.nota_entrada WHERE chave_acesso_nfe = '%1'; "
                "TRUNCATE norva.falha_pacote; INSERT INTO norva.falha_pacote (rotina, mensagem) "
                "VALUES ('%2', '%3')")
                .arg(kChave, QLatin1String(c.rotina), QString::fromUtf8(c.mensagem)));
        linhas({{7925, false, cte("4.00"), QStringLiteral("erro da tentativa anterior")}});
        // No header may open, even in the second case, where an invoice does exist.
        EXPECT_FALSE(importaAteOCabecalho());
        EXPECT_TRUE(erro().startsWith(c.texto)) << erro().toStdString();
        // An empty expected invoice marks the refused save, and only there is the routine's own
        // message looked for on the row.
        if (!*c.nota) {
            EXPECT_TRUE(erro().contains(QString::fromUtf8(c.mensagem))) << erro().toStdString();
        }
        // With no invoice the aggregate is null and reads as an empty string, which equals the
        // empty text of the first case.
        EXPECT_EQ(valor(QStringLiteral(
                            "SELECT string_agg(concat_ws(':', n.situacao, n.valor_servico, "
                            "n.valor_total, (SELECT count(*) FROM norva_mat.item_entrada i WHERE "
                            "i.sequencial_nota_entrada = n.sequencial_nota_entrada)), ',') FROM "
                            "norva_mat.nota_entrada n WHERE n.chave_acesso_nfe = '%1'")
                            .arg(kChave))
                      .toString(),
                  QLatin1String(c.nota));
        EXPECT_FALSE(browse::importContext().ImportacaoMultiCTe);
        EXPECT_FALSE(database().inTransaction());
        EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
    }

    // the open invoice the close left, reached from its row and closed by the user
    naLinha(7925);
    // Kept to show later that the user's own attempt leaves the row's text unchanged.
    const QString logado = erro();
    // The routine still fails, but now the user closes the invoice, so the same message has to
    // appear in a box.
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("tributação indisponível"));
    bool fechou = false;
    duringModal([&] { click(m_browse->btnPosicinarInconcistencia); }, {[&] {
                    TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                    ASSERT_TRUE(h);
                    // The refusal is shown and answered within this click; the header stays open
                    // after it and is left with Cancel.
                    click(h->b_conferir_nota);
                    fechou = true;
                    h->setModalResult(ui::ModalResult::Cancel);
                }});
    EXPECT_TRUE(fechou);
    dialogs().verifyAllShown();
    EXPECT_EQ(erro(), logado) << "the user's refusal is not written on the row";
    // The refused close leaves the invoice in situation "A", as the import had left it.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(situacao, ',') FROM norva_mat.nota_entrada "
                                   "WHERE chave_acesso_nfe = '%1'")
                        .arg(kChave))
                  .toString(),
              QStringLiteral("A"));
}

// The logged text in its column, its button on the row, and the whole text read from it.
TEST_F(MultiCte, TheLoggedErrorIsReadWholeFromItsCellsButton)
{
    // Fixed dates replace those relative to today, since the tab is compared with a stored
    // picture. The rules begin before the row's date, so the missing category is what stops it.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_ven.parametros SET multicte_categoria = NULL WHERE codigo_empresa = 73; "
        "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = DATE '2026-01-01'"));
    linhas({{7925, false, cte("4.00")}});
    // linhas() dates the row today, so the date is changed afterwards.
    tests::adminExec(
        QStringLiteral("UPDATE norva_ven.item_multicte SET cte_data_emissao = DATE '2026-03-02'"));
    naAba();
    // Both ends of the period are set to the row's day before importa() searches; with another
    // period the row might not be listed.
    typeDate(m_browse->cxDataInicialMultiCTE, QDate(2026, 3, 2));
    typeDate(m_browse->cxDataFinalMultiCTE, QDate(2026, 3, 2));
    importa();
    const QString texto = erro();
    // The rest of the test reads this text in the window, so it stops here if the import failed
    // for another reason.
    ASSERT_TRUE(texto.startsWith(QStringLiteral("Não foi configurado uma"))) << texto.toStdString();
    QCoreApplication::processEvents();
    // A blinking cursor would make the picture depend on the moment it is taken. The setting
    // belongs to the whole application, so the old value is put back.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    expectLooksLike(m_browse->tsMultiCte, QStringLiteral("invoice/multicte"),
                    QStringLiteral("multicte_erro"));
    QApplication::setCursorFlashTime(flash);

    QTableView *t = m_browse->view_MultiCTE->tableView();
    const int coluna =
        m_browse->view_MultiCTE->columnByField(QStringLiteral("CTE_LOG_ERROS"))->index();
    // The cell of the only row, in the coordinates of the viewport, which is why the click below
    // goes to the viewport and not to the table.
    const QRect celula = t->visualRect(t->model()->index(0, coluna));
    // The button is at the right end of the cell, so the click lands 5 pixels inside that edge,
    // halfway down.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      QPoint(celula.right() - 5, celula.center().y()));
    QApplication::processEvents();
    // The text opens in a popup, which belongs to the application and is not looked for among the
    // tab's children.
    QWidget *janela = QApplication::activePopupWidget();
    ASSERT_TRUE(janela) << "the button opens the text";
    auto *memo = janela->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->isReadOnly());
    // The stored text breaks its lines with \r, while the editor returns \n. The replacement works
    // on a copy and leaves the text itself alone.
    EXPECT_EQ(memo->toPlainText(), QString(texto).replace(u'\r', u'\n'));
    // An open popup would take the mouse input of whatever runs next.
    janela->close();
}

} // namespace
