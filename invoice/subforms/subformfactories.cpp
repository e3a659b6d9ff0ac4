/*
 * Gives the header a factory for each of its child-row editors, choosing between two form classes
 * by the generation in the header's policy. registerForm stores a lambda under a SubForm key. When
 * the header calls it with its context, the lambda builds the form, keeps it in that class's
 * global pointer and returns it as SubFormServices. registerSubForms has to run before the header
 * asks for one of these forms; the calls at its end leave the registration to functions of their
 * own.
 */
#include "subformfactories.h"

#include "classicsubforms.h"

#include <invoice/header/context/generationpolicy.h>

#include "U_Consulta_Divergencia_Baixar.h"
#include "U_Consulta_Divergencia_Detalhe_Novo.h"
#include "U_Nota_Entrada_Detalhe_Anexos_Novo.h"
#include "U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "U_Nota_Entrada_Detalhe_Documentos_Novo.h"
#include "U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "U_Nota_Entrada_Detalhe_OC_Novo.h"
#include "U_Nota_Entrada_Detalhe_Ordem_Novo.h"
#include "U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"
#include "U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"
#include "U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "U_Nota_Entrada_Detalhe_Tributacao_Novo.h"
#include "U_Nota_Entrada_Frete_Novo.h"
#include "U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"

#include <platform/ui/form.h>

namespace subforms {

namespace {

/// The form of the header's generation is created with no owner into its global instance.
template <typename Unified, typename Classic>
void registerForm(header::SubForm which, Unified *&global, Classic *&classicGlobal)
{
    // The lambda outlives this call. Its captures bind to the pointers the parameters refer to, so
    // those must have static lifetime; a local pointer would dangle by the time the factory runs.
    header::registerSubFormFactory(
        which,
        [&global, &classicGlobal](header::HeaderContext &context) -> header::SubFormServices * {
            // The generation is read at each call, not at registration, so one entry serves both
            // kinds of header. Only the pointer of the chosen class is written; the other keeps
            // its value.
            if (context.policy().generation() == browse::Generation::Classic) {
                classicGlobal = ui::createForm<Classic>(context);
                return classicGlobal;
            }
            global = ui::createForm<Unified>(context, nullptr);
            return global;
        });
}

} // namespace

void registerSubForms()
{
    using header::SubForm;
    // Both classes are deduced from the pointer types: the first pointer is built for every
    // generation but Classic, the second for Classic alone.
    registerForm(SubForm::Frete, F_Nota_Entrada_Frete_Novo, F_Nota_Entrada_Frete);
    registerForm(SubForm::Ordem, F_Nota_Entrada_Detalhe_Ordem_Novo, F_Nota_Entrada_Detalhe_Ordem);
    registerForm(SubForm::OutraTributacao, F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo,
                 F_Nota_Entrada_Detalhe_Outra_Tributacao);
    registerForm(SubForm::Divergencia, F_Consulta_Divergencia_Detalhe_Novo,
                 F_Consulta_Divergencia_Detalhe);
    registerForm(SubForm::Custo, F_Nota_Entrada_Detalhe_Custo_Novo, F_Nota_Entrada_Detalhe_Custo);
    registerForm(SubForm::HistoricoEquipamento, F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo,
                 F_Nota_Entrada_Detalhe_Historico_Equipamento);
    registerForm(SubForm::Tributacao, F_Nota_Entrada_Detalhe_Tributacao_Novo,
                 F_Nota_Entrada_Detalhe_Tributacao);
    registerForm(SubForm::Documentos, F_Nota_Entrada_Detalhe_Documentos_Novo,
                 F_Nota_Entrada_Detalhe_Documentos);
    registerForm(SubForm::Anexos, F_Nota_Entrada_Detalhe_Anexos_Novo,
                 F_Nota_Entrada_Detalhe_Anexos);
    registerConsultaDivergenciaBaixar();
    registerTituloAdiantamento();
    registerTituloAdiantamentoV3();
    registerHistoricoOrdem();
    registerDocumentoReferenciado();
}

} // namespace subforms
