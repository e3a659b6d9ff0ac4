/*
 * Turns notifications in memory into queue rows, one save scope for each. For every item it
 * selects the attachments that belong to the entity, writes their names into a tag, expands the
 * tags in subject and message, and then inserts the main row followed by the attachments. That
 * order matters: the tag has to hold the names before the texts are expanded, and the attachment
 * rows need the id of the main row.
 */
#include <framework/suite/notificacaofila.h>

#include <framework/suite/TAnexo.h>
#include <framework/suite/TEntidade.h>
#include <framework/suite/TNotificacoes.h>
#include <framework/suite/TTag.h>
#include <framework/suite/notificacaotexto.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/savescope.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/guard.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <QFile>
#include <QStringList>

namespace {

// A row starts with ENVIADO at 0. The creation date and user are evaluated by the database, so
// they come from the session and not from the caller.
const QString kInsereNotificacao = QStringLiteral(
    "INSERT INTO NORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO,\n"
    "    USUARIO_CRIACAO, TIPO, REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, "
    "CHAVE,\n"
    "    CODIGO_EMPRESA)\n"
    "  VALUES (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, SYSDATE(), TRIM(UPPER(SESSION_USER)),\n"
    "    'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, "
    ":CODIGO_EMPRESA);\n"
    "COMMIT;");

// The attachment's own id is drawn inside the statement because nothing here needs it afterwards,
// unlike the notification's id, which is fetched first.
const QString kInsereAnexo = QStringLiteral(
    "INSERT INTO NORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, "
    "NOME_ARQUIVO)\n"
    "  VALUES (nextval('norva.sq_notificacao_anexo'), :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)");

// Reads the whole file into memory at queuing time, so the file must still be at its path then. A
// file that cannot be opened throws instead of giving empty contents, which would be queued as an
// empty attachment.
QByteArray conteudo(const TAnexo &anexo)
{
    QFile f(anexo.caminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw shell::Error(QStringLiteral("Não foi possível ler o arquivo ") +
                           anexo.caminhoArquivo + QStringLiteral(": ") + f.errorString());
    return f.readAll();
}

} // namespace

bool gravaNotificacoes(const QList<TNotificacoes *> &lista)
{
    // Without the database the exception leaves the function before any item is handled, unlike a
    // failed insert, which costs only its own notification.
    db::Database *database = db::Database::byName(QStringLiteral("Data_Base"));
    if (!database)
        throw db::UsageError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado"));
    bool gravouTodas = !lista.isEmpty();
    for (TNotificacoes *n : lista) {
        std::vector<TAnexo *> anexos;
        QStringList nomes;
        // Null entries are skipped. The raw pointers collected here stay valid because the
        // notification's list keeps owning the attachments.
        for (const auto &a : n->ListaAnexos)
            if (a && a->pertenceA(n->Entidade->idEntidade)) {
                anexos.push_back(a.get());
                nomes << a->nomeArquivo;
            }
        // This changes the entity's own tag, and the value remains there after the call. Files
        // a.pdf and b.pdf give "a.pdf; b.pdf"; with no attachments the value is empty and the
        // placeholder disappears from the text.
        if (TTag *tagLista = n->Entidade->tag(QStringLiteral("<LISTA_ANEXO>")))
            tagLista->valor = nomes.join(QStringLiteral("; "));
        const QString mensagem = SubstituiVariavelMensagem(n->Entidade->ListaTags, n->mensagem);
        const QString assunto = SubstituiVariavelMensagem(n->Entidade->ListaTags, n->assunto);

        // The block's own COMMIT waits for the scope, so the attachments go in with the row.
        db::SaveScope scope(*database);
        double id = 0;
        try {
            // Drawn inside the try, so a failing sequence counts as a failure of this notification
            // alone.
            id = ProximoSequencial(QStringLiteral("NORVA.SQ_NOTIFICACAO"));
            database->runBlock(kInsereNotificacao,
                               db::Binds{{QStringLiteral("ID_NOTIFICACAO"), id},
                                         {QStringLiteral("ID_PROCESSO_NOTIFICACAO"), n->idProcesso},
                                         {QStringLiteral("REMETENTE"), n->remetente},
                                         {QStringLiteral("DESTINATARIO"), n->destinatario},
                                         {QStringLiteral("ASSUNTO"), assunto},
                                         {QStringLiteral("MENSAGEM"), mensagem},
                                         {QStringLiteral("TABELA"), n->tabela},
                                         {QStringLiteral("CHAVE"), n->chave.toString()},
                                         {QStringLiteral("CODIGO_EMPRESA"), n->codigoEmpresa}});
        } catch (const std::exception &e) {
            scope.rollback();
            ui::showError(QStringLiteral("Erro ao gerar Notificação. Erro: ") +
                          ui::exceptionMessage(e));
            gravouTodas = false;
            // Without the main row there is nothing for the attachments to refer to.
            continue;
        }
        try {
            for (TAnexo *a : anexos)
                database->exec(kInsereAnexo,
                               db::Binds{{QStringLiteral("ID_NOTIFICACAO"), id},
                                         {QStringLiteral("ANEXO"), conteudo(*a)},
                                         {QStringLiteral("NOME_ARQUIVO"), a->nomeArquivo}});
            // Also reached with no attachments. Being inside the try, a commit that throws is
            // rolled back and reported too.
            scope.commit();
        } catch (const std::exception &e) {
            // Undoes the notification row as well, so no message is queued without its files.
            scope.rollback();
            ui::showError(QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ") +
                          ui::exceptionMessage(e));
            gravouTodas = false;
        }
    }
    return gravouTodas;
}
