#pragma once

// The two import modes of the module: one object the whole module shares. The XML mapping forms
// and the Multi-CTe import set it, the browse's "&Altera" clears the close flag, the header's
// close and the item checks read it.

#include <QList>
#include <QString>

#include <functional>

namespace browse {

struct ImportContext
{
    /// A document just written by an import is being closed (or shown) through the header.
    bool FechamentoViaImportacao = false;
    /// The Multi-CTe import drives the mapping form unattended: errors go to its log row.
    bool ImportacaoMultiCTe = false;
    /// The last import's document was written but the header's close refused it.
    bool ImportadoComInconsistencias = false;
    /// "NFe" or "CTe": the kind of the document the mapping form being shown has loaded (the
    /// unified form's unit calls it `TipoDocumentoXML`); one form shows at a time.
    QString TipoDocumentoImportacao;
    /// A CT-e component was learned by the save running; cleared when each save starts.
    bool ParametroCteGravado = false;
    /// `PROTOCOLO_INTEGRACAO` of the Multi-CTe row being imported.
    int ProtocoloIntegracaoMultiCTe = 0;

    /// One text `GravaLogErroMultiCTE` was given.
    struct LogErroMultiCTE
    {
        int protocolo;
        QString mensagem;
    };
    /// What `GravaLogErroMultiCTE` recorded, in order.
    QList<LogErroMultiCTE> logErrosMultiCTE;

    /// The unified browse's writer of a Multi-CTe row's error text, set while the browse lives.
    std::function<void(int, const QString &)> gravaLogErroMultiCTE;

    /// `GravaLogErroMultiCTE` of the unified browse: the error text of a Multi-CTe row, recorded
    /// and handed to the browse's writer when there is one.
    void GravaLogErroMultiCTE(int FProtocoloIntegracao, const QString &FMessage);

    /// Everything back to its start but the browse's writer.
    void clear()
    {
        auto escritor = std::move(gravaLogErroMultiCTE);
        *this = ImportContext{};
        gravaLogErroMultiCTE = std::move(escritor);
    }
};

/// The module's one import context.
ImportContext &importContext();

} // namespace browse
