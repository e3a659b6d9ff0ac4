// The Multi-CTe tab's two commands: the headless import of the current row through the unified
// mapping form, every failure written on the row instead of shown, and the jump from a row to
// its destined document or its invoice.
#include "U_Nota_Entrada_Novo.h"

#include "importcontext.h"
#include "mapeamentounificado.h"
#include "regrasimpostoautomatico.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/guard.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>

#include <QApplication>

namespace {

// The first row returned is the one that counts. The company's own parameters sort ahead of those
// of a company that lists it as a branch in FILIAL, so the parent's row serves only when the
// company has none. Own settings left at 0 still win over filled ones of the parent. The lateral
// join yields at most one account, the one with the lowest CODIGO_EMPRESA, and both left joins
// keep the parameter row when nothing matches.
const char *const kParametroMultiCte =
    "SELECT P.CODIGO_EMPRESA, NVL(P.MULTICTE_CATEGORIA, 0) MULTICTE_CATEGORIA,\n"
    "       NVL(P.MULTICTE_COMP_CATEGORIA, 0) MULTICTE_COMP_CATEGORIA,\n"
    "       NVL(P.MULTICTE_CONTA_CONTABIL, 0) MULTICTE_CONTA_CONTABIL,\n"
    "       NVL(P.MULTICTE_OBJETO_CUSTO, 0) MULTICTE_OBJETO_CUSTO,\n"
    "       CC.DESCRICAO DESCR_CONTA_CONTABIL_MC, NVL(CC.POSSUI_CENTRO_CUSTO, 0) "
    "POSSUI_CENTRO_CUSTO, CC.CONTA,\n"
    "       OC.DESCRICAO DESCR_OBJETO_CUSTO_MC\n"
    "  FROM NORVA_VEN.PARAMETROS P\n"
    "  LEFT JOIN LATERAL (SELECT C.* FROM NORVA_FIS.CONTA_CONTABIL C\n"
    "                      WHERE C.CONTA = P.MULTICTE_CONTA_CONTABIL\n"
    "                        AND (C.CODIGO_EMPRESA = P.CODIGO_EMPRESA OR C.CODIGO_EMPRESA IN\n"
    "                             (SELECT F.CODIGO_EMPRESA FROM NORVA_FIS.FILIAL F\n"
    "                               WHERE F.CODIGO_EMPRESA_FILIAL = P.CODIGO_EMPRESA))\n"
    "                      ORDER BY C.CODIGO_EMPRESA LIMIT 1) CC ON TRUE\n"
    "  LEFT JOIN NORVA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = P.MULTICTE_OBJETO_CUSTO\n"
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "    OR P.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM NORVA_FIS.FILIAL F\n"
    "                             WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA)\n"
    " ORDER BY CASE WHEN P.CODIGO_EMPRESA = :CODIGO_EMPRESA THEN 0 ELSE 1 END";

const QString kTipoComplementar = QStringLiteral("MULTICTE COMPLEMENTAR");

const QString kSemCategoria = QStringLiteral(
    "Não foi configurado uma \"Categoria de Entrada\" para a importação do Multi Cte!\r"
    "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> \"Categoria CTe\".");
const QString kSemConta = QStringLiteral(
    "Não foi configurado uma \"Conta Contábil\" para a importação do Multi Cte!\r"
    "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira "
    "-> \"Conta Contábil\".");
const QString kSemObjeto = QStringLiteral(
    "Não foi configurado um \"Objeto de Custo\" para a importação do Multi Cte!\r"
    "Verifique em: Parâmetros Módulo de Vendas -> Aba \"Multi CTe\" -> Distribuição Financeira "
    "-> \"Objeto de Custo\".");

QString valorMultiCte(const db::Query &q, const char *nome)
{
    return q.isEmpty() ? QString() : q.fieldByName(QString::fromLatin1(nome)).asString();
}

} // namespace

// Needs tsMultiCte, its filter panel and view_MultiCTE to exist already, since they are used here
// without a check. The error column is looked up by field name, so the memo is set up only if the
// columns were created before this call.
void TF_Nota_Entrada_Novo::buildMultiCte()
{
    auto *filtros = tsMultiCte->findChild<ui::Panel *>(QStringLiteral("pnFiltrosMultiCte"));
    btnImportarMultiCTE = new ui::SpeedButton(filtros, QStringLiteral("btnImportarMultiCTE"),
                                              QStringLiteral("Importar"));
    btnImportarMultiCTE->setHint(QStringLiteral("Importar Multi CTe"));
    btnImportarMultiCTE->setBounds(330, 5, 90, 24);
    btnImportarMultiCTE->onClick = [this] { btnImportarMultiCTEClick(); };
    btnPosicinarInconcistencia = new ui::SpeedButton(
        filtros, QStringLiteral("btnPosicinarInconcistencia"), QStringLiteral("Posicionar"));
    btnPosicinarInconcistencia->setHint(QStringLiteral("Posicionar na Inconsistência"));
    btnPosicinarInconcistencia->setBounds(426, 5, 90, 24);
    btnPosicinarInconcistencia->onClick = [this] { btnPosicinarInconcistenciaClick(); };
    view_MultiCTE->onDblClick = [this] { view_MultiCTEDblClick(); };

    // The error text is read whole in its memo; the grid itself is never edited.
    if (ui::GridColumn *erro = view_MultiCTE->columnByField(QStringLiteral("CTE_LOG_ERROS"))) {
        auto *memo = new ui::GridEditProperties(this, QStringLiteral("view_MultiCTECTE_LOG_ERROS"),
                                                ui::GridEditProperties::Kind::Memo);
        memo->setShowButtons(ui::GridEditProperties::ShowButtons::Always);
        memo->setPopupWidth(420);
        erro->setProperties(memo);
        erro->setReadOnly(true);
    }

    // Stays hidden until btnImportarMultiCTEClick centres and shows it for the length of one
    // import.
    pnlGerandoNota = new ui::Panel(this, QStringLiteral("pnlGerandoNota"),
                                   QStringLiteral("Aguarde, criando nota!"));
    pnlGerandoNota->setColor(ui::clWhite);
    pnlGerandoNota->setBounds(0, 0, 300, 60);
    pnlGerandoNota->setVisible(false);

    // Only the SQL is set here. The query is opened at each import, once the selected company is
    // known.
    Q_ParametroMultiCte = new db::Query(this);
    Q_ParametroMultiCte->setObjectName(QStringLiteral("Q_ParametroMultiCte"));
    Q_ParametroMultiCte->setSql(QString::fromUtf8(kParametroMultiCte));

    // The header's item checks and the mapping form reach the row through the import context.
    browse::importContext().gravaLogErroMultiCTE = [this](int protocolo, const QString &texto) {
        GravaLogErroMultiCTE(protocolo, texto);
    };
    // The stored callback captures this form, while the context can outlive it. Emptying the
    // callback on destruction keeps a later call from reaching a form that is gone.
    connect(this, &QObject::destroyed, [] { browse::importContext().gravaLogErroMultiCTE = {}; });
}

// Follows the current row of Q_MultiCTE and gives 0 when there is none. The import steps keep the
// number in a local, so that all their messages carry the same one.
int TF_Nota_Entrada_Novo::protocoloMultiCte() const
{
    return valorMultiCte(*Q_MultiCTE, "PROTOCOLO_INTEGRACAO").toInt();
}

// The protocol picks the row to update, but the table is picked from TIPO of the current row of
// Q_MultiCTE, so the protocol passed must belong to that row. "Multicte Complementar" in any
// letter case goes to MULTICTE_COMPLEMENTAR, and any other type to ITEM_MULTICTE. An empty message
// clears the earlier error.
void TF_Nota_Entrada_Novo::GravaLogErroMultiCTE(int FProtocoloIntegracao, const QString &FMessage)
{
    const bool complementar = valorMultiCte(*Q_MultiCTE, "TIPO").toUpper() == kTipoComplementar;
    const QString sql = (complementar ? QStringLiteral("UPDATE NORVA_VEN.MULTICTE_COMPLEMENTAR ")
                                      : QStringLiteral("UPDATE NORVA_VEN.ITEM_MULTICTE ")) +
                        QStringLiteral("   SET CTE_LOG_ERROS = :CTE_LOG_ERROS "
                                       " WHERE PROTOCOLO_INTEGRACAO = :PROTOCOLO_INTEGRACAO ");
    db::Database &banco = Q_MultiCTE->database();
    banco.exec(sql,
               {{QStringLiteral("CTE_LOG_ERROS"), FMessage},
                {QStringLiteral("PROTOCOLO_INTEGRACAO"), QString::number(FProtocoloIntegracao)}});
    // A pending write would hold the row against its integration and vanish with a later
    // rollback: outside a save unit it is committed at once, inside one it goes with the unit.
    if (banco.saveScopeDepth() == 0 && banco.inTransaction())
        banco.commit();
}

// Stands in as the application's error handler while ImportaMultiCTe drives the mapping form. The
// sender is ignored, because the message belongs to the current row whichever control raised it.
void TF_Nota_Entrada_Novo::NotificarErroMultiCTE(QObject *, std::exception_ptr erro)
{
    GravaLogErroMultiCTE(protocoloMultiCte(), ui::exceptionMessage(erro));
}

// Checks the tax rules, the emission date and the Multi-CTe settings in that order, and writes
// only the first failure on the row. The import runs when all of them pass. No branch returns
// early after the first guard, so the search at the end follows every handled outcome.
void TF_Nota_Entrada_Novo::btnImportarMultiCTEClick()
{
    if (!Q_MultiCTE->isActive() || Q_MultiCTE->isEmpty())
        return;
    const int protocolo = protocoloMultiCte();
    // Wipes the message of the previous attempt, so that a row imported successfully does not keep
    // an old error. It comes before the checks, which may write a new one.
    GravaLogErroMultiCTE(protocolo, QString());
    try {
        // A null start date sets no lower limit. Otherwise the comparison goes by calendar day and
        // is strict: with a start of 10 March, a document issued on the 9th is refused and one
        // issued on the 10th passes, whatever the hour.
        const QVariant inicio = browse::inicioImpostoEntradaAutomatico();
        const QDate emissao =
            Q_MultiCTE->fieldByName(QStringLiteral("CTE_DATA_EMISSAO")).asDateTime().date();
        if (!browse::impostoEntradaAutomaticoAtivo()) {
            GravaLogErroMultiCTE(protocolo,
                                 QStringLiteral("É necessário ativar as Regras de Imposto "
                                                "Automático para realizar a importação do "
                                                "Multi Cte"));
        } else if (inicio.isValid() && !inicio.isNull() && emissao < inicio.toDateTime().date()) {
            GravaLogErroMultiCTE(protocolo,
                                 QStringLiteral("Data de Emissão é \"anterior\" a data de ativação "
                                                "das Regras de Imposto Automático"));
        } else {
            // Closed and reopened at each import, so that a setting changed in the meantime and
            // the company now selected both take effect. It must stay open afterwards, because
            // ImportaMultiCTe reads the account and cost object from it.
            Q_ParametroMultiCte->close();
            Q_ParametroMultiCte->paramByName(QStringLiteral("CODIGO_EMPRESA"))
                .setValue(empresaSelecionada());
            Q_ParametroMultiCte->open();
            const bool complementar =
                valorMultiCte(*Q_MultiCTE, "TIPO").toUpper() == kTipoComplementar;
            // Kept in a member because ImportaMultiCTe confirms this category on the mapping form.
            // A complementary document uses its own category setting and does not fall back to the
            // ordinary one. The cost object, checked further down, is required only when the
            // account has POSSUI_CENTRO_CUSTO equal to 1.
            id_categoria_MultiCTe =
                valorMultiCte(*Q_ParametroMultiCte,
                              complementar ? "MULTICTE_COMP_CATEGORIA" : "MULTICTE_CATEGORIA")
                    .toDouble();
            // The settings read as 0 when unset: no account or cost object has code 0.
            if (id_categoria_MultiCTe == 0)
                GravaLogErroMultiCTE(protocolo, kSemCategoria);
            else if (valorMultiCte(*Q_ParametroMultiCte, "MULTICTE_CONTA_CONTABIL").toDouble() == 0)
                GravaLogErroMultiCTE(protocolo, kSemConta);
            else if (valorMultiCte(*Q_ParametroMultiCte, "POSSUI_CENTRO_CUSTO").toInt() == 1 &&
                     valorMultiCte(*Q_ParametroMultiCte, "MULTICTE_OBJETO_CUSTO").toDouble() == 0)
                GravaLogErroMultiCTE(protocolo, kSemObjeto);
            else {
                // Hides the waiting panel when this block is left, also when ImportaMultiCTe
                // throws, and so before the catch clauses and the search run.
                struct Painel
                {
                    ui::Panel *p;
                    ~Painel() { p->setVisible(false); }
                } painel{pnlGerandoNota};
                pnlGerandoNota->move((width() - pnlGerandoNota->width()) / 2,
                                     (height() - pnlGerandoNota->height()) / 2);
                pnlGerandoNota->raise();
                pnlGerandoNota->setVisible(true);
                // The import blocks the interface thread, so the panel is painted at once instead
                // of waiting for the event loop.
                pnlGerandoNota->repaint();
                ImportaMultiCTe(empresaSelecionada(),
                                valorMultiCte(*Q_MultiCTE, "CTE_CHAVE_ACESSO"),
                                valorMultiCte(*Q_MultiCTE, "NNF"));
            }
        }
    } catch (const db::Abort &) {
    } catch (...) {
        // An Abort is swallowed by the clause above and adds no text to the row. Everything else
        // ends up here, including what ImportaMultiCTe throws after its own catch blocks.
        GravaLogErroMultiCTE(protocolo, ui::exceptionMessage(std::current_exception()));
    }
    // Reached after success and after every failure caught above, so the search is repeated in
    // both cases.
    btnLocalizaClick(btnImportarMultiCTE);
}

// Loads the row's stored XML, fills the mapping form from the row and the settings, and triggers
// its save. The caller must have opened Q_ParametroMultiCte and set id_categoria_MultiCTe.
// CarregaXMLCTe has to leave the form in m_mapeamento, which is used without a check after it. The
// last argument is not used.
void TF_Nota_Entrada_Novo::ImportaMultiCTe(const QVariant &empresa, const QString &chave,
                                           const QString &)
{
    reabreParametrosEDoc(empresa);
    codEmpresa = empresa;
    const int protocolo = protocoloMultiCte();
    browse::ImportContext &contexto = browse::importContext();

    // Whatever handled the application's errors before, and the row of the context, are back
    // after every outcome; the form goes, the mode ends.
    struct Fim
    {
        TF_Nota_Entrada_Novo *b;
        // This initializer and the next read the handler and the protocol when fim is built, which
        // is before either is replaced below. That is why fim is declared ahead of the first step
        // that can fail.
        ui::ExceptionHandler tratador = ui::applicationExceptionHandler();
        int protocoloAnterior = browse::importContext().ProtocoloIntegracaoMultiCTe;
        std::shared_ptr<void> semUsuario{};
        ~Fim()
        {
            // The form is released while the logging handler and the no-user state still hold, so
            // an error reported during its closing goes to the row too. On the early returns
            // semUsuario is still empty and its reset does nothing.
            b->m_mapeamento.reset();
            semUsuario.reset();
            ui::setApplicationExceptionHandler(tratador);
            browse::ImportContext &c = browse::importContext();
            c.ImportacaoMultiCTe = false;
            c.ProtocoloIntegracaoMultiCTe = protocoloAnterior;
        }
    } fim{this};

    // Declared outside the try because the version is read from it once loading has succeeded.
    QStringList xml;
    try {
        const db::Field *campoXml = Q_MultiCTE->findField(QStringLiteral("CTE_XML"));
        // A missing field, a null and a text of blanks are treated alike: the row gets the message
        // and nothing is loaded.
        if (!campoXml || campoXml->isNull() || campoXml->asString().trimmed().isEmpty()) {
            GravaLogErroMultiCTE(protocolo,
                                 QStringLiteral("Erro ao importar XML do CTe: Chave de Acesso: ") +
                                     chave + QStringLiteral(" não encontrada!"));
            return;
        }
        xml = QStringList{campoXml->asString()};
        CarregaXMLCTe(xml, QStringLiteral("CTE"), chave, 0);
    } catch (const VersaoRecusada &v) {
        // This exception carries its text in message(), hence a clause of its own. Both clauses
        // add the access key and return, so the caller sees no exception from the loading step.
        GravaLogErroMultiCTE(protocolo, QStringLiteral("Erro ao importar XML: ") + v.message() +
                                            QStringLiteral(" - Chave de Acesso: ") + chave);
        return;
    } catch (...) {
        GravaLogErroMultiCTE(protocolo, QStringLiteral("Erro ao importar XML: ") +
                                            ui::exceptionMessage(std::current_exception()) +
                                            QStringLiteral(" - Chave de Acesso: ") + chave);
        return;
    }

    const QString versao = VersaoXML(xml, QStringLiteral("CTE"));
    fim.semUsuario = m_mapeamento->semUsuario();
    // Covers errors that are reported to the application instead of being thrown through this
    // method. It is installed only now because failures while loading are caught directly above.
    ui::setApplicationExceptionHandler(
        [this](QObject *sender, std::exception_ptr erro) { NotificarErroMultiCTE(sender, erro); });
    if (versao != QLatin1String("3.00") && versao != QLatin1String("4.00"))
        return;

    browse::MapeamentoUnificado &m = *m_mapeamento;
    m.setChaveAcesso(chave);
    m.setEspecie(QStringLiteral("CTE"));
    // Both are set before the form calls below so that these run with the mode on. Fim switches
    // the mode off and puts the earlier protocol back.
    contexto.ImportacaoMultiCTe = true;
    contexto.ProtocoloIntegracaoMultiCTe = protocolo;
    if (IdHTTP1)
        m.setMiddleware(IdHTTP1);
    m.HabilitaDesabilitaImpostoEntradaAutomatico();
    m.CarregaDadosNotaFiscal();
    const QDate emissao =
        Q_MultiCTE->fieldByName(QStringLiteral("CTE_DATA_EMISSAO")).asDateTime().date();
    // The row's emission date, without its time, is passed for both dates.
    m.setDatas(emissao, emissao);
    m.confirmaCategoria(int(id_categoria_MultiCTe));
    // The account code comes from the joined account row and not from the parameter column, so
    // code and description belong to the same record.
    m.setMultiCte(valorMultiCte(*Q_ParametroMultiCte, "CONTA").toDouble(),
                  valorMultiCte(*Q_ParametroMultiCte, "MULTICTE_OBJETO_CUSTO").toDouble(),
                  valorMultiCte(*Q_ParametroMultiCte, "DESCR_CONTA_CONTABIL_MC"),
                  valorMultiCte(*Q_ParametroMultiCte, "DESCR_OBJETO_CUSTO_MC"));
    // Must come last: it saves with the dates, category, account and cost object handed over
    // above.
    m.B_GravaClick();
}

// A row without SEQUENCIAL_NOTA_ENTRADA has no invoice yet and leads to the XML import tab; any
// other leads to the invoice tab. Either way the target is found by an exact search on the access
// key. What is needed from the row is read first, so the later steps do not depend on it staying
// current.
void TF_Nota_Entrada_Novo::btnPosicinarInconcistenciaClick()
{
    if (!Q_MultiCTE->isActive() || Q_MultiCTE->isEmpty())
        return;
    const QString chave = valorMultiCte(*Q_MultiCTE, "CTE_CHAVE_ACESSO");
    const bool semNota =
        Q_MultiCTE->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).isNull();
    const QString situacao = valorMultiCte(*Q_MultiCTE, "SITUACAO_NOTA_ENTRADA");

    // Holds the user's search criteria and puts them back on every exit, after the edit below has
    // been started. The pointer has to stay the first member, because the initializers after it
    // read through it.
    struct Criterios
    {
        TF_Nota_Entrada_Novo *b;
        int campo = b->ComboCampo->itemIndex();
        int operador = b->ComboOperador->itemIndex();
        QString texto = b->Word_Search->text();
        ~Criterios()
        {
            b->ComboCampo->setItemIndex(campo);
            b->ComboOperador->setItemIndex(operador);
            b->Word_Search->setText(texto);
        }
    } criterios{this};

    ComboCampo->setItemIndex(int(browse::SearchField::ChaveAcesso));
    ComboOperador->setItemIndex(int(browse::SearchOperator::Igual));
    Word_Search->setText(chave);
    // The page changes first, so that the button update and the search both start from the target
    // page.
    pgPrincipal->setActivePage(semNota ? tsImportacaoXML : tsNotasEntrada);
    updateRecordButtons();
    btnLocalizaClick(btnPosicinarInconcistencia);
    // Only an invoice in situation A or D is opened for editing, and only if the search found one.
    // With any other letter the user is just taken to the invoice.
    if (!semNota && (situacao == QLatin1String("A") || situacao == QLatin1String("D")) &&
        Q_Nota_Entrada->isActive() && !Q_Nota_Entrada->isEmpty())
        B_Altera->click();
}

void TF_Nota_Entrada_Novo::view_MultiCTEDblClick()
{
    btnPosicinarInconcistenciaClick();
}
