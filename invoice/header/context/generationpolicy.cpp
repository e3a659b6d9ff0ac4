#include "generationpolicy.h"

namespace header {

const GenerationPolicy &GenerationPolicy::unified()
{
    static const GenerationPolicy policy(browse::Generation::Unified, true);
    return policy;
}

const GenerationPolicy &GenerationPolicy::classic()
{
    static const GenerationPolicy policy(browse::Generation::Classic, false);
    return policy;
}

bool GenerationPolicy::isReadOnlySituation(const QString &situacao) const
{
    return situacao == QLatin1String("F") || situacao == QLatin1String("C") ||
           situacao == QLatin1String("R") || locksForAnalysis(situacao);
}

bool GenerationPolicy::locksForAnalysis(const QString &situacao) const
{
    return m_awaitingAnalysis && situacao == QLatin1String("O");
}

QString GenerationPolicy::failedDocumentFieldTab() const
{
    return m_classicSave ? QStringLiteral("TabSheetDados") : QStringLiteral("TabSheetItens");
}

} // namespace header
