#pragma once

// The webhook connection: one JSON request to a receiver registered in the integration
// console, its reply checked against the "status"/"message" contract, one log row per outcome
// written on a session of its own.

#include <QObject>
#include <QString>

#include <memory>

namespace db {
class Database;
class Query;
} // namespace db
namespace net {
class HttpClient;
class JsonObject;
} // namespace net

class TConexao : public QObject
{
    Q_OBJECT
public:
    /// Opens `Conexao` from Database1's parameters (role step only).
    /// @throw db::Error when the connection cannot be opened.
    explicit TConexao(QObject *owner = nullptr);
    ~TConexao() override;

    /// Own session; its statements commit on their own.
    std::unique_ptr<db::Database> Conexao;
    db::Query *TDadosAPI = nullptr;
    db::Query *TIntegracaoRecurso = nullptr;
    db::Query *TIntegracaoLog = nullptr;

    /// On the host's session.
    bool RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso);
    QString RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso);
    QString RetornaNomeRecurso(const QString &ANomeApi, const QString &AServico);

    static QString RetornaOperacao(const QString &AOperacao);
    static std::unique_ptr<net::JsonObject>
    RetornaHeadJson(const QString &ADocumento, const QString &AOperacao,
                    const QString &Aid_integracao);
    /// {"errorCode":"404","status":"Erro","message":AMensagem} as text.
    static QString JsonErro(const QString &AMensagem);

    /// Sends AJson; the result and what is logged and raised follow the contract of the
    /// webhook receiver. @throw shell::Error with the failure's message after logging it.
    QString RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                        const QString &Aid_integracao, const net::JsonObject &AJson,
                        int &AStatusCode, const QString &AMetodoLog, const QString &AJsonRetorno);

private:
    std::unique_ptr<net::HttpClient> idHTTP;
};

/// The connection of the current post (null outside one).
extern TConexao *Conexao;
