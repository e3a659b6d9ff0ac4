#include "titulopagarfactory.h"

#include "U_Titulo_Pagar.h"

namespace payables {

void registerTituloPagar()
{
    header::registerTituloPagarFactory([](QWidget *owner) -> header::TituloPagarHost * {
        auto *host = new TF_Titulo_Pagar(owner);
        F_Titulo_Pagar = host; // the title editor finds the host's data source by its global
        try {
            host->create();
        } catch (...) {
            delete host;
            throw;
        }
        return host;
    });
}

} // namespace payables
