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

/// The fiscal-document middleware on the fake HTTP peer (127.0.0.1, ephemeral port).
/// `POST /ManagerAPIWeb/nfe/envia` answers the chosen outcome file
/// tests/<dataFolder>/<outcome>.txt verbatim (status 200, text/plain): "138", "137", "656"
/// (each the code and the delimiter "|" with some text), "excecao_autenticacao",
/// "outra_resposta". A wrong cookie gets the authentication exception whatever was chosen; a
/// wrong body gets status 400. Every request is recorded.
class FakeMiddleware
{
public:
    static constexpr const char *enviaPath = "/ManagerAPIWeb/nfe/envia";

    explicit FakeMiddleware(MiddlewareCredentials expected,
                            QString dataFolder = QStringLiteral("invoice/header/data/middleware"));
    ~FakeMiddleware();
    FakeMiddleware(const FakeMiddleware &) = delete;
    FakeMiddleware &operator=(const FakeMiddleware &) = delete;

    /// Answers the following sends from `outcome`. Fails the test when the file cannot be read.
    void answer(const QString &outcome);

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
