// Permission and lookup checks of U_NORVA, error texts, and the focus and tool-bar helpers.
#include "U_NORVA.h"

#include "error.h"
#include "integracaoconsole.h"

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/refusal.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>

#include <QSysInfo>
#include <QWidget>

using shell::novaQuery;

// The lookup goes by especie and chaveConta; conta only appears in the warning, where species 12
// is written as 00012. The warning is shown here, so a caller that gets false only has to stop.
bool VerificaHomologacaoBoleto(const QString &conta, double especie, double chaveConta)
{
    auto q = novaQuery(QStringLiteral("select hb.versao_patch, nvl(hb.homologado,0) homologado, "
                                      "hb.chave_boleto from NORVA_FIN.HOMOLOGACAO_BOLETO hb "
                                      "where hb.id_especie_cobranca = :id_especie_cobranca and "
                                      "hb.sequencial_conta_corrente = :sequencial_conta_corrente"));
    q->paramByName(QStringLiteral("id_especie_cobranca")).setValue(especie);
    q->paramByName(QStringLiteral("sequencial_conta_corrente")).setValue(chaveConta);
    q->open();
    if (!q->isEmpty())
        return true;
    // No system version is named in the warning.
    QString texto =
        QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta ") + conta +
        QStringLiteral(", espécie de cobrança ") +
        ui::formatFloat(QStringLiteral("00000"), especie) + QStringLiteral(" #VERSAO_SISTEMA") +
        QStringLiteral(" e não será possível a emissão do boleto, por favor, contacte o "
                       "administrador do sistema!");
    texto.replace(QStringLiteral("#VERSAO_SISTEMA"), QString());
    ui::showWarning(texto, QStringLiteral(".:: Advertência ::."));
    return false;
}

// Returning normally means the user may go on. The row is found by the database login in capitals,
// so username must be stored in capitals too. A NULL flag counts as 1 and permits; a missing
// employee row refuses.
void VerificaPermissaoFaturarCTe()
{
    auto q = novaQuery(QStringLiteral(
        "Select nvl(cte_permitir_faturar,1) cte_permitir_faturar from NORVA_rh.funcionario "
        "where username = TRIM(upper(session_user))"));
    q->open();
    if (!q->isEmpty() && q->fieldByName(QStringLiteral("cte_permitir_faturar")).asInteger() != 0)
        return;
    ui::refuse(ui::MessageKind::Warning,
               QStringLiteral("O seu Usuário não tem Permissão para Manifestar um CTe "
                              "(Cadastro de Funcionário aba \"Permissões\" "
                              "sub-aba \"CTe\". Por Favor Verifique!"));
}

// The flag is returned as the number stored, not reduced to 0 or 1. Text that is not an integer
// raises ConversionError: " 1 " is trimmed and gives 1, while "S" throws.
int EntidadeAtiva(double id)
{
    auto q = novaQuery(
        QStringLiteral(" select ativa from NORVA_ven.entidade where id_entidade = :id_entidade"));
    q->paramByName(QStringLiteral("id_entidade")).setValue(id);
    q->open();
    // NULL is answered here because its empty text would fail the conversion below and throw
    // instead of giving 0.
    if (q->isEmpty() || q->fieldByName(QStringLiteral("ativa")).isNull())
        return 0;
    const QString ativa = q->fieldByName(QStringLiteral("ativa")).asString().trimmed();
    bool ok = false;
    const int valor = ativa.toInt(&ok);
    if (!ok)
        throw shell::ConversionError::notAnInteger(ativa);
    return valor;
}

bool IntegracaoConfigurada(const QString &api, const QString &recurso)
{
    return shell::isResourceEnabled(api, recurso, shell::ApiNameMatch::Contained);
}

// The text travels as a bound parameter, so quotes inside a database error cannot break the
// statement. With no row, or an answer of blanks only, the original text comes back, so a message
// is never lost.
QString TraduzMensagemErro(const QString &texto)
{
    auto q = novaQuery(
        QStringLiteral("select pkg_erro.MENSAGEM_PKG(CAST(:mensagem AS text)) mensagem from dual"));
    q->paramByName(QStringLiteral("mensagem")).setAsString(texto);
    q->open();
    const QString mensagem =
        q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("mensagem")).asString();
    return mensagem.trimmed().isEmpty() ? texto : mensagem;
}

void OrganizaBotoesBarra(ui::ToolBar *barra)
{
    barra->arrangeByTag();
}

// controle must not be null, since its parents are read at once. Pages may be nested, so the path
// is built from the outermost parent inwards and each page is activated before anything inside it
// is reached.
void FocaCampo(QWidget *controle)
{
    QList<QWidget *> caminho;
    for (QWidget *w = controle->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        caminho.prepend(w);
    for (QWidget *w : caminho) {
        if (auto *pagina = qobject_cast<ui::TabSheet *>(w); pagina && pagina->pageControl())
            pagina->pageControl()->setActivePage(pagina);
        if (const ui::Control *c = ui::control(w); c && c->canFocus())
            w->setFocus();
    }
    // Comes last, because the loop may have given the focus to a parent on the way.
    controle->setFocus();
}

namespace shell {

// A client name counts only with at least 4 characters, none of them '?' or 0xFF, and not one of
// the two fixed names, which are compared case-sensitively before the capitals. Only the computer
// name is cut: "servidor-matriz-01" gives "SERVIDOR-MATRIZ", while client " pc-loja " gives
// "PC-LOJA".
QString workstationName(const QString &clientName, const QString &computerName)
{
    const QString cliente = clientName.trimmed();
    const bool usaCliente = !cliente.isEmpty() && cliente != QLatin1String("Console") &&
                            cliente != QLatin1String("MS Sans Serif") && cliente.size() >= 4 &&
                            !cliente.contains(QLatin1Char('?')) && !cliente.contains(QChar(0xFF));
    return (usaCliente ? cliente : computerName.left(15)).toUpper();
}

} // namespace shell

// An unset ClientName reads as an empty string, which makes workstationName fall back to the host
// name.
QString NomeEstacao()
{
    return shell::workstationName(qEnvironmentVariable("ClientName"), QSysInfo::machineHostName());
}
