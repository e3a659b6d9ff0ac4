#pragma once

// The reclassification webhook: the document of a business document that moves stock from one
// product to another (a production order, an incoming invoice, a billed load list, a deboning)
// built as JSON from two queries on the host's session and posted through the webhook connection.

#include <invoice/header/context/services/reclassificacao.h>

#include <QObject>
#include <QString>

namespace db {
class Query;
}

class TReclassificacao : public QObject, public header::ReclassificacaoService
{
    Q_OBJECT
public:
    explicit TReclassificacao(QObject *owner = nullptr);
    ~TReclassificacao() override;

    /// The header dataset (object name "TReclassificacao"; C++ keeps the class's name for the
    /// class) and the items, both with :id_reclassificacao and :tipo.
    db::Query *TCabecalhoReclassificacao;
    db::Query *TItemReclassificacao;

    /// "OK" when the resource is not enabled, when the document has no reclassification of the
    /// kind, or when the receiver took the document; otherwise the failure's message.
    /// @throw db::Error or shell::Error when the webhook connection cannot be opened or the
    ///        enablement cannot be read.
    QString Post_Reclassificacao(const QString &AId_Reclassificacao, const QString &AOperacao,
                                 const QString &ATipoReclassificacao,
                                 QString AJsonRetorno) override;
};

namespace webhooks {

/// Installs TReclassificacao as the header's webhook client; returns the factory it replaced.
header::ReclassificacaoFactory registerReclassificacao();

} // namespace webhooks
