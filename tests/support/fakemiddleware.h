#pragma once

#include "tests/support/fakepeer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace tests {

/// The credentials the fiscal middleware expects in its cookie.
struct MiddlewareCredentials
{
    QString cnpj;
    QString grupo;
    QString usuario;
    QString senha;

    /// "ManagerAPIWeb=cnpj=...&grupo=...&usuario=...&senha=...;"
    QByteArray cookie() const;
};

/// One request the fake middleware received, with what it found of it.
struct MiddlewareRequest
{
    ReceivedRequest request;
    /// The Cookie header was exactly the expected credentials' cookie.
    bool authenticated = false;
    /// The body was the form field "arquivo" holding "Documento=dfe" (and nothing else), sent as
    /// application/x-www-form-urlencoded.
    bool bodyAccepted = false;
};

/// One document request (`GET /ManagerAPIWeb/nfe/xml`) the fake middleware received.
struct MiddlewareXmlRequest
{
    ReceivedRequest request;
    /// Basic credentials of the expected user and password.
    bool authenticated = false;
    /// The headers "encode" = "true", "cnpj" and "grupo" of the expected credentials.
    bool headersAccepted = false;
    /// The query items, decoded, in order.
    QList<QPair<QString, QString>> query;
    /// The query was exactly ChaveNota, encode=true, grupo and cnpj of the expected credentials.
    bool queryAccepted = false;

    QString chaveNota() const;
};

/// One manual load (`POST /ManagerAPIWeb/nfe/importa`) the fake middleware received.
struct MiddlewareImportaRequest
{
    ReceivedRequest request;
    /// Basic credentials of the expected user and password.
    bool authenticated = false;
    /// The headers "encode" = "true", "cnpj" and "grupo" of the expected credentials.
    bool headersAccepted = false;
    /// Form-encoded with the single field "arquivo".
    bool fieldAccepted = false;
    /// The field's value, decoded.
    QByteArray arquivo;
};

/// What `GET /ManagerAPIWeb/nfe/xml` answers (after its checks).
enum class MiddlewareXmlOutcome {
    /// The document published for the key, or the not-found exception.
    Document,
    /// An exception of the middleware (`FakeMiddleware::exceptionReply`).
    Exception,
    /// The document after `slowMs` milliseconds.
    Slow,
};

/// What `GET /ManagerAPIWeb/nfe/imprime` answers (after its checks), and the PDF it names.
enum class MiddlewareDanfeOutcome {
    /// The address of the PDF the fake serves (`danfePdf()`).
    Pdf,
    /// Status 500.
    ServerError,
    /// The text given to `answerDanfe`, as it is.
    Reply,
    /// The PDF's address, which answers 404.
    PdfNotFound,
    /// The PDF's address, which answers 200 with a page that is no PDF.
    NotAPdf,
};

/// The fiscal-document middleware on the fake HTTP peer (127.0.0.1, ephemeral port).
/// `POST /ManagerAPIWeb/nfe/envia` answers the chosen outcome file
/// tests/<dataFolder>/<outcome>.txt verbatim (status 200, text/plain): "138", "137", "656"
/// (each the code and the delimiter "|" with some text), "excecao_autenticacao",
/// "outra_resposta". A wrong cookie gets the authentication exception whatever was chosen; a
/// wrong body gets status 400. Every request is recorded.
/// `GET /ManagerAPIWeb/nfe/xml` answers a document by its key (`publish`): wrong Basic
/// credentials get 401, wrong headers or query 400; an unknown key the not-found exception.
/// `GET /ManagerAPIWeb/nfe/imprime` (the DANFE of `ChaveNota`, with `Url=1`) answers by
/// `answerDanfe`; wrong credentials get 401, wrong headers or query 400. The PDF is served at
/// `danfePath` on the same peer.
class FakeMiddleware
{
public:
    static constexpr const char *enviaPath = "/ManagerAPIWeb/nfe/envia";
    static constexpr const char *xmlPath = "/ManagerAPIWeb/nfe/xml";
    /// The replies of the document request, fields separated by ",".
    static constexpr const char *notFoundReply =
        "EXCEPTION,EspdManNFeHandleNotFoundException,Nota nao encontrada";
    static constexpr const char *exceptionReply =
        "EXCEPTION,EspdManException,Falha ao ler a nota no banco do Manager";

    explicit FakeMiddleware(MiddlewareCredentials expected,
                            QString dataFolder = QStringLiteral("invoice/header/data/middleware"));
    ~FakeMiddleware();
    FakeMiddleware(const FakeMiddleware &) = delete;
    FakeMiddleware &operator=(const FakeMiddleware &) = delete;

    /// Answers the following sends from `outcome`. Fails the test when the file cannot be read.
    void answer(const QString &outcome);

    /// The document the key's request answers (the bytes as they are).
    void publish(const QString &chave, const QByteArray &document);
    void answerXml(MiddlewareXmlOutcome outcome, int slowMs = 0);
    QList<MiddlewareXmlRequest> xmlRequests() const;

    static constexpr const char *importaPath = "/ManagerAPIWeb/nfe/importa";
    /// What the manual load answers after its checks ("OK" until told otherwise); wrong
    /// credentials get 401, wrong headers or field 400.
    void answerImporta(const QByteArray &reply);
    QList<MiddlewareImportaRequest> importaRequests() const;

    static constexpr const char *imprimePath = "/ManagerAPIWeb/nfe/imprime";
    static constexpr const char *danfePath = "/ManagerAPIWeb/danfe/documento.pdf";
    /// The bytes of the PDF the fake serves.
    static QByteArray danfePdf();
    void answerDanfe(MiddlewareDanfeOutcome outcome, const QByteArray &reply = {});
    /// The print requests received (query checked for ChaveNota and Url=1).
    QList<MiddlewareXmlRequest> danfeRequests() const;
    /// The requests for the PDF received.
    QList<ReceivedRequest> pdfRequests() const;

    /// "127.0.0.1"
    QString host() const;
    int port() const;
    /// "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QList<MiddlewareRequest> requests() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace tests
