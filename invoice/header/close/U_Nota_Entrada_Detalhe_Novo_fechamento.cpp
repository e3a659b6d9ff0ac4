// Close, reopen and save of a document: the close/reopen routine with its guards (both headers;
// the classic one's differences are its policy's `close*` entries), the evaluation of the
// divergences, "&Grava" and "&Novo", and the commit hook that posts the reclassification webhook.
//
// The effects of one close or reopen (return-lot marks, payables notes, the server's validation,
// the reception reset, the final save and the webhook) are one unit of work: a refusal or a failed
// save undoes all of them. Only the confirmation manifest and the save of a pending edit, which
// come before, keep their own commits.
#include "closeroom.h"
#include "fechamentosql.h"
#include <invoice/header/context/services/reclassificacao.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/guard.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <optional>

namespace fsql = header::fechamentosql;

namespace {

const QString kAlteradaPorOutro =
    QStringLiteral("A nota foi alterada por outro usuário e a tela foi atualizada com a situação "
                   "gravada. Verifique a nota e tente novamente.");
const QString kKey = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");

bool oneOf(const QString &s, std::initializer_list<const char *> letters)
{
    for (const char *l : letters)
        if (s == QLatin1String(l))
            return true;
    return false;
}

bool closedForGood(const QString &s)
{
    return oneOf(s, {"F", "C", "R"});
}

// The screen takes typing in this situation.
bool editavel(const QString &s)
{
    return !oneOf(s, {"F", "C", "R", "O"});
}

// The Visible property of the control itself, whatever its form shows.
bool visible(const QWidget *w)
{
    return !w->isHidden();
}

QString keyText(const QVariant &key)
{
    return QString::number(qint64(key.toDouble()));
}

// The five columns a failed final save writes back.
struct KeptSituation
{
    QVariant situacao;
    QVariant descricao;
    QVariant usuarioBaixa;
    QVariant dataBaixa;
    QVariant justificativa;

    static constexpr const char *columns[] = {"SITUACAO", "DESCRICAO_SITUACAO",
                                              "USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA",
                                              "JUSTIFICATIVA_BAIXA_DIVERGEN"};

    /// The row's values, or (stored) those read from the database before this edit.
    static KeptSituation of(db::Query &nota, bool stored = false)
    {
        KeptSituation k;
        QVariant *slots[] = {&k.situacao, &k.descricao, &k.usuarioBaixa, &k.dataBaixa,
                             &k.justificativa};
        for (int i = 0; i < 5; ++i) {
            const db::Field &f = nota.fieldByName(QString::fromLatin1(columns[i]));
            *slots[i] = stored ? f.oldValue() : f.value();
        }
        return k;
    }

    void writeBack(db::Query &nota) const
    {
        const QVariant *slots[] = {&situacao, &descricao, &usuarioBaixa, &dataBaixa,
                                   &justificativa};
        for (int i = 0; i < 5; ++i)
            nota.fieldByName(QString::fromLatin1(columns[i])).setValue(*slots[i]);
    }
};

} // namespace

// --- helpers of the close -----------------------------------------------------------------------

QString header::CloseRoom::extraiSituacaoSefaz(const QString &retorno)
{
    return retorno.mid(retorno.lastIndexOf(QLatin1Char('|')) + 1);
}

void header::CloseRoom::confereSituacaoSefaz(bool viaImportacao)
{
    db::Database &db = documento()->database();
    const QString especie = campo("ESPECIE").asString().toUpper();
    const QString chave = campo("CHAVE_ACESSO_NFE").asString();
    const QString retorno =
        db.value(QString::fromUtf8(fsql::SituacaoChave),
                 {{QStringLiteral("pn_cod_empresa"), campo("CODIGO_EMPRESA").asString()},
                  {QStringLiteral("pv_tipo_consulta"), especie},
                  {QStringLiteral("pv_chave"), chave}})
            .toString();
    if (!retorno.contains(QLatin1String("AUTORIZADA"))) {
        const QString mensagem =
            QStringLiteral("Nota de Entrada ") + campo("NOTA_ENTRADA").asString() +
            QStringLiteral(", Chave de Acesso ") + chave +
            QStringLiteral(" não pode ser fechada, pois encontra-se com a situação na sefaz de: ") +
            extraiSituacaoSefaz(retorno) + QStringLiteral("!");
        refuse(mensagem);
    }
    if (especie != QLatin1String("NFE"))
        return;
    if (db.value(QString::fromUtf8(fsql::ExisteConfirmacao),
                 {{QStringLiteral("chave_acesso"), chave}})
            .toInt() != 0)
        return;
    db.runBlock(QString::fromUtf8(viaImportacao ? fsql::ManifestoConfirmacaoSemCommit
                                                : fsql::ManifestoConfirmacao),
                db::Binds{{QStringLiteral("pv_manifesto_tipo"), QStringLiteral("1")},
                          {QStringLiteral("pv_tipo_consulta"), especie},
                          {QStringLiteral("pv_chave"), chave},
                          {QStringLiteral("pv_codigo_empresa"), campo("CODIGO_EMPRESA").value()},
                          {QStringLiteral("pv_justificativa"), QString()}});
}

void header::CloseRoom::confereRecepcaoFisica(const QVariant &chave, bool viaImportacao)
{
    db::Database &db = documento()->database();
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(campo("CODIGO_EMPRESA").value());
    Q_Parametros->open();
    const std::optional<QVariantMap> boletim =
        db.optionalRow(QString::fromUtf8(fsql::BoletimRecepcao),
                       {{QStringLiteral("sequencial_nota_entrada"), chave}});
    if (!boletim)
        return;
    const double limite =
        Q_Parametros->isEmpty()
            ? 0
            : Q_Parametros->fieldByName(QStringLiteral("LIMITE_QUEBRA_PESO")).asFloat();
    if (boletim->value(QStringLiteral("gera_recepcao_fisica")).toInt() != 0 ||
        boletim->value(QStringLiteral("quebra_peso")).toInt() != 1 || limite <= 0)
        return;
    if (db.value(QString::fromUtf8(fsql::DiferencaRecepcao),
                 {{QStringLiteral("sequencial_nota"), chave}})
            .toInt() == 0)
        return;
    if (viaImportacao) {
        encontrouDivergencia = true;
        return;
    }
    refuse(QStringLiteral("Existe divergência, por favor verificar na aba conferência, detalhes "
                          "da recepção física (Diferença)!"));
}

QList<QVariant> header::CloseRoom::lotesDevolucao(const QVariant &chave)
{
    db::Query q;
    q.setSql(QString::fromUtf8(fsql::LotesDevolucao));
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(chave);
    q.open();
    QList<QVariant> lotes;
    for (q.first(); !q.eof(); q.next())
        lotes << q.fieldByName(QStringLiteral("ID_LOTE_DEVOLUCAO")).value();
    return lotes;
}

void header::CloseRoom::marcaLotesDevolucao(const QVariant &chave, bool marcar)
{
    const QList<QVariant> lotes = lotesDevolucao(chave);
    if (lotes.isEmpty())
        return;
    LimpaClausulaIn(80);
    for (const QVariant &lote : lotes)
        InsereClausulaIn(80, lote.toDouble());
    documento()->database().exec(
        QString::fromUtf8(marcar ? fsql::MarcaLotesDevolucao : fsql::DesmarcaLotesDevolucao));
}

// --- the situation as stored ---------------------------------------------------------------------

std::optional<QString> header::CloseRoom::situacaoGravada(const QVariant &chave)
{
    const std::optional<QVariantMap> r = documento()->database().optionalRow(
        QString::fromUtf8(fsql::SituacaoGravada), {{kKey.toLower(), chave}});
    if (!r)
        return std::nullopt;
    return r->value(QStringLiteral("situacao")).toString();
}

void header::CloseRoom::confereSituacaoMostrada(const std::optional<QString> &gravada)
{
    if (gravada && *gravada == situacao())
        return;
    if (gravada)
        mostraDocumentoGravado();
    refuse(kAlteradaPorOutro, ui::MessageKind::Warning);
}

void header::CloseRoom::mostraDocumentoGravado()
{
    db::Query *nota = documento();
    db::Query lida(nota->database());
    lida.setSql(QStringLiteral("SELECT * FROM ( ") + nota->sql().text() +
                QStringLiteral(" ) registro WHERE registro.sequencial_nota_entrada = :pChaveLida"));
    for (int i = 0; i < lida.paramCount(); ++i) {
        db::Param &p = lida.params()[i];
        if (p.name().compare(QLatin1String("pChaveLida"), Qt::CaseInsensitive) == 0) {
            p.setValue(documentKey());
        } else if (const db::Param *origem = nota->params().find(p.name())) {
            p.setDataType(origem->dataType());
            p.setValue(origem->value());
        }
    }
    lida.open();
    if (lida.isEmpty())
        return;
    // What the user typed goes back on the row as read.
    QList<std::pair<db::Field *, QVariant>> digitados;
    if (nota->state() == db::DataSetState::Edit)
        for (db::Field *f : nota->fields())
            if (f->isModified())
                digitados.append({f, f->value()});
    if (nota->state() == db::DataSetState::Edit)
        nota->cancel();
    nota->refreshRecord(lida);
    nota->edit();
    for (const auto &[f, valor] : digitados)
        f->setValue(valor);
    const QString s = situacao();
    ativaDesativaTela(editavel(s));
    b_baixar->setEnabled(oneOf(s, {"D", "V"}));
}

void header::CloseRoom::gravaFechamento()
{
    m_gravandoFechamento = true;
    try {
        saveAndEdit();
    } catch (...) {
        m_gravandoFechamento = false;
        throw;
    }
    m_gravandoFechamento = false;
}

void header::CloseRoom::devolveSituacaoGravada()
{
    db::Query *nota = documento();
    // Only the close routine and the discharge move a document into "F": a row left so by
    // anything else is saved with its stored situation.
    if (!m_gravandoFechamento && nota && nota->isActive() &&
        (nota->state() == db::DataSetState::Edit || nota->state() == db::DataSetState::Insert) &&
        situacao() == QLatin1String("F") &&
        campo("SITUACAO").oldValue().toString() != QLatin1String("F"))
        KeptSituation::of(*nota, true).writeBack(*nota);
}

// --- evaluation ---------------------------------------------------------------------------------

void header::CloseRoom::Verifica_Divergencia()
{
    avaliaDivergencias(documentKey(), true);
}

void header::CloseRoom::avaliaDivergencias(const QVariant &chave, bool podeFechar)
{
    db::Database &db = documento()->database();
    // The database's checks of the document and the titles' observation.
    db.runBlock(QString::fromUtf8(fsql::ValidarNota),
                db::Binds{{QStringLiteral("SEQUENCIAL_NOTA"), documentKey()}});
    db.runBlock(QString::fromUtf8(fsql::ConcatenaObsTitulo),
                db::Binds{{QStringLiteral("sequencial_nota"), chave}});
    // The divergences and warnings the checks left.
    const auto [divergencias, advertencias] = contaDivergencias(chave);
    bool advertencia = advertencias > 0;
    if (policy().evaluationUpdatesAverageCost() && campo("IMPORTADA").asInteger() == 1) {
        try {
            atualizaDadosCustoMedioUnitario();
        } catch (const db::Error &) {
            // A database failure of a re-post failed the close's unit: it is reported.
            throw;
        } catch (...) {
            // A refused item is not reported: a document whose average cost could not be
            // updated is not closed.
            advertencia = true;
        }
    }
    // The situation they give.
    emEdicao();
    if (divergencias > 0) {
        campo("SITUACAO").setValue(QStringLiteral("D"));
        campo("DESCRICAO_SITUACAO").setValue(QStringLiteral("DIVERGÊNCIAS"));
    } else if (advertencia) {
        campo("SITUACAO").setValue(QStringLiteral("V"));
        campo("DESCRICAO_SITUACAO").setValue(QStringLiteral("ADVERTÊNCIAS"));
    } else if (podeFechar) {
        campo("SITUACAO").setValue(QStringLiteral("F"));
        campo("DESCRICAO_SITUACAO").setValue(QStringLiteral("FECHADA"));
        reabreConferenciaCompra();
        EnviaWebHooks = QStringLiteral("S");
    }
    // Divergences are listed, or only marked during an import.
    if (divergencias > 0 || advertencia) {
        if (importacao().FechamentoViaImportacao) {
            encontrouDivergencia = true;
        } else if (header::DivergenciaServices *lista =
                       subForms() ? subForms()->divergencia() : nullptr) {
            lista->Q_Compra->close();
            lista->Q_Compra->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                .setValue(documentKey());
            lista->Q_Compra->open();
            lista->form()->showModal();
        }
        reabreConferenciaCompra();
    }
    // The divergence menu follows the situation.
    const QString s = situacao();
    if (s == QLatin1String("V") && !b_reabrir->isEnabled())
        b_baixar->setEnabled(true);
    BaixarDivergncias1->setEnabled(s == QLatin1String("V"));
    ReabrirDivergncias1->setEnabled(false);
}

// --- guards of the reopen -----------------------------------------------------------------------

bool header::CloseRoom::verificaInventarioFechado(const QString &acao)
{
    if (acao != QLatin1String("Fechar") && acao != QLatin1String("Reabrir"))
        return false;
    db::Query q;
    q.setSql(QString::fromUtf8(fsql::InventarioFechado));
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documentKey());
    q.paramByName(QStringLiteral("acao")).setValue(acao);
    q.open();
    if (q.isEmpty())
        return false;
    q.first();
    avisaRecusa(QStringLiteral("Atenção! Não é possível ") + acao +
                QStringLiteral(" a Nota pois existe o Inventário ") +
                keyText(q.fieldByName(QStringLiteral("ID_INVENTARIO")).value()) +
                QStringLiteral(" finalizado com data posterior a data de Entrada da Nota."));
    return true;
}

bool header::CloseRoom::verificaApuracaoFechada(double sequencial)
{
    const std::optional<QVariantMap> r = documento()->database().optionalRow(
        QString::fromUtf8(fsql::ApuracaoFechada),
        {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), sequencial}});
    const bool icms = r && r->value(QStringLiteral("apuracao_icms_ipi")).toDouble() > 0;
    const bool pisCofins = r && r->value(QStringLiteral("apuracao_pis_cofins")).toDouble() > 0;
    if (icms && pisCofins)
        avisaRecusa(QStringLiteral(
            "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste "
            "período já estão fechadas. Por favor, reabra as apurações para prosseguir com a "
            "reabertura da Nota!"));
    else if (icms)
        avisaRecusa(QStringLiteral(
            "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está "
            "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!"));
    else if (pisCofins)
        avisaRecusa(QStringLiteral(
            "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está "
            "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!"));
    return icms || pisCofins;
}

void header::CloseRoom::verificaAprovacaoTitulos()
{
    db::Database &db = documento()->database();
    // The titles of the document that need approval.
    LimpaClausulaIn(10);
    db::Query titulos;
    titulos.setSql(QString::fromUtf8(fsql::TitulosAprovacao));
    titulos.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documentKey());
    titulos.open();
    bool especieAprova = false;
    for (titulos.first(); !titulos.eof(); titulos.next()) {
        InsereClausulaIn(10,
                         titulos.fieldByName(QStringLiteral("sequencial_titulo_pagar")).asFloat());
        if (titulos.fieldByName(QStringLiteral("necessita_aprovacao")).asInteger() == 1)
            especieAprova = true;
    }
    // Whether one of them was approved.
    const bool aprovado =
        !titulos.isEmpty() && db.value(QString::fromUtf8(fsql::TituloAprovado)).toInt() == 1;
    // The financial parameters decide whether that refuses the reopening.
    auto parametro = [this](const char *coluna) {
        return Q_ParametrosFinanceiro->isActive() && !Q_ParametrosFinanceiro->isEmpty()
                   ? Q_ParametrosFinanceiro->fieldByName(QString::fromLatin1(coluna)).asInteger()
                   : 0;
    };
    const int aprovaNoFechamento = parametro("aprova_titulo_fechamento_nota");
    const int permiteCriador = parametro("Permite_Aprovacao_Criador");
    bool recusa = false;
    if (aprovaNoFechamento == 0 && permiteCriador == 0 && !especieAprova)
        recusa = aprovado;
    else if (aprovaNoFechamento == 0 && permiteCriador == 1 && especieAprova && aprovado)
        recusa = db.value(QString::fromUtf8(fsql::UsuarioNaAlcada)).toInt() == 0;
    if (recusa)
        refuse(QStringLiteral(
            "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue "
            "o cancelamento da aprovação para depois reabrir a nota!"));
}

// --- the close/reopen routine -------------------------------------------------------------------

void header::CloseRoom::b_conferir_notaClick(QObject *)
{
    db::Query *nota = documento();
    db::Database &db = nota->database();
    const bool viaImportacao = policy().closeKnowsImport() && importacao().FechamentoViaImportacao;
    // The operation starts as none.
    Tipo_Operacao = QStringLiteral("N");
    EnviaWebHooks = QStringLiteral("N");
    const QVariant chave = viaImportacao ? QVariant(SequenceNotaEntradaImportacao) : documentKey();
    // The stored situation decides, not the caption a stale screen may still show: a document
    // another user closed or reopened meanwhile is refused before anything of it runs. A new
    // document is not stored yet: its pending save comes first.
    const std::optional<QString> gravada = situacaoGravada(chave);
    if (gravada)
        confereSituacaoMostrada(gravada);
    const bool fechar = !closedForGood(gravada.value_or(situacao()));
    // A closing may first ask the tax authority.
    if (fechar && policy().closeAsksTaxAuthority() &&
        LeConfiguracao(QStringLiteral("valida_situacao_ne_fechamento")).toInt() == 1)
        confereSituacaoSefaz(viaImportacao);
    // The physical reception must match before a close.
    if (fechar && visible(GroupBox6))
        confereRecepcaoFisica(chave, viaImportacao);
    // A document of the accounting API is kept by its own maintenance.
    if (!campo("IMPORTACAO_QUINTARA_API").isNull())
        refuse(QStringLiteral("Esse Documento foi importado pela API Contábil e não pode ser "
                              "Reaberto! Para manutenção utilizar o cadastro de Manutenção Nota "
                              "Entrada! "));
    verificaRegraFinanceira();
    // A close needs the issue date.
    if (policy().closeNeedsEmissionDate() && campo("DATA_EMISSAO").isNull() && !viaImportacao)
        refuse(QStringLiteral("Data de Emissão deve ser preenchida! "));
    // A pending edit is saved on its own.
    if (nota->state() == db::DataSetState::Edit || nota->state() == db::DataSetState::Insert)
        saveAndEdit();

    // One unit; a refusal rolls every statement of it back. Its first statement locks
    // the row: a close or reopen of another user waits for this one, or this one for it, and
    // finds the situation that one stored.
    db::SaveScope unidade(db);
    confereSituacaoMostrada(situacaoGravada(chave));
    const QVariant importadaAntes = campo("IMPORTADA").value();
    const bool pendenteAntes = nota->updatesPending();
    std::optional<KeptSituation> mantida;
    try {
        // An imported document gets its tax lines first.
        if (campo("IMPORTADA").asInteger() == 1)
            b_gera_tributacaoClick();
        // An automatic document is never reopened.
        if (campo("ORIGEM").asString() == QLatin1String("A"))
            refuse(QStringLiteral("Essa Nota de Entrada foi gerada automaticamente pelo sistema e "
                                  "não poderá ser reaberta. Por favor Verifique."),
                   ui::MessageKind::Warning);
        // A linked return must be cancelled first.
        const std::optional<QVariantMap> devolucao =
            db.optionalRow(QString::fromUtf8(fsql::DevolucaoVinculada), {{kKey.toLower(), chave}});
        if (devolucao) {
            const QString situacaoNfe = devolucao->value(QStringLiteral("situacao")).toString();
            if (situacaoNfe != QLatin1String("C") && situacao() == QLatin1String("F"))
                refuse(policy().linkedReturnRefusal());
            if (situacaoNfe == QLatin1String("C")) {
                emEdicao();
                campo("IMPORTADA").setValue(0);
            }
        }
        // Return batches are marked.
        marcaLotesDevolucao(chave, true);
        // The situation as it was, for a rollback.
        mantida = KeptSituation::of(*nota);
        if (!fechar) {
            // A reopening: inventory and tax periods must be open.
            if (verificaInventarioFechado(QStringLiteral("Reabrir")))
                throw db::Abort();
            if (verificaApuracaoFechada(documentKey().toDouble()))
                throw db::Abort();
            db.runBlock(QString::fromUtf8(fsql::ApagaObsTitulo),
                        db::Binds{{QStringLiteral("sequencial_nota"), chave}});
            marcaLotesDevolucao(chave, false);
            db.runBlock(
                QString::fromUtf8(fsql::ReabreRecepcao),
                db::Binds{
                    {QStringLiteral("NOTA_ENTRADA"), campo("NOTA_ENTRADA").asFloat()},
                    {QStringLiteral("SERIE"), campo("SERIE").asString()},
                    {QStringLiteral("CODIGO_EMPRESA"), campo("CODIGO_EMPRESA").value()},
                    {QStringLiteral("CODIGO_FORNECEDOR"), campo("CODIGO_FORNECEDOR").value()}});
            Q_ParametrosFinanceiro->close();
            Q_ParametrosFinanceiro->paramByName(QStringLiteral("codigo_empresa"))
                .setValue(campo("CODIGO_EMPRESA").value());
            Q_ParametrosFinanceiro->paramByName(QStringLiteral("data_entrada"))
                .setValue(campo("DATA_ENTRADA").value());
            Q_ParametrosFinanceiro->open();
            if (LeConfiguracao(QStringLiteral("aprovacao_pagamento")).toInt() == 1 &&
                oneOf(campo("ORIGEM").asString(), {"M", "D", "R"}))
                verificaAprovacaoTitulos();
            emEdicao();
            campo("SITUACAO").setValue(QStringLiteral("A"));
            campo("DESCRICAO_SITUACAO").setValue(QStringLiteral("Aberta"));
            campo("USUARIO_BAIXA_DIVERGENCIA").setValue(QVariant());
            campo("DATA_BAIXA_DIVERGENCIA").setValue(QVariant());
            campo("JUSTIFICATIVA_BAIXA_DIVERGEN").setValue(QVariant());
            Tipo_Operacao = QStringLiteral("D");
            EnviaWebHooks = QStringLiteral("S");
        } else {
            // A close: the inventory must be open; the divergences are evaluated.
            if (verificaInventarioFechado(QStringLiteral("Fechar")))
                throw db::Abort();
            avaliaDivergencias(chave, true);
            Tipo_Operacao = QStringLiteral("I");
        }
    } catch (...) {
        // A refusal or a failure leaves the document as it was before the unit: the situation
        // the evaluation may already have set goes too, so no later save stores it.
        unidade.rollback();
        // The row "Processar" posted in the unit (where it posts the document) is not stored:
        // the screen shows it as stored again, with nothing left to save.
        if (policy().processarPostsTheDocument() && !pendenteAntes && nota->updatesPending()) {
            if (nota->state() != db::DataSetState::Browse)
                nota->cancel();
            nota->cancelUpdates();
            emEdicao();
        }
        EnviaWebHooks = QStringLiteral("N");
        if (campo("IMPORTADA").value() != importadaAntes) {
            emEdicao();
            campo("IMPORTADA").setValue(importadaAntes);
        }
        if (mantida) {
            emEdicao();
            mantida->writeBack(*nota);
        }
        throw;
    }
    // The save of the close, as one unit with the routine's statements.
    try {
        gravaFechamento();
        unidade.commit();
    } catch (...) {
        const std::exception_ptr primeiro = std::current_exception();
        unidade.rollback();
        emEdicao();
        if (!mantida->situacao.toString().isEmpty())
            mantida->writeBack(*nota);
        EnviaWebHooks = QStringLiteral("N");
        saveAndEdit();
        std::rethrow_exception(primeiro);
    }
    // The datasets and the screen follow the new situation.
    reabreDivergenciaRecepcaoFisica();
    const QString s = situacao();
    const bool aberta = editavel(s);
    ativaDesativaTela(aberta);
    if (aberta && policy().closeEndsWithPropertyAndTransport())
        verificaPropriedadeRural();
    if (PageControl1->activePage() == TabSheetCusto) {
        reopenByKey(Q_Titulo_Pagar);
        controlaBotoesTitulosPagar();
    }
    b_baixar->setEnabled(oneOf(s, {"D", "V"}));
    exibeConsultaSefaz();
    if (policy().closeEndsWithPropertyAndTransport())
        configuraAbaTransporte();
}

void header::CloseRoom::reabreDivergenciaRecepcaoFisica()
{
    reopenByKey(Q_DivergenciaRecepcaoFisica, QStringLiteral("p_sequencial_nota_entrada"));
    reopenByKey(Q_DivergenciaRecepcaoFisicaDet, QStringLiteral("p_sequencial_nota"));
}

// --- "&Grava" and "&Novo" -----------------------------------------------------------------------

bool header::CloseRoom::fechamentoPendente()
{
    return campo("DATA_BAIXA_DIVERGENCIA").isNull() && b_conferir_nota->isEnabled();
}

void header::CloseRoom::B_GravaClick()
{
    db::Query *nota = documento();
    const bool rodaFechamento = !closedForGood(situacao()) && fechamentoPendente();
    // Without the close routine the evaluation, the audit row and the save are one unit; with it,
    // the routine commits its own and the audit row and the save follow as one.
    std::optional<db::SaveScope> unidade;
    if (!rodaFechamento) {
        unidade.emplace(nota->database());
        // A bare evaluation never closes a document: only the close routine's guards do.
        if (!closedForGood(situacao()) && policy().saveEvaluatesWithoutClose())
            avaliaDivergencias(documentKey(), false);
    }
    // An open document checks its requester and items before saving.
    if (!closedForGood(situacao())) {
        if (visible(GroupBox1) && visible(panel_Solicitante) &&
            (!Q_Ordem_Compra_Entregue->isActive() || Q_Ordem_Compra_Entregue->isEmpty()) &&
            campo("CODIGO_FUNCIONARIO").isNull()) {
            PageControl1->setActivePageIndex(0);
            FocaCampo(DBEdit11);
            refuse(QStringLiteral("Informe o solicitante da ordem de compra!"));
        }
        if (DBEdit1->isEnabled()) {
            // The focus leaving the typed control hands its text over; a refusal stops here.
            editor().ExecutaOnExit();
            headerForm()->setActiveControl(DBEdit1);
        }
        if (rodaFechamento)
            b_conferir_notaClick(b_conferir_nota);
        if (!unidade)
            unidade.emplace(nota->database());
        // Only a document stored when shown has an old number: a new one changes none.
        if (auxT == 1 && campo("NOTA_ENTRADA").asFloat() != numero_antigo) {
            db::Database &db = nota->database();
            Usuario = db.value(QString::fromUtf8(fsql::UsuarioBanco)).toString();
            Log_Norva = QStringLiteral("(Alteração) Numero Antigo da Nota: ") +
                        QString::number(numero_antigo, 'f', 0) + QStringLiteral(" - ") +
                        QStringLiteral("Numero Novo da Nota: ") + campo("NOTA_ENTRADA").asString() +
                        QStringLiteral(" - Usuário: ") + Usuario + QStringLiteral(" - Data: ") +
                        DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy"));
            GravaLogAuditoria(Log_Norva, QStringLiteral("update"),
                              QStringLiteral("F_Nota_Entrada_Detalhe"));
        }
    }
    if (!unidade)
        unidade.emplace(nota->database());
    // The save and its commit, then the form closes.
    editor().Grava();
    unidade->commit();
    headerForm()->close();
}

void header::CloseRoom::B_NovoClick()
{
    // A new document starts with the party fields open.
    if (!closedForGood(situacao())) {
        DBEdit1->setEnabled(true);
        DBEdtCNPJPessoa->setEnabled(true);
        FocaCampo(policy().newFocusesPartyCode() ? static_cast<QWidget *>(DBEdit1)
                                                 : DBEdtCNPJPessoa);
        Edit1->setItemIndex(-1);
        Edit1->setText(QString());
        if (fechamentoPendente())
            b_conferir_notaClick(b_conferir_nota);
        if (situacao() == QLatin1String("D")) {
            emEdicao();
            throw db::Abort();
        }
    }
    ativaDesativaTela(true);
    editor().TF_DetailGrid2::B_NovoClick();
    DBEdit5->setColor(ui::clWindow);
}

// --- the commit hook ----------------------------------------------------------------------------

bool header::CloseRoom::existemItensEntradaComposto(double sequencial)
{
    return documento()
        ->database()
        .optionalRow(QString::fromUtf8(fsql::ItensEntradaComposto),
                     {{QStringLiteral("sequencial_nota_entrada"), sequencial}})
        .has_value();
}

void header::CloseRoom::enviaWebhookReclassificacao(bool deleting)
{
    if (F_Nota_Entrada_Detalhe_Novo)
        F_Nota_Entrada_Detalhe_Novo->OnCommitReclassificacao(deleting);
}

void header::CloseRoom::OnCommitReclassificacao(bool Excluindo)
{
    // Only a save that is no delete, with the integration set up.
    if (Excluindo)
        return;
    if (!IntegracaoConfigurada(QStringLiteral("QuintaraWebhooks"),
                               QStringLiteral("Reclassificacao")))
        return;
    if (Tipo_Operacao != QLatin1String("I") && Tipo_Operacao != QLatin1String("D"))
        return;
    if (EnviaWebHooks != QLatin1String("S"))
        return;
    const QVariant chave = documentKey();
    if (!existemItensEntradaComposto(chave.toDouble()))
        return;
    // One client per send, forgotten afterwards.
    struct Instancia
    {
        std::unique_ptr<header::ReclassificacaoService> cliente;
        ~Instancia() { Reclassificacao = nullptr; }
    } instancia;
    try {
        instancia.cliente = header::createReclassificacao();
        Reclassificacao = instancia.cliente.get();
        const QString resultado = Reclassificacao->Post_Reclassificacao(
            keyText(chave), Tipo_Operacao, QStringLiteral("NF"), QStringLiteral("N"));
        if (resultado != QLatin1String("OK"))
            throw shell::Error(resultado);
        EnviaWebHooks = QStringLiteral("N");
    } catch (const db::Abort &) {
        throw;
    } catch (const std::exception &e) {
        throw shell::Error(QStringLiteral("Erro ao comunicar com o WebHooks ") +
                           ui::exceptionMessage(e));
    }
}
