#include "tests/support/fakemiddleware.h"

#include <gtest/gtest.h>

#include <QFile>

#include <mutex>

namespace tests {

namespace {

QByteArray formValue(const QByteArray &text)
{
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QByteArray::fromPercentEncoding(plus);
}

bool isDfeRequest(const ReceivedRequest &request)
{
    if (!request.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        return false;
    const QList<QByteArray> fields = request.body.split('&');
    if (fields.size() != 1)
        return false;
    const qsizetype equals = fields[0].indexOf('=');
    return equals > 0 && formValue(fields[0].left(equals)) == "arquivo" &&
           formValue(fields[0].mid(equals + 1)) == "Documento=dfe";
}

} // namespace

QByteArray MiddlewareCredentials::cookie() const
{
    return "ManagerAPIWeb=cnpj=" + cnpj.toUtf8() + "&grupo=" + grupo.toUtf8() +
           "&usuario=" + usuario.toUtf8() + "&senha=" + senha.toUtf8() + ";";
}

struct FakeMiddleware::State
{
    MiddlewareCredentials expected;
    QString folder;
    mutable std::mutex mutex;
    QList<MiddlewareRequest> requests;
    QByteArray reply;
    QByteArray authenticationFailure;
    // Last, so its thread stops before the rest goes.
    FakePeer peer{QString()};

    PeerAnswer respond(const ReceivedRequest &request)
    {
        MiddlewareRequest received;
        received.request = request;
        received.authenticated = request.header("Cookie").trimmed() == expected.cookie();
        received.bodyAccepted = isDfeRequest(request);
        std::lock_guard lock(mutex);
        requests.append(received);
        if (!received.authenticated)
            return {200, "text/plain", authenticationFailure};
        if (!received.bodyAccepted)
            return {400, "text/plain", "Requisição inválida"};
        return {200, "text/plain", reply};
    }
};

FakeMiddleware::FakeMiddleware(MiddlewareCredentials expected, QString dataFolder)
    : m_state(std::make_unique<State>())
{
    m_state->expected = std::move(expected);
    m_state->folder = QStringLiteral(NORVA_SOURCE_DIR "/tests/") + dataFolder;
    QFile failure(m_state->folder + QLatin1String("/excecao_autenticacao.txt"));
    if (failure.open(QIODevice::ReadOnly))
        m_state->authenticationFailure = failure.readAll();
    else
        ADD_FAILURE() << "fake middleware: cannot read " << failure.fileName().toStdString();
    m_state->peer.respond("POST", enviaPath, [state = m_state.get()](const ReceivedRequest &r) {
        return state->respond(r);
    });
}

FakeMiddleware::~FakeMiddleware() = default;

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

QList<MiddlewareRequest> FakeMiddleware::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

} // namespace tests
