// The accounting-inconsistency list: private to each session, its heading and its print command.
#include <framework/U_Erro.h>
#include <framework/U_ProcessarContabilizacaoInconsistencia.h>

#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/gridtableview.h>
#include <platform/ui/speedbutton.h>

#include <QDate>
#include <QTimer>

#include <memory>

namespace {

class InconsistenciaTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_fis.inconsistencia_contabilizacao_sessao;"
            "DELETE FROM norva_fis.empresa WHERE codigo_empresa = 7;"
            "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Serra Azul Ltda')"));
        database = tests::openDatabase();
        database->runBlock(QStringLiteral("CALL pkg_norva.set_empresa(7)"));
    }
    void TearDown() override
    {
        database.reset();
        ScreenTest::TearDown();
    }
    static void insere(db::Database &session, const QString &chave)
    {
        (void)session.exec(QStringLiteral("INSERT INTO norva_fis.inconsistencia_contabilizacao "
                                          "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                          "VALUES (7, sysdate(), :chave, 'NFE', '1', 'Conta inexistente')"),
                           db::Binds{{QStringLiteral("chave"), chave}});
    }
    std::unique_ptr<db::Database> database;
};

TEST_F(InconsistenciaTest, EachSessionListsAndClearsOnlyItsOwnRows)
{
    auto outra = tests::openDatabase({}, QStringLiteral("Outra_Sessao"));
    insere(*outra, QStringLiteral("DA OUTRA"));
    insere(*database, QStringLiteral("MINHA 1"));
    insere(*database, QStringLiteral("MINHA 2"));

    std::unique_ptr<TF_Erro> erro(ui::createForm<TF_Erro>());
    QStringList chaves;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TF_ProcessarContabilizacaoInconsistencia *f = F_ProcessarContabilizacaoInconsistencia;
        if (!f || !f->isVisible())
            return;
        watch.stop();
        for (int r = 0; r < f->cxGrid1DBTableView1->displayedRecordCount(); ++r)
            chaves << f->cxGrid1DBTableView1->displayedText(r, 2);
        f->B_Sair->click();
    });
    watch.start(10);
    erro->Translate(nullptr, std::make_exception_ptr(std::runtime_error("ORA-20001: CTB_ONLINE")));
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList{QStringLiteral("MINHA 1"), QStringLiteral("MINHA 2")}));

    const QString conta = QStringLiteral("SELECT string_agg(chave, ',') FROM norva_fis.inconsistencia_contabilizacao");
    EXPECT_TRUE(database->value(conta).isNull());
    EXPECT_EQ(outra->value(conta).toString(), QStringLiteral("DA OUTRA"));
    // Not even the schema's base table is open to the application's login.
    EXPECT_THROW((void)outra->value(QStringLiteral("SELECT count(*) FROM norva_fis.inconsistencia_contabilizacao_sessao")),
                 db::Error);
}

TEST_F(InconsistenciaTest, TheListIsHeadedWithTheCompanyAndTheServerDay)
{
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> f(
        ui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
    const QString dia = DataHoraServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(f->sEmpresaContabil, QStringLiteral("FRIGORÍFICO SERRA AZUL LTDA"));
    EXPECT_EQ(f->sPeriodoContabil, dia + QStringLiteral(" a ") + dia);
    EXPECT_TRUE(f->Q_Inconsistencia->isActive());
}

TEST_F(InconsistenciaTest, PrintingSaysTheReportIsNotAvailable)
{
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> f(
        ui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
    ui::test::showAndActivate(f.get());
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, QStringLiteral("não disponível"));
    ui::test::click(f->B_Imprime);
}

} // namespace
