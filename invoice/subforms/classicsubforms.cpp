/*
 * Defines the global pointers of the classic editors, null until someone assigns them; the
 * editors' constructors do not, but their destructors set a pointer back to null when it still
 * names the form being destroyed.
 */
#include "classicsubforms.h"

TF_Nota_Entrada_Frete *F_Nota_Entrada_Frete = nullptr;
TF_Nota_Entrada_Detalhe_Ordem *F_Nota_Entrada_Detalhe_Ordem = nullptr;
TF_Nota_Entrada_Detalhe_Outra_Tributacao *F_Nota_Entrada_Detalhe_Outra_Tributacao = nullptr;
TF_Consulta_Divergencia_Detalhe *F_Consulta_Divergencia_Detalhe = nullptr;
TF_Nota_Entrada_Detalhe_Custo *F_Nota_Entrada_Detalhe_Custo = nullptr;
TF_Nota_Entrada_Detalhe_Historico_Equipamento *F_Nota_Entrada_Detalhe_Historico_Equipamento =
    nullptr;
TF_Nota_Entrada_Detalhe_Tributacao *F_Nota_Entrada_Detalhe_Tributacao = nullptr;
TF_Nota_Entrada_Detalhe_Documentos *F_Nota_Entrada_Detalhe_Documentos = nullptr;
TF_Nota_Entrada_Detalhe_Anexos *F_Nota_Entrada_Detalhe_Anexos = nullptr;
