/*
 * Plays an HTTP middleware for tests on top of FakePeer. The constructor binds five paths to
 * handlers of State, which judge a request, record it under the mutex and send the answer the test
 * has chosen. Tests steer the answers with publish and the answer methods, then read copies of the
 * recorded requests. Refused requests are recorded too, with flags telling which check failed. The
 * DANFE takes two steps: the print request returns a link, and fetching that link returns the PDF.
 */
#include "tests/support/fakemiddleware.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>

#include <chrono>
#include <mutex>
#include <thread>

namespace tests {

namespace {

// Plus signs become blanks before percent decoding; the other way round, an encoded plus would be
// lost as well. "a+b%2Bc" gives "a b+c".
QByteArray formValue(const QByteArray &text)
{
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QByteArray::fromPercentEncoding(plus);
}

// Accepts a form with one field, arquivo, whose decoded value is "Documento=dfe".
bool isDfeRequest(const ReceivedRequest &request)
{
    if (!request.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        return false;
    const QList<QByteArray> fields = request.body.split('&');
    if (fields.size() != 1)
        return false;
    // The first equals sign separates name and value, so one inside the value does no harm,
    // whether encoded or not.
    const qsizetype equals = fields[0].indexOf('=');
    return equals > 0 && formValue(fields[0].left(equals)) == "arquivo" &&
           formValue(fields[0].mid(equals + 1)) == "Documento=dfe";
}

// Keeps order and repeated names, which a map would lose and the handlers compare. Unlike
// formValue it leaves plus signs alone. "a=1&&b" gives (a, 1) and (b, empty).
QList<QPair<QString, QString>> decodedQuery(const QByteArray &query)
{
    QList<QPair<QString, QString>> items;
    for (const QByteArray &item : query.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

} // namespace

// The first match counts; without one the result is empty.
QString MiddlewareXmlRequest::chaveNota() const
{
    for (const auto &[name, value] : query) {
        if (name == QLatin1String("ChaveNota"))
            return value;
    }
    return {};
}

// The handler compares this text as a whole, so the order of the fields and the closing semicolon
// matter. The values go in without any escaping.
QByteArray MiddlewareCredentials::cookie() const
{
    return "ManagerAPIWeb=cnpj=" + cnpj.toUtf8() + "&grupo=" + grupo.toUtf8() +
           "&usuario=" + usuario.toUtf8() + "&senha=" + senha.toUtf8() + ";";
}

// Shared by the test and the peer's handlers. The mutex guards the recorded requests and the
// chosen answers; expected is written in the constructor before a handler is registered and then
// just read, so it needs no lock.
struct FakeMiddleware::State
{
    MiddlewareCredentials expected;
    QString folder;
    mutable std::mutex mutex;
    QList<MiddlewareRequest> requests;
    // Empty until answer loads a file.
    QByteArray reply;
    QByteArray authenticationFailure;
    QList<MiddlewareXmlRequest> xmlRequests;
    QHash<QString, QByteArray> documents;
    MiddlewareXmlOutcome xmlOutcome = MiddlewareXmlOutcome::Document;
    // Has an effect with the Slow outcome alone.
    int slowMs = 0;
    QList<MiddlewareXmlRequest> danfeRequests;
    QList<ReceivedRequest> pdfRequests;
    MiddlewareDanfeOutcome danfeOutcome = MiddlewareDanfeOutcome::Pdf;
    QByteArray danfeReply;
    QList<MiddlewareImportaRequest> importaRequests;
    QByteArray importaReply = "OK";
    /// The peer's address, read once: a responder does not call back into its peer.
    QByteArray base;
    // Last, so its thread stops before the rest goes.
    FakePeer peer{QString()};

    PeerAnswer respond(const ReceivedRequest &request)
    {
        MiddlewareRequest received;
        received.request = request;
        // Blanks around the header are forgiven; otherwise it must equal the expected cookie byte
        // for byte.
        received.authenticated = request.header("Cookie").trimmed() == expected.cookie();
        received.bodyAccepted = isDfeRequest(request);
        std::lock_guard lock(mutex);
        // Recorded before the checks decide, so a test can also look at what was refused.
        requests.append(received);
        // Wrong credentials get status 200 with the exception text here, whereas the handlers that
        // use Basic authentication answer 401. A client has to read the body to notice.
        if (!received.authenticated)
            return {200, "text/plain", authenticationFailure};
        if (!received.bodyAccepted)
            return {400, "text/plain", "Requisição inválida"};
        return {200, "text/plain", reply};
    }

    // The checks common to the XML, import and print requests. queryAccepted is left to the
    // caller, because the expected query differs between them.
    MiddlewareXmlRequest checked(const ReceivedRequest &request) const
    {
        MiddlewareXmlRequest received;
        received.request = request;
        // The expected value is the Base64 form of "user:password" after the word Basic.
        received.authenticated =
            request.header("Authorization") ==
            "Basic " + (expected.usuario + u':' + expected.senha).toUtf8().toBase64();
        received.headersAccepted = request.header("encode") == "true" &&
                                   request.header("cnpj") == expected.cnpj.toUtf8() &&
                                   request.header("grupo") == expected.grupo.toUtf8();
        received.query = decodedQuery(request.query);
        return received;
    }

    PeerAnswer respondImporta(const ReceivedRequest &request)
    {
        const MiddlewareXmlRequest base = checked(request);
        MiddlewareImportaRequest received;
        received.request = request;
        received.authenticated = base.authenticated;
        received.headersAccepted = base.headersAccepted;
        const QList<QByteArray> fields = request.body.split('&');
        // value(0) yields an empty array for an empty list, so this does not index out of range.
        const qsizetype equals = fields.value(0).indexOf('=');
        // The order of the conditions matters: fields[0] is read after the size and the equals
        // sign have been confirmed.
        received.fieldAccepted = request.header("Content-Type")
                                     .toLower()
                                     .startsWith("application/x-www-form-urlencoded") &&
                                 fields.size() == 1 && equals > 0 &&
                                 formValue(fields[0].left(equals)) == "arquivo";
        // Left empty for a malformed form; the content is not judged here, so a test can examine
        // what was sent.
        if (received.fieldAccepted)
            received.arquivo = formValue(fields[0].mid(equals + 1));
        std::lock_guard lock(mutex);
        importaRequests.append(received);
        if (!received.authenticated)
            return {401, "text/plain", "Unauthorized"};
        if (!received.headersAccepted || !received.fieldAccepted)
            return {400, "text/plain", "Requisição inválida"};
        return {200, "text/plain", importaReply};
    }

    PeerAnswer respondImprime(const ReceivedRequest &request)
    {
        MiddlewareXmlRequest received = checked(request);
        // Exactly two items in this order, ChaveNota with whatever value and then Url=1. The size
        // test comes first and protects the indexing.
        received.queryAccepted =
            received.query.size() == 2 && received.query[0].first == QLatin1String("ChaveNota") &&
            received.query[1] == qMakePair(QStringLiteral("Url"), QStringLiteral("1"));
        std::lock_guard lock(mutex);
        danfeRequests.append(received);
        if (!received.authenticated)
            return {401, "text/plain", "Unauthorized"};
        if (!received.headersAccepted || !received.queryAccepted)
            return {400, "text/plain", "Requisição inválida"};
        // Pdf, PdfNotFound and NotAPdf all take the default branch and get the link; they part
        // ways in respondPdf, when the client follows it.
        switch (danfeOutcome) {
        case MiddlewareDanfeOutcome::ServerError:
            return {500, "text/plain", "Erro interno"};
        case MiddlewareDanfeOutcome::Reply:
            return {200, "text/plain", danfeReply};
        default:
            return {200, "text/plain", base + danfePath};
        }
    }

    // Makes no check of credentials: the link alone is enough, and the raw request is kept for the
    // test to inspect.
    PeerAnswer respondPdf(const ReceivedRequest &request)
    {
        std::lock_guard lock(mutex);
        pdfRequests.append(request);
        if (danfeOutcome == MiddlewareDanfeOutcome::PdfNotFound)
            return {404, "text/plain", "Not found"};
        // A page with status 200, so a client that trusts the status alone would take it for the
        // document.
        if (danfeOutcome == MiddlewareDanfeOutcome::NotAPdf)
            return {200, "text/html", "<html><body>Sessao expirada</body></html>"};
        return {200, "application/pdf", FakeMiddleware::danfePdf()};
    }

    PeerAnswer respondXml(const ReceivedRequest &request)
    {
        MiddlewareXmlRequest received = checked(request);
        const QStringList names = [&] {
            QStringList n;
            for (const auto &item : received.query)
                n << item.first;
            return n;
        }();
        // The list comparison requires exactly these four names in this order, which also makes
        // the indexes 1 to 3 below valid.
        received.queryAccepted =
            names == QStringList{QStringLiteral("ChaveNota"), QStringLiteral("encode"),
                                 QStringLiteral("grupo"), QStringLiteral("cnpj")} &&
            received.query[1].second == QLatin1String("true") &&
            received.query[2].second == expected.grupo && received.query[3].second == expected.cnpj;
        MiddlewareXmlOutcome outcome;
        int delay;
        QByteArray document;
        {
            // The settings are copied inside this block so that the lock is gone before the delay.
            // Otherwise a slow answer would block the test's own calls, such as xmlRequests. A
            // change made during the delay does not affect this answer.
            std::lock_guard lock(mutex);
            xmlRequests.append(received);
            outcome = xmlOutcome;
            delay = slowMs;
            // A key that was not published gets the not-found text, still with status 200.
            document = documents.value(received.chaveNota(), QByteArray(notFoundReply));
        }
        if (!received.authenticated)
            return {401, "text/plain", "Unauthorized"};
        if (!received.headersAccepted || !received.queryAccepted)
            return {400, "text/plain", "Requisição inválida"};
        // Outranks the published document, but comes after the checks: a refused request still
        // gets 401 or 400.
        if (outcome == MiddlewareXmlOutcome::Exception)
            return {200, "text/plain", exceptionReply};
        if (outcome == MiddlewareXmlOutcome::Slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        return {200, "text/xml", document};
    }
};

// The order of the steps matters, since a handler can be called once it is registered: the
// credentials and the failure text are in place before the first path is bound.
FakeMiddleware::FakeMiddleware(MiddlewareCredentials expected, QString dataFolder)
    : m_state(std::make_unique<State>())
{
    m_state->expected = std::move(expected);
    m_state->folder = QStringLiteral(NORVA_SOURCE_DIR "/tests/") + dataFolder;
    QFile failure(m_state->folder + QLatin1String("/excecao_autenticacao.txt"));
    // A missing file marks the test as failed but does not stop it; the failure text then stays
    // empty.
    if (failure.open(QIODevice::ReadOnly))
        m_state->authenticationFailure = failure.readAll();
    else
        ADD_FAILURE() << "fake middleware: cannot read " << failure.fileName().toStdString();
    // The handlers hold a plain pointer to State. It lives on the heap, owned by m_state, and
    // contains the peer, so it is there for as long as the peer runs.
    m_state->peer.respond("POST", enviaPath, [state = m_state.get()](const ReceivedRequest &r) {
        return state->respond(r);
    });
    m_state->peer.respond("GET", xmlPath, [state = m_state.get()](const ReceivedRequest &r) {
        return state->respondXml(r);
    });
    m_state->peer.respond("POST", importaPath, [state = m_state.get()](const ReceivedRequest &r) {
        return state->respondImporta(r);
    });
    // Must precede the registration of imprimePath, whose handler builds the link from it. The
    // handlers registered above do not read it.
    m_state->base = m_state->peer.baseUrl().toUtf8();
    m_state->peer.respond("GET", imprimePath, [state = m_state.get()](const ReceivedRequest &r) {
        return state->respondImprime(r);
    });
    m_state->peer.respond("GET", danfePath, [state = m_state.get()](const ReceivedRequest &r) {
        return state->respondPdf(r);
    });
}

// Publishing a key again replaces its document.
void FakeMiddleware::publish(const QString &chave, const QByteArray &document)
{
    std::lock_guard lock(m_state->mutex);
    m_state->documents.insert(chave, document);
}

// Stays in force for later requests until the next call.
void FakeMiddleware::answerXml(MiddlewareXmlOutcome outcome, int slowMs)
{
    std::lock_guard lock(m_state->mutex);
    m_state->xmlOutcome = outcome;
    m_state->slowMs = slowMs;
}

// Returns a copy taken under the lock, so the test can walk it while further requests arrive.
QList<MiddlewareXmlRequest> FakeMiddleware::xmlRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->xmlRequests;
}

// Fixed bytes, so a test can compare what the client received or stored with this same function.
QByteArray FakeMiddleware::danfePdf()
{
    return "%PDF-1.4\n% DANFE de teste\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 "
           "R >>\n%%EOF\n";
}

// Sets both values together, so a reply from an earlier call does not linger. The text is sent
// with the Reply outcome and ignored otherwise.
void FakeMiddleware::answerDanfe(MiddlewareDanfeOutcome outcome, const QByteArray &reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->danfeOutcome = outcome;
    m_state->danfeReply = reply;
}

QList<MiddlewareXmlRequest> FakeMiddleware::danfeRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->danfeRequests;
}

// Stays empty when the client does not follow the link, which lets a test tell the two steps
// apart.
QList<ReceivedRequest> FakeMiddleware::pdfRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pdfRequests;
}

void FakeMiddleware::answerImporta(const QByteArray &reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->importaReply = reply;
}

QList<MiddlewareImportaRequest> FakeMiddleware::importaRequests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->importaRequests;
}

// Defined here because destroying the unique_ptr needs the complete State, which exists in this
// file.
FakeMiddleware::~FakeMiddleware() = default;

// The outcome is a file name without its extension: "x" loads x.txt from the data folder. If it
// cannot be read, the test fails and the earlier reply stays in force.
void FakeMiddleware::answer(const QString &outcome)
{
    QFile file(m_state->folder + QLatin1Char('/') + outcome + QLatin1String(".txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fake middleware: cannot read " << file.fileName().toStdString();
        return;
    }
    std::lock_guard lock(m_state->mutex);
    m_state->reply = file.readAll();
}

QString FakeMiddleware::host() const
{
    return QStringLiteral("127.0.0.1");
}

int FakeMiddleware::port() const
{
    return m_state->peer.port();
}

QString FakeMiddleware::baseUrl() const
{
    return m_state->peer.baseUrl();
}

// Covers the requests to enviaPath; the other paths keep lists of their own.
QList<MiddlewareRequest> FakeMiddleware::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

} // namespace tests
