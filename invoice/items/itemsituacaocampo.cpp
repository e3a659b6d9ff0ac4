// The item's ICMS situation field (DBEdit20 with its lookup b_STributaria): what its exit applies
// when the situation changes, the keys it takes, the ICMS value's change that applies the
// situations once more (nested in the run that wrote the value), and the one door through which
// every caller reaches verifica_situacao with its own row of the callers' table.

#include "U_NotaEntradaRotinas.h"
#include "itemeditor.h"
#include "itemsituacaocamposql.h"
#include "situacaochamadores.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <QScopeGuard>

namespace items {

namespace {

bool emEdicao(const db::Query *q)
{
    return q && q->isActive() &&
           (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

/// A taxation type read as the text "1".
bool tributado(const QVariant &tipo)
{
    bool numero = false;
    return !tipo.isNull() && tipo.toDouble(&numero) == 1 && numero;
}

} // namespace

void ItemEditor::wireSituacaoCampo()
{
    auto filho = [this](auto *&membro, const char *nome) {
        membro = findChild<std::remove_reference_t<decltype(*membro)> *>(QString::fromLatin1(nome));
        Q_ASSERT(membro);
    };
    filho(DBEdit20, "DBEdit20");
    filho(b_STributaria, "b_STributaria");
    filho(DBEdit43, "DBEdit43");
    filho(chkLiberadoICMS, "chkLiberadoICMS");
    filho(dbCheckImprimeObsLivros, "dbCheckImprimeObsLivros");
    filho(TabSheet10, "TabSheet10");

    DBEdit20->onEnter = [this] { DBEdit20Enter(DBEdit20); };
    header::aoSair(DBEdit20, [this] { DBEdit20Exit(DBEdit20); });
    DBEdit20->onKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        DBEdit20KeyDown(sender, key, shift);
    };
    DBEdit20->onKeyPress = [this](QObject *sender, QChar &key) { DBEdit20KeyPress(sender, key); };
    b_STributaria->onClick = [this] { b_STributariaClick(b_STributaria); };
    DBEdit44->onChange = [this] { DBEdit44Change(DBEdit44); };
    dbCheckImprimeObsLivros->onClick = [this] {
        dbCheckImprimeObsLivrosClick(dbCheckImprimeObsLivros);
    };
}

double ItemEditor::flagCategoria(const char *coluna) const
{
    if (!Q_Categoria || !Q_Categoria->isActive() || Q_Categoria->isEmpty())
        return 0;
    const db::Field *f = Q_Categoria->findField(QString::fromLatin1(coluna));
    return f ? f->asFloat() : 0;
}

void ItemEditor::habilitaEdit(ui::DBEdit *edit)
{
    edit->setEnabled(true);
    edit->setColor(ui::clWindow);
}

void ItemEditor::aplicaSituacoes(ChamadorSituacao chamador, bool mudou)
{
    auto marcada = [this](const QString &nome) {
        const ui::DBCheckBox *box = m_caixasLiberacao.value(nome);
        return box && box->isChecked();
    };
    EstadoChamada estado;
    estado.baseIcmsLiberada = marcada(QStringLiteral("chkLiberadaBaseICMS"));
    estado.icmsLiberado = marcada(QStringLiteral("chkLiberadoICMS"));
    estado.ipiLiberado = marcada(QStringLiteral("chkLiberadoIPI"));
    estado.pisLiberado = marcada(QStringLiteral("chkLiberadoPIS"));
    estado.cofinsLiberado = marcada(QStringLiteral("chkLiberadoCOFINS"));
    estado.issLiberado = marcada(QStringLiteral("chkLiberadoISS"));
    estado.desoneracaoLiberada = marcada(QStringLiteral("chkLiberadaValorDesoneracao"));
    estado.mudou = mudou;
    estado.liminar = [this] { return liminarFornecedor(); };
    const ChamadaSituacao chamada = chamadaSituacao(chamador, estado, m_generation);
    verifica_situacao(
        item("CODIGO_SITUACAO_TRIBUTARIA").asString(), item("SITUACAO_TRIBUTARIA_IPI").asString(),
        item("SITUACAO_TRIBUTARIA_PIS").asString(), chamada.pergunta, chamada.atualiza);
}

void ItemEditor::retiraLiberacao(ui::DBCheckBox *box)
{
    if (!box)
        return;
    if (box->isChecked())
        box->setChecked(false); // which runs its click handler
    else
        chkLiberadoICMSClick(box);
}

// --- the ICMS situation field ---

void ItemEditor::DBEdit20Enter(QObject *)
{
    sit_trib_Old = MainTable && MainTable->isActive()
                       ? item("CODIGO_SITUACAO_TRIBUTARIA").asString()
                       : QString();
}

void ItemEditor::DBEdit20KeyPress(QObject *, QChar &Key)
{
    // Tab and Delete never reach a key press in the original (they move the focus or delete
    // before), so they keep working; every other key that types is discarded, Ctrl+V too.
    const bool digito = Key >= QLatin1Char('0') && Key <= QLatin1Char('9');
    if (!digito && Key != QLatin1Char('\b') && Key != QLatin1Char('\t') && Key != QChar(0x7f))
        Key = QChar();
}

void ItemEditor::DBEdit20KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && b_STributaria->isEnabled())
        b_STributaria->click();
}

void ItemEditor::b_STributariaClick(QObject *Sender)
{
    escolheSituacaoIcms(DBEdit20, Sender, &ItemEditor::DBEdit20Exit);
}

void ItemEditor::escolheSituacaoIcms(ui::DBEdit *edit, QObject *Sender,
                                     void (ItemEditor::*saida)(QObject *))
{
    setActiveControl(edit);
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(situacaocamposql::PesquisaSituacaoTributaria), 2, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    item("CODIGO_SITUACAO_TRIBUTARIA").setValue(escolhido);
    (this->*saida)(Sender);
}

void ItemEditor::DBEdit20Exit(QObject *Sender)
{
    if (!MainTable || !MainTable->isActive())
        return;
    db::Field &descricao = item("DESCRICAO_SITUACAO_TRIBUTARIA");
    // An empty situation clears its description.
    if (DBEdit20->text().isEmpty()) {
        if (emEdicao(MainTable))
            descricao.clear();
        return;
    }
    const QString situacao = item("CODIGO_SITUACAO_TRIBUTARIA").asString();
    sit_trib_New = situacao;
    const bool mudou = sit_trib_New != sit_trib_Old;
    // A changed situation withdraws the ICMS release.
    if (mudou)
        retiraLiberacoes(CampoLiberacao::CODIGO_SITUACAO_TRIBUTARIA);
    // A transfer or special regime's "090" opens the rate.
    const bool regime = m_generation.situacaoRegimeEspecial;
    const double transferencia = flagCategoria("NOTA_TRANSFERENCIA_ICMS");
    const double regimeEspecial = regime ? flagCategoria("POSSUI_REGIME_ESPECIAL") : 0;
    if ((transferencia == 1 || regimeEspecial == 1) && situacao == QLatin1String("090")) {
        if (!regime) {
            habilitaEdit(DBEdit4);
            habilitaEdit(DBEdit43);
            chkLiberadoICMS->setEnabled(true);
        } else if (!vImpostoEntradaAutomatico) {
            vHabilitaCheck = true;
            habilitaEdit(DBEdit4);
            habilitaEdit(DBEdit43);
        }
    } else if (!::ValidaSituacaoICMS(
                   situacao, false, *DBEdit4, transferencia, *DBEdit44, chkLiberadoICMS,
                   documento("SEQUENCIAL_CATEGORIA_ENTRADA").asString(), regimeEspecial)) {
        if (regime)
            vHabilitaCheck = false;
        // The refused code stays in the row; the item's save refuses it again.
        if (paisEmpresa() != 5860) {
            PageControl4->setActivePage(TabSheet10);
            if (DBEdit20->canFocus())
                DBEdit20->setFocus();
            return;
        }
    }
    // The relief fields.
    if (m_generation.unified)
        HabilitaCamposDesoneracao(
            findChild<ui::DBEdit *>(QStringLiteral("Edt_AliquotaDesoneracao")),
            findChild<ui::DBEdit *>(QStringLiteral("Edt_ValorDesoneracao")),
            m_caixasLiberacao.value(QStringLiteral("chkLiberadaValorDesoneracao")), regimeEspecial);
    // The situation's own rows.
    db::Database &database = MainTable->database();
    auto leSituacao = [&database](const QString &codigo) {
        return database.optionalRow(QString::fromUtf8(situacaocamposql::SituacaoTributaria),
                                    {{QStringLiteral("codigo_situacao_tributaria"), codigo}});
    };
    const std::optional<QVariantMap> nova = leSituacao(situacao);
    const QVariant tipoNovo =
        nova ? nova->value(QStringLiteral("codigo_tipo_tributacao")) : QVariant();
    if (emEdicao(MainTable))
        descricao.setAsString(nova ? nova->value(QStringLiteral("descricao")).toString()
                                   : QString());
    V_CodigoTipoTributacao = tipoNovo.toInt();
    // The books' observation box, free while the rate is not opened for "090".
    observacaoLivrosPelaSituacao(regime ? !vHabilitaCheck : !ui::ownEnabled(DBEdit4), tipoNovo);
    // A changed situation drops the stated ICMS.
    if (mudou)
        item("VALOR_ICMS_DESTACADO_NFE").setAsFloat(0);
    // The situations apply and the values follow.
    aplicaSituacoes(ChamadorSituacao::DBEdit20Exit);
    Valor_Unitario(Sender);
    AtualizaDifalItem();
    HabilitaIcmsDestacado(V_CodigoTipoTributacao);
    // Again for a changed situation under a court order.
    if (mudou && liminarFornecedor())
        aplicaSituacoes(ChamadorSituacao::DBEdit20ExitSegunda);
}

void ItemEditor::observacaoLivrosPelaSituacao(bool livre, const QVariant &tipoNovo)
{
    if (situacaoDocumento() == QLatin1String("F")) {
        dbCheckImprimeObsLivros->setEnabled(false);
        return;
    }
    dbCheckImprimeObsLivros->setEnabled(livre);
    if (sit_trib_Old == sit_trib_New)
        return;
    if (sit_trib_Old.isEmpty()) {
        dbCheckImprimeObsLivrosClick(dbCheckImprimeObsLivros);
        return;
    }
    const std::optional<QVariantMap> antiga = MainTable->database().optionalRow(
        QString::fromUtf8(situacaocamposql::SituacaoTributaria),
        {{QStringLiteral("codigo_situacao_tributaria"), sit_trib_Old}});
    const bool antigaTributada =
        antiga && tributado(antiga->value(QStringLiteral("codigo_tipo_tributacao")));
    const bool novaTributada = tributado(tipoNovo);
    if (!antigaTributada && novaTributada) {
        if (dbCheckImprimeObsLivros->isChecked() != livre)
            dbCheckImprimeObsLivros->setChecked(livre); // which runs its click
    } else if (antigaTributada && !novaTributada) {
        dbCheckImprimeObsLivrosClick(dbCheckImprimeObsLivros);
    }
}

// --- the ICMS value ---

void ItemEditor::DBEdit44Change(QObject *)
{
    // A run that writes VALOR_ICMS_NFE lands here and applies the situations once more, nested,
    // without the ICMS value; should that run change the value after all, it goes no deeper.
    if (m_valorIcmsAninhado)
        return;
    m_valorIcmsAninhado = true;
    const auto fim = qScopeGuard([this] { m_valorIcmsAninhado = false; });
    AtualizaIcmsDestacado();
}

void ItemEditor::AtualizaIcmsDestacado()
{
    if (!emEdicao(MainTable))
        return;
    if (V_CodigoTipoTributacao == 1)
        item("VALOR_ICMS_DESTACADO_NFE").setValue(item("VALOR_ICMS_NFE").value());
    aplicaSituacoes(ChamadorSituacao::AtualizaIcmsDestacado);
}

} // namespace items
