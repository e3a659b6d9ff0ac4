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
    /// Opens `Conexao` from Database1's parameters (role step only) and the HTTP client from
    /// the deployment settings.
    /// @throw db::Error when the connection cannot be opened; shell::Error without the role's
    /// setting; std::invalid_argument for a bad time-out setting.
    explicit TConexao(QObject *owner = nullptr);
    ~TConexao() override;

    /// Own session; its statements commit on their own.
    std::unique_ptr<db::Database> Conexao;
    /// The API row by its exact name (`:nome_api`): `url` without a trailing "/", `usuario` and
    /// `senha` trimmed.
    db::Query *TDadosAPI = nullptr;

    /// On the host's session.
    bool RecursoHabilitado(const QString &ANomeApi, const QString &ANomeRecurso);
    QString RetornaNomeServico(const QString &ANomeApi, const QString &ANomeRecurso);
    QString RetornaNomeRecurso(const QString &ANomeApi, const QString &AServico);

    static QString RetornaOperacao(const QString &AOperacao);
    /// @throw std::invalid_argument when Aid_integracao is not a number.
    static std::unique_ptr<net::JsonObject> RetornaHeadJson(const QString &ADocumento,
                                                            const QString &AOperacao,
                                                            const QString &Aid_integracao);
    /// {"errorCode":"404","status":"Erro","message":AMensagem} as text.
    static QString JsonErro(const QString &AMensagem);

    /// Sends AJson; the result and what is logged and raised follow the contract of the
    /// webhook receiver. @throw shell::Error with the failure's message after logging it.
    QString RequestJson(const QString &ANomeApi, const QString &AOperacao, const QString &AServico,
                        const QString &Aid_integracao, const net::JsonObject &AJson,
                        int &AStatusCode, const QString &AMetodoLog, const QString &AJsonRetorno);

    /// The connection's log row of one call (resource by its service path, API by name).
    void GravaLogIntegracao(const QString &AServico, int AIndiceOperacao,
                            const QString &AIdentificador, const QString &ARetorno,
                            const QString &AEnvio, const QString &AChave, int AStatus,
                            const QString &ANomeApi, const QString &AMensagem = {});

private:
    std::unique_ptr<net::HttpClient> idHTTP;
};

/// The connection of the current post (null outside one).
extern TConexao *Conexao;
