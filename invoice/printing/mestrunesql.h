#pragma once

// The Mestrune form's own statements ("/*PRG #8153*/" on each), by :SEQUENCIAL_NOTA_ENTRADA.

#include <QString>

namespace printing::mestrunesql {

/// The products (materials "P" and "M") with the product row's fiscal classification, ordered
/// by the material's name, with QTD_ITENS.
QString products();
/// The services (materials "S"), the material's name as their description, with QTD_ITENS.
QString services();
/// TOTAL_SERVICO: the services' total.
QString servicesTotal();
/// VALOR_ISS: the ISS credited on the document.
QString issCredited();

} // namespace printing::mestrunesql
