#pragma once

// What differs between the two generations of the header editor, in one object the core asks
// instead of branching on the generation.

#include <invoice/browse/notaentradasql.h>

#include <QString>

namespace header {

class GenerationPolicy
{
public:
    static const GenerationPolicy &unified();
    static const GenerationPolicy &classic();

    browse::Generation generation() const { return m_generation; }
    /// The situation "O" (awaiting analysis) exists in this generation.
    bool knowsAwaitingAnalysis() const { return m_awaitingAnalysis; }
    /// The document is shown read-only in this situation ("F", "C", "R" and, where it exists,
    /// "O").
    bool isReadOnlySituation(const QString &situacao) const;
    /// The awaiting-analysis lock applies to this situation.
    bool locksForAnalysis(const QString &situacao) const;

private:
    GenerationPolicy(browse::Generation generation, bool awaitingAnalysis)
        : m_generation(generation), m_awaitingAnalysis(awaitingAnalysis)
    {}

    browse::Generation m_generation;
    bool m_awaitingAnalysis;
};

} // namespace header
