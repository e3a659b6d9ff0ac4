// The IVA page: the item's ICMS columns under the captions of the country 5860 (rubro, base,
// rate and value), their snapshots at each Enter and what each Exit asks verifica_situacao for.
// The computation itself, with the tax inside the price, is verifica_situacao's.

#include "itemeditor.h"
#include "itemsituacaocamposql.h"
#include "situacaochamadores.h"

#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

#include <QScopeGuard>

namespace items {

void ItemEditor::wireIva()
{
    auto edit = [this](const char *nome) {
        auto *e = findChild<ui::DBEdit *>(QString::fromLatin1(nome));
        Q_ASSERT(e);
        return e;
    };
    DBEditRubro = edit("DBEditRubro");
    DBEditInciso = edit("DBEditInciso");
    DBEditBaseIVA = edit("DBEditBaseIVA");
    DBEditAliquotaIVA = edit("DBEditAliquotaIVA");
    DBEditImpostoIVA = edit("DBEditImpostoIVA");
    B_Rubro = findChild<ui::SpeedButton *>(QStringLiteral("B_Rubro"));
    Q_ASSERT(B_Rubro);

    DBEditRubro->onEnter = [this] { DBEditRubroEnter(DBEditRubro); };
    header::aoSair(DBEditRubro, [this] { DBEditRubroExit(DBEditRubro); });
    DBEditRubro->onKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        DBEditRubroKeyDown(sender, key, shift);
    };
    B_Rubro->onClick = [this] { B_RubroClick(B_Rubro); };
    DBEditBaseIVA->onEnter = [this] { DBEditBaseIVAEnter(DBEditBaseIVA); };
    header::aoSair(DBEditBaseIVA, [this] { DBEditBaseIVAExit(DBEditBaseIVA); });
    DBEditAliquotaIVA->onEnter = [this] { DBEditAliquotaIVAEnter(DBEditAliquotaIVA); };
    header::aoSair(DBEditAliquotaIVA, [this] { DBEditAliquotaIVAExit(DBEditAliquotaIVA); });
    DBEditImpostoIVA->onEnter = [this] { DBEditImpostoIVAEnter(DBEditImpostoIVA); };
    header::aoSair(DBEditImpostoIVA, [this] { DBEditImpostoIVAExit(DBEditImpostoIVA); });
}

// --- the rubro: the ICMS situation, shared with the ICMS page ---

void ItemEditor::DBEditRubroEnter(QObject *Sender)
{
    DBEdit20Enter(Sender); // the same situation
}

void ItemEditor::DBEditRubroKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3 && B_Rubro->isEnabled())
        B_Rubro->click();
}

void ItemEditor::B_RubroClick(QObject *Sender)
{
    escolheSituacaoIcms(DBEditRubro, Sender, &ItemEditor::DBEditRubroExit);
}

void ItemEditor::DBEditRubroExit(QObject *Sender)
{
    responde(QStringLiteral("DBEditRubroExit"),
             {Sender ? Sender->objectName() : QStringLiteral("-")});
    if (!MainTable || !MainTable->isActive())
        return;
    db::Field &descricao = item("DESCRICAO_SITUACAO_TRIBUTARIA");
    if (DBEditRubro->text().isEmpty()) {
        if (itemAlterado())
            descricao.clear();
        throw db::Abort();
    }
    sit_trib_New = item("CODIGO_SITUACAO_TRIBUTARIA").asString();
    const bool mudou = sit_trib_New != sit_trib_Old;
    const std::optional<QVariantMap> lida = MainTable->database().optionalRow(
        QString::fromUtf8(situacaocamposql::SituacaoTributaria),
        {{QStringLiteral("codigo_situacao_tributaria"), sit_trib_New}});
    if (itemAlterado())
        descricao.setAsString(lida ? lida->value(QStringLiteral("descricao")).toString()
                                   : QString());
    // the books' box is free while the rate is locked (the material's IVA data set it)
    observacaoLivrosPelaSituacao(!ui::ownEnabled(DBEditAliquotaIVA),
                                 lida ? lida->value(QStringLiteral("codigo_tipo_tributacao"))
                                      : QVariant());
    // The computation takes the taxation type the row holds: a rubro that changed brings its
    // own, or a taxed rubro following an exempt one (the material's IVA data on such a row)
    // would have its rate taken for that of an exempt one and lose it.
    if (mudou && itemAlterado()) {
        const double tipo =
            lida ? lida->value(QStringLiteral("codigo_tipo_tributacao")).toDouble() : 0;
        db::Field &tipoTributacao = item("CODIGO_TIPO_TRIBUTACAO");
        if (tipoTributacao.isNull() || tipoTributacao.asFloat() != tipo)
            tipoTributacao.setAsFloat(tipo);
    }
    const bool recalcula = mudou || DBEditInciso->canFocus();
    aplicaSituacoes(recalcula ? ChamadorSituacao::DBEditRubroExit : ChamadorSituacao::IvaSegunda);
    Valor_Unitario(Sender);
}

// --- base, rate and value ---

void ItemEditor::DBEditBaseIVAEnter(QObject *)
{
    base_Old = valorIcms("BASE_CALCULO_ICMS");
}

void ItemEditor::DBEditBaseIVAExit(QObject *)
{
    base_New = valorIcms("BASE_CALCULO_ICMS");
    if (base_New == base_Old) {
        aplicaSituacoes(ChamadorSituacao::IvaSegunda);
        return;
    }
    // The typed amount holds the tax: this run takes it out and stores the net base, which
    // the runs that follow keep.
    m_ivaNaBaseDigitada = true;
    m_baseIvaEmDigitacao = true;
    {
        const auto fim = qScopeGuard([this] {
            m_ivaNaBaseDigitada = false;
            m_baseIvaEmDigitacao = false;
        });
        aplicaSituacoes(ChamadorSituacao::DBEditBaseIVAExit, true);
    }
    if (itemAlterado())
        item("TRIBUTACAO_ALTERADA_MANUAL").setAsInteger(1);
}

void ItemEditor::DBEditAliquotaIVAEnter(QObject *)
{
    aliq_Old = valorIcms("ICMS");
}

void ItemEditor::DBEditAliquotaIVAExit(QObject *Sender)
{
    Valor_Unitario(Sender);
    aliq_New = valorIcms("ICMS");
    const bool mudou = aliq_New != aliq_Old;
    aplicaSituacoes(mudou ? ChamadorSituacao::DBEditAliquotaIVAExit : ChamadorSituacao::IvaSegunda,
                    mudou);
}

void ItemEditor::DBEditImpostoIVAEnter(QObject *)
{
    valor_icms_old = valorIcms("VALOR_ICMS_NFE");
}

void ItemEditor::DBEditImpostoIVAExit(QObject *)
{
    valor_icms_new = valorIcms("VALOR_ICMS_NFE");
    if (valor_icms_new != valor_icms_old && itemAlterado())
        item("TRIBUTACAO_ALTERADA_MANUAL").setAsInteger(1);
}

} // namespace items
