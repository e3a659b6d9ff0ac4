#include "headerbase.h"
#include "services/subformservices.h"

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/refusal.h>
#include <platform/uidata/dbedit.h>
#include <shell/error.h>

namespace header {

namespace {
const QString kKey = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");
}

void HeaderBase::avisaRecusa(const QString &mensagem, ui::MessageKind icone)
{
    // An import has nobody to answer a box: the refusal is its error.
    if (importacao().FechamentoViaImportacao)
        throw shell::Error(mensagem);
    ui::dialogs().message(icone, mensagem, ui::Buttons::Ok);
}

void HeaderBase::refuse(const QString &mensagem, ui::MessageKind icone)
{
    if (importacao().FechamentoViaImportacao)
        throw shell::Error(mensagem);
    ui::refuse(icone, mensagem);
}

db::Field &HeaderBase::campo(const char *name)
{
    return documento()->fieldByName(QString::fromLatin1(name));
}

void HeaderBase::emEdicao()
{
    db::Query *nota = documento();
    if (nota->state() != db::DataSetState::Edit && nota->state() != db::DataSetState::Insert)
        nota->edit();
}

QString HeaderBase::situacao() const
{
    const db::Query *q = nota();
    const db::Field *f = q && q->isActive() ? q->findField(QStringLiteral("SITUACAO")) : nullptr;
    return f ? f->asString() : QString();
}

bool HeaderBase::inserting() const
{
    const db::Query *q = nota();
    return q && q->state() == db::DataSetState::Insert;
}

bool HeaderBase::editing() const
{
    const db::Query *q = nota();
    return q && q->state() == db::DataSetState::Edit;
}

QVariant HeaderBase::documentKey() const
{
    const db::Query *q = nota();
    const db::Field *f = q && q->isActive() ? q->findField(kKey) : nullptr;
    return f ? f->value() : QVariant();
}

void HeaderBase::reopenByKey(db::Query *q, const QString &param)
{
    q->close();
    q->paramByName(param).setValue(documentKey());
    q->open();
}

void HeaderBase::saveAndEdit()
{
    gravaDocumento();
}

void HeaderBase::runCommittingBlock(const char *sql)
{
    nota()->database().runBlock(QString::fromUtf8(sql),
                                db::Binds{{QStringLiteral("sequencial_nota"), documentKey()}});
}

int HeaderBase::configInt(const char *coluna) const
{
    return m_configuracao.value(QString::fromLatin1(coluna).toLower()).toInt();
}

QVariant HeaderBase::inicioSistemaCusto() const
{
    return m_configuracao.value(QStringLiteral("data_sistema_custo_ne"));
}

bool HeaderBase::emEdicaoOuInsercao() const
{
    return inserting() || editing();
}

void HeaderBase::pesquisaCampo(ui::DBEdit *edit, const std::function<QVariant()> &pesquisa,
                               const std::function<void()> &sair)
{
    if (ui::control(edit)->canFocus())
        headerForm()->setActiveControl(edit);
    const QVariant escolhido = pesquisa();
    if (escolhido.isNull())
        return;
    emEdicao();
    campo(edit->dataField().toLatin1().constData()).setValue(escolhido);
    sair();
}

ItemServices *HeaderBase::itemServices() const
{
    return subForms() ? subForms()->item() : nullptr;
}

TF_DetailGrid2 &HeaderBase::editor()
{
    return *static_cast<TF_DetailGrid2 *>(headerForm());
}

} // namespace header
