// The routines of the unified mapping form that its import save calls: the CFOP direction, the
// purchase-order checks and the save-time cost distribution.
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <stdexcept>

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::VerificaCFOPOperacao()
{
    throw std::logic_error("VerificaCFOPOperacao: não construído");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::verificaOrdemCompraDireta()
{
    ordemCompraDireta = 0;
}

bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CategoriaExigeOrdemCompra(double)
{
    return false;
}

bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExisteBOPedidoCartao(double)
{
    return false;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoOrdemCompra() {}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoMultiCTe() {}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DistribuiCustoFrete() {}
