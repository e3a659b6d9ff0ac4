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

    // The master save's differences.
    /// The party check stands aside while an import closes the document (only where the import
    /// flag exists).
    bool partyCheckKnowsImport() const { return !m_classicSave; }
    /// The party check reads the trimmed text of the party edit instead of the row's column.
    bool partyFromTypedText() const { return m_classicSave; }
    /// The same-document count takes a missing number as 0 (otherwise it matches no stored row).
    bool missingNumberCountsAsZero() const { return !m_classicSave; }
    /// The tab a missing model turns the header to (`TabSheetItens` or `TabSheetDados`); the
    /// classic header also turns to it for a failing key edit.
    QString failedDocumentFieldTab() const;
    /// A failing edit takes the focus only when the header is showing and the edit can take it.
    bool focusTestsShowing() const { return !m_classicSave; }
    /// A key that does not match the document stops the save even when no header is showing.
    bool keyMismatchAlwaysStops() const { return m_classicSave; }

private:
    GenerationPolicy(browse::Generation generation, bool awaitingAnalysis)
        : m_generation(generation), m_awaitingAnalysis(awaitingAnalysis),
          m_classicSave(generation == browse::Generation::Classic)
    {}

    browse::Generation m_generation;
    bool m_awaitingAnalysis;
    bool m_classicSave;
};

} // namespace header
