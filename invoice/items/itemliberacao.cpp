// The release boxes beside the item's computed tax values: one handler for all of them, told
// apart by the item column the box is bound to. A checked box lets the user type the value of
// the supplier's document (the callers of verifica_situacao then leave it alone); clearing it
// locks the edit again and, on the user's own click, has the value recomputed. The show, the
// field exits and retiraLiberacao run the same handler without a user click.

#include "U_NotaEntradaRotinas.h"
#include "itemeditor.h"
#include "itemregras.h"
#include "situacaochamadores.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/editlook.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <QAbstractButton>

namespace items {

namespace {

bool emEdicao(const db::Query *q)
{
    return q && q->isActive() &&
           (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

bool podeFocar(QWidget *w)
{
    const ui::Control *c = ui::control(w);
    return w && c && c->canFocus();
}

/// The value edit locked: read-only in the face colour.
void trava(ui::DBEdit *edit)
{
    if (edit)
        ui::applyEditLook(*edit, ui::EditLook::Locked);
}

void libera(ui::DBEdit *edit)
{
    if (edit)
        edit->setReadOnly(false);
}

void desmarca(ui::DBCheckBox *box)
{
    if (box && box->isChecked())
        box->setChecked(false); // which runs its click handler
}

} // namespace

void ItemEditor::wireLiberacao()
{
    // A user's click (mouse or key) is told from a change made by code by Qt's pressed and
    // clicked, which setChecked does not raise: the state change between them is left to clicked.
    for (ui::DBCheckBox *box : std::as_const(m_caixasLiberacao)) {
        box->onClick = [this, box] {
            if (m_caixaPremida != box)
                chkLiberadoICMSClick(box, false);
        };
        QObject::connect(box, &QAbstractButton::pressed, this, [this, box] {
            m_caixaPremida = box;
            m_estadoAoPremir = box->checkState();
        });
        // released outside the box, or a toggle the row refused: no state change is pending
        QObject::connect(box, &QAbstractButton::released, this, [this, box] {
            if (m_caixaPremida == box && box->checkState() == m_estadoAoPremir)
                m_caixaPremida = nullptr;
        });
        QObject::connect(box, &QAbstractButton::clicked, this, [this, box] {
            m_caixaPremida = nullptr;
            chkLiberadoICMSClick(box, true);
        });
    }
}

void ItemEditor::retiraLiberacoes(CampoLiberacao campo)
{
    for (const char *nome : caixasRetiradas(campo))
        retiraLiberacao(m_caixasLiberacao.value(QString::fromLatin1(nome)));
}

void ItemEditor::chkLiberadoICMSClick(QObject *Sender)
{
    chkLiberadoICMSClick(Sender, false);
}

void ItemEditor::chkLiberadoICMSClick(QObject *Sender, bool userClick)
{
    auto *box = qobject_cast<ui::DBCheckBox *>(Sender);
    responde(QStringLiteral("chkLiberadoICMSClick"),
             {box ? box->objectName() : QStringLiteral("-")});
    if (!box || !emEdicao(MainTable))
        return;
    const QString coluna = box->dataField().toUpper();
    auto guarda = [this](const QString &campo, const ui::DBCheckBox *b) {
        db::Field &f = item(campo);
        const int valor = b && b->isChecked() ? 1 : 0;
        if (f.isNull() || f.asInteger() != valor)
            f.setAsInteger(valor);
    };
    auto caixa = [this](const char *nome) {
        return m_caixasLiberacao.value(QString::fromLatin1(nome));
    };
    // Focuses the released edit; else, on the user's click that cleared the box, recomputes.
    auto conclui = [&](ui::DBEdit *edit, ChamadorSituacao chamador) {
        if (box->isChecked()) {
            if (podeFocar(edit))
                edit->setFocus();
        } else if (userClick) {
            aplicaSituacoes(chamador);
        }
    };
    auto semSituacao = [this](const char *coluna) { return item(coluna).asString().isEmpty(); };

    if (coluna == QLatin1String("TRIBUTACAO_ALTERADA_MANUAL")) {
        guarda(coluna, box);
        HabilitaCampoLiberado(*DBEdit43, box);
        if (box->isChecked() && podeFocar(DBEdit43))
            DBEdit43->setFocus();
        if (userClick) {
            desmarca(chkLiberadoICMS);
            aplicaSituacoes(ChamadorSituacao::chkLiberadaBaseICMSClick);
        }
    } else if (coluna == QLatin1String("LIBERADO_VALOR_ICMS_NFE1")) {
        guarda(coluna, box);
        if (semSituacao("CODIGO_SITUACAO_TRIBUTARIA")) {
            desmarca(box);
            trava(DBEdit44);
            return;
        }
        libera(DBEdit44);
        const double regime =
            m_generation.situacaoRegimeEspecial ? flagCategoria("POSSUI_REGIME_ESPECIAL") : 0;
        ::ValidaSituacaoICMS(item("CODIGO_SITUACAO_TRIBUTARIA").asString(), false, *DBEdit4,
                             flagCategoria("NOTA_TRANSFERENCIA_ICMS"), *DBEdit44, box,
                             documento("SEQUENCIAL_CATEGORIA_ENTRADA").asString(), regime);
        conclui(DBEdit44, ChamadorSituacao::chkLiberadoICMSClick);
    } else if (coluna == QLatin1String("LIBERADO_VALOR_IPI_NFE1")) {
        guarda(coluna, box);
        if (semSituacao("SITUACAO_TRIBUTARIA_IPI")) {
            desmarca(box);
            trava(DBEdit5); // the rate, until a situation is entered
            return;
        }
        libera(DBEdit5);
        ::ValidaSituacaoIPI(item("SITUACAO_TRIBUTARIA_IPI").asString(), false, *DBEdit5, *DBEdit48,
                            box);
        conclui(DBEdit48, ChamadorSituacao::chkLiberadoIPIClick);
    } else if (coluna == QLatin1String("LIBERADO_VALOR_ISS1")) {
        guarda(coluna, box);
        auto *base = controle<ui::DBEdit>("DBEdit58");
        auto *aliquota = controle<ui::DBEdit>("DBEdit59");
        auto *valor = controle<ui::DBEdit>("DBEdit60");
        if (!(item("BASE_CALCULO_ISS").asFloat() > 0) || !(item("ALIQUOTA_ISS").asFloat() > 0)) {
            desmarca(box);
            trava(valor);
            return;
        }
        libera(valor);
        HabilitaCampoLiberadoISS(*base, *aliquota, *valor, box);
        conclui(valor, ChamadorSituacao::chkLiberadoISSClick);
    } else if (coluna == QLatin1String("LIBERADO_VALOR_PIS_NFE1") ||
               coluna == QLatin1String("LIBERADO_VALOR_COFINS_NFE1")) {
        // one situation for both taxes: both flags follow their boxes
        ui::DBCheckBox *pis = caixa("chkLiberadoPIS");
        ui::DBCheckBox *cofins = caixa("chkLiberadoCOFINS");
        guarda(QStringLiteral("LIBERADO_VALOR_PIS_NFE1"), pis);
        guarda(QStringLiteral("LIBERADO_VALOR_COFINS_NFE1"), cofins);
        if (semSituacao("SITUACAO_TRIBUTARIA_PIS")) {
            desmarca(pis);
            desmarca(cofins);
            trava(DBEdit56);
            trava(DBEdit57);
            return;
        }
        libera(DBEdit56);
        libera(DBEdit57);
        validaSituacaoPisCofins(item("SITUACAO_TRIBUTARIA_PIS").asString());
        if (box == pis)
            conclui(DBEdit56, ChamadorSituacao::chkLiberadoPISClick);
        else
            conclui(DBEdit57, ChamadorSituacao::chkLiberadoCOFINSClick);
    } else if (coluna == QLatin1String("LIBERA_VALOR_DESONERACAO1")) {
        auto *valor = controle<ui::DBEdit>("Edt_ValorDesoneracao");
        guarda(coluna, box);
        if (valor)
            HabilitaCampoLiberado(*valor, box);
        if (semSituacao("CODIGO_SITUACAO_TRIBUTARIA")) {
            desmarca(box);
            trava(valor);
            return;
        }
        libera(valor);
        conclui(valor, ChamadorSituacao::chkLiberadaValorDesoneracaoClick);
        if (valor) {
            valor->setEnabled(box->isChecked());
            HabilitaCampoLiberado(*valor, box);
        }
    }
    // The unified editor's automatic entry-tax switch follows the boxes.
    if (m_generation.liberacaoAtualizaRegras) {
        regrasEntrada().HabilitaDesabilitaImpostoEntradaAutomatico(*this);
    }
}

} // namespace items
