#pragma once

// Close, reopen and save of a document: the close/reopen routine with its guards, the evaluation
// of the divergences, "&Grava" and "&Novo", the room's part of the form's save and the commit hook
// that posts the reclassification webhook.

#include <invoice/header/context/headerbase.h>

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace header {

class CloseRoom : public virtual HeaderBase
{
public:
    /// The unified header's commit hook: OnCommitReclassificacao of F_Nota_Entrada_Detalhe_Novo.
    static void enviaWebhookReclassificacao(bool deleting);
    /// Posts the reclassification webhook of a closed or reopened document with composed items
    /// (never for a delete); a failed post fails the save.
    void OnCommitReclassificacao(bool Excluindo);

    /// Database user and text of the audit row of a number change.
    QString Usuario;
    QString Log_Norva;
    /// Closes ("&Fechar Nota") or reopens (any other caption) the document.
    void b_conferir_notaClick(QObject *Sender);
    /// The evaluation of a close: the server's validation, the counts, the situation.
    void Verifica_Divergencia();
    /// True after its message when a finished inventory blocks "Fechar" or "Reabrir".
    bool verificaInventarioFechado(const QString &acao);
    /// True after its message when a closed apuração blocks a reopen.
    bool verificaApuracaoFechada(double sequencial);
    /// Aborts after its message when the payables were already approved.
    void verificaAprovacaoTitulos();
    /// The text after the last "|" of the tax authority's reply.
    static QString extraiSituacaoSefaz(const QString &retorno);
    bool existemItensEntradaComposto(double sequencial);
    void B_GravaClick();
    void B_NovoClick();
    /// The room's part of the form's save: a row holding a move into "F" that the close or the
    /// discharge did not save gets its stored situation back.
    void devolveSituacaoGravada();
    /// The physical reception's divergence lists read again for the document.
    void reabreDivergenciaRecepcaoFisica();

    /// `saveAndEdit` of a close or a discharge: the only saves that may store a move into "F".
    void gravaFechamento() override;

private:
    // Pieces of the close.
    void confereSituacaoSefaz(bool viaImportacao);
    void confereRecepcaoFisica(const QVariant &chave, bool viaImportacao);
    QList<QVariant> lotesDevolucao(const QVariant &chave);
    /// The return lots of the document's occurrence reports marked processed, or unmarked.
    void marcaLotesDevolucao(const QVariant &chave, bool marcar);
    /// podeFechar false: divergences and warnings give "D" and "V", a clean document keeps its
    /// situation.
    void avaliaDivergencias(const QVariant &chave, bool podeFechar);
    /// The close routine would run on "&Grava" and "&Novo": no discharge and the button enabled.
    bool fechamentoPendente();
    /// The document's stored situation (none when it is not stored), read under the row's lock:
    /// inside a unit it is held until the unit ends.
    std::optional<QString> situacaoGravada(const QVariant &chave);
    /// A document another user closed, reopened or removed since it was shown is refused: the
    /// screen shows it again as stored, then the message and the silent abort.
    void confereSituacaoMostrada(const std::optional<QString> &gravada);
    /// The current row read again from the database; what the user typed stays on it.
    void mostraDocumentoGravado();
    bool m_gravandoFechamento = false;
};

} // namespace header
