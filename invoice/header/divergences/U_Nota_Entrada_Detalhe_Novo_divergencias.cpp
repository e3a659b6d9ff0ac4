// The discharge of a document's divergences (a justification that closes it, or a request to the
// approval workflow whose pending state locks the header), the release of that lock and the
// sending of the divergences to the purchasing analysis.
#include "divergencesroom.h"
#include "divergenciassql.h"
#include <invoice/header/close/fechamentosql.h>
#include <invoice/header/context/services/justificativa.h>

#include <framework/suite/U_Login_Confirmacao.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/button.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <shell/U_NORVA.h>

#include <memory>

namespace dsql = header::divergenciassql;

namespace {

// These captions double as state. b_EnviarAnaliseClick picks its branch by comparing the button's
// text with kEnviar and kDesfazer, and verificaWorkflow compares b_conferir_nota's text with
// kFecharNota, ampersand included. Wherever the captions are set, the text has to match exactly.
const QString kFecharNota = QStringLiteral("&Fechar Nota");
const QString kEnviar = QStringLiteral("Enviar para Análise");
const QString kDesfazer = QStringLiteral("Desfazer Envio");

/// Releases a dialog on every way out of the block.
struct Libera
{
    ui::Form *form;
    // Runs on normal exit, on an early return and while an exception such as db::Abort unwinds, so
    // values must be copied out of the dialog before the block ends. A null form is skipped.
    ~Libera()
    {
        if (form)
            form->release();
    }
};

} // namespace

// The buttons and menu items must already exist, since their pointers are dereferenced here.
// Button and menu item share one handler, so both ways in follow the same checks.
void header::DivergencesRoom::wireDivergencias()
{
    b_baixar->onClick = [this] { b_baixarClick(b_baixar); };
    BaixarDivergncias1->onClick = [this] { b_baixarClick(BaixarDivergncias1); };
    b_reabrir->onClick = [this] { b_reabrirClick(b_reabrir); };
    ReabrirDivergncias1->onClick = [this] { b_reabrirClick(ReabrirDivergncias1); };
    // Only where a document awaits an analysis.
    if (policy().knowsAwaitingAnalysis())
        b_EnviarAnalise->onClick = [this] { b_EnviarAnaliseClick(b_EnviarAnalise); };
}

// Two gaps both end in 0, the justification mode: NVL in the text covers a null column, and the
// fallback below covers a company with no parameter row.
int header::DivergencesRoom::formaBaixarDivergencia()
{
    const std::optional<QVariantMap> p = documento()->database().optionalRow(
        QString::fromUtf8(dsql::FormaBaixarDivergencia),
        {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()}});
    return p ? p->value(QStringLiteral("forma_baixar_divergencia")).toInt() : 0;
}

namespace {

/// The obligatory rows (in the column obrigatorias) and the warnings the text counts.
std::pair<int, int> contaTipos(db::Database &db, const char *sql, const QVariant &chave,
                               const QString &obrigatorias = QStringLiteral("obrigatorias"))
{
    // The first value of the pair is read from the column the caller names, because the two count
    // texts use different aliases for it. The warnings come from "advertencias" in both. With two
    // 'O' rows and one 'A' row, TiposDivergencia gives {2, 1}.
    const std::optional<QVariantMap> tipos = db.optionalRow(
        QString::fromUtf8(sql), {{QStringLiteral("sequencial_nota_entrada"), chave}});
    if (!tipos)
        return {0, 0};
    return {tipos->value(obrigatorias).toInt(),
            tipos->value(QStringLiteral("advertencias")).toInt()};
}

} // namespace

std::pair<int, int> header::DivergencesRoom::validaTiposDivergencia()
{
    db::Database &db = documento()->database();
    // The block runs before the count, so the count sees the divergence rows as the validation
    // leaves them. Swapping the two would judge the document by the previous validation.
    db.runBlock(QString::fromUtf8(header::fechamentosql::ValidarNota),
                db::Binds{{QStringLiteral("SEQUENCIAL_NOTA"), documentKey()}});
    return contaTipos(db, dsql::TiposDivergencia, documentKey());
}

std::pair<int, int> header::DivergencesRoom::contaDivergencias(const QVariant &chave)
{
    // The close's own count leaves the resolved rows out.
    if (policy().divergenceCountsSkipResolved())
        return contaTipos(documento()->database(), header::fechamentosql::ContaDivergencias, chave,
                          QStringLiteral("divergencias"));
    return contaTipos(documento()->database(), dsql::TiposDivergencia, chave);
}

void header::DivergencesRoom::confirmaUsuarioBaixa()
{
    // Asks for a login only when the company's parameter is exactly 1; a missing row or any other
    // value lets the discharge go on without one. Otherwise a normal return means the login
    // connected and the typed user was found in the permission query.
    db::Database &db = documento()->database();
    const std::optional<QVariantMap> permite =
        db.optionalRow(QString::fromUtf8(dsql::PermiteBaixarDivergencia),
                       {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()}});
    if (!permite || permite->value(QStringLiteral("permite_baixar_divergencia_ne")).toInt() != 1)
        return;
    auto *login = new TF_Login_Confirmacao(headerForm());
    Libera libera{login};
    try {
        login->showModal();
        // Closing the dialog without a successful connection ends the whole discharge, not just
        // this check. At this point b_baixarClick has not opened its save scope yet, so there is
        // nothing to roll back.
        if (!login->conectou)
            throw db::Abort();
        Q_PermissaoBaixarDivergencias->close();
        Q_PermissaoBaixarDivergencias->paramByName(QStringLiteral("codigo_empresa"))
            .setValue(campo("CODIGO_EMPRESA").value());
        // The right is looked up for the name typed in the dialog, not for the session's user, so
        // somebody else can authorise the discharge. The name is read while the dialog still
        // exists, as Libera releases it only on the way out.
        Q_PermissaoBaixarDivergencias->paramByName(QStringLiteral("usuario"))
            .setValue(login->Usuario->text());
        Q_PermissaoBaixarDivergencias->open();
        if (Q_PermissaoBaixarDivergencias->isEmpty())
            refuse(QStringLiteral("ATENÇÃO! Usuário sem permissão para Baixar Divergência!") +
                       QLatin1Char('\r') +
                       QStringLiteral(
                           "Verifique em Parâmetros de Materiais, aba Compras, sub-aba Usuários!"),
                   ui::MessageKind::Warning);
    } catch (const db::Abort &) {
        // Passed on unchanged ahead of the general handler, which turns other standard exceptions
        // into an Abort.
        throw;
    } catch (const std::exception &) {
        // Any failure of the re-login stops the discharge without a word.
        throw db::Abort();
    }
}

void header::DivergencesRoom::verificaAdvertenciaObrigatoria()
{
    // A single obligatory row is enough to refuse. The warnings in the second value are ignored
    // here, because in this mode one justification covers them.
    if (validaTiposDivergencia().first > 0)
        refuse(
            QStringLiteral("É necessário resolver todas as divergências do tipo \"Obrigatório!\""),
            ui::MessageKind::Information);
}

void header::DivergencesRoom::verificaAdvertencia()
{
    // Ends in one of three ways without an exception: no warnings, a cancelled dialog, or a stored
    // request. The first two write no request, and the caller commits in all three cases. Counts
    // of {0, 2} open the dialog once and insert one request row for both warnings.
    const auto [obrigatorias, advertencias] = validaTiposDivergencia();
    if (obrigatorias > 0)
        refuse(QStringLiteral("Para baixar divergências pelo workflow é necessário resolver todas "
                              "as divergências do tipo \"Obrigatório!\""),
               ui::MessageKind::Information);
    if (advertencias == 0)
        return;
    header::JustificativaServices *dialogo = header::createJustificativa();
    Libera libera{dialogo->form()};
    if (dialogo->form()->showModal() != ui::ModalResult::Ok)
        return;
    const QString justificativa = dialogo->justificativa();
    // The row must be in edit state before a field is assigned. The same text goes to the
    // document's column and to the request row, so both carry one justification.
    emEdicao();
    campo("JUSTIFICATIVA_BAIXA_DIVERGEN").setValue(justificativa);
    documento()->database().exec(
        QString::fromUtf8(dsql::InsereWorkflow),
        {{QStringLiteral("id"),
          ProximoSequencial(QStringLiteral("norva_mat.sq_aprovacao_diverg_workflow"))},
         {QStringLiteral("sequencial_nota_entrada"), documentKey()},
         {QStringLiteral("data"), DataHoraServidor()},
         {QStringLiteral("usuario"), UsuarioAtual()},
         {QStringLiteral("justificativa"), justificativa}});
    // The request row is already inserted when the document is saved. Both belong to the save
    // scope opened by b_baixarClick, so a failing save takes the request back as well.
    saveAndEdit();
}

// The checks run from cheapest to most intrusive: the reception refusal, the re-login, then the
// validation and its dialog. Only the last part writes to the document, and it runs inside the
// save scope. The screen is adjusted after the commit, from the stored outcome.
void header::DivergencesRoom::b_baixarClick(QObject *)
{
    db::Query *nota = documento();
    db::Database &db = nota->database();
    // No webhook for a discharge.
    EnviaWebHooks = QStringLiteral("N");
    // Physical-reception divergences are not discharged here.
    reopenByKey(Q_Divergencias);
    // Both conditions are needed for the refusal: reception rows exist and the stock control
    // setting is 2. With any other setting the rows do not stop the discharge.
    if (!Q_Divergencias->isEmpty() &&
        LeConfiguracao(QStringLiteral("VERSAO_CONTROLE_ESTOQUE")).toInt() == 2)
        refuse(QStringLiteral("Não é possível baixar divergências do tipo Recepção Física."),
               ui::MessageKind::Warning);
    // The user must be allowed to discharge.
    confirmaUsuarioBaixa();
    // By justification or by workflow.
    const int forma = formaBaixarDivergencia();
    // The validation, the request row, the discharge columns and the save: one unit.
    db::SaveScope unidade(db);
    try {
        if (forma != 0) {
            // The workflow's request.
            verificaAdvertencia();
            unidade.commit();
        } else {
            // The justification dialog.
            verificaAdvertenciaObrigatoria();
            header::JustificativaServices *dialogo = header::createJustificativa();
            Libera libera{dialogo->form()};
            if (dialogo->form()->showModal() == ui::ModalResult::Ok) {
                // User and time come from the database session, so the workstation's clock plays
                // no part. The query selects from DUAL and yields one row, which is why the result
                // is used without a test.
                const std::optional<QVariantMap> agora =
                    db.optionalRow(QString::fromUtf8(dsql::UsuarioDataServidor));
                emEdicao();
                campo("USUARIO_BAIXA_DIVERGENCIA")
                    .setValue(agora->value(QStringLiteral("usuario")));
                campo("DATA_BAIXA_DIVERGENCIA").setValue(agora->value(QStringLiteral("data")));
                campo("JUSTIFICATIVA_BAIXA_DIVERGEN").setValue(dialogo->justificativa());
                campo("DESCRICAO_SITUACAO").setValue(QStringLiteral("FECHADA"));
                // The letter is what situacao() is compared with further down, both in the handler
                // for a failed save and when the screen is locked. DESCRICAO_SITUACAO is its
                // readable twin, and the two must be changed together.
                campo("SITUACAO").setValue(QStringLiteral("F"));
                // Set before gravaFechamento and only on this path, so a cancelled dialog or the
                // workflow mode keeps the "N" from the start of the click. The catch block puts
                // "N" back if the save fails.
                EnviaWebHooks = QStringLiteral("S");
                Tipo_Operacao = QStringLiteral("I");
                gravaFechamento();
            }
            // A cancelled dialog gets here too. The unit is then committed with what the
            // validation did and without any discharge column written.
            unidade.commit();
        }
    } catch (...) {
        unidade.rollback();
        EnviaWebHooks = QStringLiteral("N");
        // A failed save leaves the row in edit with what the discharge wrote, nothing stored.
        if (nota->state() == db::DataSetState::Browse && forma == 0 &&
            situacao() == QLatin1String("F"))
            emEdicao();
        throw;
    }
    if (forma != 0) {
        // In workflow mode the document is not closed here, so the request just read back decides
        // what is locked, instead of the situation letter.
        verificaWorkflow();
        return;
    }
    // After a successful discharge the letter is "F" and the argument is false. After a cancelled
    // dialog on a document in "D" it is true, and the screen stays open for editing.
    const QString s = situacao();
    ativaDesativaTela(s != QLatin1String("F") && s != QLatin1String("C") &&
                      s != QLatin1String("R"));
}

// --- the workflow lock --------------------------------------------------------------------------

void header::DivergencesRoom::verificaWorkflow()
{
    const bool paineis = policy().dischargeModeShowsPanels();
    // Without a workflow the reopen button stays hidden.
    if (formaBaixarDivergencia() == 0) {
        // Returning from this branch skips qryWorkflow altogether, so neither bloqueiaWorkflow nor
        // liberaWorkflow ever runs for a company in justification mode.
        b_reabrir->setEnabled(false);
        b_reabrir->setVisible(false);
        // "Protocolo" keeps its place: the tool bar lays its buttons out itself
        ReabrirDivergncias1->setEnabled(false);
        if (paineis) {
            Panel14->setVisible(true);
            pnlWorkflow->setVisible(false);
        }
        return;
    }
    // The workflow's request of the document.
    b_reabrir->setVisible(true);
    if (paineis) {
        Panel14->setVisible(false);
        pnlWorkflow->setVisible(true);
    }
    // Read again on each call, so a decision taken elsewhere since the last look is seen now.
    reopenByKey(qryWorkflow);
    // Only a closed document may ask to reopen.
    if (b_conferir_nota->caption() != kFecharNota) {
        b_reabrir->setEnabled(false);
        return;
    }
    // A pending or endorsed request keeps the button off.
    const QString pedido =
        qryWorkflow->isEmpty()
            ? QString()
            : qryWorkflow->fieldByName(QStringLiteral("SITUACAO")).asString().trimmed();
    // No request at all leaves the text empty and falls through to the unlock, as does any word
    // not named here. "Aprovado" matches neither branch and leaves the controls as they are.
    if (pedido == QLatin1String("Pendente") || pedido == QLatin1String("Vistado"))
        bloqueiaWorkflow();
    else if (pedido != QLatin1String("Aprovado"))
        liberaWorkflow();
}

namespace {

enum class Tipo { Nenhum, DBEdit, DataEdit, Outro };

/// The kind of data control the lock and the unlock act on.
Tipo tipoControle(QWidget *w)
{
    // The first match wins: dates, then DBEdit, then the rest. The order matters for a control
    // that fits more than one test, since the unlock treats each kind differently. Widgets of kind
    // Nenhum are skipped by both control loops.
    if (dynamic_cast<ui::DBDateEdit *>(w) || dynamic_cast<ui::DateEdit *>(w))
        return Tipo::DataEdit;
    if (dynamic_cast<ui::DBEdit *>(w))
        return Tipo::DBEdit;
    if (dynamic_cast<ui::Edit *>(w) || dynamic_cast<ui::ComboBox *>(w) ||
        dynamic_cast<ui::Memo *>(w) || dynamic_cast<ui::RadioGroup *>(w))
        return Tipo::Outro;
    return Tipo::Nenhum;
}

// The colour is a separate argument because it does not follow from the enabled flag: the unlock
// disables some fields yet keeps them in the window colour. Widgets that are not a ui::Control
// change state without a colour.
void habilita(QWidget *w, bool enabled, int cor)
{
    w->setEnabled(enabled);
    if (ui::Control *c = ui::control(w))
        c->setColor(cor);
}

} // namespace

void header::DivergencesRoom::bloqueiaWorkflow()
{
    FecharNota1->setEnabled(false);
    BaixarDivergncias1->setEnabled(false);
    ReabrirDivergncias1->setEnabled(true);
    for (QWidget *w : headerForm()->findChildren<QWidget *>()) {
        if (tipoControle(w) != Tipo::Nenhum)
            habilita(w, false, ui::clMenu);
    }
    // Matched against object names, case included, so renaming one of these buttons in the form
    // would leave it locked. b_reabrir stays on because its click validates again and rereads the
    // request.
    const QStringList livres{QStringLiteral("B_Novo"), QStringLiteral("B_Grava"),
                             QStringLiteral("B_Sair"), QStringLiteral("b_reabrir")};
    for (ui::SpeedButton *b : headerForm()->findChildren<ui::SpeedButton *>())
        b->setEnabled(livres.contains(b->objectName()));
    // Under this policy the ordinary buttons keep their state, and liberaWorkflow asks the same
    // policy so that it does not touch them either.
    if (policy().workflowLocksSpeedButtonsOnly())
        return;
    for (ui::Button *b : headerForm()->findChildren<ui::Button *>())
        b->setEnabled(b->objectName() == QLatin1String("b_reabrir"));
}

void header::DivergencesRoom::liberaWorkflow()
{
    FecharNota1->setEnabled(true);
    BaixarDivergncias1->setEnabled(true);
    ReabrirDivergncias1->setEnabled(false);
    const bool inserindo = inserting();
    // Fields that keep whatever state they have. DBEdtCNPJPessoa and DBEdit1 are the exception
    // during an insert, when the first test in the loop enables them before this list is
    // consulted.
    const QList<QWidget *> intocados{DBEdit5,         DBEdit28, DBEdit6, DBEdit31,
                                     DBEdtCNPJPessoa, DBEdit1,  DBEdit26};
    const QList<QWidget *> desabilitados{DBEdit4, DBEdit25, DBEdit30, DBEdit32, DBEdit2, DBEdit3};
    for (QWidget *w : headerForm()->findChildren<QWidget *>()) {
        switch (tipoControle(w)) {
        case Tipo::Nenhum:
            break;
        case Tipo::DBEdit:
            // The order of the tests decides. On an insert DBEdit1 is enabled here; on an existing
            // document it fails this test, is not among the disabled ones, and is then left alone
            // because intocados holds it.
            if (inserindo && (w == DBEdtCNPJPessoa || w == DBEdit1))
                habilita(w, true, ui::clWindow);
            else if (desabilitados.contains(w))
                habilita(w, false, ui::clWindow);
            else if (!intocados.contains(w))
                habilita(w, true, ui::clWindow);
            break;
        case Tipo::DataEdit:
            // These two dates can be edited only while inserting; on an existing document they are
            // disabled and greyed. Other date controls are not changed by the unlock.
            if (w == DBDateEdit1 || w == dbDataEmissao)
                habilita(w, inserindo, inserindo ? ui::clWindow : ui::clMenu);
            break;
        case Tipo::Outro:
            habilita(w, true, ui::clWindow);
            break;
        }
    }
    const bool soBotoesRapidos = policy().workflowLocksSpeedButtonsOnly();
    if (soBotoesRapidos) {
        // A button with nothing behind it (a lookup without its search) stays off.
        for (ui::SpeedButton *b : headerForm()->findChildren<ui::SpeedButton *>())
            b->setEnabled(static_cast<bool>(b->onClick));
    } else {
        for (ui::Button *b : headerForm()->findChildren<ui::Button *>())
            b->setEnabled(true);
    }
    // Has to come after the loops, which switch buttons on in bulk and may include this one. The
    // same goes for b_baixar below, whose state depends on the situation.
    b_reabrir->setEnabled(false);
    const QString s = situacao();
    // "D" enables the discharge in every case. "V" enables it on an existing document, but during
    // an insert only under the policy that locks speed buttons alone. Any other letter disables
    // it.
    b_baixar->setEnabled(s == QLatin1String("D") ||
                         (s == QLatin1String("V") && (soBotoesRapidos || !inserindo)));
    ExibeChaveAcesso();
}

void header::DivergencesRoom::b_reabrirClick(QObject *)
{
    // The validation comes first so that verificaWorkflow then judges the request against freshly
    // validated divergences.
    documento()->database().runBlock(QString::fromUtf8(header::fechamentosql::ValidarNota),
                                     db::Binds{{QStringLiteral("SEQUENCIAL_NOTA"), documentKey()}});
    verificaWorkflow();
}

// --- the analysis -------------------------------------------------------------------------------

void header::DivergencesRoom::recarregaNotaEntrada()
{
    db::Query *nota = documento();
    // Copied before the close, because the current row is gone once the query is closed. The bound
    // controls stay detached until the guard leaves scope, even if the reopening throws, so they
    // do not follow the intermediate positions.
    const QVariant chave = documentKey();
    const db::ControlsDisabled reativa(*nota);
    nota->close();
    nota->open();
    nota->locate(QStringLiteral("sequencial_nota_entrada"), chave);
}

// A caption that is neither of the two changes no data and only reaches the two assignments at the
// end. Answering anything but Yes aborts before any statement runs.
void header::DivergencesRoom::b_EnviarAnaliseClick(QObject *)
{
    db::Database &db = documento()->database();
    const QString caption = b_EnviarAnalise->caption();
    const db::Binds chave{{QStringLiteral("id_nota_entrada"), documentKey()}};
    if (caption == kEnviar) {
        if (ui::dialogs().message(ui::MessageKind::Confirmation,
                                  QStringLiteral("Confirma o envio das divergências da Nota Fiscal "
                                                 "de Entrada para Análise?"),
                                  ui::Buttons::YesNo) != ui::ModalResult::Yes)
            throw db::Abort();
        // The statement comes before the caption, so a failure leaves the button offering the same
        // action. The reload then brings the new situation into the open query before the screen
        // is locked.
        db.exec(QString::fromUtf8(dsql::EnviaAnalise), chave);
        b_EnviarAnalise->setCaption(kDesfazer);
        recarregaNotaEntrada();
        habilitaTelaAnalise(false);
        ativaDesativaTela(false);
    } else if (caption == kDesfazer) {
        if (ui::dialogs().message(ui::MessageKind::Confirmation,
                                  QStringLiteral("Deseja \"desfazer\" o envio das divergências da "
                                                 "Nota Fiscal de Entrada para Análise?"),
                                  ui::Buttons::YesNo) != ui::ModalResult::Yes)
            throw db::Abort();
        // One divergence whose situation is no longer 'P' is enough to refuse the undo, so work
        // already done on the analysis side is not left behind.
        if (db.optionalRow(QString::fromUtf8(dsql::DivergenciaTratada),
                           {{QStringLiteral("sequencial_nota_entrada"), documentKey()}}))
            refuse(QStringLiteral("É necessário desfazer a Resolução no Console de Divergências "
                                  "Compras Suprimentos antes de Desfazer o Envio!"));
        db.exec(QString::fromUtf8(dsql::DesfazEnvioAnalise), chave);
        b_EnviarAnalise->setCaption(kEnviar);
        recarregaNotaEntrada();
        habilitaTelaAnalise(true);
        ativaDesativaTela(true);
    }
    // Done after sending and after undoing alike. verificaWorkflow reads this caption, so the
    // assignment also affects whether it goes on to look at the request.
    b_conferir_nota->setCaption(kFecharNota);
    FecharNota1->setCaption(QStringLiteral("Fechar Nota"));
}
