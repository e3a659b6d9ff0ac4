#pragma once

// The payables of the mapping form before the save: the titles a CT-e is given when its entry
// category is confirmed (by the carrier's instalment rule, else from its charge data), the titles
// the user adds, changes and deletes in the grid, and how the grid shows them. What differs
// between the generations is the policy below; the routines are one.

#include <QString>

#include <vector>

namespace xmlimport {

/// Where the generations differ on the payables grid.
struct PoliticaTitulos
{
    /// A typed supplier that does not exist: raised (true) or the box "Títulos".
    bool fornecedorLevantado = false;
    /// The payables region is shown for an NF-e too (its titles are edited there); the buttons
    /// act only for a CT-e in any case.
    bool painelNaNFe = false;
    /// The table holds the supplier's advances the user accepted: kept when the titles are
    /// rebuilt, their total taken off the others, their rows locked and painted blue.
    bool adiantamentos = false;

    static const PoliticaTitulos &classica();
    static const PoliticaTitulos &unificada();
};

/// One instalment of a carrier's rule as its query gives it (a null reads 0).
struct ParcelaTransportadora
{
    double numero = 0;
    double percentual = 0;
    double diasVencimento = 0;
};

/// A title the carrier's rule gives: its value, days after the emission, approved.
struct TituloDaRegra
{
    double valor = 0;
    int dias = 0;
    bool aprovado = false;
};

/// The titles of the carrier's rule on total, instalments in order: each instalment but the
/// last is its percentage of the total rounded to the cent (halves away from zero), the last
/// (`numero` equal to ultima) the rest; only a value above 0 gives a title. Instalment 1 of a
/// rule of more than one is approved.
std::vector<TituloDaRegra> titulosDaRegra(const std::vector<ParcelaTransportadora> &parcelas,
                                          double ultima, double total);

} // namespace xmlimport
