// The records of the notification queue.
#include <framework/suite/TAnexo.h>
#include <framework/suite/TEntidade.h>
#include <framework/suite/TNotificacoes.h>
#include <framework/suite/TTag.h>

bool TAnexo::pertenceA(const QVariant &entidade) const
{
    // An attachment with no entity, or entity 0, belongs to everyone.
    if (idEntidade.isNull() || idEntidade.toDouble() == 0)
        return true;
    // Compared as numbers, so 12 and "12" match.
    return !entidade.isNull() && idEntidade.toDouble() == entidade.toDouble();
}

void TEntidade::adicionarTag(const QString &variavel, const QVariant &valor)
{
    auto t = std::make_shared<TTag>();
    t->variavel = variavel;
    t->valor = valor;
    ListaTags.push_back(std::move(t));
}

void TEntidade::adicionarTag(std::shared_ptr<TTag> tag)
{
    // A null tag is dropped because tag() dereferences each entry unchecked.
    if (tag)
        ListaTags.push_back(std::move(tag));
}

// With duplicate names the first wins. The list keeps ownership of the result.
TTag *TEntidade::tag(const QString &variavel) const
{
    for (const auto &t : ListaTags)
        if (t->variavel.compare(variavel, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

// Starts with an entity because gravaNotificacoes dereferences it unchecked.
TNotificacoes::TNotificacoes() : Entidade(std::make_shared<TEntidade>()) {}

TNotificacoes::~TNotificacoes() = default;
