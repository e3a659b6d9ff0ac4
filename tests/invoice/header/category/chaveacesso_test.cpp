// The access key on the demo database, as the user goes through the browse and the header: a key
// typed into a new document, and the stored key of an imported one, stay in the row and on screen
// through "&Grava", "&Fechar Nota" and "&Reabrir Nota", in both generations.
#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// The key of document 12346, series 1, of supplier 103 (São Paulo), issued in December 2026.
const QString kChave = QStringLiteral("35261234567890000130550010000123461000123460");

class ChaveAcesso : public tests::OnDemoDatabase<ScreenTest>
{
protected:
    static void SetUpTestSuite()
    {
        OnDemoDatabase::SetUpTestSuite();
        // The new document here has no items, which the demo companies' validation rules keep
        // divergent; the key's road is followed without them.
        tests::adminExec(QStringLiteral("DELETE FROM norva.validacao_regra_pacote"), demoName());
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase(demoName());
    }
    void TearDown() override
    {
        delete m_unified;
        delete m_classic;
        m_db.reset();
        ScreenTest::TearDown();
    }

    // "situacao|chave" of the stored document of that number (the key "-" when NULL).
    QString stored(int numero)
    {
        return m_db
            ->value(QStringLiteral("SELECT situacao || '|' || coalesce(chave_acesso_nfe, '-') "
                                   "FROM norva_mat.nota_entrada WHERE nota_entrada = %1")
                        .arg(numero))
            .toString();
    }
    double keyOf(int numero)
    {
        return m_db
            ->value(QStringLiteral("SELECT sequencial_nota_entrada FROM norva_mat.nota_entrada "
                                   "WHERE nota_entrada = %1")
                        .arg(numero))
            .toDouble();
    }
    // The key as the list shows it in the current document's row.
    QString listedKey()
    {
        ui::GridColumn *c = m_unified->view_NotasEntrada->columnByName(
            QStringLiteral("view_NotasEntradaCHAVE_ACESSO_NFE"));
        return m_unified->view_NotasEntrada->displayedText(m_unified->Q_Nota_Entrada->recNo() - 1,
                                                           c->index());
    }
    // Opens the document of that number with "&Altera" and clicks "&Fechar Nota" or "&Reabrir
    // Nota" as captions say, in order; after each click the stored row ("F" or "A"), the row on
    // screen and the key edit hold chave. Leaves with "&Sair".
    void closeAndReopen(int numero, const QString &chave, const QStringList &captions)
    {
        ASSERT_TRUE(m_unified->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                                                      keyOf(numero)));
        std::vector<Step> steps;
        for (const QString &caption : captions)
            steps.push_back([this, numero, chave, caption] {
                SCOPED_TRACE(caption.toStdString());
                TF_Nota_Entrada_Detalhe_Novo *e = F_Nota_Entrada_Detalhe_Novo;
                EXPECT_EQ(e->b_conferir_nota->caption(), caption);
                click(e->b_conferir_nota);
                const bool fechada = caption == QLatin1String("&Fechar Nota");
                EXPECT_EQ(stored(numero),
                          (fechada ? QStringLiteral("F|") : QStringLiteral("A|")) + chave);
                EXPECT_EQ(m_unified->Q_Nota_Entrada->fieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))
                              .asString(),
                          chave);
                EXPECT_EQ(e->DBEdit_ChaveAcessoNFe->text(), chave);
                EXPECT_EQ(e->DBEdit_ChaveAcessoNFe->isEnabled(), !fechada);
            });
        steps.push_back([] {
            if (F_Nota_Entrada_Detalhe_Novo->isShowingModal())
                click(F_Nota_Entrada_Detalhe_Novo->B_Sair);
        });
        duringModal([this] { click(m_unified->B_Altera); }, steps);
        dialogs().verifyAllShown();
        ASSERT_TRUE(m_unified->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                                                      keyOf(numero)));
        EXPECT_EQ(listedKey(), chave);
    }

    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada_Novo *m_unified = nullptr;
    TF_Nota_Entrada *m_classic = nullptr;
};

TEST_F(ChaveAcesso, TypedKeyOfANewDocumentSurvivesItsSavesClosesAndReopens)
{
    m_unified = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    showAndActivate(m_unified);
    TF_Nota_Entrada_Detalhe_Novo *e = nullptr;
    duringModal(
        [this] { click(m_unified->B_Novo); },
        {[&] {
             e = F_Nota_Entrada_Detalhe_Novo;
             typeInto(e->DBEdit28, QStringLiteral("3"));
             typeInto(e->DBEdit1, QStringLiteral("103"));
             ASSERT_TRUE(e->DBEdit_ChaveAcessoNFe->isEnabled());
             typeInto(e->DBEdit_ChaveAcessoNFe, kChave);
             retype(e->DBEdit3, QStringLiteral("1"));
             typeInto(e->dbDataEmissao, QStringLiteral("01122026"));
             // not a number: refused by the caption the user reads, nothing written
             dialogs().expectMessage(
                 ui::MessageKind::Error, ui::ModalResult::Ok,
                 QStringLiteral("'12A' não é um valor numérico válido para o campo Documento"));
             retype(e->DBEdit4, QStringLiteral("12A"));
             pressKey(e->DBEdit4, Qt::Key_Tab);
             dialogs().verifyAllShown();
             EXPECT_TRUE(
                 m_unified->Q_Nota_Entrada->fieldByName(QStringLiteral("NOTA_ENTRADA")).isNull());
             retype(e->DBEdit4, QStringLiteral("12346"));
             retype(e->DBEdit10, QStringLiteral("100,00"));
             click(e->B_Grava);
         },
         [&] {
             if (e->isShowingModal())
                 click(e->B_Sair);
         }});
    dialogs().verifyAllShown();
    ASSERT_EQ(stored(12346), QStringLiteral("F|") + kChave);

    // The closed document is listed on request; it reopens and closes with its key.
    click(m_unified->CkbFechadas);
    click(m_unified->btnLocaliza);
    closeAndReopen(12346, kChave,
                   {QStringLiteral("&Reabrir Nota"), QStringLiteral("&Fechar Nota")});
}

TEST_F(ChaveAcesso, StoredKeyOfAnImportedDocumentSurvivesACloseAndAReopen)
{
    const QString chave =
        m_db->value(QStringLiteral("SELECT chave_acesso_nfe FROM "
                                   "norva_mat.nota_entrada WHERE nota_entrada = 1001"))
            .toString();
    ASSERT_EQ(chave.size(), 44);
    m_unified = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    showAndActivate(m_unified);
    click(m_unified->CkbFechadas);
    click(m_unified->btnLocaliza);
    // the second close is not refused for want of the key
    closeAndReopen(1001, chave,
                   {QStringLiteral("&Fechar Nota"), QStringLiteral("&Reabrir Nota"),
                    QStringLiteral("&Fechar Nota")});
}

// The classic header's "&Grava" closes the open document and keeps the key of a typed document
// and of an imported one, in the row and in the table.
TEST_F(ChaveAcesso, ClassicHeaderKeepsTheKeyThroughItsSaves)
{
    // 1003 as a typed document (the modify writes a typed document's key); 1001 open, as the
    // demo has it (a test before may have closed it, and a closed document takes no typing)
    tests::adminExec(
        QStringLiteral(
            "UPDATE norva_mat.nota_entrada SET importada = 0 WHERE nota_entrada = 1003; "
            "UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE nota_entrada = 1001"),
        demoName());
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    for (const int numero : {1003, 1001}) {
        SCOPED_TRACE(numero);
        const QString before = stored(numero);
        ASSERT_EQ(before.size(), 2 + 44);
        ASSERT_TRUE(m_classic->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                                                      keyOf(numero)));
        duringModal([this] { click(m_classic->B_Altera); },
                    {[&] {
                         TF_Nota_Entrada_Detalhe *e = F_Nota_Entrada_Detalhe;
                         EXPECT_EQ(e->DBEdit_ChaveAcessoNFe->text(), before.mid(2));
                         retype(e->DBEdit10, QStringLiteral("777,00"));
                         click(e->B_Grava);
                     },
                     [] {
                         if (F_Nota_Entrada_Detalhe->isShowingModal())
                             click(F_Nota_Entrada_Detalhe->B_Sair);
                     }});
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(numero), QStringLiteral("F|") + before.mid(2));
        EXPECT_EQ(m_db->value(QStringLiteral("SELECT valor_total FROM norva_mat.nota_entrada "
                                             "WHERE nota_entrada = %1")
                                  .arg(numero))
                      .toDouble(),
                  777);
        EXPECT_EQ(
            m_classic->Q_Nota_Entrada->fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).asString(),
            before.mid(2));
    }
}

} // namespace
