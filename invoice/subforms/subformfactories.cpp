#include "subformfactories.h"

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

/// The form is created with no owner into its global instance.
template <typename T> void registerForm(header::SubForm which, T *&global)
{
    header::registerSubFormFactory(
        which, [&global](header::HeaderContext &context) -> header::SubFormServices * {
            global = ui::createForm<T>(context, nullptr);
            return global;
        });
}

} // namespace

void registerSubForms()
{
    using header::SubForm;
    registerForm(SubForm::Frete, F_Nota_Entrada_Frete_Novo);
    registerForm(SubForm::Ordem, F_Nota_Entrada_Detalhe_Ordem_Novo);
    registerForm(SubForm::OutraTributacao, F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo);
    registerForm(SubForm::Divergencia, F_Consulta_Divergencia_Detalhe_Novo);
    registerForm(SubForm::Custo, F_Nota_Entrada_Detalhe_Custo_Novo);
    registerForm(SubForm::HistoricoEquipamento, F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo);
    registerForm(SubForm::Tributacao, F_Nota_Entrada_Detalhe_Tributacao_Novo);
    registerForm(SubForm::Documentos, F_Nota_Entrada_Detalhe_Documentos_Novo);
    registerForm(SubForm::Anexos, F_Nota_Entrada_Detalhe_Anexos_Novo);
    registerConsultaDivergenciaBaixar();
    registerTituloAdiantamento();
    registerTituloAdiantamentoV3();
    registerHistoricoOrdem();
    registerDocumentoReferenciado();
}

} // namespace subforms
