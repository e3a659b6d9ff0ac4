// The DANFE button against the fake middleware: only a complete PDF fetched from an http(s)
// address opens (through the desktop recorder); every other answer is reported with its reason
// and nothing opens; the middleware's credentials go to the middleware alone.
#include "unifiedscreen.h"

#include <platform/net/middleware.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/fakemiddleware.h>
#include <tests/support/fakepeer.h>
#include <tests/support/os_recordingdesktop.h>
#include <tests/support/ui_driver.h>

#include <QFile>

#include <QPointer>

#include <gtest/gtest.h>

namespace unifiedtest {
namespace {

using namespace ui::test;
using tests::MiddlewareDanfeOutcome;

const QString kChave = QStringLiteral("35240344555666000199550010000012341000012345");
const QString kSenha = QStringLiteral("s3nh@-danfe");

class Danfe : public UnifiedScreen
{
protected:
    void SetUp() override
    {
        UnifiedScreen::SetUp();
        usaPorta(m_fake.port());
        novo();
    }
    /// A new form in place of the last one.
    void novo()
    {
        delete f.data();
        f = ui::createForm<ContadoraForm>();
        f->nChaveAcesso = kChave;
    }
    void TearDown() override
    {
        delete f.data();
        UnifiedScreen::TearDown();
    }
    /// Company 1's middleware settings on that port.
    void usaPorta(int porta)
    {
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_fis.empresa WHERE codigo_empresa = 1;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf) VALUES (1, 'FRIGORIFICO MATRIZ', '11222333000181', 'SP');
DELETE FROM norva_nfe.parametros WHERE codigo_empresa = 1;
INSERT INTO norva_nfe.parametros (codigo_empresa, xml_usuario, xml_host, xml_porta, xml_grupo, xml_senha,
       edoc_delimitador, identificacao_ambiente_nfe)
VALUES (1, 'importador', '127.0.0.1', %1, 'G1', '%2', ',', 1);
)SQL")
                             .arg(porta)
                             .arg(kSenha));
    }
    /// Clicks "&DANFE" on the shown form, expecting the error box of the reason given (none when
    /// empty); the error box's text, empty when none came.
    QString danfe(const QString &motivo = {})
    {
        QString texto;
        runModal(*f, {[&] {
            if (!motivo.isEmpty())
                dialogs().expectMessage(
                    ui::MessageKind::Error, ui::ModalResult::Ok,
                    QStringLiteral("Não foi possível obter o DANFE da chave %1: %2.")
                        .arg(f->nChaveAcesso, motivo));
            click(f->btnPreview);
            dialogs().verifyAllShown();
            if (!dialogs().shown().empty())
                texto = dialogs().shown().back().text;
            f->setModalResult(ui::ModalResult::Cancel);
        }});
        return texto;
    }

    tests::FakeMiddleware m_fake{{QStringLiteral("11222333000181"), QStringLiteral("G1"),
                                  QStringLiteral("importador"), kSenha}};
    /// Closing frees the form: held by a guarded pointer.
    QPointer<ContadoraForm> f;
};

// Each answer of the middleware and of the PDF's address.
TEST_F(Danfe, OnlyAFetchedPdfOpens)
{
    struct Case
    {
        const char *name;
        MiddlewareDanfeOutcome outcome;
        QByteArray reply;
        const char *motivo;
    } cases[] = {
        {"the PDF", MiddlewareDanfeOutcome::Pdf, {}, nullptr},
        {"status 500",
         MiddlewareDanfeOutcome::ServerError,
         {},
         "O servidor de documentos fiscais respondeu com o status HTTP 500"},
        {"an exception instead of an address", MiddlewareDanfeOutcome::Reply,
         "EXCEPTION,EspdManException,Nota nao encontrada",
         "o servidor de documentos fiscais não respondeu com um endereço http ou https"},
        {"a local file", MiddlewareDanfeOutcome::Reply, "file:///etc/passwd",
         "o servidor de documentos fiscais não respondeu com um endereço http ou https"},
        {"the PDF is not found",
         MiddlewareDanfeOutcome::PdfNotFound,
         {},
         "o arquivo respondeu com o status HTTP 404"},
        {"the address gives no PDF",
         MiddlewareDanfeOutcome::NotAPdf,
         {},
         "o arquivo recebido não é um PDF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        novo();
        tests::RecordingDesktopScope desktop;
        m_fake.answerDanfe(c.outcome, c.reply);
        const QString texto = danfe(QString::fromUtf8(c.motivo));
        if (!c.motivo) {
            EXPECT_EQ(texto, QString());
            ASSERT_EQ(desktop.desktop->calls.size(), 1);
            const QString aberto = desktop.desktop->calls[0].mid(5);
            EXPECT_TRUE(desktop.desktop->calls[0].startsWith(QLatin1String("open ")));
            QFile pdf(aberto);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_EQ(pdf.readAll(), tests::FakeMiddleware::danfePdf());
        } else {
            EXPECT_EQ(texto, QStringLiteral("Não foi possível obter o DANFE da chave %1: %2.")
                                 .arg(kChave, QString::fromUtf8(c.motivo)));
            EXPECT_TRUE(desktop.desktop->calls.isEmpty());
        }
        EXPECT_FALSE(texto.contains(kSenha));
    }
    // Every print request was the middleware's own, with its credentials and the key.
    const QList<tests::MiddlewareXmlRequest> pedidos = m_fake.danfeRequests();
    ASSERT_EQ(pedidos.size(), 6);
    for (const tests::MiddlewareXmlRequest &p : pedidos) {
        EXPECT_TRUE(p.authenticated && p.headersAccepted && p.queryAccepted);
        EXPECT_EQ(p.chaveNota(), kChave);
    }
    // The PDF on the middleware's own address was asked for with its credentials.
    ASSERT_FALSE(m_fake.pdfRequests().isEmpty());
    EXPECT_FALSE(m_fake.pdfRequests()[0].header("Authorization").isEmpty());
}

// A PDF elsewhere is fetched without the middleware's credentials and headers.
TEST_F(Danfe, CredentialsGoToTheMiddlewareAlone)
{
    tests::FakePeer outro{QString()};
    outro.respond("GET", "/danfe.pdf", [](const tests::ReceivedRequest &) {
        return tests::PeerAnswer{200, "application/pdf", tests::FakeMiddleware::danfePdf()};
    });
    m_fake.answerDanfe(MiddlewareDanfeOutcome::Reply, outro.baseUrl().toUtf8() + "/danfe.pdf");
    tests::RecordingDesktopScope desktop;
    EXPECT_EQ(danfe(), QString());
    EXPECT_EQ(desktop.desktop->calls.size(), 1);
    ASSERT_EQ(outro.requests().size(), 1);
    const tests::ReceivedRequest &r = outro.requests()[0];
    EXPECT_TRUE(r.header("Authorization").isEmpty());
    EXPECT_TRUE(r.header("cnpj").isEmpty());
    EXPECT_TRUE(r.header("grupo").isEmpty());
}

// A key that is not 44 digits asks nobody; a middleware that refuses the connection, or a
// company without settings, is reported; a client handed over by the opener is used as it is.
TEST_F(Danfe, WhatFailsBeforeAnyPdf)
{
    tests::RefusedAddress recusado;
    struct Case
    {
        const char *name;
        std::function<void()> prepara;
        const char *motivo;
    } cases[] = {
        {"a short key", [&] { f->nChaveAcesso = kChave.left(43); },
         "a chave de acesso deve ter 44 dígitos"},
        {"a key with letters", [&] { f->nChaveAcesso = kChave.left(43) + u'X'; },
         "a chave de acesso deve ter 44 dígitos"},
        {"no settings for the company",
         [&] {
             tests::adminExec(
                 QStringLiteral("DELETE FROM norva_nfe.parametros WHERE codigo_empresa = 1"));
         },
         "Atenção! Host não configurado"},
        {"the opener's client on a refused port",
         [&] {
             f->IdHTTP1 = std::make_shared<net::MiddlewareClient>(
                 net::MiddlewareSettings{QStringLiteral("127.0.0.1"),
                                         QString::number(recusado.port()), QStringLiteral("G1"),
                                         QStringLiteral("importador"), kSenha,
                                         QStringLiteral("11222333000181")},
                 net::ClientSettings{});
         },
         "Não foi possível comunicar com o servidor de documentos fiscais: O servidor "
         "http://127.0.0.1:<porta> recusou a conexão: o serviço não está no ar ou não atende "
         "neste endereço"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        novo();
        usaPorta(m_fake.port());
        c.prepara();
        tests::RecordingDesktopScope desktop;
        const QString texto = danfe(QString::fromUtf8(c.motivo).replace(
            QStringLiteral("<porta>"), QString::number(recusado.port())));
        EXPECT_FALSE(texto.contains(kSenha));
        EXPECT_TRUE(desktop.desktop->calls.isEmpty());
    }
    EXPECT_TRUE(m_fake.danfeRequests().isEmpty());
}

} // namespace
} // namespace unifiedtest
