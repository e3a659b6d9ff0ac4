#pragma once

// The integration console's call log: one writer for the three clients that log their calls
// (webhook, trip monitoring, checkout), which differ only by their policy row.

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace console {

enum class Member { Webhook, TripMonitoring, Checkout };

/// What a call's HTTP status means for the console.
struct Outcome
{
    QString situacao;
    /// The short text of `ultima_mensagem`.
    QString mensagem;
    /// The call is pending (`resolve_integracao` = 1).
    bool pending = true;

    bool operator==(const Outcome &) const = default;
};

/// How one client's log rows are written.
struct Policy
{
    enum class ResourceLookup {
        /// Resource name from the service path, then the row of that name whose path contains it.
        ByServicePath,
        /// The API id and the resource name.
        ByApiAndName,
    };
    enum class Pointer {
        PointerAndMessageUnlessResolved,
        PointerOnly,
        PointerAndMessage,
    };
    enum class Session {
        Own,  ///< the client's own connection, committing on its own
        Host, ///< the host's session ("Data_Base"), outside any explicit transaction
    };

    Member member;
    /// The one pseudo-status the client knows beside the HTTP statuses, and its outcome.
    int pseudoStatus;
    Outcome pseudoOutcome;
    ResourceLookup lookup;
    /// Earlier pending rows of the same identifier and key are closed by a new call.
    bool resolvesPending;
    Pointer pointer;
    /// Database errors reach the caller (else the client never raises for its log).
    bool propagatesErrors;
    Session session;
    /// The row goes in without the sent text, the reply and the message, which a second
    /// statement then sets.
    bool textsSetAfterInsert;

    static const Policy &of(Member member);
};

/// The outcome of a call with that HTTP status (or pseudo-status) under the policy.
Outcome outcomeOf(int status, const Policy &policy);

/// The operation index of an operation letter (the text's first character): "I" 0, "U" 1,
/// "G" 2, "D" 3, anything else 4.
int operationIndex(const QString &operacao);
/// "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH" by index.
QString operationWord(int index);
/// The caller's identifier, a blank and the operation word; the word alone for an empty one.
QString logIdentifier(const QString &identificador, int index);

/// One logged call.
struct Call
{
    /// The resource's name; for the webhook its service path.
    QString recurso;
    int operacao = 0;
    QString identificador;
    QString retorno;
    QString envio;
    QString chave;
    int status = 0;
    /// The API: by name for the webhook, by id for the others.
    QVariant api;
    /// The webhook's own message about the reply; the reply text when empty.
    QString mensagem;
};

/// Writes the call's log row under the policy: nothing when the console holds no resource for
/// it. `own` is the client's own connection (policies of the own session).
/// @throw shell::Error "Sequence ... não existe!", db::Error (unless the policy swallows them).
void GravaLogIntegracao(const Policy &policy, db::Database *own, const Call &call);

} // namespace console
