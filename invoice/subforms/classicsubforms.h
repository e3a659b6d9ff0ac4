/*
 * Gives each unified editor a second identity through one template, ClassicTwin, which builds the
 * twin, renames it and watches the global pointer of its class. The final classes below supply
 * just the pointer and the object name, and the divergence list also replaces its query text.
 * Construction does not fill the global: whoever creates the form assigns it. Destruction empties
 * it again, so code that tests the pointer does not reach a destroyed form.
 */
#pragma once

// The classic header's child-row editors: each is its unified twin under the classic form's name
// and global instance (the same caption, the data sources found by name on the header that
// creates it, F_Nota_Entrada_Detalhe).

#include "U_Consulta_Divergencia_Detalhe_Novo.h"
#include "U_Nota_Entrada_Detalhe_Anexos_Novo.h"
#include "U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "U_Nota_Entrada_Detalhe_Documentos_Novo.h"
#include "U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "U_Nota_Entrada_Frete_Novo.h"
#include "consultadivergenciasql.h"

#include <platform/db/query.h>

namespace subforms {

/// Twin renamed; the global instance Self is kept in is cleared when that form goes.
template <typename Twin, typename Self> class ClassicTwin : public Twin
{
public:
    // Twin must be constructible from a context and a null owner, its other parameters having
    // defaults. With no owner widget, no Qt parent deletes the form. The type of global is tied to
    // Self, so passing the pointer of another editor does not compile.
    ClassicTwin(header::HeaderContext &context, Self *&global, const char *name)
        : Twin(context, nullptr), m_global(global)
    {
        // The twin's constructor has already set its own name, so the classic one can only be set
        // afterwards, in this body.
        this->setObjectName(QLatin1String(name));
    }
    ~ClassicTwin() override
    {
        // The global may already hold a newer form of the same class, or null. Example: form A is
        // assigned, then form B, then A is destroyed; the pointer names B, the test fails and B
        // stays reachable. The cast brings the Self pointer to this base type so that the two
        // addresses can be compared, and it needs Self to derive from this ClassicTwin.
        if (static_cast<ClassicTwin *>(m_global) == this)
            m_global = nullptr;
    }

private:
    // A reference to the global pointer itself, not a copy of its value, because the assignment
    // comes after construction and the destructor must see it.
    Self *&m_global;
};

} // namespace subforms

// The names are needed before the classes: the extern pointers use them, and each class hands its
// own pointer to its base, so the pointers must be declared ahead of the definitions.
class TF_Nota_Entrada_Frete;
class TF_Nota_Entrada_Detalhe_Ordem;
class TF_Nota_Entrada_Detalhe_Outra_Tributacao;
class TF_Consulta_Divergencia_Detalhe;
class TF_Nota_Entrada_Detalhe_Custo;
class TF_Nota_Entrada_Detalhe_Historico_Equipamento;
class TF_Nota_Entrada_Detalhe_Tributacao;
class TF_Nota_Entrada_Detalhe_Documentos;
class TF_Nota_Entrada_Detalhe_Anexos;

extern TF_Nota_Entrada_Frete *F_Nota_Entrada_Frete;
extern TF_Nota_Entrada_Detalhe_Ordem *F_Nota_Entrada_Detalhe_Ordem;
extern TF_Nota_Entrada_Detalhe_Outra_Tributacao *F_Nota_Entrada_Detalhe_Outra_Tributacao;
extern TF_Consulta_Divergencia_Detalhe *F_Consulta_Divergencia_Detalhe;
extern TF_Nota_Entrada_Detalhe_Custo *F_Nota_Entrada_Detalhe_Custo;
extern TF_Nota_Entrada_Detalhe_Historico_Equipamento *F_Nota_Entrada_Detalhe_Historico_Equipamento;
extern TF_Nota_Entrada_Detalhe_Tributacao *F_Nota_Entrada_Detalhe_Tributacao;
extern TF_Nota_Entrada_Detalhe_Documentos *F_Nota_Entrada_Detalhe_Documentos;
extern TF_Nota_Entrada_Detalhe_Anexos *F_Nota_Entrada_Detalhe_Anexos;

/// "Rateio de Frete".
class TF_Nota_Entrada_Frete final
    : public subforms::ClassicTwin<subforms::FreteEditor, TF_Nota_Entrada_Frete>
{
public:
    // The injected name ClassicTwin stands for the base with its template arguments, so they are
    // not repeated here or in the constructors below.
    explicit TF_Nota_Entrada_Frete(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Frete, "F_Nota_Entrada_Frete")
    {}
};

/// "Detalhes Ordem Compra".
class TF_Nota_Entrada_Detalhe_Ordem final
    : public subforms::ClassicTwin<TF_Nota_Entrada_Detalhe_Ordem_Novo,
                                   TF_Nota_Entrada_Detalhe_Ordem>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Ordem(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Ordem, "F_Nota_Entrada_Detalhe_Ordem")
    {}
};

/// "Detalhes Imposto".
class TF_Nota_Entrada_Detalhe_Outra_Tributacao final
    : public subforms::ClassicTwin<subforms::OutraTributacaoEditor,
                                   TF_Nota_Entrada_Detalhe_Outra_Tributacao>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Outra_Tributacao(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Outra_Tributacao,
                      "F_Nota_Entrada_Detalhe_Outra_Tributacao")
    {}
};

/// "Detalhes Divergências": every divergence of the document, resolved or taken to an item
/// occurrence too.
class TF_Consulta_Divergencia_Detalhe final
    : public subforms::ClassicTwin<TF_Consulta_Divergencia_Detalhe_Novo,
                                   TF_Consulta_Divergencia_Detalhe>
{
public:
    explicit TF_Consulta_Divergencia_Detalhe(header::HeaderContext &context)
        : ClassicTwin(context, F_Consulta_Divergencia_Detalhe, "F_Consulta_Divergencia_Detalhe")
    {
        // The twin's constructor has finished by now, so this text replaces whatever statement it
        // gave Q_Compra. Set any earlier, it could be overwritten.
        Q_Compra->setSql(subforms::sql::divergenciasDoDocumento);
    }
};

/// "Detalhes Distribuição Financeira".
class TF_Nota_Entrada_Detalhe_Custo final
    : public subforms::ClassicTwin<TF_Nota_Entrada_Detalhe_Custo_Novo,
                                   TF_Nota_Entrada_Detalhe_Custo>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Custo(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Custo, "F_Nota_Entrada_Detalhe_Custo")
    {}
};

/// "Detalhes Histórico do Equipamento".
class TF_Nota_Entrada_Detalhe_Historico_Equipamento final
    : public subforms::ClassicTwin<subforms::HistoricoEquipamentoEditor,
                                   TF_Nota_Entrada_Detalhe_Historico_Equipamento>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Historico_Equipamento(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Historico_Equipamento,
                      "F_Nota_Entrada_Detalhe_Historico_Equipamento")
    {}
};

/// "Nota Entrada Tributação Detalhe ".
class TF_Nota_Entrada_Detalhe_Tributacao final
    : public subforms::ClassicTwin<subforms::TributacaoEditor, TF_Nota_Entrada_Detalhe_Tributacao>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Tributacao(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Tributacao,
                      "F_Nota_Entrada_Detalhe_Tributacao")
    {}
};

/// "Detalhes Documentos Relacionados".
class TF_Nota_Entrada_Detalhe_Documentos final
    : public subforms::ClassicTwin<subforms::DocumentosForm, TF_Nota_Entrada_Detalhe_Documentos>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Documentos(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Documentos,
                      "F_Nota_Entrada_Detalhe_Documentos")
    {}
};

/// "Detalhes Anexos".
class TF_Nota_Entrada_Detalhe_Anexos final
    : public subforms::ClassicTwin<subforms::AnexoEditor, TF_Nota_Entrada_Detalhe_Anexos>
{
public:
    explicit TF_Nota_Entrada_Detalhe_Anexos(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_Entrada_Detalhe_Anexos, "F_Nota_Entrada_Detalhe_Anexos")
    {}
};
