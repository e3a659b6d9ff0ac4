#pragma once

// The state fields of a header editor that the forms above it read, one struct both generations
// inherit (the names are the forms' own).

#include <QString>
#include <QVariant>

namespace header {

struct HeaderFields
{
    // From the document's category (the showing and the category exit).
    int obriga_ordem_compra = 0;
    int contrato_despesa = 0;
    int solicita_boletim_ocorrencia = 0;
    int exige_ordem_abastecimento = 0;
    int utiliza_registroc100 = 0;
    int vObrigatorioTituloPagar = 0;
    /// 1: each item names the outgoing remittance note it returns.
    int vRealizaApontamentoRetornoNotaRemessa = 0;
    int utilizaQuantidadeCaixa = 0;
    /// 1 for a rural producer's NF-e.
    int vNFE_Produtor_Rural = 0;
    int v_credito_icms_ativo_permanente = 0;
    int vInformarQtdeAuxMovEstoque = 0;
    /// 1: the document moves stock.
    int Estoque = 0;
    bool valida_comissao = false;
    bool valida_comissao_compra = false;
    bool valida_fechamento_frete_compra = false;
    bool v_nf_importacao_cat108 = false;
    bool v_atualiza_boletim = false;
    double NFE_transferenciaICMS = 0;
    double NFeEstorno = 0;
    double FsolicitarBoletimOcorrencia = 0;

    // From the configuration.
    int GERAR_ITEM_ENTRADA = 0;
    int utiliza_workflow = 0;
    /// 1 when the unified chart of accounts is in use.
    int plano_contas_unificado = 0;
    int quebraPeso = 0;

    bool valida_ordem_compra_animais = false;
    bool nao_gravou_detalhe = false;
    /// On while the item query opens: the item checks stand aside.
    bool vSelecao = false;

    /// The tax authority's situation text of the typed key ("N" when not checked).
    QString ErroChaveAcessoSefaz;
    QString v_ChaveAcessoNfe;
    int SincronizaTecnoSpeed = 0;

    /// A close run for an import found divergences: the next showing opens on "Conferência".
    bool encontrouDivergencia = false;
    /// The key of the document an import wrote and closes through the header.
    double SequenceNotaEntradaImportacao = 0;
    /// Operation of the next webhook post: "N" none, "I" closed, "D" reopened.
    QString Tipo_Operacao = QStringLiteral("N");
    /// "S" while the next commit must post the webhook.
    QString EnviaWebHooks = QStringLiteral("N");
    /// Sum of the invoice expenses, compared with `VALOR_TOTAL` on close.
    QVariant valor_total_invoice;

    // Read by the payables title editor when it is shown.
    /// The payables action under way: "Adiciona", "AdicionaImpostoRetido" or "Modifica".
    QString flag;
    /// "S" when a new title's due date came from the document's orders.
    QString InsereDataVencimentoTitulo;
};

} // namespace header
