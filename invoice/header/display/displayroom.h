#pragma once

// What the header shows and lets the user change: the steps of each showing, the close of the
// window, the display states by situation, the main tab change, and the routines still neutral.

#include <invoice/header/context/headerbase.h>

#include <platform/ui/form.h>

class QObject;

namespace header {

class DisplayRoom : public virtual HeaderBase
{
public:
    // The showing.
    /// The showing's flags and counters start over (before the framework's show).
    void beginShowing();
    /// Everything a showing does after the framework's show: the child datasets, the category,
    /// the configuration's panels, the states by situation and the analysis lock.
    void showDocument();
    /// The questions before the window closes; false (the close stopped) after a No on the
    /// divergences still open.
    bool confirmClose(ui::CloseAction &Action);
    /// After the framework's close: the datasets closed, the browse's row read again.
    void endClose(ui::CloseAction Action);

    void configuraAbaEnergia() override;
    void exibePageControlInferior() override;
    void exibePlacaVeiculo(bool visible) override;
    /// The party edits on the supplier (Devolucao other than 1) or on the customer (1).
    void HabilitaFornecedorOuCliente(int Devolucao) override;

    // The states by situation and the main tab change.
    void PageControl1Change(QObject *Sender) override;
    void ativaDesativaTela(bool status) override;
    void habilitaDesabilitaCampos() override;
    void habilitaTelaAnalise(bool enable) override;
    void colunasRecepcaoMaterial() override;
    void applyCommissionPanels() override;
    /// The requester of a purchase approved by workflow, asked for when the category requires
    /// neither purchase orders nor an expense contract.
    void applyRequesterPanel() override;

protected:
    /// A new document's first field that can take the focus (category, party, number...).
    void focaPrimeiroCampoNovo();
    /// The tab the showing leaves active (by the generation).
    ui::TabSheet *abaAposExibicao();
    void showStepsOfCategory();
    void applyCostSystemDate();
    void applyDocumentEditConfiguration();
    void applyCountryCaptions();
    /// The divergence and protocol commands (and the close button, withClose) by situation.
    void applyButtonsOfSituation(bool withClose);
    /// A lookup button with no search behind it is never offered.
    void withdrawLookupsWithoutSearch();
    void applyImportedDocumentLocks(bool status);
    /// The reception grid's bands: the outgoing note's with an occurrence bulletin on the
    /// conference tab, the complement's and return's otherwise.
    void layRecepcaoFisica(bool comBoletim);
    /// The tax-line buttons after a tab change.
    void aplicaBotoesTributacao();
    bool costSystemApplies();
};

} // namespace header
