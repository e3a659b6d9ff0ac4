// The forced download's outcomes per key and the manual load of a file through the middleware.
#include "deskfixture.h"

#include <platform/ui/progressbar.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/db_environment.h>
#include <tests/support/fakemiddleware.h>
#include <tests/support/fakepeer.h>
#include <tests/support/ui_driver.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace desktest;
using namespace ui::test;

// Drives two commands of the desk form and compares the resulting log line by line, colours
// included. The download part ticks seven keys prepared for different outcomes, then checks the
// log, the package calls and the stored XML. The manual load writes a file, queues it as the
// answer to the file dialog, clicks the button and checks the log and what the fake middleware
// received. Rows, scripts and settings are prepared before the form opens, and dialog answers are
// queued before the click that needs them.
const QString kXml = QStringLiteral("<nfeProc versao=\"4.00\"/>");

class Download : public DeskTest
{
};

TEST_F(Download, EachKeyReportsItsOutcome)
{
    destinados(QStringLiteral("NFE"), 1, 6);
    destinados(QStringLiteral("NFE"), 7, 7, QStringLiteral("CANCELADA"));
    // Its first flag is S, as for keys 3 and 5, yet the expected line is the red one with this
    // reply appended, even though XML text is scripted as well.
    roteiro(chaveNFe(1), QStringLiteral("EXCEPTION,XML com erro de schema"), QStringLiteral("S"),
            QStringLiteral("N"), QStringLiteral("S"), kXml);
    roteiro(chaveNFe(2), QStringLiteral("137|Nenhum documento localizado"), QStringLiteral("N"),
            QStringLiteral("N"), QString(), kXml);
    // S then N ends in the purple line, imported but not exported; key 5, with S and S, ends in
    // the green one.
    roteiro(chaveNFe(3), QStringLiteral("138|Documento localizado"), QStringLiteral("S"),
            QStringLiteral("N"), QString(), kXml);
    // Key 4 has no script: the package stores nothing.
    roteiro(chaveNFe(5), QStringLiteral("138|Documento localizado"), QStringLiteral("S"),
            QStringLiteral("S"), QString(), kXml);
    // Key 6 was exported before: it is not asked for again.
    tests::adminExec(
        QStringLiteral(
            "UPDATE norva_fis.mde_consultaretorno SET xml_download = 'S', xml_exportado = 'S' "
            "WHERE "
            "chave = '%1'; INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, "
            "arquivo_xml) SELECT id_mdeconsultaretorno, chave, '<nfeProc/>' FROM "
            "norva_fis.mde_consultaretorno WHERE chave = '%1'")
            .arg(chaveNFe(6)));
    abreDesk();
    // Key 7 is ticked too, so its absence from the log and from the calls comes from its status
    // and not from the selection.
    for (int n = 1; n <= 7; ++n)
        marca(chaveNFe(n));
    click(m_form->b_download);
    // The grid lists the newest first, so the keys go from 7 down; 7 is not authorised.
    const auto solicitando = [](int n) {
        return QStringLiteral("blue: Solicitando XML a Sefaz da chave'%1'. Aguarde...")
            .arg(chaveNFe(n));
    };
    // 13 lines: the connection, one for key 6, two for each of keys 5 to 1, and a single closing
    // hint although several keys brought XML. The list needs its own parentheses, because the
    // preprocessor would split the macro's arguments at the commas between braces.
    EXPECT_EQ(log(),
              (QStringList{
                  QStringLiteral(
                      "black: Conectado no e-Doc (http://127.0.0.1:8080). CNPJ: 11222333000181"),
                  QStringLiteral("green: XML exportado com sucesso!"),
                  solicitando(5),
                  QStringLiteral("green: XML exportado com sucesso!"),
                  solicitando(4),
                  QStringLiteral("red: Nenhum documento Encontrado."),
                  solicitando(3),
                  QStringLiteral("purple: XML Autorizado o uso da NF-e e importado com falha na "
                                 "exportação do arquivo,aguarde alguns minutos e solicite "
                                 "novamente."),
                  solicitando(2),
                  QStringLiteral("red: XML não disponível ou com mais 6 meses de emissão."),
                  solicitando(1),
                  QStringLiteral("red: XML não disponível!EXCEPTION,XML com erro de schema"),
                  QStringLiteral("blue: Pelo menos um XML foi recebido, atualize a pesquisa (F3), "
                                 "e importe Notas de Entrada."),
              }));
    QStringList esperadas;
    // Keys 7 and 6 must cause no call; the other five are called in the order of the log.
    for (int n : {5, 4, 3, 2, 1})
        esperadas << QStringLiteral("pkg_mde.pr_executar_mde(1, NFE, %1, , , )").arg(chaveNFe(n));
    EXPECT_EQ(chamadas(), esperadas);
    // The package stored the XML of the downloaded key, committed by the block.
    EXPECT_EQ(tests::openDatabase()
                  ->value(QStringLiteral("SELECT arquivo_xml FROM norva_fis.mde_xmlnfe WHERE "
                                         "chave = :chave"),
                          {{QStringLiteral("chave"), chaveNFe(5)}})
                  .toString(),
              kXml);
    EXPECT_FALSE(m_form->ProgressBar1->isVisible());
}

class ManualLoad : public DeskTest
{
protected:
    // The tests repeat these values as SQL literals when they call parametros, so a change here
    // has to be made there too for the fake to find the request authenticated.
    const tests::MiddlewareCredentials credenciais{QStringLiteral("11222333000181"),
                                                   QStringLiteral("GRUPO1"), QStringLiteral("edoc"),
                                                   QStringLiteral("s3gr3d0")};

    // Each call truncates and rewrites the same nota.xml. The bytes are on disk when the caller
    // gets the path, because f is closed as it leaves scope. The check on open is an EXPECT, since
    // ASSERT cannot be used in a function that returns a value.
    QString arquivo(const QByteArray &texto)
    {
        const QString path = m_dir.filePath(QStringLiteral("nota.xml"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return path;
    }
    // The log of a load whose request got no answer from the address.
    static QStringList semResposta(const QString &url)
    {
        return {QStringLiteral("black: Conectado no e-Doc (%1). CNPJ: 11222333000181").arg(url),
                QStringLiteral("blue: Tentando importar arquivo XML para o eDoc..."),
                QStringLiteral("red: Erro na comunicação com o Manager eDOC")};
    }
    // Deletes the folder with its contents when the fixture is destroyed, so the file is still
    // there when the click reads it.
    QTemporaryDir m_dir;
};

TEST_F(ManualLoad, TheFileGoesToTheMiddlewareAndItsReplyIsShown)
{
    // Latin-1 bytes, "&", "+" and "=": the field carries them as they are.
    const QByteArray texto =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><nfeProc><xNome>A&amp;B "
        "A\xe7ougue 1+1=2</xNome></nfeProc>";
    struct Case
    {
        const char *name;
        QByteArray resposta;
        QStringList expected;
    };
    // One fake serves both cases, so the port is the same in both and the recorded requests add
    // up.
    tests::FakeMiddleware fake(credenciais);
    const QString conectado =
        QStringLiteral("black: Conectado no e-Doc (http://127.0.0.1:%1). CNPJ: 11222333000181")
            .arg(fake.port());
    const QString tentando = QStringLiteral("blue: Tentando importar arquivo XML para o eDoc...");
    const Case cases[] = {
        {"OK",
         "OK",
         {conectado, tentando, QStringLiteral("purple: OK"),
          QStringLiteral("blue: Atualize a pesquisa (F3), e importe Notas de Entrada.")}},
        {"an error text",
         "EXCEPTION,Arquivo invalido",
         {conectado, tentando, QStringLiteral("purple: EXCEPTION,Arquivo invalido")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares addresses to skip the reset before the first case; c has to stay a reference,
        // as a copy would never have the address of the first element.
        if (&c != cases)
            reinicia();
        parametros(QStringLiteral("'127.0.0.1'"), QString::number(fake.port()),
                   QStringLiteral("'GRUPO1'"), QStringLiteral("'edoc'"),
                   QStringLiteral("'s3gr3d0'"), QStringLiteral("'|'"));
        fake.answerImporta(c.resposta);
        abreDesk();
        dialogs().expectOpenFile(arquivo(texto));
        click(m_form->SpeedButton3);
        EXPECT_EQ(log(), c.expected);
        // Stops the test here if nothing arrived, because last() on an empty list is undefined.
        ASSERT_FALSE(fake.importaRequests().isEmpty());
        const tests::MiddlewareImportaRequest r = fake.importaRequests().last();
        EXPECT_TRUE(r.authenticated);
        EXPECT_TRUE(r.headersAccepted);
        EXPECT_TRUE(r.fieldAccepted);
        // Byte for byte: 0xE7 followed by "o" is not valid UTF-8, so a detour through UTF-8 text
        // would alter it, and form decoding would turn a bare "+" into a space.
        EXPECT_EQ(r.arquivo, texto);
    }
}

TEST_F(ManualLoad, NoConnectionIsOneRedLineWithoutTheCredentials)
{
    tests::RefusedAddress recusa;
    parametros(QStringLiteral("'127.0.0.1'"), QString::number(recusa.port()),
               QStringLiteral("'GRUPO1'"), QStringLiteral("'edoc'"), QStringLiteral("'s3gr3d0'"),
               QStringLiteral("'|'"));
    abreDesk();
    dialogs().expectOpenFile(arquivo("<nfeProc/>"));
    click(m_form->SpeedButton3);
    EXPECT_EQ(log(), semResposta(recusa.baseUrl()));
    // Nothing is asked when no file is chosen.
    dialogs().expectOpenFile(QString());
    click(m_form->SpeedButton3);
    // Still the three lines of the first click: the cancelled dialog adds not even a connection
    // line.
    EXPECT_EQ(log().size(), 3);
}

TEST_F(ManualLoad, AnHttpsHostIsUsedAsConfigured)
{
    // The fake speaks plain HTTP: a client that kept https and checks the peer gets no answer,
    // and the fake never sees the request with its credentials.
    tests::FakeMiddleware fake(credenciais);
    parametros(QStringLiteral("'HTTPS://127.0.0.1'"), QString::number(fake.port()),
               QStringLiteral("'GRUPO1'"), QStringLiteral("'edoc'"), QStringLiteral("'s3gr3d0'"),
               QStringLiteral("'|'"));
    abreDesk();
    dialogs().expectOpenFile(arquivo("<nfeProc/>"));
    click(m_form->SpeedButton3);
    // The scheme is configured in capitals and expected in lower case, with the configured port
    // appended.
    EXPECT_EQ(log(), semResposta(QStringLiteral("https://127.0.0.1:%1").arg(fake.port())));
    EXPECT_TRUE(fake.importaRequests().isEmpty());
}

} // namespace
