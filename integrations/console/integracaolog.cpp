/*
 * Writes a log row for an integration call and moves the pointer of the resource it belongs to.
 * GravaLogIntegracao takes the session and the error handling from the policy; write() then finds
 * the resource, draws a sequence number, closes earlier pending rows, inserts the new row and
 * updates the resource, in that order. The policy table holds what differs between the clients,
 * while outcomeOf and the operation helpers turn a status and an operation into the stored words.
 * The steps are separate statements, and no transaction is opened here.
 */
#include "integracaolog.h"

#include <shell/U_NORVA.h>
#include <shell/error.h>
#include <shell/integracaoconsole.h>

#include <platform/db/database.h>

#include <QDateTime>

#include <optional>

namespace console {

namespace {

using Lookup = Policy::ResourceLookup;
using Pointer = Policy::Pointer;
using Session = Policy::Session;

// Has to stand before kFalha, which copies it, as kPolicies copies the outcomes: objects of one
// file are initialized in the order of their definition.
const QString kPendencias = QStringLiteral("Integração com pendências");

const Outcome kRecusada{QStringLiteral("Conexão Recusada (Servidor não está online)"),
                        QStringLiteral("Não Houve Integração"), true};

const Outcome kFalha{QStringLiteral("Integração Pendente (Falha)"), kPendencias, true};

// The member table of the console's log writer.
const Policy kPolicies[] = {
    {Member::Webhook, 10061, kRecusada, Lookup::ByServicePath, true,
     Pointer::PointerAndMessageUnlessResolved, true, Session::Own, false},
    {Member::TripMonitoring, 999, kFalha, Lookup::ByApiAndName, false, Pointer::PointerOnly, true,
     Session::Host, false},
    {Member::Checkout, 10061, kRecusada, Lookup::ByApiAndName, false, Pointer::PointerAndMessage,
     false, Session::Own, true},
};

// Under Session::Host the own pointer is ignored; under Session::Own a null one raises the error.
// The call is made inside GravaLogIntegracao's try block, so the policy decides whether that error
// reaches the caller.
db::Database &sessionOf(const Policy &policy, db::Database *own)
{
    db::Database *database =
        policy.session == Session::Own ? own : db::Database::byName(QStringLiteral("Data_Base"));
    if (!database)
        throw shell::Error(QStringLiteral("Log de integração sem conexão com o banco de dados."));
    return *database;
}

/// The resource row of the call; nothing when the console holds none.
QVariant resourceId(const Policy &policy, db::Database &database, const Call &call)
{
    std::optional<QVariantMap> row;
    if (policy.lookup == Lookup::ByServicePath) {
        // strpos accepts the path anywhere in the stored column, so "pedido" is also found in
        // "pedido_item"; the resource name narrows the match, and the lowest id wins among the
        // rows left.
        row = database.optionalRow(
            QStringLiteral(R"SQL(SELECT id_integracao_recurso FROM NORVA_MAT.INTEGRACAO_RECURSO
 WHERE UPPER(nome_recurso) = UPPER(CAST(:nome_recurso AS varchar))
   AND strpos(UPPER(stored_procedure), UPPER(CAST(:stored_procedure AS varchar))) > 0
 ORDER BY id_integracao_recurso LIMIT 1)SQL"),
            db::Binds{{QStringLiteral("nome_recurso"),
                       shell::resourceName(call.api.toString(), call.recurso)},
                      {QStringLiteral("stored_procedure"), call.recurso}});
    } else {
        row = database.optionalRow(
            QStringLiteral(R"SQL(SELECT id_integracao_recurso FROM NORVA_MAT.INTEGRACAO_RECURSO
 WHERE id_integracao_api = :id_integracao_api
   AND UPPER(nome_recurso) = UPPER(CAST(:nome_recurso AS varchar))
 ORDER BY id_integracao_recurso LIMIT 1)SQL"),
            db::Binds{{QStringLiteral("id_integracao_api"), call.api},
                      {QStringLiteral("nome_recurso"), call.recurso}});
    }
    // A missing row and a null id both end as a null QVariant, which write() takes as nothing to
    // log.
    return row ? row->value(QStringLiteral("id_integracao_recurso")) : QVariant();
}

void write(const Policy &policy, db::Database &database, const Call &call)
{
    // Taken once, so that the row's timestamp_log and the resource's ponteiro_integracao carry the
    // same second.
    const QString agora =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The operation word is part of the stored identifier, and the UPDATE below compares it: a
    // pending "ALTERAÇÃO" of key 15 is closed by another "ALTERAÇÃO" of key 15, not by an
    // "EXCLUSÃO".
    const QString identificador = logIdentifier(call.identificador, call.operacao);
    const Outcome outcome = outcomeOf(call.status, policy);
    const QVariant recurso = resourceId(policy, database, call);
    // Leaves before the sequence is asked, so a call without a resource uses up no number.
    if (recurso.isNull())
        return;

    const qint64 id = qint64(ProximoSequencial(QStringLiteral("norva_mat.sq_integracao_log")));
    int resolved = 0;
    if (policy.resolvesPending) {
        // Runs whatever the new outcome is. With row 120 pending and 125 as the new id, row 120
        // gets id_resolve_integracao 125 and is no longer pending, even if row 125 goes in as
        // pending itself. The count of closed rows decides about the pointer further down.
        resolved = database.exec(QStringLiteral(R"SQL(UPDATE NORVA_MAT.INTEGRACAO_LOG
   SET id_resolve_integracao = :id_novo, resolve_integracao = 0
 WHERE id_integracao_recurso = :id_integracao_recurso AND id_integracao_log < :id_novo
   AND identificador = :identificador AND chave = :chave AND resolve_integracao = 1)SQL"),
                                 db::Binds{{QStringLiteral("id_novo"), id},
                                           {QStringLiteral("id_integracao_recurso"), recurso},
                                           {QStringLiteral("identificador"), identificador},
                                           {QStringLiteral("chave"), call.chave}});
    }
    // For the other members call.mensagem is ignored, and mensagem_retorno repeats the reply.
    const bool webhookMessage = policy.member == Member::Webhook && !call.mensagem.isEmpty();
    db::Binds textos{
        {QStringLiteral("json_envio"), call.envio},
        {QStringLiteral("json_retorno"), call.retorno},
        {QStringLiteral("mensagem_retorno"), webhookMessage ? call.mensagem : call.retorno}};
    db::Binds linha{{QStringLiteral("id_integracao_log"), id},
                    {QStringLiteral("id_integracao_recurso"), recurso},
                    {QStringLiteral("timestamp_log"), agora},
                    {QStringLiteral("identificador"), identificador},
                    {QStringLiteral("chave"), call.chave},
                    {QStringLiteral("situacao"), outcome.situacao},
                    {QStringLiteral("resolve_integracao"), outcome.pending ? 1 : 0}};
    // The INSERT names the three text columns under either policy, so they need a bind in both
    // cases; with textsSetAfterInsert they go in as null and the UPDATE below fills them.
    for (auto t = textos.cbegin(); t != textos.cend(); ++t)
        linha.insert(t.key(), policy.textsSetAfterInsert ? QVariant() : t.value());
    // Added after the loop because linha already has the id; from here on textos serves as the
    // binds of the second statement.
    textos.insert(QStringLiteral("id_integracao_log"), id);
    database.exec(QStringLiteral(R"SQL(INSERT INTO NORVA_MAT.INTEGRACAO_LOG
  (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave, situacao,
   json_envio, json_retorno, mensagem_retorno, resolve_integracao)
VALUES (:id_integracao_log, :id_integracao_recurso, :timestamp_log, :identificador, :chave,
        :situacao, :json_envio, :json_retorno, :mensagem_retorno, :resolve_integracao))SQL"),
                  linha);
    if (policy.textsSetAfterInsert) {
        database.exec(QStringLiteral(R"SQL(UPDATE NORVA_MAT.INTEGRACAO_LOG
   SET json_envio = :json_envio, json_retorno = :json_retorno, mensagem_retorno = :mensagem_retorno
 WHERE id_integracao_log = :id_integracao_log)SQL"),
                      textos);
    }

    // The pointer stays where the first of a series of calls put it.
    if (policy.pointer == Pointer::PointerAndMessageUnlessResolved && resolved > 0)
        return;
    // Leaves ultima_mensagem as it was; the statement at the end overwrites it with the outcome's
    // short text.
    if (policy.pointer == Pointer::PointerOnly) {
        database.exec(QStringLiteral(R"SQL(UPDATE NORVA_MAT.INTEGRACAO_RECURSO
   SET ponteiro_integracao = :agora WHERE id_integracao_recurso = :id_integracao_recurso)SQL"),
                      db::Binds{{QStringLiteral("agora"), agora},
                                {QStringLiteral("id_integracao_recurso"), recurso}});
        return;
    }
    database.exec(QStringLiteral(R"SQL(UPDATE NORVA_MAT.INTEGRACAO_RECURSO
   SET ponteiro_integracao = :agora, ultima_mensagem = :ultima_mensagem
 WHERE id_integracao_recurso = :id_integracao_recurso)SQL"),
                  db::Binds{{QStringLiteral("agora"), agora},
                            {QStringLiteral("ultima_mensagem"), outcome.mensagem},
                            {QStringLiteral("id_integracao_recurso"), recurso}});
}

} // namespace

const Policy &Policy::of(Member member)
{
    for (const Policy &p : kPolicies) {
        if (p.member == member)
            return p;
    }
    // Each member of the enum has its row in the table, so this is reached only with a value
    // outside the enum.
    return kPolicies[0];
}

// The ranges are tested before the pseudo-status, which lies outside them in each policy row. So
// 404 is pending on the client's side and 503 on the server's, 422 falls between the ranges and is
// unknown, and 999 is a failure for TripMonitoring but unknown for Webhook.
Outcome outcomeOf(int status, const Policy &policy)
{
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), false};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), kPendencias, true};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), kPendencias, true};
    if (status == policy.pseudoStatus)
        return policy.pseudoOutcome;
    return {QStringLiteral("ERRO DESCONHECIDO"), kPendencias, true};
}

int operationIndex(const QString &operacao)
{
    // at(0) needs a non-empty string, so an empty operation is turned into a null character and
    // ends in the default, as a lower-case "i" does.
    const char16_t letra = operacao.isEmpty() ? u'\0' : operacao.at(0).unicode();
    switch (letra) {
    case u'I':
        return 0;
    case u'U':
        return 1;
    case u'G':
        return 2;
    case u'D':
        return 3;
    default:
        return 4;
    }
}

QString operationWord(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("INCLUSÃO");
    case 1:
        return QStringLiteral("ALTERAÇÃO");
    case 2:
        return QStringLiteral("CONSULTA");
    case 3:
        return QStringLiteral("EXCLUSÃO");
    default:
        return QStringLiteral("PATCH");
    }
}

QString logIdentifier(const QString &identificador, int index)
{
    const QString word = operationWord(index);
    return identificador.isEmpty() ? word : identificador + QLatin1Char(' ') + word;
}

void GravaLogIntegracao(const Policy &policy, db::Database *own, const Call &call)
{
    try {
        write(policy, sessionOf(policy, own), call);
    } catch (const std::exception &) {
        // The bare throw passes on the same exception object, so its type is kept for the caller.
        // When the error is dropped instead, the statements that follow the failed one have not
        // run.
        if (policy.propagatesErrors)
            throw;
    }
}

} // namespace console
