// Both browses as owners of a numbering print, standing on the document: the customer and property
// of the row, the number shown on the row afterwards, the browse's other pending rows sent with
// it, and a refused post leaving everything as it was.
#include "fixture.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/printing/printexports.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/dotmatrix/printer.h>
#include <platform/ui/dialogs.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Runs numbering prints with an invoice browse standing on document 1 as their owner, then
// compares the stored rows, the counter, the browse's own row and the printed text. SetUp leaves
// the counter at 7040, so a print that goes through gives document 1 the number 7041. The print
// tests follow one path: open a browse, post a change that stays in its cache, stand on document
// 1, call print(), then read the database through m_db and the paper through job(). A browse must
// stand on document 1 before print(), because print() passes that key whatever row is current.
class BrowsePrintOwner : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base screen is set up first, then the shared fixture rows are loaded, and only then
        // does the SQL below adjust them.
        ScreenTest::SetUp();
        browsetest::loadFixture();
        // Customer 20 gets an apostrophe in his address (doubled only for SQL) and becomes the
        // customer of document 1. One property, 3, is left, and company 1's counter stands at
        // 7040, so the next number is 7041.
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_fin.cliente SET endereco = 'RUA O''HARA', numero = '9', cidade = 'SANTOS' WHERE codigo_cliente = 20;
UPDATE norva_mat.nota_entrada SET codigo_cliente = 20 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_coop.propriedade_rural;
INSERT INTO norva_coop.propriedade_rural (id_propriedade_rural, endereco, cidade, uf, cnpj)
VALUES (3, 'FAZENDA BOA VISTA', 'BAURU', 'SP', '11222333000144');
DELETE FROM norva_mat.nota_saida_sequencia;
INSERT INTO norva_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES (1, 7040);
)SQL"));
        m_db = tests::openDatabase();
    }
    void TearDown() override
    {
        // The form goes before the base screen is torn down and before m_db, which lives until the
        // fixture object itself is destroyed.
        delete m_form;
        ScreenTest::TearDown();
    }
    template <typename Form> Form *open()
    {
        // One browse exists at a time: opening another destroys the previous one, so form and
        // query pointers from an earlier open() must not be used afterwards.
        delete m_form;
        auto *form = ui::createForm<Form>(nullptr);
        m_form = form;
        showAndActivate(form);
        return form;
    }

public:
    /// The browse open, as the owner a layout sees, with its document list.
    template <typename Form> QObject *openAs(db::Query *&list)
    {
        // Hides the form type behind QObject, which gives both instantiations one signature. It
        // has to be public because kBrowses takes its address outside the class.
        Form *f = open<Form>();
        list = f->Q_Nota_Entrada;
        return f;
    }

protected:
    /// The export as the host reaches it (Jalvena's unless told), with the browse as owner, on
    /// document 1.
    void print(QObject *browse,
               const QString &entryPoint = QStringLiteral("ex_imprime_nota_entrada_jalvena"))
    {
        dotmatrix::Printer printer;
        printer.setOutputFile(m_dir.filePath(QStringLiteral("job.txt")));
        const printing::LayoutRoutine routine = printing::findPrintRoutine(entryPoint);
        // ASSERT leaves only this helper, not the calling test; it keeps a null routine from being
        // called, and the test's later checks then fail by themselves.
        ASSERT_NE(routine, nullptr);
        routine(browse, &printer, 1);
    }
    QString job() const
    {
        QFile file(m_dir.filePath(QStringLiteral("job.txt")));
        // A file that cannot be opened reads as an empty string, so an empty job means either that
        // no file was made or that nothing was written to it.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString stored(const QString &sql) { return m_db->value(sql).toString(); }
    QString document(int key)
    {
        // concat_ws drops nulls, so coalesce puts '-' in their place and each value keeps its
        // position: number 120 with nothing else set reads "120/-/-/-". The property id is cast
        // because coalesce needs both arguments of one type.
        return stored(QStringLiteral("SELECT concat_ws('/', nota_entrada, coalesce(uso_interno, "
                                     "'-'), coalesce(id_propriedade_rural::text, '-'), "
                                     "coalesce(observacoes, '-')) FROM norva_mat.nota_entrada "
                                     "WHERE sequencial_nota_entrada = %1")
                          .arg(key));
    }
    /// The document list standing on key.
    static void standOn(db::Query &q, double key)
    {
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
    }

    template <typename Form> void numbersTheRowAndSendsThePendingOnes()
    {
        Form *f = open<Form>();
        db::Query &q = *f->Q_Nota_Entrada;
        // Another row's change waits in the browse's cache.
        standOn(q, 11);
        // This post only reaches the cache; the updatesPending() check after the print is what
        // proves it was sent.
        q.edit();
        q.fieldByName(QStringLiteral("observacoes")).setAsString(QStringLiteral("CONFERIDA"));
        q.post();
        // Back on the row to be printed, with row 11's change still waiting behind it.
        standOn(q, 1);
        // The third part of document(1) and the property name on the paper both come from this id.
        f->id_propriedade = 3;
        print(f);
        EXPECT_EQ(document(1), QStringLiteral("7041/I/3/-"));
        // Row 11 was not the one printed: it keeps number 1100 and gets neither the "I" nor the
        // property, yet its pending note has reached the table.
        EXPECT_EQ(document(11), QStringLiteral("1100/-/-/CONFERIDA"));
        // Read from the browse's current row, not the table, so the user sees 7041 without
        // searching again.
        EXPECT_EQ(q.fieldByName(QStringLiteral("nota_entrada")).asInteger(), 7041);
        EXPECT_FALSE(q.updatesPending());
        EXPECT_EQ(
            stored(QStringLiteral("SELECT sequencia_nota FROM norva_mat.nota_saida_sequencia")),
            QStringLiteral("7041"));
        // Line indexes count from 0, and value() gives an empty string past the end, so a short
        // job fails the checks instead of crashing.
        const QStringList lines = job().split(u'\n');
        EXPECT_TRUE(lines.value(10).contains(QStringLiteral("20- MERCADO O'HARA")))
            << lines.value(10).toStdString();
        EXPECT_TRUE(lines.value(12).contains(QStringLiteral("FAZENDA BOA VISTA")));
        // endsWith also rejects anything printed after the number on that line.
        EXPECT_TRUE(lines.value(2).endsWith(QStringLiteral("7041")));
    }

    template <typename Form> void refusedPostLeavesEverythingAsItWas()
    {
        Form *f = open<Form>();
        db::Query &q = *f->Q_Nota_Entrada;
        standOn(q, 1);
        // The hook shows its message and then throws, so the refusal comes from inside the print,
        // once the routine tries to post the row.
        f->dataSet().hooks.beforePost = [](db::Query &) {
            ui::showError(QStringLiteral("Nota bloqueada."));
            throw db::Abort();
        };
        // Registered before the print, since the message appears while print() is still running.
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("Nota bloqueada."));
        // The Abort has to come out to the caller; a print that swallowed it would look like a
        // success.
        EXPECT_THROW(print(f), db::Abort);
        EXPECT_EQ(document(1), QStringLiteral("120/-/-/-"));
        // The counter is still 7040, so the refused print used up no number and the next one would
        // get 7041.
        EXPECT_EQ(
            stored(QStringLiteral("SELECT sequencia_nota FROM norva_mat.nota_saida_sequencia")),
            QStringLiteral("7040"));
        // The row must not stay in edit state, nor its half-made change in the cache.
        EXPECT_EQ(q.state(), db::DataSetState::Browse);
        EXPECT_EQ(q.fieldByName(QStringLiteral("nota_entrada")).asInteger(), 120);
        EXPECT_FALSE(q.updatesPending());
        EXPECT_FALSE(m_db->inTransaction());
        EXPECT_TRUE(job().isEmpty());
    }

    std::unique_ptr<db::Database> m_db;
    QWidget *m_form = nullptr;
    // Holds job.txt for the whole test and is deleted with the fixture, so tests that print
    // several times remove the file themselves between rounds.
    QTemporaryDir m_dir;
};

// Both browses, each opened as the owner of a print with its document list.
const struct
{
    const char *name;
    // A pointer to member, called as (this->*c.open)(q); the argument comes back pointing at the
    // opened browse's document list.
    QObject *(BrowsePrintOwner::*open)(db::Query *&);
} kBrowses[] = {
    {"classic", &BrowsePrintOwner::openAs<TF_Nota_Entrada>},
    {"unified", &BrowsePrintOwner::openAs<TF_Nota_Entrada_Novo>},
};

// The Bravonel form numbers the row of either browse as Jalvena's does, prints the row's customer
// and carrier, and prints no number.
TEST_F(BrowsePrintOwner, BravonelNumbersTheRowOfEitherBrowse)
{
    // The carrier refers to the entity through id_entidade 1161, so it is deleted before the
    // entity and inserted after it.
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 61;
DELETE FROM norva_ven.entidade WHERE id_entidade = 1161 OR codigo_entidade = 61;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa) VALUES (61, 1161, 'TRANSPORTES DO DONO', '1');
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cidade, uf, id_entidade)
VALUES (61, 'TRANSPORTES DO DONO', 'CAMPINAS', 'SP', 1161);
DELETE FROM norva_mat.material WHERE codigo_material = 961;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (961, 'PICANHA RESFRIADA');
)SQL"));
    for (const auto &c : kBrowses) {
        SCOPED_TRACE(c.name);
        // The previous round numbered document 1 and wrote row 11's note, so both rows, the item
        // and the counter are put back before the next browse opens and loads them. The item's
        // total agrees with its parts: 12 x 41.5 = 498.
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.nota_entrada SET nota_entrada = 120, uso_interno = NULL, sequencial_transportadora = 61,
       observacoes = NULL
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.nota_entrada SET observacoes = NULL WHERE sequencial_nota_entrada = 11;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
       quantidade_und, valor_unitario_item, valor_total, icms)
VALUES (9101, 1, 961, 'KG', 12, 41.5, 498, 12);
UPDATE norva_mat.nota_saida_sequencia SET sequencia_nota = 7040;
)SQL"));
        // Without this, a print that wrote nothing would be judged by the previous browse's job.
        QFile::remove(m_dir.filePath(QStringLiteral("job.txt")));
        db::Query *q = nullptr;
        QObject *browse = (this->*c.open)(q);
        standOn(*q, 11);
        q->edit();
        q->fieldByName(QStringLiteral("observacoes")).setAsString(QStringLiteral("CONFERIDA"));
        q->post();
        standOn(*q, 1);
        print(browse, QStringLiteral("ex_imprime_nota_entrada_bravonel"));
        // No property is chosen in this test, so the third part stays '-', unlike the "7041/I/3/-"
        // of the Jalvena case.
        EXPECT_EQ(document(1), QStringLiteral("7041/I/-/-"));
        EXPECT_EQ(document(11), QStringLiteral("1100/-/-/CONFERIDA"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("nota_entrada")).asInteger(), 7041);
        EXPECT_FALSE(q->updatesPending());
        EXPECT_EQ(
            stored(QStringLiteral("SELECT sequencia_nota FROM norva_mat.nota_saida_sequencia")),
            QStringLiteral("7041"));
        const QString printed = job();
        const QStringList lines = printed.split(u'\n');
        EXPECT_TRUE(lines.value(9).startsWith(QStringLiteral(" MERCADO O'HARA")))
            << lines.value(9).toStdString();
        EXPECT_TRUE(lines.value(46).startsWith(QStringLiteral("   TRANSPORTES DO DONO")))
            << lines.value(46).toStdString();
        EXPECT_TRUE(lines.value(21).contains(QStringLiteral("PICANHA RESFRIADA")));
        // The whole job is searched, not one line, since the number may not appear anywhere on
        // this form.
        EXPECT_FALSE(printed.contains(QStringLiteral("7041")));
    }
}

// The Fostena and Dantova forms print the customer and carrier of either browse's row and leave
// no query under the browse.
TEST_F(BrowsePrintOwner, FostenaAndDantovaPrintTheRowOfEitherBrowse)
{
    // Document 1 starts with no stored carrier, so the 62 printed comes from the edit made in the
    // browse below.
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 62;
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cidade, uf)
VALUES (62, 'TRANSPORTES DA LINHA', 'CAMPINAS', 'SP');
UPDATE norva_mat.nota_entrada SET sequencial_transportadora = NULL WHERE sequencial_nota_entrada = 1;
)SQL"));
    for (const auto &b : kBrowses) {
        for (const char *form :
             {"ex_imprime_nota_entrada_fostena", "ex_imprime_nota_entrada_dantova"}) {
            SCOPED_TRACE(std::string(b.name) + " " + form);
            QFile::remove(m_dir.filePath(QStringLiteral("job.txt")));
            db::Query *q = nullptr;
            QObject *browse = (this->*b.open)(q);
            standOn(*q, 1);
            q->edit();
            q->fieldByName(QStringLiteral("sequencial_transportadora")).setAsFloat(62);
            q->post();
            // Counted after the browse is open, so its own queries are in both counts and only one
            // left behind by the print makes a difference. findChildren also looks into nested
            // children.
            const int queries = int(browse->findChildren<db::Query *>().size());
            print(browse, QLatin1String(form));
            const QString printed = job();
            EXPECT_TRUE(printed.contains(QStringLiteral("MERCADO O'HARA")))
                << printed.toStdString();
            EXPECT_TRUE(printed.contains(QStringLiteral("TRANSPORTES DA LINHA")));
            EXPECT_EQ(int(browse->findChildren<db::Query *>().size()), queries);
            // Only the second part is compared: "7041/I/-/-" gives "I". The counter is not reset
            // between these rounds, so the number itself is not checked.
            EXPECT_EQ(document(1).section(u'/', 1, 1), QStringLiteral("I"));
            // Drops whatever is still waiting in the cache before the next round replaces the
            // browse.
            q->cancelUpdates();
        }
    }
}

TEST_F(BrowsePrintOwner, ClassicRowNumberedWithItsPendingRows)
{
    // Each of these four tests gets a fresh fixture, so the counter starts at 7040 without the
    // resets that the loops above need.
    numbersTheRowAndSendsThePendingOnes<TF_Nota_Entrada>();
}

TEST_F(BrowsePrintOwner, UnifiedRowNumberedWithItsPendingRows)
{
    numbersTheRowAndSendsThePendingOnes<TF_Nota_Entrada_Novo>();
}

TEST_F(BrowsePrintOwner, ClassicRefusedPostLeavesEverythingAsItWas)
{
    refusedPostLeavesEverythingAsItWas<TF_Nota_Entrada>();
}

TEST_F(BrowsePrintOwner, UnifiedRefusedPostLeavesEverythingAsItWas)
{
    refusedPostLeavesEverythingAsItWas<TF_Nota_Entrada_Novo>();
}

} // namespace
