// The accounting-inconsistency list: private to each session, its heading and its printed report.
#include <tests/support/pdf.h>

#include <framework/suite/U_Erro.h>
#include <framework/suite/U_ProcessarContabilizacaoInconsistencia.h>

#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/report/document.h>
#include <platform/report/pagepainter.h>
#include <platform/report/printer.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridtableview.h>

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Checks the accounting-inconsistency list from database session to printed page. The fixture
// gives company 7 a fresh row and opens one session with that company set; the tests add
// inconsistencies through that session, then open the list form and read its grid, its heading
// fields or what it prints. A second session shows that rows stay private to the session that
// wrote them. Printing goes to a recording printer, so the report can be examined item by item and
// then again as text taken from a PDF.
class InconsistenciaTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Rows left by an earlier run are removed first, so the insert of company 7 can be
        // repeated. This goes through the admin connection because the application's login may not
        // touch the _sessao table, as the first test asserts.
        tests::adminExec(
            QStringLiteral("DELETE FROM norva_fis.inconsistencia_contabilizacao_sessao;"
                           "DELETE FROM norva_fis.empresa WHERE codigo_empresa = 7;"
                           "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES "
                           "(7, 'Frigorífico Serra Azul Ltda')"));
        database = tests::openDatabase();
        database->runBlock(QStringLiteral("CALL pkg_norva.set_empresa(7)"));
    }
    void TearDown() override
    {
        // The session is closed before the base class tears down; forms built by a test are locals
        // of its body and are already gone by then.
        database.reset();
        ScreenTest::TearDown();
    }
    // The session is a parameter because the row belongs to whichever session inserts it; only the
    // key differs between rows, so the key is what tells them apart.
    static void insere(db::Database &session, const QString &chave)
    {
        (void)session.exec(
            QStringLiteral("INSERT INTO norva_fis.inconsistencia_contabilizacao "
                           "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                           "VALUES (7, sysdate(), :chave, 'NFE', '1', 'Conta inexistente')"),
            db::Binds{{QStringLiteral("chave"), chave}});
    }
    std::unique_ptr<db::Database> database;
};

TEST_F(InconsistenciaTest, EachSessionListsAndClearsOnlyItsOwnRows)
{
    // The other session writes its row before this one does, so a list that ignored sessions would
    // show three keys instead of two.
    auto outra = tests::openDatabase({}, QStringLiteral("Outra_Sessao"));
    insere(*outra, QStringLiteral("DA OUTRA"));
    insere(*database, QStringLiteral("MINHA 1"));
    insere(*database, QStringLiteral("MINHA 2"));

    std::unique_ptr<TF_Erro> erro(ui::createForm<TF_Erro>());
    QStringList chaves;
    QTimer watch;
    // The list opens modally inside Translate, which does not return until it closes, so a timer
    // has to read and close it from within. Ticks that come before the form is visible do nothing.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TF_ProcessarContabilizacaoInconsistencia *f = F_ProcessarContabilizacaoInconsistencia;
        if (!f || !f->isVisible())
            return;
        // Stopped before anything else, so that a later tick cannot collect the keys twice or
        // click the exit button again.
        watch.stop();
        // The key is read from column 2 of the displayed rows, that is, what the user sees and not
        // what the query holds.
        for (int r = 0; r < f->cxGrid1DBTableView1->displayedRecordCount(); ++r)
            chaves << f->cxGrid1DBTableView1->displayedText(r, 2);
        f->B_Sair->click();
    });
    watch.start(10);
    // The CTB_ONLINE text in the error is what makes the handler show the inconsistency list.
    erro->Translate(nullptr, std::make_exception_ptr(std::runtime_error("ORA-20001: CTB_ONLINE")));
    // Sorted because this test is about which rows appear, not their order.
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("MINHA 1"), QStringLiteral("MINHA 2")}));

    const QString conta = QStringLiteral(
        "SELECT string_agg(chave, ',') FROM norva_fis.inconsistencia_contabilizacao");
    // string_agg over no rows gives NULL, so a null value means this session's rows were cleared,
    // while the other session still has its own.
    EXPECT_TRUE(database->value(conta).isNull());
    EXPECT_EQ(outra->value(conta).toString(), QStringLiteral("DA OUTRA"));
    // Not even the schema's base table is open to the application's login.
    EXPECT_THROW((void)outra->value(QStringLiteral(
                     "SELECT count(*) FROM norva_fis.inconsistencia_contabilizacao_sessao")),
                 db::Error);
}

TEST_F(InconsistenciaTest, TheListIsHeadedWithTheCompanyAndTheServerDay)
{
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> f(
        ui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
    // The day comes from the database server, not the local clock, and stands at both ends of the
    // period, as in "01/03/2026 a 01/03/2026".
    const QString dia = DataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    // The company was stored in mixed case; the heading has it in capitals, the accented í
    // included.
    EXPECT_EQ(f->sEmpresaContabil, QStringLiteral("FRIGORÍFICO SERRA AZUL LTDA"));
    EXPECT_EQ(f->sPeriodoContabil, dia + QStringLiteral(" a ") + dia);
    EXPECT_TRUE(f->Q_Inconsistencia->isActive());
}

// Stands in for the real printer and keeps a copy of each document, so it can be examined after
// the print call has returned. The copy count is that of the last call only.
class RecordingPrinter : public report::Printer
{
public:
    void print(const report::Document &document, int copies) override
    {
        documents.push_back(document);
        // The parameter hides the member of the same name, hence this->.
        this->copies = copies;
    }
    std::vector<report::Document> documents;
    int copies = 0;
};

TEST_F(InconsistenciaTest, ImprimePrintsTheHeadedListWithTheWholeDescriptions)
{
    // The sentence has 65 characters with its final space; six of them trimmed make 389, well over
    // the 250 that the list shows. Trimming matters because the text is later compared exactly.
    const QString longa =
        QStringLiteral("Conta contábil 3.1.01 inexistente no plano de contas da empresa; ")
            .repeated(6)
            .trimmed();
    ASSERT_GT(longa.size(), 250);
    (void)database->exec(
        QStringLiteral(
            "INSERT INTO norva_fis.inconsistencia_contabilizacao "
            "(codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES "
            "(7, TIMESTAMP '2026-03-02 00:00:00', 'NF 10', 'NFE', '10', :longa),"
            "(7, TIMESTAMP '2026-03-01 00:00:00', 'NF 9', 'CTE', '9', 'Centro de custo ausente')"),
        db::Binds{{QStringLiteral("longa"), longa}});
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> f(
        ui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
    ui::test::showAndActivate(f.get());
    auto printer = std::make_shared<RecordingPrinter>();
    // The previous printer is kept so it can be put back; the local pointer keeps the recording
    // one alive for the checks that follow.
    auto previous = report::setPrinter(printer);

    // The answer to the print dialog is queued before the click that opens it; nullopt cancels, a
    // number accepts with that many copies.
    dialogs().expectPrint(std::nullopt);
    ui::test::click(f->B_Imprime);
    EXPECT_TRUE(printer->documents.empty()) << "the print dialog was cancelled";

    dialogs().expectPrint(2);
    ui::test::click(f->B_Imprime);
    // Restored before the first ASSERT after the swap, since a failed ASSERT leaves the test at
    // once and would leave the recording printer installed for later tests.
    report::setPrinter(previous);
    // Exactly one document also guards the front() below, and the page count guards pages[0].
    ASSERT_EQ(printer->documents.size(), 1u);
    EXPECT_EQ(printer->copies, 2);
    const report::Document &doc = printer->documents.front();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_GT(page.size.height(), page.size.width()) << "A4 portrait";
    EXPECT_EQ(page.textsOf(QStringLiteral("pplbEmpresa")), QStringList{f->sEmpresaContabil});
    EXPECT_EQ(page.textsOf(QStringLiteral("pplbPeriodo")), QStringList{f->sPeriodoContabil});
    // The rows in the list's order (date, then kind); the description whole, not the list's 250.
    EXPECT_EQ(page.textsOf(QStringLiteral("ppDBText_CHAVE")), (QStringList{"NF 9", "NF 10"}));
    EXPECT_EQ(page.textsOf(QStringLiteral("ppDBText_DESCRICAO_ERRO")),
              (QStringList{"Centro de custo ausente", longa}));
    EXPECT_EQ(page.textsOf(QStringLiteral("ppSystemVariablePagina")), QStringList{"1"});

    QTemporaryDir dir;
    report::writePdf(doc, dir.filePath(QStringLiteral("inconsistencias.pdf")));
    // The same document is checked again as text, which covers the fixed labels and column titles
    // as well as the data.
    const QString text = tests::pdfText(dir.filePath(QStringLiteral("inconsistencias.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("Empresa:\\s+FRIGORÍFICO SERRA AZUL LTDA"))));
    // The period can go into the pattern unescaped, as it holds only digits, slashes, spaces and
    // the letter a.
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Período:\\s+") + f->sPeriodoContabil)));
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição"))));
    // One row read across the columns: company 7, the date with its day first, key, kind,
    // document, description. \s+ accepts whatever spacing the extraction puts between columns.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("7\\s+01/03/2026\\s+NF 9\\s+CTE\\s+9\\s+Centro de custo ausente"))));
    // The long description goes on over wrapped lines of its own.
    EXPECT_TRUE(text.simplified().contains(longa));
    EXPECT_TRUE(text.contains(QStringLiteral("Norva - Sistemas Corporativos - RB")));
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Emissão:\\s+\\d\\d/\\d\\d/\\d{4}"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+1"))));
}

} // namespace
