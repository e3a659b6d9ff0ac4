#pragma once

// The reclassification webhook as the header's commit hook sees it. The client that posts it
// lives with the outside-service integrations, above this folder: the module registers a factory
// here and the header creates one client per post through it.

#include <QString>

#include <functional>
#include <memory>

namespace header {

/// One post of the reclassification document of one business document. Never raises for what
/// the receiver answers: "OK" when posted or nothing to post, otherwise the message.
class ReclassificacaoService
{
public:
    virtual ~ReclassificacaoService() = default;

    /// AId_Reclassificacao the document key as text, AOperacao "I" or "D", ATipoReclassificacao
    /// "NF" for an incoming document, AJsonRetorno the reply mode ("N").
    virtual QString Post_Reclassificacao(const QString &AId_Reclassificacao,
                                         const QString &AOperacao,
                                         const QString &ATipoReclassificacao,
                                         QString AJsonRetorno) = 0;
};

} // namespace header

/// The client of the current post (null outside one).
extern header::ReclassificacaoService *Reclassificacao;

namespace header {

using ReclassificacaoFactory = std::function<std::unique_ptr<ReclassificacaoService>()>;

/// Installs the factory of the webhook client (an empty one removes it); returns the previous.
ReclassificacaoFactory registerReclassificacaoFactory(ReclassificacaoFactory factory);

/// A new client from the registered factory. @throw shell::Error when none is registered.
std::unique_ptr<ReclassificacaoService> createReclassificacao();

} // namespace header
