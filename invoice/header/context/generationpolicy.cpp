#include "generationpolicy.h"

namespace header {

const GenerationPolicy &GenerationPolicy::unified()
{
    static const GenerationPolicy policy(browse::Generation::Unified, true, {});
    return policy;
}

const GenerationPolicy &GenerationPolicy::classic()
{
    // Every routine of the rooms the classic header has no layout or rule for yet.
    static const GenerationPolicy policy(browse::Generation::Classic, false,
                                         {Routine::sugereTransportadora,
                                          Routine::DBEdit17Exit,
                                          Routine::exibeConsultaSefaz,
                                          Routine::DBEdit_ChaveAcessoNFeExit,
                                          Routine::configuraAbaTransporte,
                                          Routine::ExibeChaveAcesso,
                                          Routine::AtualizaValorNota,
                                          Routine::somaInvoices,
                                          Routine::PesoNota,
                                          Routine::RecalculaImpostoItens,
                                          Routine::b_gera_tributacaoClick,
                                          Routine::atualizaGridTributacao,
                                          Routine::Valida_GeracaoTitPagar_ImpostosRetidos,
                                          Routine::Observacao_Imposto,
                                          Routine::BeforePostItemEntrada,
                                          Routine::refazNotaDosItens,
                                          Routine::AjustaDiferencaRateioNota,
                                          Routine::atualizaDadosCustoMedioUnitario,
                                          Routine::verificaDivergenciaRateioItem,
                                          Routine::ConsultaSituacaoSefaz,
                                          Routine::configuraAbaEnergia,
                                          Routine::exibePageControlInferior,
                                          Routine::colunasRecepcaoMaterial,
                                          Routine::applyCommissionPanels,
                                          Routine::applyRequesterPanel,
                                          Routine::exibePlacaVeiculo,
                                          Routine::PageControl1Change,
                                          Routine::Edit1Exit,
                                          Routine::ativaDesativaTela,
                                          Routine::habilitaDesabilitaCampos,
                                          Routine::habilitaTelaAnalise,
                                          Routine::exibeHistoricoOrdemCompra,
                                          Routine::validaDadosImportacao,
                                          Routine::verificaRegraFinanceira,
                                          Routine::edtParcelaExit,
                                          Routine::gravaFechamento,
                                          Routine::reabreConferenciaCompra,
                                          Routine::existemItensCompostos,
                                          Routine::TabSheetConferenciaShow,
                                          Routine::verificaWorkflow,
                                          Routine::aplicaRegrasTitulosPagar,
                                          Routine::controlaBotoesTitulosPagar,
                                          Routine::SpeedButton8Click,
                                          Routine::SpeedButton9Click,
                                          Routine::PreencherDados,
                                          Routine::boletimPedidoCartao,
                                          Routine::marcaItens,
                                          Routine::b_AdicionaHistoricoClick,
                                          Routine::B_Adiciona_NotaClick,
                                          Routine::SpeedButton4Click,
                                          Routine::B_AdicionaAnexosClick,
                                          Routine::Q_NotaEntradaAnexosAfterScroll,
                                          Routine::Q_ModalidadeFreteBeforeOpen,
                                          Routine::SpeedButton7Click,
                                          Routine::b_conferir_notaClick});
    return policy;
}

bool GenerationPolicy::isReadOnlySituation(const QString &situacao) const
{
    return situacao == QLatin1String("F") || situacao == QLatin1String("C") ||
           situacao == QLatin1String("R") || locksForAnalysis(situacao);
}

bool GenerationPolicy::locksForAnalysis(const QString &situacao) const
{
    return m_awaitingAnalysis && situacao == QLatin1String("O");
}

QString GenerationPolicy::modelRefusalTab() const
{
    return m_classic ? QStringLiteral("TabSheetDados") : QString();
}

QString GenerationPolicy::failedDocumentFieldTab() const
{
    return m_classic ? QStringLiteral("TabSheetDados") : QStringLiteral("TabSheetItens");
}

QString GenerationPolicy::tabAfterShowing() const
{
    return m_classic ? QStringLiteral("TabSheetDados") : QStringLiteral("TabSheetItens");
}

} // namespace header
