// The tax-authority check of a typed access key on a new document of either header, against the
// fake XML document service and the fake fiscal middleware: the outcomes, the period and condition
// asked for, the keys never sent, the missing settings, the credentials kept out of every text and
// log line, the label's timer on a manual clock, the save refusing what the check found, and the
// classic header's check panel.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/taxauthority/ixrv.h>
#include <invoice/header/taxauthority/sefazmiddleware.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/timer.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <shell/deploymentsettings.h>

#include <tests/support/db_environment.h>
#include <tests/support/fakemiddleware.h>
#include <tests/support/fakesoappeer.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_manualclock.h>

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;

// Forty-four digits, the length and alphabet the check demands before it asks the service. The
// refused keys further down are this one cut short, given a letter or given quotes.
const QString documentKey = QStringLiteral("50261212345678000195550010000001201000000010");
// The fake middleware accepts these values, and SetUp stores the same group, user and password in
// the settings row. Change both places together, or requests that should be authenticated are
// refused.
const tests::MiddlewareCredentials credentials{
    QStringLiteral("11222333000181"), QStringLiteral("GRUPO7"), QStringLiteral("fiscal.usuario"),
    QStringLiteral("S3nha#Secreta")};

// What the user reads when a key is still unknown after a synchronisation that answered 137 or
// 138, and also for a key that was not fit to be sent. The breaks inside it are bare carriage
// returns.
const char *const notFoundMessage =
    "Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram "
    "sincronizados!\rPor favor, informe a Data de Entrada e Emissão da nota, verifique clicando "
    "no botão\r\"Sincronizar com SEFAZ\" e repita a operação! ";

/// Every Qt message logged while it lives.
class LoggedLines
{
public:
    // Qt takes a plain function pointer as its handler, so the lambda can capture nothing and
    // reaches the list through the static pointer. The previous handler is kept but not called, so
    // lines caught here are not passed on to it.
    LoggedLines()
    {
        // Set before the handler is installed, so that the first message already finds a list.
        s_lines = &m_lines;
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &line) {
                if (s_lines)
                    s_lines->append(line);
            });
    }
    ~LoggedLines()
    {
        // The old handler goes back first. Clearing the pointer before that would leave a moment
        // in which messages are dropped.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    // A copy would restore the handler a second time and clear the pointer while the first object
    // still collects.
    LoggedLines(const LoggedLines &) = delete;
    LoggedLines &operator=(const LoggedLines &) = delete;
    const QStringList &lines() const { return m_lines; }

private:
    // One pointer for the whole class, so one object at a time may live. A second one would take
    // over the lines of the first.
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The fixture of both generations. It stands the two fakes up, points the settings at them, opens
// the listing of company 1 and puts the header on a manual clock. Tests then work through onNew()
// and typeKey() and read the result with outcome() or from the fakes' records.
class SefazScreen : public headertest::HeaderScreen
{
protected:
    // SetUp already needs the answer, to choose which header is listed, so it must not depend on
    // anything a test body sets.
    virtual browse::Generation generation() const = 0;
    bool classica() const { return generation() == browse::Generation::Classic; }

    void SetUp() override
    {
        HeaderScreen::SetUp();
        // The order from here matters: the fakes must listen before their port and address can be
        // written into the settings, and the header must exist before it can be given a clock.
        m_soap = tests::FakeSoapPeer::ixrv();
        m_middleware = std::make_unique<tests::FakeMiddleware>(credentials);
        // The parameters table is emptied first, so company 1 holds the one row of settings. Its
        // tax id is stored with punctuation on purpose: the tests expect the service to receive
        // 11222333000181, digits alone.
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_fis.modelo_documento_efd SET eletronico = 1 WHERE codigo = '55';
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, consulta_chave_acesso_sefaz) VALUES (1, 1);
UPDATE norva_fis.empresa SET cgc = '11.222.333/0001-81' WHERE codigo_empresa = 1;
DELETE FROM norva_nfe.parametros;
INSERT INTO norva_nfe.parametros (codigo_empresa, xml_host, xml_porta, xml_grupo, xml_usuario, xml_senha, edoc_delimitador)
VALUES (1, '127.0.0.1', %1, 'GRUPO7', 'fiscal.usuario', 'S3nha#Secreta', '|');
)SQL")
                             .arg(m_middleware->port()));
        // The document service is found through a deployment setting, unlike the middleware, whose
        // host and port come from the row above.
        shell::DeploymentSettings::setOverride(QString::fromLatin1(header::ixrvHostSetting),
                                               m_soap->baseUrl());
        listCompany(1, generation());
        h().setClock(&m_clock);
    }
    void TearDown() override
    {
        // A SetUp that stopped early leaves no header to ask. Otherwise the clock is taken away
        // while the form still exists, because m_clock belongs to this fixture and the base is
        // torn down afterwards.
        if (e || classic)
            h().setClock(nullptr);
        // Overrides are static and would reach the next test, including the https one that a
        // single test sets.
        shell::DeploymentSettings::clearOverrides();
        HeaderScreen::TearDown();
    }

    /// The header under test, as its rooms and as its form.
    header::HeaderRooms &h() { return rooms(); }
    // The cast gives both branches the same type, so that tests can use the buttons and the modal
    // state without asking which generation is open.
    TF_DetailGrid2 &form() { return classic ? static_cast<TF_DetailGrid2 &>(*classic) : *e; }

    // The Tab is essential: the check starts when the edit is left, not while the text is typed.
    static void type(QWidget *edit, const QString &typed)
    {
        retype(edit, typed);
        pressKey(edit, Qt::Key_Tab);
    }
    // Goes to the dataset directly, past the edits and whatever they do on leaving.
    db::Field &field(const char *name)
    {
        return m_data->notaEntrada().fieldByName(QString::fromLatin1(name));
    }
    /// A new model-55 document with the dates given (null: left empty), the steps run inside
    /// it; it is left unsaved unless a step saves it.
    void onNew(const QVariant &entrada, const QVariant &emissao, std::vector<Step> steps)
    {
        // Runs ahead of the test's own steps. The model comes first because the key edit is
        // enabled by it, and the dates must be in the row before the key is typed, as the check
        // reads its period from them.
        steps.insert(steps.begin(), [this, entrada, emissao] {
            type(h().DBEdtModeloDocumento, QStringLiteral("55"));
            ASSERT_TRUE(h().DBEdit_ChaveAcessoNFe->isEnabled());
            // The dates are the row's data for the check, not what is under test here.
            field("DATA_ENTRADA").setValue(entrada);
            // A null QVariant empties the field, which is how the period test asks for a document
            // without a date.
            field("DATA_EMISSAO").setValue(emissao);
        });
        // The closing step. If a step already closed the form there is nothing to do; otherwise
        // the modal loop would not end by itself. The pending insert is cancelled before the exit
        // button is clicked.
        steps.push_back([this] {
            if (!form().isShowingModal())
                return;
            m_data->notaEntrada().cancel();
            click(form().B_Sair);
        });
        m_header->enableNewDocumentControls();
        // NovoRegistro blocks in its modal loop while the steps run, so onNew() returns after the
        // last of them. That is why tests may pass lambdas that capture their locals by reference.
        duringModal([this] { form().NovoRegistro(&m_data->notaEntrada()); }, steps);
    }
    void onNew(std::vector<Step> steps)
    {
        // Entry on 10 December and emission on the 1st, for tests in which the period does not
        // matter.
        onNew(QDateTime(QDate(2026, 12, 10), QTime()), QDateTime(QDate(2026, 12, 1), QTime()),
              std::move(steps));
    }
    void typeKey(const QString &key = documentKey) { type(h().DBEdit_ChaveAcessoNFe, key); }

    /// What the check left on screen and in the fields, in one line.
    QString outcome()
    {
        // isHidden() asks for the widget's own flag, so a hidden parent does not change the text.
        // The five strings go in with one arg() call, which keeps a percent sign in the caption
        // from being taken for a placeholder; the number needs a call of its own.
        return QStringLiteral("label=%1 \"%2\" ok=%3 error=%4 erro=%5 sincroniza=%6")
            .arg(h().LblResultadoSefaz->isHidden() ? QStringLiteral("hidden")
                                                   : QStringLiteral("shown"),
                 h().LblResultadoSefaz->caption(),
                 h().SBResultadoSefazOk->isHidden() ? QStringLiteral("no") : QStringLiteral("yes"),
                 h().SBResultadoSefazErro->isHidden() ? QStringLiteral("no")
                                                      : QStringLiteral("yes"),
                 h().ErroChaveAcessoSefaz)
            .arg(h().SincronizaTecnoSpeed);
    }
    /// No text the user can read and no line logged holds a credential of the middleware.
    void expectNoCredential()
    {
        // Dialog texts, the caption at this moment and the lines logged since the fixture was
        // built. The tax id is left out of the search, because the missing-setting error shows it
        // to the user deliberately.
        QStringList texts = dialogs().texts();
        texts << h().LblResultadoSefaz->caption() << m_logged.lines();
        for (const QString &t : texts) {
            EXPECT_FALSE(t.contains(credentials.senha)) << t.toStdString();
            EXPECT_FALSE(t.contains(credentials.usuario)) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("ManagerAPIWeb"))) << t.toStdString();
        }
    }

    /// The service's condition this generation writes for key.
    QString condition(const QString &key) const
    {
        // The leading space and the operator are part of the text compared. For key 123 the
        // classic header gives " chave = '123'" and the unified one " chave LIKE '123'".
        return (classica() ? QStringLiteral(" chave = '") : QStringLiteral(" chave LIKE '")) + key +
               QStringLiteral("'");
    }

    // Held by pointer so that a test can replace the peer and begin with an empty list of calls.
    std::unique_ptr<tests::FakeSoapPeer> m_soap;
    std::unique_ptr<tests::FakeMiddleware> m_middleware;
    // Time moves when a test advances it. The pauses it records add up over the whole test, so a
    // loop must compare from where its case began.
    tests::ManualClock m_clock;
    // A member, so it collects from before SetUp until after TearDown. Being declared last, it is
    // destroyed first.
    LoggedLines m_logged;
};

// The instantiation at the end of the file runs each of these tests once per generation; where the
// two differ, the test asks classica().
class Sefaz : public SefazScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    browse::Generation generation() const override { return GetParam(); }
};

// For what is tested on the classic form alone, so the pointer "classic" can be used directly.
class ClassicSefaz : public SefazScreen
{
protected:
    browse::Generation generation() const override { return browse::Generation::Classic; }
};

// Each outcome of the service and the middleware after the key is typed and tabbed out.
TEST_P(Sefaz, OutcomesOfATypedKey)
{
    const struct
    {
        const char *name;
        const char *service;
        /// The middleware's reply; nullptr: it must not be asked.
        const char *middleware;
        // Error dialogs expected, in order. An empty list means the outcome is told by the label
        // and icons without a dialog.
        std::vector<const char *> errors;
        const char *shown;
        // Two when the middleware answers 137 or 138, since the key is then checked again; one
        // when another reply ends the attempt or when the first answer already settles the key.
        int serviceCalls;
        // What the clock was asked to wait: one pause of 300 where the middleware is asked, none
        // where the service knows the key.
        std::vector<int> pauses;
    } cases[] = {
        {"authorised",
         "autorizada",
         nullptr,
         {},
         "label=hidden \"\" ok=yes error=no erro=N sincroniza=0",
         1,
         {}},
        {"cancelled",
         "cancelada",
         nullptr,
         {"Não é permitido gravar essa Nota pois ela se encontra CANCELADA na SEFAZ! Por favor, "
          "verifique!"},
         "label=shown \"Nota Cancelada na SEFAZ!\" ok=no error=yes erro=CANCELADA sincroniza=0",
         1,
         {}},
        {"denied",
         "denegada",
         nullptr,
         {"Não é permitido gravar essa Nota pois ela se encontra DENEGADA na SEFAZ! Por favor, "
          "verifique!"},
         "label=shown \"Nota Cancelada na SEFAZ!\" ok=no error=yes erro=DENEGADA sincroniza=0",
         1,
         {}},
        {"unknown: one synchronisation, none left, still unknown",
         "vazio",
         "137",
         {notFoundMessage},
         "label=shown \"Nota não localizada na SEFAZ! Tente a opção Sincronizar!\" ok=no "
         "error=no erro=NÃO LOCALIZADA sincroniza=0",
         2,
         {300}},
        {"unknown: more documents, checked again",
         "vazio",
         "138",
         {notFoundMessage},
         "label=shown \"Nota não localizada na SEFAZ! Tente a opção Sincronizar!\" ok=no "
         "error=no erro=NÃO LOCALIZADA sincroniza=0",
         2,
         {300}},
        {"unknown: excessive use stops",
         "vazio",
         "656",
         {},
         "label=shown \"Consumo indevido, tente mais tarde.\" ok=no error=no erro=NÃO LOCALIZADA "
         "sincroniza=1",
         1,
         {300}},
        {"unknown: the middleware's exception without its prefix",
         "vazio",
         "excecao_autenticacao",
         {},
         "label=shown \"Usuário ou senha inválidos\" ok=no error=yes erro=NÃO LOCALIZADA "
         "sincroniza=1",
         1,
         {300}},
        {"unknown: another reply, a line per field",
         "vazio",
         "outra_resposta",
         {},
         "label=shown \"999\rFalha no servidor\rTente novamente\" ok=no error=yes erro=NÃO "
         "LOCALIZADA sincroniza=1",
         1,
         {300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new peer per case lets the number of calls be compared as it is. Its address is new
        // too, so the setting below must follow it.
        m_soap = tests::FakeSoapPeer::ixrv();
        shell::DeploymentSettings::setOverride(QString::fromLatin1(header::ixrvHostSetting),
                                               m_soap->baseUrl());
        m_soap->answer(QString::fromLatin1(c.service));
        if (c.middleware)
            m_middleware->answer(QString::fromLatin1(c.middleware));
        // The middleware stays the same for all cases, as its port is in the settings row, so its
        // requests are counted from here.
        const qsizetype sent = m_middleware->requests().size();
        const qsizetype paused = m_clock.pauses().size();
        onNew({[&] {
            // Expected before the key is typed, because the dialogs open while typeKey() is still
            // running.
            for (const char *error : c.errors)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(error));
            typeKey();
            EXPECT_EQ(outcome(), QString::fromUtf8(c.shown));
            dialogs().verifyAllShown();
            expectNoCredential();
            // The timer that clears the label runs after an authorised key too, although no label
            // is shown then.
            EXPECT_TRUE(m_clock.counting(*h().TimerSefaz));
        }});
        EXPECT_EQ(m_soap->calls().size(), c.serviceCalls);
        for (const tests::SoapCall &call : m_soap->calls())
            EXPECT_TRUE(call.accepted) << call.refusal.toStdString();
        // Exactly one request where a reply is prepared. In the first three cases the service's
        // answer is enough and the middleware must stay unasked.
        EXPECT_EQ(m_middleware->requests().size() - sent, c.middleware ? 1 : 0);
        for (qsizetype i = sent; i < m_middleware->requests().size(); ++i) {
            // Holds for the authentication exception as well: that reply is a prepared one, given
            // to a request whose credentials were right.
            EXPECT_TRUE(m_middleware->requests()[i].authenticated);
            EXPECT_TRUE(m_middleware->requests()[i].bodyAccepted);
            EXPECT_EQ(m_middleware->requests()[i].request.version, QByteArray("HTTP/1.0"));
        }
        // mid() drops the pauses of earlier cases, leaving those of this one.
        EXPECT_EQ(m_clock.pauses().mid(paused), QList<int>(c.pauses.begin(), c.pauses.end()));
    }
}

// What the service is asked: the company's group and tax id, the period by the dates the row
// has, 50 documents at most and the key's condition.
TEST_P(Sefaz, PeriodAndConditionAskedOfTheService)
{
    // A null QTime beside a valid date gives midnight, so the values carry a day and no hour.
    const auto at = [](int y, int m, int d) {
        return QVariant(QDateTime(QDate(y, m, d), QTime()));
    };
    const struct
    {
        const char *name;
        QVariant entrada;
        QVariant emissao;
        // The start is the emission date when both dates exist. With entry on 10/12/2026 alone it
        // is fifteen days earlier, 25/11/2026. Without an entry date the emission is not used at
        // all: the end falls on 30/12/1899 and the start fifteen days before, 15/12/1899.
        const char *inicio;
        const char *fim;
    } cases[] = {
        {"both dates: emission to entry", at(2026, 12, 10), at(2026, 11, 28), "28/11/2026",
         "10/12/2026"},
        {"entry only: fifteen days before it", at(2026, 12, 10), QVariant(), "25/11/2026",
         "10/12/2026"},
        {"no entry date: the date type's zero", QVariant(), at(2026, 11, 28), "15/12/1899",
         "30/12/1899"},
    };
    // An authorised answer ends the check at the first call, which is what lets each case expect
    // exactly one more.
    m_soap->answer(QStringLiteral("autorizada"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = m_soap->calls().size();
        // The same key is typed in each case and still asked again, because each case opens a new
        // document.
        onNew(c.entrada, c.emissao, {[&] { typeKey(); }});
        // Asserted rather than expected, since last() on an empty list is not allowed.
        ASSERT_EQ(m_soap->calls().size(), before + 1);
        const tests::SoapCall call = m_soap->calls().last();
        // The quotation marks belong to the value, as SOAP 1.1 sends the action as a quoted
        // string.
        EXPECT_EQ(call.action, QByteArray("\"urn:U_XRV-IXRV#ConsultaNotasDestinadas\""));
        EXPECT_EQ(call.operationNamespace, QStringLiteral("urn:U_XRV-IXRV"));
        EXPECT_EQ(call.parameters.value(QStringLiteral("grupo")), QStringLiteral("GRUPO7"));
        // The stored tax id has dots, a slash and a dash; they are gone by the time it is sent.
        EXPECT_EQ(call.parameters.value(QStringLiteral("cnpj")), QStringLiteral("11222333000181"));
        EXPECT_EQ(call.parameters.value(QStringLiteral("datainicial")), QLatin1String(c.inicio));
        EXPECT_EQ(call.parameters.value(QStringLiteral("datafinal")), QLatin1String(c.fim));
        EXPECT_EQ(call.parameters.value(QStringLiteral("limit")), QStringLiteral("50"));
        // The type is declared in the request itself, so the number must not go out as a string.
        EXPECT_EQ(call.parameterTypes.value(QStringLiteral("limit")), QStringLiteral("xsd:int"));
        EXPECT_EQ(call.parameters.value(QStringLiteral("customwhere")), condition(documentKey));
    }
}

// A key that is not 44 digits never reaches the service: it counts as unknown, one
// synchronisation, then "não localizada".
TEST_P(Sefaz, KeyNotOfFortyFourDigitsIsNeverSent)
{
    // One digit short; the right length but with a letter at the end; and one with quotes, which
    // would change the condition the key is placed in. Length alone is therefore not a sufficient
    // test.
    const char *const keys[] = {
        "5026121234567800019555001000000120100000001",
        "5026121234567800019555001000000120100000001X",
        "50261212345678000195550010000001201000000' OR '1'='1",
    };
    m_middleware->answer(QStringLiteral("137"));
    for (const char *key : keys) {
        SCOPED_TRACE(key);
        const qsizetype sent = m_middleware->requests().size();
        onNew({[&] {
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(notFoundMessage));
            typeKey(QString::fromLatin1(key));
            EXPECT_EQ(h().ErroChaveAcessoSefaz, QStringLiteral("NÃO LOCALIZADA"));
        }});
        // The middleware is asked once per key even though the service is not, because an unfit
        // key follows the path of an unknown one.
        EXPECT_EQ(m_middleware->requests().size() - sent, 1);
    }
    // Checked after the loop, so it covers both the first check and the one repeated after reply
    // 137.
    EXPECT_TRUE(m_soap->calls().isEmpty());
}

// Each missing middleware setting: its label, the exception naming the company's tax id, and
// nothing sent, whether the typed key or either button started.
TEST_P(Sefaz, MissingSettingStopsBeforeAnythingIsSent)
{
    const struct
    {
        const char *column;
        // The label names the setting that is missing. The dialog has the same words in all six
        // cases, speaking of the host whichever column is null.
        const char *label;
    } cases[] = {
        {"xml_host", "Atenção! Host não configurado!"},
        {"xml_porta", "Atenção! Porta não configurada!"},
        {"xml_grupo", "Atenção! Grupo não configurado!"},
        {"xml_usuario", "Atenção! Usuario não configurado!"},
        {"xml_senha", "Atenção! Senha não configurada!"},
        {"edoc_delimitador", "Atenção! Delimitador não configurado!"},
    };
    m_soap->answer(QStringLiteral("vazio"));
    m_middleware->answer(QStringLiteral("137"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        // The first statement restores the whole row and the second empties one column, so a case
        // does not inherit the gap of the one before. The port fills %1 and the column name %2.
        tests::adminExec(QStringLiteral("UPDATE norva_nfe.parametros SET xml_host = '127.0.0.1', "
                                        "xml_porta = %1, xml_grupo = 'GRUPO7', xml_usuario = "
                                        "'fiscal.usuario', xml_senha = 'S3nha#Secreta', "
                                        "edoc_delimitador = '|'; UPDATE norva_nfe.parametros "
                                        "SET %2 = NULL")
                             .arg(m_middleware->port())
                             .arg(QLatin1String(c.column)));
        // Runs one way of starting the check and expects the same refusal from it: dialog, red
        // label and running timer.
        const auto refused = [&](const std::function<void()> &action) {
            dialogs().expectMessage(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("Atenção! Host não configurado para CNPJ 11222333000181"));
            action();
            dialogs().verifyAllShown();
            EXPECT_FALSE(h().LblResultadoSefaz->isHidden());
            EXPECT_EQ(h().LblResultadoSefaz->caption(), QString::fromUtf8(c.label));
            EXPECT_EQ(h().LblResultadoSefaz->color(), ui::clRed);
            EXPECT_TRUE(m_clock.counting(*h().TimerSefaz));
        };
        onNew({[&] {
            refused([&] { typeKey(); });
            // The key is still in the edit from the step before, so the buttons have something to
            // check.
            refused([&] { click(h().SBConsultaSEFAZ); });
            refused([&] { click(h().SBSinconizaSEFAZ); });
        }});
    }
    // Even the document service is not asked, although the missing setting belongs to the
    // middleware: the settings are read before either peer is called.
    EXPECT_TRUE(m_soap->calls().isEmpty());
    EXPECT_TRUE(m_middleware->requests().isEmpty());
}

// The buttons: the consultation's starts with the synchronisation, the synchronisation's with
// the consultation; a wrong login is answered with the exception, shown without its prefix.
TEST_P(Sefaz, ButtonsStartWithTheOtherRoutine)
{
    m_soap->answer(QStringLiteral("autorizada"));
    m_middleware->answer(QStringLiteral("137"));
    onNew({[&] {
        // The typed key is authorised at once, so this makes one service call and no middleware
        // request. The counts below build on it.
        typeKey();
        ASSERT_EQ(m_soap->calls().size(), 1);
        // One request to the middleware, then, after reply 137, a second call to the service.
        click(h().SBConsultaSEFAZ);
        EXPECT_EQ(m_middleware->requests().size(), 1);
        EXPECT_EQ(m_soap->calls().size(), 2);
        // None left, checked again: authorised (the second check's settings clear the label).
        EXPECT_EQ(outcome(),
                  QStringLiteral("label=hidden \"\" ok=yes error=no erro=N sincroniza=1"));
        EXPECT_EQ(m_clock.pauses(), QList<int>{300});
        // Starts at the service, which authorises the key, so the middleware's count stays at one.
        click(h().SBSinconizaSEFAZ);
        EXPECT_EQ(m_middleware->requests().size(), 1);
        EXPECT_EQ(m_soap->calls().size(), 3);
        // Changed while the form is open: the next click must already use the new value, which
        // shows the settings are read again for each check.
        tests::adminExec(QStringLiteral("UPDATE norva_nfe.parametros SET xml_senha = 'outra'"));
        click(h().SBConsultaSEFAZ);
        EXPECT_EQ(m_middleware->requests().size(), 2);
        // The request did arrive and was refused there. The synchronisation ends with that, and
        // the service's count is still three further down.
        EXPECT_FALSE(m_middleware->requests().last().authenticated);
        EXPECT_EQ(h().LblResultadoSefaz->caption(), QStringLiteral("Usuário ou senha inválidos"));
        // A cleared key is checked no more, and the timer stays off.
        retype(h().DBEdit_ChaveAcessoNFe, QString());
        QTest::keyClick(h().DBEdit_ChaveAcessoNFe, Qt::Key_Delete);
        pressKey(h().DBEdit_ChaveAcessoNFe, Qt::Key_Tab);
        click(h().SBSinconizaSEFAZ);
        EXPECT_EQ(m_soap->calls().size(), 3);
        // With an empty edit the click starts neither a call nor the timer, unlike a check that
        // ends in an error.
        EXPECT_FALSE(m_clock.counting(*h().TimerSefaz));
    }});
}

// No answer from the middleware (a refused port; https, verified, to an http peer) reaches the
// error dialog with no credential in its text, and the timer still runs.
TEST_P(Sefaz, MiddlewareWithoutAnswer)
{
    // Lives for the whole test, because the first case needs its port to go on refusing
    // connections.
    const tests::RefusedAddress refused;
    const struct
    {
        const char *name;
        int port;
        const char *https;
        const char *scheme;
        // %1 is the port, filled in when the dialog is expected.
        const char *message;
    } cases[] = {
        {"refused", refused.port(), "0", "http://",
         "O servidor http://127.0.0.1:%1 recusou a conexão: o serviço não está no ar ou não "
         "atende neste endereço."},
        {"https by the setting", m_middleware->port(), "1", "https://",
         "Não foi possível estabelecer uma conexão segura com o servidor https://127.0.0.1:%1: o "
         "certificado dele não foi aceito."},
    };
    // Keeps the typed key away from the middleware, so the failure comes from the button alone.
    m_soap->answer(QStringLiteral("autorizada"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_nfe.parametros SET xml_porta = %1").arg(c.port));
        shell::DeploymentSettings::setOverride(QString::fromLatin1(header::middlewareHttpsSetting),
                                               QLatin1String(c.https));
        onNew({[&] {
            typeKey();
            // Placed after typeKey(), which must pass without a dialog here.
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.message).arg(c.port));
            click(h().SBConsultaSEFAZ);
            dialogs().verifyAllShown();
            expectNoCredential();
            EXPECT_EQ(h().ServerURL,
                      QLatin1String(c.scheme) + QStringLiteral("127.0.0.1:%1").arg(c.port));
            // The key was authorised a moment earlier. The failed synchronisation replaces that
            // result, so the old one does not stay behind.
            EXPECT_EQ(h().ErroChaveAcessoSefaz, QStringLiteral("NÃO LOCALIZADA"));
            EXPECT_TRUE(m_clock.counting(*h().TimerSefaz));
        }});
    }
    // Whatever the plain peer made of the secure attempt must not count as a login. An empty list
    // satisfies this too.
    for (const tests::MiddlewareRequest &r : m_middleware->requests())
        EXPECT_FALSE(r.authenticated);
}

// The result label goes one timer interval after the check; the icons stay.
TEST_P(Sefaz, LabelClearedOneTickLater)
{
    m_soap->answer(QStringLiteral("cancelada"));
    onNew({[&] {
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Não é permitido gravar essa Nota pois ela se encontra CANCELADA na "
                           "SEFAZ! Por favor, verifique!"));
        typeKey();
        ASSERT_FALSE(h().LblResultadoSefaz->isHidden());
        // One millisecond short of the interval of 6000: the label is still there, and the next
        // millisecond removes it. Together the two steps fix the exact limit.
        m_clock.advance(5999);
        EXPECT_FALSE(h().LblResultadoSefaz->isHidden());
        m_clock.advance(1);
        // Only the label is reset. The error icon and the stored result remain, and the save still
        // relies on that result.
        EXPECT_EQ(outcome(),
                  QStringLiteral("label=hidden \"\" ok=no error=yes erro=CANCELADA sincroniza=0"));
        EXPECT_EQ(h().LblResultadoSefaz->fontColor(), ui::clWindowText);
    }});
}

// The save refuses a key the check found cancelled or unknown.
TEST_P(Sefaz, SaveRefusesWhatTheCheckFound)
{
    const struct
    {
        const char *service;
        const char *middleware;
        // The word stored by the check and repeated in the save's refusal.
        const char *situacao;
        const char *checked; // what the check says when the key is typed
    } cases[] = {
        {"cancelada", nullptr, "CANCELADA",
         "Não é permitido gravar essa Nota pois ela se encontra CANCELADA na SEFAZ! Por favor, "
         "verifique!"},
        {"vazio", "137", "NÃO LOCALIZADA",
         "Nota não localizada na SEFAZ! Pode ser que existam Documentos que não foram "
         "sincronizados!\rPor favor, informe a Data de Entrada e Emissão da nota, verifique "
         "clicando no botão\r\"Sincronizar com SEFAZ\" e repita a operação! "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situacao);
        m_soap->answer(QString::fromLatin1(c.service));
        if (c.middleware)
            m_middleware->answer(QString::fromLatin1(c.middleware));
        onNew({[&] {
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.checked));
            typeKey();
            // Expected only now, so it is matched with the save and not with the dialog the typed
            // key has just shown.
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QStringLiteral("Não é permitido gravar essa Nota com a Chave "
                                                   "de acesso ") +
                                        documentKey +
                                        QStringLiteral(" pois ela se encontra com a situação ") +
                                        QString::fromUtf8(c.situacao) +
                                        QStringLiteral(", na SEFAZ! Por favor,verifique! "));
            click(form().B_Grava);
            dialogs().verifyAllShown();
            // Still inserting, so the refusal came before the post and the user can correct the
            // key. The closing step of onNew() then cancels the row.
            EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Insert);
        }});
    }
    // Confirms it in the table itself. Rows numbered up to 16 are left outside the count.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM norva_mat.nota_entrada WHERE "
                                   "chave_acesso_nfe = '") +
                    documentKey + QStringLiteral("' AND sequencial_nota_entrada > 16"))
                  .toInt(),
              0);
}

// The middleware settings are the session's company's, not the document's.
TEST_P(Sefaz, SettingsOfTheSessionsCompany)
{
    // Company 2 receives a copy of the settings with a group of its own, and company 1 loses its
    // host. Reading the document's company by mistake would therefore stop at the missing host
    // instead of passing unnoticed.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_fis.empresa SET cgc = '44.555.666/0001-81' WHERE codigo_empresa = 2;"
        "INSERT INTO norva_nfe.parametros (codigo_empresa, xml_host, xml_porta, xml_grupo, "
        "xml_usuario, xml_senha, edoc_delimitador) SELECT 2, xml_host, xml_porta, 'GRUPO2', "
        "xml_usuario, xml_senha, edoc_delimitador FROM norva_nfe.parametros WHERE codigo_empresa "
        "= 1;"
        "UPDATE norva_nfe.parametros SET xml_host = NULL WHERE codigo_empresa = 1"));
    // Changes the company of the session after the header was listed for company 1, so the two
    // differ from here on.
    m_db->exec(QStringLiteral("CALL pkg_norva.set_empresa(2)"));
    m_soap->answer(QStringLiteral("autorizada"));
    onNew({[&] {
        // Makes sure the new document really belongs to the other company; without that the test
        // would prove nothing.
        EXPECT_EQ(field("CODIGO_EMPRESA").asInteger(), 1);
        typeKey();
    }});
    ASSERT_EQ(m_soap->calls().size(), 1);
    EXPECT_EQ(m_soap->calls()[0].parameters.value(QStringLiteral("grupo")),
              QStringLiteral("GRUPO2"));
    EXPECT_EQ(m_soap->calls()[0].parameters.value(QStringLiteral("cnpj")),
              QStringLiteral("44555666000181"));
}

// The situation of the document's own NF-e, "D" without one.
TEST_P(Sefaz, SituationOfTheOwnNfe)
{
    // Asked by document number alone, with no document open.
    EXPECT_EQ(h().retornaSituacaoNfe(2), QStringLiteral("A"));
    EXPECT_EQ(h().retornaSituacaoNfe(1), QStringLiteral("D"));
}

// Leaving the key edit queries again only when the key changed.
TEST_P(Sefaz, UnchangedKeyIsNotQueriedAgain)
{
    // Differs from documentKey in a single digit and keeps its forty-four, so it is sent like the
    // first.
    const QString otherKey = QStringLiteral("50261212345678000195550010000001301000000010");
    m_soap->answer(QStringLiteral("autorizada"));
    onNew({[&] {
        typeKey();
        typeKey();
        h().DBEdit_ChaveAcessoNFe->setFocus();
        pressKey(h().DBEdit_ChaveAcessoNFe, Qt::Key_Tab);
        // Typing the same text again and passing through the edit without typing both leave the
        // count at one.
        EXPECT_EQ(m_soap->calls().size(), 1);
        typeKey(otherKey);
        EXPECT_EQ(m_soap->calls().size(), 2);
        // Going back to the first key asks again: the comparison is with the last key checked, not
        // with all that were checked before.
        typeKey();
        EXPECT_EQ(m_soap->calls().size(), 3);
    }});
    ASSERT_EQ(m_soap->calls().size(), 3);
    EXPECT_EQ(m_soap->calls()[1].parameters.value(QStringLiteral("customwhere")),
              condition(otherKey));
}

// An imported document: the unified header offers no check of its key, the classic one checks it.
TEST_P(Sefaz, ImportedDocument)
{
    m_soap->answer(QStringLiteral("cancelada"));
    onNew({[&] {
        // Set after the opening step and before the key is typed, so the check already finds the
        // document marked as imported.
        field("IMPORTADA").setValue(1);
        if (classica())
            dialogs().expectMessage(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("Não é permitido gravar essa Nota pois ela se encontra CANCELADA "
                               "na SEFAZ! Por favor, verifique!"));
        typeKey();
        dialogs().verifyAllShown();
        // "N" is also what an authorised key leaves, so this alone would not show that no check
        // took place. The count of calls after the form closes does.
        EXPECT_EQ(h().ErroChaveAcessoSefaz,
                  classica() ? QStringLiteral("CANCELADA") : QStringLiteral("N"));
    }});
    EXPECT_EQ(m_soap->calls().size(), classica() ? 1 : 0);
}

// The classic check panel beside the key: offered only on a new model-55 document of a company
// that checks keys, its buttons with it; the timer runs while it is offered.
TEST_F(ClassicSefaz, PanelOnlyOnANewModel55Document)
{
    const struct
    {
        const char *name;
        // Selects the way the form is opened: zero goes through NovoRegistro, another number
        // through alter().
        double document; // 0: a new one
        const char *modelo;
        int consulta;
        bool offered;
    } cases[] = {
        {"a new model-55 document", 0, "55", 1, true},
        {"a new document of another model", 0, "57", 1, false},
        {"a company that does not check keys", 0, "55", 0, false},
        {"a stored document", 1, "55", 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the form opens in each case, since the cases differ in it.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada_parametros SET "
                                        "consulta_chave_acesso_sefaz = %1 WHERE codigo_empresa = 1")
                             .arg(c.consulta));
        std::vector<Step> steps{
            [&] {
                // Shown before any model is typed: no check offered yet.
                EXPECT_FALSE(h().PnConsultaChaveAcesso->isVisibleTo(classic));
                type(h().DBEdtModeloDocumento, QLatin1String(c.modelo));
                // isVisibleTo() tells whether the widget would show within the form, taking hidden
                // parents in between into account, so the buttons are hidden along with their
                // panel.
                EXPECT_EQ(h().PnConsultaChaveAcesso->isVisibleTo(classic), c.offered);
                EXPECT_EQ(h().SBConsultaSEFAZ->isVisibleTo(classic), c.offered);
                EXPECT_EQ(h().SBSinconizaSEFAZ->isVisibleTo(classic), c.offered);
                EXPECT_EQ(m_clock.counting(*h().TimerSefaz), c.offered);
                // The edit depends on the model alone. It stays enabled on a stored document and
                // for a company without the check, where the panel is not offered. std::string
                // makes this a comparison of text, not of pointers.
                EXPECT_EQ(h().DBEdit_ChaveAcessoNFe->isEnabled(), c.modelo == std::string("55"));
            },
            [&] {
                m_data->notaEntrada().cancel();
                // The cancel may leave the form open or closed, and the exit button is clicked
                // only while it is modal.
                if (classic->isShowingModal())
                    click(classic->B_Sair);
            }};
        if (c.document == 0) {
            m_header->enableNewDocumentControls();
            duringModal([this] { classic->NovoRegistro(&m_data->notaEntrada()); }, steps);
        } else {
            alter(c.document, steps);
        }
    }
    // No step types a key, so showing the panel and starting its timer must not cause a call by
    // themselves.
    EXPECT_TRUE(m_soap->calls().isEmpty());
}

// The generation's name becomes part of each test's name, so a failure tells which header it came
// from.
INSTANTIATE_TEST_SUITE_P(BothGenerations, Sefaz,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

} // namespace
