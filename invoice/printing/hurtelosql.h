#pragma once

// The statements of Hurtelo's number: drawn from the company's own documents under the lock the
// master save's numbering takes.

namespace printing::hurtelosql {

/// The tag of every statement of the layout.
extern const char *const kTag;
/// norva_mat.nota_saida and norva_mat.nota_entrada in exclusive mode, as the master save's
/// numbering locks them.
extern const char *const LockNotas;
/// The company's next number (nota_entrada): the highest of its own species and series when its
/// sales parameters control the numbering, else the highest of species "NF", plus one; returned
/// documents (ORIGEM "D") and those without ORIGEM never count. No row without parameters.
/// Parameter :empresa.
extern const char *const ProximaNota;
/// The number and the print mark; parameters :nota, :sequencial_nota_entrada.
extern const char *const GravaNumero;

} // namespace printing::hurtelosql
