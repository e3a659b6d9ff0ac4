/*
 * Keeps one process-wide factory in a function-local static and asks it for a new client on each
 * creation.
 */
#include "reclassificacao.h"

#include <shell/error.h>

header::ReclassificacaoService *Reclassificacao = nullptr;

namespace header {

namespace {

ReclassificacaoFactory &factory()
{
    static ReclassificacaoFactory f;
    return f;
}

} // namespace

ReclassificacaoFactory registerReclassificacaoFactory(ReclassificacaoFactory f)
{
    // The old factory is taken out before the overwrite, so a caller can restore it later.
    ReclassificacaoFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

std::unique_ptr<ReclassificacaoService> createReclassificacao()
{
    std::unique_ptr<ReclassificacaoService> client = factory() ? factory()() : nullptr;
    // An empty factory and a null result both end here.
    if (!client)
        throw shell::Error(QStringLiteral(
            "O envio da reclassificação não está disponível nesta instalação do módulo."));
    return client;
}

} // namespace header
