// The destined list's colours and legend, the selection, the export and the manifest history.
#include "U_Nota_Entrada_Novo.h"

void TF_Nota_Entrada_Novo::buildDestinados() {}
void TF_Nota_Entrada_Novo::b_SelecionarTodosClick() {}
void TF_Nota_Entrada_Novo::b_DesmarcarTodosClick() {}
void TF_Nota_Entrada_Novo::b_InverterSelecaoClick() {}
void TF_Nota_Entrada_Novo::view_ImportacaoXmlCheckPropertiesEditValueChanged() {}
void TF_Nota_Entrada_Novo::btnExportaExcelClick() {}
void TF_Nota_Entrada_Novo::cxEditRepository1ButtonItem1PropertiesButtonClick(bool) {}
