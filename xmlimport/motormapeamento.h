#pragma once

// The mapping engine of the current-layout mapping forms: once an entry category is confirmed it
// builds one mapping row per NF-e item or CT-e freight component and fills the firm's side from
// what earlier imports learned for that category (or from the automatic entry-tax rules). One
// core; what differs between the generations is the policy's data.

#include <QString>

#include <functional>

namespace xmlimport {

class DeParaForm;
class RegrasImpostoMapeamento;

/// What differs between the generations, as data.
struct PoliticaMotor
{
    /// The automatic entry-tax rules may fill the rows (unified).
    bool regrasAutomaticas = false;
    /// An item without an IPI group is looked up under the key "000" (chaveIpi) before the last
    /// entry's situation is taken (unified); the classic looks up only a code the item has.
    bool ipiSemGrupoMapeado = false;
    /// The item's freight goes into its net value (classic).
    bool freteNoLiquido = false;
    /// The items' `xPed` go into the order list `RxMemoryOrdemCompra` (classic).
    bool pedidosDoXml = false;
    /// A CT-e component without a parameter reads the component parameter and otherwise takes
    /// the material, unit, PIS rate and situation of an earlier line of the run (classic); the
    /// unified leaves it without material.
    bool cteLembraLinhaAnterior = false;
    /// An unknown category is raised (unified) or shown in the box ".:: Informação ::."
    /// (classic).
    bool recusaCategoriaLevantada = false;
    /// The material completion of every row upper-cases the document unit for the purchase-unit
    /// lookup (classic); the unified passes it as written there.
    bool unidadeMaiusculaEmTodas = true;

    static const PoliticaMotor &classica();
    static const PoliticaMotor &unificada();
};

/// What the automatic rules need of the unified form.
struct AmbienteRegras
{
    /// The rules apply to this document (`vImpostoEntradaAutomatico`).
    bool ativo = false;
    RegrasImpostoMapeamento *regras = nullptr;
    QString ufEmpresa;
    /// Shows (true) or hides the rules button.
    std::function<void(bool)> botaoRegras;
};

/// How far a run got.
struct ConclusaoMotor
{
    bool iniciado = false;
    bool concluido = false;
    /// The rows the document asks for, and the rows finished.
    int total = 0;
    int montados = 0;
};

/// `buscaDeParaCategoria`: reads the category from `edt_CategoriaEntrada` (nothing when it is not
/// above 0), records it in `old_Categoria`, then builds the rows. Every read goes through the
/// form's `leiturasMotor` within one run. An error stops the run at once and reaches the caller;
/// the rows built stay, and `conclusaoMotor` tells that the run did not end.
void executaMotor(DeParaForm &form, const PoliticaMotor &politica,
                  const AmbienteRegras &regras = {});

/// An IPI situation code as the NF-e writes it and the firm keeps it: two digits, without "." and
/// blanks ("5.0" and "050" are "50", "2" is "02"); an empty code stays empty. The engine, the
/// learned mappings and the save all read a code through it.
QString codigoIpi(const QString &codigo);
/// The key an IPI mapping is learned and looked up under: the code (codigoIpi), or "000" for an
/// item without IPI group (no two-digit code reads so).
QString chaveIpi(const QString &codigo);
/// A situation code as the rows show the document's: with every "-1" taken out.
QString semMenosUm(const QString &codigo);

} // namespace xmlimport
