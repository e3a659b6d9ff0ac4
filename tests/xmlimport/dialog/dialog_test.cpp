// The classic import dialog as the user drives it: typed keys and paths, clicks on "&Importa",
// the fake fiscal middleware answering, sample documents and folders on disk, the database's
// settings, documents and suppliers; a stand-in mapping form records what reached it.
#include "standinform.h"

#include <xmlimport/U_Dados_XML.h>
#include <xmlimport/dadosxmlregras.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/db/database.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <shell/deploymentsettings.h>

#include <tests/support/db_environment.h>
#include <tests/support/fakemiddleware.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>
#include <tests/xmlimport/fixture.h>

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogtest::StandInForm;
using namespace ui::test;
using ui::MessageKind;

// Both keys have the full 44 characters; the tests cut them at 43 or 40 to make keys that are too
// short or unknown.
const QString chaveNFe = QStringLiteral("35240112345678000195550010000012341000012340");
const QString chaveCTe = QStringLiteral("35240299888777000166570010000007771000007773");
// Tests search the request's query and the dialog texts for this value, so it must not be a word
// that those could contain by themselves.
const QString senha = QStringLiteral("s3nh@:secreta");

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value; a
// missing sample fails the test and reads as empty.
QByteArray amostra(const char *name)
{
    QFile file(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Creates no folders, so the target folder must exist. A failed ASSERT leaves only this helper and
// the calling test goes on.
void grava(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The marker keeps a missing file distinguishable from an empty one when a comparison fails.
QByteArray lido(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(ausente)");
}

// Finds the button by its caption and clicks it with the mouse, then checks the group's index, so
// a click that had no effect is reported here and not as a puzzling later failure.
void escolhe(ui::RadioGroup *group, int item)
{
    for (QRadioButton *button : group->findChildren<QRadioButton *>()) {
        // on the round mark: a radio button takes clicks on its mark and text only
        if (button->text() == group->items().at(item))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    ASSERT_EQ(group->itemIndex(), item);
}

// Holds what one dialog test needs: a running fake middleware, database rows that point at it, a
// temporary place for preferences and the dialog itself. importa() drives one complete opening of
// the dialog and keeps what the mapping form received. Members filled there keep their value until
// a later call overwrites them.
class DadosXml : public ScreenTest
{
protected:
    // The base comes first because the dialog is a widget and needs the application. The settings
    // path is redirected before the dialog exists, so user-scope INI settings land in this test's
    // folder.
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_preferencias.path());
        recomeca();
    }

    /// The rows of every test, a fresh dialog and no form events.
    void recomeca()
    {
        // Deletes before inserting, so it can run several times in one test. Rows that carry a
        // company code go before the companies, and 9901 and 9902 are the entries that single
        // cases add. The appended SQL sets up the company with the port the fake is listening on.
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_nfe.parametros WHERE codigo_empresa IN (71, 72);
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada IN (9901, 9902);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 501;
DELETE FROM norva_ven.entidade WHERE id_entidade = 6501;
DELETE FROM norva_fis.empresa WHERE codigo_empresa IN (71, 72);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (72, 'Filial sem parâmetros', '55444333000122', 'MT');
)SQL") + xmlimporttest::empresaComMiddleware(m_fake.port(), QStringLiteral("G&1 x"), senha));
        dialogtest::registerStandIns(false);
        StandInForm::events().clear();
        // Null on the first call, where delete does nothing.
        delete m_dialog;
        m_dialog = ui::createForm<TF_Dados_XML>(nullptr);
    }

    void TearDown() override
    {
        // The dialog goes while the application and the scripted services are still in place; the
        // connection is released last.
        delete m_dialog;
        m_dialog = nullptr;
        // Undoes the shortened HTTP time limit, which would otherwise reach the tests that follow.
        shell::DeploymentSettings::clearOverrides();
        ScreenTest::TearDown();
        m_db.reset();
    }

    /// Opens the dialog for company 71 and runs `passos` in it; a mapping form the last step
    /// opened is read and closed (after `noFormulario`, the save's part), then the dialog closes.
    void importa(const std::function<void()> &passos,
                 const std::function<void(StandInForm &)> &noFormulario = {})
    {
        QVariant empresa = 71.0;
        // ImportaXML stays in its modal loop until the dialog closes, so the steps are handed over
        // to run meanwhile, one after the other. The last step must close the dialog or the call
        // would not return.
        duringModal([&] { m_dialog->ImportaXML(nullptr, empresa); },
                    {passos,
                     [&] {
                         // A refused document leaves no form on screen; m_xmlDoFormulario then
                         // still holds the text of an earlier import.
                         if (StandInForm *form = StandInForm::shown()) {
                             // Copied before the form closes, because closing leads to its
                             // release.
                             m_xmlDoFormulario = form->XMLDocument1();
                             if (noFormulario)
                                 noFormulario(*form);
                             form->close();
                         }
                     },
                     [&] {
                         // Read while the dialog is still open, as the state the user would be
                         // left with after the import.
                         m_focoNaChave = m_dialog->focusWidget() == m_dialog->edt_ChaveAcesso;
                         m_dialog->close();
                     }});
    }

    void digitaEImporta(ui::Edit *edit, const QString &texto)
    {
        typeInto(edit, texto);
        click(m_dialog->B_Importa);
    }

    QStringList eventos() const { return StandInForm::events(); }

    // Lives as long as the fixture: recomeca() does not empty it, so preferences written by a test
    // survive a fresh dialog.
    QTemporaryDir m_preferencias;
    // The login the fake accepts; the group and the password must equal those recomeca() writes to
    // the settings. The "&" and the space in the group have to be escaped in the query, or the
    // group would arrive cut.
    tests::FakeMiddleware m_fake{{QStringLiteral("11222333000181"), QStringLiteral("G&1 x"),
                                  QStringLiteral("importador"), senha}};
    std::unique_ptr<db::Database> m_db;
    // Created without a parent, so the fixture owns it and deletes it in recomeca() and
    // TearDown().
    TF_Dados_XML *m_dialog = nullptr;
    QString m_xmlDoFormulario;
    bool m_focoNaChave = false;
};

// The message that follows an accepted document. Several tests compare a case's text with it to
// decide whether the form must have been shown.
const QString informeData = QStringLiteral(
    "Por favor, informe a data de entrada e a categoria de entrada da nota para que os itens "
    "sejam exibidos!");

// Follows one successful import from the typed key to the form, then looks at the request that the
// middleware received.
TEST_F(DadosXml, AnNfeFetchedByItsKeyOpensTheCurrentForm)
{
    m_fake.publish(chaveNFe, amostra("nfe400.xml"));
    // Queued before the import, since the dialog is answered while importa() is still running.
    dialogs().expectMessage(MessageKind::Information, ui::ModalResult::Ok, informeData);
    importa([&] { digitaEImporta(m_dialog->edt_ChaveAcesso, chaveNFe); });
    // The order matters: the form fetches its data before it is shown, and it is freed once
    // closed.
    EXPECT_EQ(eventos().join(u'|'),
              QStringLiteral("criado V3|ExecutaWS|exibido fornecedor 501|liberado V3"));
    EXPECT_EQ(m_xmlDoFormulario, QString::fromUtf8(amostra("nfe400.xml")));
    EXPECT_TRUE(m_focoNaChave);
    EXPECT_EQ(m_dialog->ServerURL(), QStringLiteral("http://127.0.0.1:%1").arg(m_fake.port()));
    EXPECT_EQ(m_dialog->CNPJDestinatario(), QStringLiteral("11222333000181"));
    const QList<tests::MiddlewareXmlRequest> requests = m_fake.xmlRequests();
    // An ASSERT, because the lines below index the first element; it also shows that the document
    // was fetched once and not repeated.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].authenticated);
    EXPECT_TRUE(requests[0].headersAccepted);
    EXPECT_TRUE(requests[0].queryAccepted);
    EXPECT_EQ(requests[0].request.version, QByteArray("HTTP/1.0"));
    EXPECT_EQ(requests[0].chaveNota(), chaveNFe);
    // The login was accepted above, yet the password must not travel in the query.
    EXPECT_FALSE(requests[0].request.query.contains(senha.toUtf8()));
}

// What the middleware answers reaches the user as its text (twice for a document not found,
// the dialog's warning first), then the error dialog; nothing of the login ever shows.
TEST_F(DadosXml, MiddlewareFailuresAreShownAndEndTheImport)
{
    // One failure per case: senhaNoBanco replaces the stored password when it is not null, and
    // avisoAntes adds the warning that precedes the two error dialogs.
    struct Case
    {
        const char *name;
        QString chave;
        tests::MiddlewareXmlOutcome outcome;
        const char *senhaNoBanco;
        QString texto;
        bool avisoAntes;
    };
    const QString tempo =
        QStringLiteral("Tempo esgotado na comunicação com o servidor de documentos fiscais.");
    // A Latin-1 "í" in a document that declares no encoding: not UTF-8, refused where it stands.
    const QString chaveLatin = chaveNFe.left(43) + QStringLiteral("9");
    // Without the declaration an XML document counts as UTF-8, which makes the byte put in below
    // invalid.
    QByteArray latin = amostra("nfe400.xml").replace("encoding=\"UTF-8\"", "");
    // The two UTF-8 bytes of the first "í" become the single byte ED. The bytes before it do not
    // move, so this offset is also the position the message must name.
    const qsizetype posicao = latin.indexOf("\xC3\xAD");
    latin.replace(posicao, 2, "\xED");
    // Nothing is published under the first key, hence the answer for a document not found. Its "&"
    // and "=" would split the query if they were not escaped.
    const Case cases[] = {
        {"a typed key holding a parameter arrives whole", QStringLiteral("3524&grupo=x"),
         tests::MiddlewareXmlOutcome::Document, nullptr, xmlimport::textoNotaNaoEncontrada(), true},
        {"an exception", chaveNFe, tests::MiddlewareXmlOutcome::Exception, nullptr,
         QStringLiteral("Falha ao ler a nota no banco do Manager"), false},
        {"a reply slower than the time-out", chaveNFe, tests::MiddlewareXmlOutcome::Slow, nullptr,
         tempo, false},
        {"a document that is not UTF-8", chaveLatin, tests::MiddlewareXmlOutcome::Document, nullptr,
         QStringLiteral("O XML não está em UTF-8 válido (posição %1).").arg(posicao), false},
        {"another password", chaveNFe, tests::MiddlewareXmlOutcome::Document, "outra-senha",
         QStringLiteral("O servidor de documentos fiscais respondeu com o status HTTP 401."),
         false},
    };
    m_fake.publish(chaveNFe, amostra("nfe400.xml"));
    m_fake.publish(chaveLatin, latin);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StandInForm::events().clear();
        // The 1200 here against the 400 set for http/tempo_total_ms below is what makes the slow
        // reply run out of time.
        m_fake.answerXml(c.outcome, 1200);
        shell::DeploymentSettings::setOverride(QStringLiteral("http/tempo_total_ms"),
                                               QStringLiteral("400"));
        // Changes the stored password only; the fake keeps expecting the old one and answers 401.
        if (c.senhaNoBanco)
            tests::adminExec(QStringLiteral("UPDATE norva_nfe.parametros SET xml_senha = '%1' "
                                            "WHERE codigo_empresa = 71")
                                 .arg(QLatin1String(c.senhaNoBanco)));
        if (c.avisoAntes)
            dialogs().expectMessage(MessageKind::Warning, ui::ModalResult::Ok, c.texto);
        dialogs().expectMessage(MessageKind::Error, ui::ModalResult::Ok, c.texto);
        dialogs().expectMessage(MessageKind::Error, ui::ModalResult::Ok, c.texto);
        // The list of shown dialogs grows over all cases, so the dialogs of this one are counted
        // from here.
        const std::size_t antes = dialogs().shown().size();
        importa([&] { digitaEImporta(m_dialog->edt_ChaveAcesso, c.chave); });
        // Called inside the loop so that a leftover is reported under its own case and does not
        // disturb the next one.
        dialogs().verifyAllShown();
        const std::vector<ScriptedDialogs::Shown> &shown = dialogs().shown();
        // Stops the test on a wrong count, as the lines below pick dialogs by their place from the
        // end.
        ASSERT_EQ(shown.size() - antes, c.avisoAntes ? 3u : 2u);
        EXPECT_EQ(shown[shown.size() - 2].title, QStringLiteral("Erro ao importar XML"));
        EXPECT_EQ(shown.back().text, c.texto);
        for (const ScriptedDialogs::Shown &s : shown) {
            EXPECT_FALSE(s.text.contains(senha) || s.text.contains(QLatin1String("outra-senha")) ||
                         s.text.contains(QLatin1String("Authorization")))
                << s.text.toStdString();
        }
        // No events means that no mapping form was even created.
        EXPECT_TRUE(eventos().isEmpty()) << eventos().join(u'|').toStdString();
        // The fake decodes the query, so equality shows that the key arrived uncut.
        EXPECT_EQ(m_fake.xmlRequests().last().chaveNota(), c.chave);
        EXPECT_TRUE(m_fake.xmlRequests().last().queryAccepted);
        EXPECT_TRUE(m_dialog->edt_ChaveAcesso->text() == c.chave);
        // This loop does not call recomeca(), so the right password is put back after every case,
        // changed or not.
        tests::adminExec(
            QStringLiteral(
                "UPDATE norva_nfe.parametros SET xml_senha = '%1' WHERE codigo_empresa = 71")
                .arg(senha));
        // The same dialog serves all cases, so the field is emptied for the next key.
        m_dialog->edt_ChaveAcesso->clear();
    }
}

// The checks after the document arrived: a key already recorded for the company, the recipient
// in production and test environments, an unknown supplier. A refused document's form is freed.
TEST_F(DadosXml, AcceptanceOfAnNfe)
{
    // Each case changes the rows with sql and puts destinatario into the sample as the recipient.
    // An empty titulo means that the title is not checked.
    struct Case
    {
        const char *name;
        const char *sql;
        const char *destinatario;
        MessageKind kind;
        QString texto;
        QString titulo;
    };
    // The pairs differ in one fact. The same recorded key is refused for company 71 and accepted
    // when it belongs to 72; the same foreign recipient is refused normally and accepted once the
    // environment setting is 2. "SELECT 1" stands where no row has to change.
    const Case cases[] = {
        {"same key, same company",
         "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
         "nota_entrada, data_entrada, chave_acesso_nfe) VALUES (9901, 71, 998, "
         "'2024-01-20', '35240112345678000195550010000012341000012340')",
         "11222333000181", MessageKind::Error,
         QStringLiteral("Uma nota de entrada com esta chave de acesso já existe cadastrada no "
                        "sistema\r\rDocumento: 998\rData de Entrada: 20/01/2024"),
         QString()},
        {"same key, another company",
         "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
         "nota_entrada, data_entrada, chave_acesso_nfe) VALUES (9902, 72, 998, "
         "'2024-01-20', '35240112345678000195550010000012341000012340')",
         "11222333000181", MessageKind::Information, informeData, QString()},
        {"another recipient in production", "SELECT 1", "99888777000166", MessageKind::Error,
         QStringLiteral("CNPJ do Destinatário da Nota não confere com a Empresa selecionada."),
         QStringLiteral("Erro")},
        {"another recipient in the test environment",
         "UPDATE norva_nfe.parametros SET identificacao_ambiente_nfe = 2 WHERE codigo_empresa = 71",
         "99888777000166", MessageKind::Information, informeData, QString()},
        {"unknown supplier", "DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 501",
         "11222333000181", MessageKind::Information, QStringLiteral("Fornecedor não cadastrado"),
         QStringLiteral("Importação XML")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case inserted, changed or deleted, then the case's own SQL
        // runs on the fresh rows.
        recomeca();
        tests::adminExec(QString::fromUtf8(c.sql));
        // For the cases whose recipient is the company itself the replacement changes nothing.
        m_fake.publish(chaveNFe, amostra("nfe400.xml")
                                     .replace("<CNPJ>11222333000181</CNPJ>",
                                              QByteArray("<CNPJ>") + c.destinatario + "</CNPJ>"));
        dialogs().expectMessage(c.kind, ui::ModalResult::Ok, c.texto);
        importa([&] { digitaEImporta(m_dialog->edt_ChaveAcesso, chaveNFe); });
        dialogs().verifyAllShown();
        const bool aceita = c.texto == informeData;
        // A refused document still has its form created and executed, because the checks come
        // after that; what must be missing is "exibido".
        EXPECT_EQ(eventos().join(u'|'),
                  aceita ? QStringLiteral("criado V3|ExecutaWS|exibido fornecedor 501|liberado V3")
                         : QStringLiteral("criado V3|ExecutaWS|liberado V3"));
        EXPECT_EQ(dialogs().shown().back().text, c.texto);
        if (!c.titulo.isEmpty()) {
            EXPECT_EQ(dialogs().shown().back().title, c.titulo);
        }
        // The dialog must not keep a pointer to the form that was freed.
        EXPECT_EQ(m_dialog->formularioMapeamento(), nullptr);
    }
}

// The layout's version picks the form; a layout whose form is not in this module ends the
// import with its message, a version of no layout with the warning of unsupported versions.
TEST_F(DadosXml, TheVersionOfAnNfePicksItsForm)
{
    struct Case
    {
        const char *name;
        const char *versao;
        bool formulariosAntigos;
        QString aviso;
        const char *eventos;
    };
    // 5.00 is refused although the older forms are registered, so its warning depends on the
    // version and not on a missing form. The form for 2.00 receives the key through SetChaveNFe
    // before ExecutaWS.
    const Case cases[] = {
        {"3.10 without its form", "3.10", false,
         QStringLiteral("Layout de XML 3.10 não disponível nesta versão do módulo."), ""},
        {"2.00 without its form", "2.00", false,
         QStringLiteral("Layout de XML 2.00 não disponível nesta versão do módulo."), ""},
        {"5.00", "5.00", true,
         QStringLiteral("Versão de XML não suportada! Apenas permitida versão 2.00, 3.10 e 4.00 "
                        "do layout da NFe!"),
         ""},
        {"3.10 with its form", "3.10", true, informeData,
         "criado V2|ExecutaWS|exibido fornecedor 501|liberado V2"},
        {"2.00 with its form, the key first", "2.00", true, informeData,
         "criado V1|SetChaveNFe 35240112345678000195550010000012341000012340|ExecutaWS|exibido "
         "fornecedor 501|liberado V1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StandInForm::events().clear();
        // Set again for every case, as the registration outlasts an import.
        dialogtest::registerStandIns(c.formulariosAntigos);
        // Published under the same key each time, so a case differs from the others by the version
        // its document declares.
        m_fake.publish(chaveNFe,
                       amostra("nfe400.xml")
                           .replace("versao=\"4.00\"", QByteArray("versao=\"") + c.versao + "\""));
        // An accepted version ends with the request for the entry date, a refused one with a
        // warning.
        dialogs().expectMessage(c.aviso == informeData ? MessageKind::Information
                                                       : MessageKind::Warning,
                                ui::ModalResult::Ok, c.aviso);
        importa([&] { digitaEImporta(m_dialog->edt_ChaveAcesso, chaveNFe); });
        dialogs().verifyAllShown();
        EXPECT_EQ(eventos().join(u'|').toStdString(), c.eventos);
        m_dialog->edt_ChaveAcesso->clear();
    }
}

TEST_F(DadosXml, ACompanyWithoutSettingsGetsNoDialog)
{
    // recomeca() inserts company 72 but no middleware settings for it.
    QVariant empresa = 72.0;
    try {
        // Called directly and not through importa(): the exception has to come before the modal
        // loop, so there are no steps to run in it.
        m_dialog->ImportaXML(nullptr, empresa);
        ADD_FAILURE() << "shown";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Atenção! Host não configurado!");
    }
    EXPECT_FALSE(m_dialog->isVisible());
}

// Choosing the kind and the source shows the fields each needs; a CT-e file is read in its
// declared encoding, its path completed with ".xml" and remembered.
TEST_F(DadosXml, ACteFromAFile)
{
    // The four files cover an accepted document, one with another payer, one with an old version
    // and one that is cut off.
    QTemporaryDir pasta;
    grava(pasta.filePath(QStringLiteral("frete.xml")), amostra("cte300-latin1.xml"));
    grava(pasta.filePath(QStringLiteral("outro.xml")), amostra("cte400.xml"));
    grava(pasta.filePath(QStringLiteral("antigo.xml")),
          amostra("cte300.xml").replace("versao=\"3.00\"", "versao=\"2.00\""));
    // This text has 28 characters and leaves both elements open; the position 27 in the expected
    // message is its last character, counted from 0.
    grava(pasta.filePath(QStringLiteral("quebrado.xml")), "<cteProc versao=\"3.00\"><CTe>");
    // Typed without its extension; the checks below expect ".xml" in both the field and the
    // preference.
    const QString frete = pasta.filePath(QStringLiteral("frete"));
    dialogs().expectMessage(MessageKind::Information, ui::ModalResult::Ok, informeData);
    QString telaCTe;
    importa([&] {
        escolhe(m_dialog->RGPTIPO, 1);
        // Noted while the dialog is open, because isVisible() is false for its controls once it
        // has closed.
        telaCTe = QStringLiteral("%1 arquivo:%2 tipo:%3 pasta:%4")
                      .arg(m_dialog->lblComando->caption())
                      .arg(m_dialog->b_arquivo->isVisible())
                      .arg(m_dialog->RGTipoImportacao->isEnabled())
                      .arg(m_dialog->edtCaminhoBackup->isVisible());
        typeInto(m_dialog->edt_ChaveAcesso, frete);
        // Leaves the field with the keyboard, so the import starts after the edit has lost the
        // focus.
        pressKey(m_dialog->edt_ChaveAcesso, Qt::Key_Tab);
        click(m_dialog->B_Importa);
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(telaCTe, QStringLiteral("Arquivo XML arquivo:1 tipo:1 pasta:0"));
    EXPECT_EQ(m_dialog->edt_ChaveAcesso->text(), frete + QStringLiteral(".xml"));
    EXPECT_EQ(xmlimport::lePreferencia(QStringLiteral("caminho")), frete + QStringLiteral(".xml"));
    EXPECT_EQ(eventos().join(u'|'),
              QStringLiteral("criado V3|ExecutaWS|exibido fornecedor 0|liberado V3"));
    // The accented letter comes out right only if the file was decoded by its declared Latin-1
    // encoding.
    EXPECT_TRUE(m_xmlDoFormulario.contains(QStringLiteral("Transportes Rápidos Ltda")));
    EXPECT_TRUE(m_focoNaChave);

    struct Case
    {
        const char *name;
        QString caminho;
        MessageKind kind;
        QString texto;
        const char *eventos;
    };
    // The payer is checked once the form has run, so that case ends with a freed form; the other
    // three stop before one is created. A path of spaces counts as no path.
    const Case cases[] = {
        {"another payer", pasta.filePath(QStringLiteral("outro.xml")), MessageKind::Error,
         QStringLiteral("CNPJ do Tomador (55.444.333/0001-22) não confere com a Empresa "
                        "selecionada (11.222.333/0001-81)"),
         "criado V3|ExecutaWS|liberado V3"},
        {"a layout without its form", pasta.filePath(QStringLiteral("antigo.xml")),
         MessageKind::Warning,
         QStringLiteral("Layout de XML 2.00 não disponível nesta versão do módulo."), ""},
        {"no such file", pasta.filePath(QStringLiteral("nenhum")), MessageKind::Error,
         QStringLiteral("Arquivo Inexistente !"), ""},
        {"no path", QStringLiteral("   "), MessageKind::Warning,
         QStringLiteral("É necessário informar um arquivo XML CTe válido! Por favor Verifique!"),
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The events are collected in one shared list, so they are cleared for each case.
        StandInForm::events().clear();
        dialogs().expectMessage(c.kind, ui::ModalResult::Ok, c.texto);
        importa([&] {
            escolhe(m_dialog->RGPTIPO, 1);
            digitaEImporta(m_dialog->edt_ChaveAcesso, c.caminho);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(dialogs().shown().back().text, c.texto);
        EXPECT_EQ(eventos().join(u'|').toStdString(), c.eventos);
    }
    // A file that is no XML: its reason under the CT-e caption, then the error dialog.
    dialogs().expectMessage(
        MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral(
            "XML mal formado: fechamento de elemento não corresponde à abertura (posição 27)."));
    // The same text is expected twice: first under the caption for reading a CT-e, then in the
    // general error dialog.
    dialogs().expectMessage(
        MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral(
            "XML mal formado: fechamento de elemento não corresponde à abertura (posição 27)."));
    importa([&] {
        escolhe(m_dialog->RGPTIPO, 1);
        digitaEImporta(m_dialog->edt_ChaveAcesso, pasta.filePath(QStringLiteral("quebrado.xml")));
    });
    dialogs().verifyAllShown();
    // The last dialog but one is the first of the pair, the one with the CT-e caption.
    EXPECT_EQ(dialogs().shown()[dialogs().shown().size() - 2].title,
              QStringLiteral("Erro ao Recuperar XML do Cte! "));

    // A file larger than the import's setting allows is refused before it is read: no form.
    grava(pasta.filePath(QStringLiteral("grande.xml")),
          amostra("cte300.xml") + QByteArray(3 * 512 * 1024, ' '));
    (void)m_db->value(
        QStringLiteral("SELECT set_config('norva.xml_tamanho_maximo', '1MB', false)"));
    // The padding of 3 * 512 * 1024 bytes is 1,572,864, exactly 1.5 MB; the sample adds too little
    // to change the rounded figure. The limit was set for the whole session, hence the statement
    // at the end of the test that sets it again.
    const QString grande =
        QStringLiteral("O XML tem 1,5 MB, acima do limite de 1,0 MB para importação.");
    StandInForm::events().clear();
    dialogs().expectMessage(MessageKind::Error, ui::ModalResult::Ok, grande);
    dialogs().expectMessage(MessageKind::Error, ui::ModalResult::Ok, grande);
    importa([&] {
        escolhe(m_dialog->RGPTIPO, 1);
        digitaEImporta(m_dialog->edt_ChaveAcesso, pasta.filePath(QStringLiteral("grande.xml")));
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(dialogs().shown().back().text, grande);
    // The size check has to come before a form is created, so not even "criado" may be recorded.
    EXPECT_EQ(eventos().join(u'|'), QString());
    (void)m_db->value(QStringLiteral("SELECT set_config('norva.xml_tamanho_maximo', '', false)"));
}

// Folder mode: the fields come from the preferences, the key must have 44 characters, the file
// listed last among those holding the key is imported and, once the form saved it, moved.
TEST_F(DadosXml, ACteFromAFolder)
{
    QTemporaryDir raiz;
    // Only the input folder is created. The backup folder is two levels deep and does not exist
    // yet, so moving the file has to create it.
    const QString entrada = raiz.filePath(QStringLiteral("entrada"));
    const QString backup = raiz.filePath(QStringLiteral("backup/fretes"));
    ASSERT_TRUE(QDir().mkpath(entrada));
    // Both names contain the key, one after a prefix and one before a suffix with an upper-case
    // extension, so the import has two candidates.
    const QString primeiro = QStringLiteral("CTe") + chaveCTe + QStringLiteral(".xml");
    const QString segundo = chaveCTe + QStringLiteral("-procCTe.XML");
    // The file's own name is written into its content, which later shows which of the two was
    // imported.
    grava(QDir(entrada).filePath(primeiro),
          amostra("cte300.xml").replace("FRETE PESO", "FRETE PESO " + primeiro.toUtf8()));
    grava(QDir(entrada).filePath(segundo),
          amostra("cte300.xml").replace("FRETE PESO", "FRETE PESO " + segundo.toUtf8()));
    QString ultimo;
    // The order of a folder listing is not fixed by the names chosen here, so the expected file is
    // worked out from the listing itself and not written down.
    for (const QString &nome : dialogtest::listedInOrder(entrada)) {
        if (nome == primeiro || nome == segundo)
            ultimo = nome;
    }
    const QString outro = ultimo == primeiro ? segundo : primeiro;
    // Stored before the dialog enters folder mode, which fills its two path fields from these
    // preferences.
    xmlimport::gravaPreferencia(QStringLiteral("caminho"), entrada);
    xmlimport::gravaPreferencia(QStringLiteral("caminhoBackup"), backup);

    struct Case
    {
        const char *name;
        QString chave;
        QString backup;
        QString aviso;
    };
    // Each case breaks one condition. The last key has the right length, 40 + 4 = 44, but occurs
    // in no file name; a backup path of one space counts as missing.
    const Case cases[] = {
        {"43 characters", chaveCTe.left(43), backup,
         QStringLiteral("Informe uma chave válida! Por favor Verifique!")},
        {"no key", QString(), backup,
         QStringLiteral("É necessário informar a chave a ser localizada! Por favor Verifique!")},
        {"no backup folder", chaveCTe, QStringLiteral(" "),
         QStringLiteral("É necessário informar o caminho de backup dos arquivos! Por favor "
                        "Verifique!")},
        {"no file holds it", chaveCTe.left(40) + QStringLiteral("9999"), backup,
         QStringLiteral("Arquivo xml não encontrado!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().expectMessage(MessageKind::Warning, ui::ModalResult::Ok, c.aviso);
        importa([&] {
            // Chosen again for every case, since each opening of the dialog starts with the choice
            // of the kind.
            escolhe(m_dialog->RGPTIPO, 1);
            escolhe(m_dialog->RGTipoImportacao, 1);
            // The field already holds the preference, so its text has to be replaced and not added
            // to.
            retype(m_dialog->edtCaminhoBackup, c.backup);
            typeInto(m_dialog->edtChaveAcesso, c.chave);
            click(m_dialog->B_Importa);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(dialogs().shown().back().text, c.aviso);
    }

    dialogs().expectMessage(MessageKind::Information, ui::ModalResult::Ok, informeData);
    QString tela;
    importa(
        [&] {
            escolhe(m_dialog->RGPTIPO, 1);
            escolhe(m_dialog->RGTipoImportacao, 1);
            // Read before the import starts, to see what the preferences alone put on screen.
            tela = QStringLiteral("%1|%2|%3|arquivo:%4")
                       .arg(m_dialog->lblComando->caption(), m_dialog->edt_ChaveAcesso->text(),
                            m_dialog->edtCaminhoBackup->text())
                       .arg(m_dialog->b_arquivo->isVisible());
            // a typed 45th character is not taken
            digitaEImporta(m_dialog->edtChaveAcesso, chaveCTe + QStringLiteral("7"));
        },
        [](StandInForm &form) { form.dialog().moverXML(); });
    dialogs().verifyAllShown();
    // folder mode kept from the earlier imports: choosing CT-e names the field "Arquivo XML"
    EXPECT_EQ(tela, QStringLiteral("Arquivo XML|%1|%2|arquivo:0").arg(entrada, backup));
    // 45 characters were typed and the first 44 remain.
    EXPECT_EQ(m_dialog->edtChaveAcesso->text(), chaveCTe);
    // The marker names the file listed last, so the other candidate was not the one read.
    EXPECT_TRUE(m_xmlDoFormulario.contains(QStringLiteral("FRETE PESO ") + ultimo));
    // Compares the whole content, so a moved file that was cut or re-encoded would fail.
    EXPECT_EQ(lido(QDir(backup).filePath(ultimo)),
              amostra("cte300.xml").replace("FRETE PESO", "FRETE PESO " + ultimo.toUtf8()));
    EXPECT_FALSE(QFile::exists(QDir(entrada).filePath(ultimo)));
    // The second file holding the same key must stay in the input folder.
    EXPECT_TRUE(QFile::exists(QDir(entrada).filePath(outro)));
}

// The local file goes through the same steps as a fetched NF-e, so the expected events equal those
// of the test with the middleware.
TEST_F(DadosXml, DeveloperModeReadsALocalFileAsTheMiddlewaresReply)
{
    QTemporaryDir pasta;
    grava(pasta.filePath(QStringLiteral("nota.xml")), amostra("nfe400.xml"));
    dialogs().expectMessage(MessageKind::Information, ui::ModalResult::Ok, informeData);
    QStringList legendas;
    importa([&] {
        // The first press turns the mode on. The second one, without Shift, does not turn it off,
        // which is why both captions read the same.
        pressKey(m_dialog->edt_ChaveAcesso, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        legendas << m_dialog->caption();
        pressKey(m_dialog->edt_ChaveAcesso, Qt::Key_M, Qt::ControlModifier);
        legendas << m_dialog->caption();
        // Given without ".xml", as in the CT-e test, and still found.
        m_dialog->edt_ChaveAcesso->setText(pasta.filePath(QStringLiteral("nota")));
        click(m_dialog->B_Importa);
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(legendas.join(u'|'), QStringLiteral("Dados XML - Modo Desenvolvedor Ativado|Dados "
                                                  "XML - Modo Desenvolvedor Ativado"));
    EXPECT_EQ(eventos().join(u'|'),
              QStringLiteral("criado V3|ExecutaWS|exibido fornecedor 501|liberado V3"));
    // The fake is running and reachable, so an empty list shows that the file replaced the
    // request.
    EXPECT_TRUE(m_fake.xmlRequests().isEmpty());
    // shown again: off
    importa([&] {
        // The caption and the flag are read right after the second opening, before any key is
        // pressed.
        legendas = {m_dialog->caption(), QString::number(m_dialog->modoDesenvolvedor())};
    });
    EXPECT_EQ(legendas.join(u'|'), QStringLiteral("Dados XML|0"));
}

} // namespace

namespace {

// What the dialog shows after the user's choices, as one line.
QString tela(TF_Dados_XML &d)
{
    // Has to be called while the dialog is open, or every visibility reads 0. The folder part is 1
    // only when all four of its controls are visible. The three texts are filled in by one arg()
    // call, so a percent sign in a path is not taken for a place marker.
    return QStringLiteral("%1|arquivo:%2|origem:%3|pasta:%4|%5|%6|%7")
        .arg(d.lblComando->caption())
        .arg(d.b_arquivo->isVisible())
        .arg(d.RGTipoImportacao->isEnabled())
        .arg(d.edtChaveAcesso->isVisible() && d.edtCaminhoBackup->isVisible() &&
             d.btnImportacaoPasta->isVisible() && d.btnCaminhoBackup->isVisible())
        .arg(d.edt_ChaveAcesso->text(), d.edtChaveAcesso->text(), d.edtCaminhoBackup->text());
}

TEST_F(DadosXml, TheChoicesShowTheFieldsEachNeeds)
{
    // Written once for all cases; recomeca() replaces the dialog and the rows but leaves the
    // preferences.
    xmlimport::gravaPreferencia(QStringLiteral("caminho"), QStringLiteral("/dados/cte"));
    xmlimport::gravaPreferencia(QStringLiteral("caminhoBackup"), QStringLiteral("/dados/lidos"));
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> choices; // (group: 0 kind, 1 source; item)
        const char *shown;
    };
    // Later cases extend the earlier ones. Going back to NF-e empties the path while the backup
    // text stays in its hidden field. Choosing CT-e again finds folder mode still on, with the
    // path filled from the preference but the caption "Arquivo XML".
    const Case cases[] = {
        {"shown", {}, "Chave de Acesso|arquivo:0|origem:0|pasta:0|||"},
        {"CT-e", {{0, 1}}, "Arquivo XML|arquivo:1|origem:1|pasta:0|||"},
        {"CT-e from a folder",
         {{0, 1}, {1, 1}},
         "Caminho|arquivo:0|origem:1|pasta:1|/dados/cte||/dados/lidos"},
        {"back to NF-e",
         {{0, 1}, {1, 1}, {0, 0}},
         "Chave de Acesso|arquivo:0|origem:0|pasta:0|||/dados/lidos"},
        {"CT-e again, the folder mode kept",
         {{0, 1}, {1, 1}, {0, 0}, {0, 1}},
         "Arquivo XML|arquivo:0|origem:1|pasta:1|/dados/cte||/dados/lidos"},
        {"back to a file",
         {{0, 1}, {1, 1}, {1, 0}},
         "Arquivo XML|arquivo:1|origem:1|pasta:0|||/dados/lidos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog is needed, as the choice of the source survives closing and opening
        // again.
        recomeca();
        QString shown;
        importa([&] {
            for (const auto &[group, item] : c.choices) {
                // The key is filled before the source changes. Its place is empty in all the
                // expected lines, so the change must drop it.
                if (group == 1)
                    typeInto(m_dialog->edtChaveAcesso, QStringLiteral("123"));
                escolhe(group == 0 ? m_dialog->RGPTIPO : m_dialog->RGTipoImportacao, item);
            }
            // Taken in the step itself, before importa() closes the dialog.
            shown = tela(*m_dialog);
        });
        EXPECT_EQ(shown.toStdString(), c.shown);
    }
}

// F3 opens the pickers that are on screen; their choice fills the field and the preference.
TEST_F(DadosXml, PickersFillTheFieldsAndThePreferences)
{
    // The queue gives the order in which the pickers must open: the file first, then the input
    // folder, then the backup folder.
    dialogs().expectOpenFile(QStringLiteral("/dados/cte/frete"));
    dialogs().expectFolder(QStringLiteral("/dados/cte"));
    dialogs().expectFolder(QStringLiteral("/dados/lidos"));
    QStringList vistos;
    importa([&] {
        focus(m_dialog->edt_ChaveAcesso);
        // A picker opening here would use up the file expectation, and the next F3 would then meet
        // a folder expectation and fail.
        pressKey(m_dialog->edt_ChaveAcesso, Qt::Key_F3); // NF-e: no picker
        escolhe(m_dialog->RGPTIPO, 1);
        focus(m_dialog->edt_ChaveAcesso);
        pressKey(m_dialog->edt_ChaveAcesso, Qt::Key_F3);
        // The picker answered without an extension; the field is expected to show it with ".xml".
        vistos << m_dialog->edt_ChaveAcesso->text();
        escolhe(m_dialog->RGTipoImportacao, 1);
        // This picker is opened by its button and the other two by F3, so both ways are covered.
        click(m_dialog->btnImportacaoPasta);
        focus(m_dialog->edtCaminhoBackup);
        pressKey(m_dialog->edtCaminhoBackup, Qt::Key_F3);
        vistos << m_dialog->edt_ChaveAcesso->text() << m_dialog->edtCaminhoBackup->text();
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(vistos.join(u'|'), QStringLiteral("/dados/cte/frete.xml|/dados/cte|/dados/lidos"));
    // File and folder mode share this preference: the folder chosen last has replaced the file's
    // path.
    EXPECT_EQ(xmlimport::lePreferencia(QStringLiteral("caminho")), QStringLiteral("/dados/cte"));
    EXPECT_EQ(xmlimport::lePreferencia(QStringLiteral("caminhoBackup")),
              QStringLiteral("/dados/lidos"));
}

} // namespace

namespace {

// The classic browse makes its dialog through the factory the XML import registers; the headers
// see it on screen or not.
TEST(DadosXmlFabrica, TheBrowseCreatesTheDialogThroughTheRegisteredFactory)
{
    // An empty factory removes whatever was registered before, so the null result below does not
    // depend on which tests ran earlier.
    browse::registerImportDialogFactory({});
    QWidget browse;
    EXPECT_EQ(browse::createImportDialog(&browse), nullptr);
    xmlimport::registerImportForms();
    browse::ImportDialog *dialog = browse::createImportDialog(&browse);
    ASSERT_NE(dialog, nullptr);
    // The browse side remembers the dialog it created, and the form is also reachable through the
    // global F_Dados_XML.
    EXPECT_EQ(dialog, browse::importDialog());
    EXPECT_EQ(dialog->form(), F_Dados_XML);
    // The browse widget is the parent and would delete the form with itself.
    EXPECT_EQ(dialog->form()->parent(), &browse);
    EXPECT_EQ(dialog->form()->caption(), QStringLiteral("Dados XML"));
    // Creating the dialog does not show it; visibility follows the form's show() and hide().
    EXPECT_FALSE(browse::importDialogVisible());
    dialog->form()->show();
    EXPECT_TRUE(browse::importDialogVisible());
    dialog->form()->hide();
    // Forgotten before the form is deleted, so the browse side keeps no pointer to a dead dialog.
    browse::setImportDialog(nullptr);
    // Deleting a child takes it off its parent's list, so the browse widget does not delete it a
    // second time.
    delete dialog->form();
    // The form's end must clear the global pointer, or later code would take a freed form for a
    // live one.
    EXPECT_EQ(F_Dados_XML, nullptr);
}

} // namespace
