#pragma once

// The return occurrence reports of a return document: linking a report fills the customer, the
// emission date and the products total (each further one adds its total, unlinking subtracts it),
// a card-paid order fixes the financial rule to refund, and the close waits for a rule.

#include <invoice/header/context/headerbase.h>

#include <QVariant>

namespace ui {
class DBGrid;
class MenuItem;
class PopupMenu;
} // namespace ui

namespace header {

class ReturnReportsRoom : public virtual HeaderBase
{
public:
    /// Builds the reports' list and its pop-up inside GroupBox6 (the classic `DBGrid10` with
    /// `PopupMenu10`, the unified `view_BoletimOcorrencia`) and wires the two buttons.
    void wireBoletim();

    /// Links a report chosen in the lookup; the first one also saves the header.
    void SpeedButton8Click();
    /// Unlinks the current report after a question.
    void SpeedButton9Click();
    /// Applies report BO's products total to the document: added (the first one also gives the
    /// customer and the emission date) or subtracted; VALOR_TOTAL follows TOTAL_PRODUTOS.
    void PreencherDados(bool Adiciona, const QVariant &BO);
    /// A report linked to the document belongs to a sales order collected by payment card.
    bool boletimPedidoCartao(const QVariant &sequencial_nota_entrada) override;
    /// A document with linked reports and a shown rule group closes only with a rule chosen.
    void verificaRegraFinanceira() override;
    /// The classic name of boletimPedidoCartao.
    bool possuiBoletimPedidoCartao(const QVariant &sequencial_nota_entrada)
    {
        return boletimPedidoCartao(sequencial_nota_entrada);
    }
    /// Refuses report BO when it is linked to a document that is neither cancelled nor refused,
    /// naming that document's number.
    void PesquisaBO(const QVariant &BO);

    /// The category's request for reports (1 asks for them).
    double solicitarBoletimOcorrencia() const { return FsolicitarBoletimOcorrencia; }
    void SetsolicitarBoletimOcorrencia(double valor) override;

    ui::GridTableView *view_BoletimOcorrencia = nullptr;
    /// The classic list of the reports (rows selected with Ctrl and Shift).
    ui::DBGrid *DBGrid10 = nullptr;
    ui::PopupMenu *PopupBoletim = nullptr;
    ui::MenuItem *MenuItem9 = nullptr;
    /// "Exclui" of the reports' pop-up (the tax lines' pop-up holds the name MenuItem11).
    ui::MenuItem *MenuItem11Boletim = nullptr;
    /// The classic pop-up's hidden "Modifica".
    ui::MenuItem *MenuItem10Boletim = nullptr;

private:
    /// The link (or, vinculado false, the unlink) of report BO to the document, written at once.
    void gravaVinculo(const QVariant &BO, bool vinculado);
    /// The rule group after a link or an unlink: editable, or fixed to refund for a card order.
    void aplicaRegraCartao();
};

} // namespace header
