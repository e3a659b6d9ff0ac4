#pragma once

// The payment protocol of a closed document, printed into the preview.

#include <invoice/header/context/headerbase.h>

#include <memory>

namespace report {
class Report;
}

namespace header {

class ProtocolRoom : public virtual HeaderBase
{
public:
    /// The payment protocol of the document's payable titles (also `Protocolo1`): the warning
    /// "Não existe Protocolo a ser impresso!" without titles, else `ppProtocolo` in the preview;
    /// `Q_Protocolo` is closed afterwards, also when the preview fails.
    void btnProtocoloClick();
    /// The document and title number masks of the company's country.
    void ppProtocoloBeforePrint();
    /// The separator, the seller and the bank region of one title's block.
    void ppDetailBand1BeforePrint(bool &print);
    /// Built on the first print (A4, one block per title over `Q_Protocolo`).
    report::Report *ppProtocolo = nullptr;

private:
    void buildProtocolo();
    struct Protocolo;
    // shared: the destructor lives where the struct is unknown
    std::shared_ptr<Protocolo> m_protocolo;
};

} // namespace header
