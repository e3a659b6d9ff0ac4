#pragma once

// Every room of the header editor in one class: both forms inherit it, so a room added here is
// the unified and the classic header's at once (what the classic one does not run yet, its policy
// says).

#include <invoice/header/attachments/attachmentsroom.h>
#include <invoice/header/category/categoryroom.h>
#include <invoice/header/close/closeroom.h>
#include <invoice/header/contracts/contractsroom.h>
#include <invoice/header/display/displayroom.h>
#include <invoice/header/distribution/distributionroom.h>
#include <invoice/header/divergences/divergencesroom.h>
#include <invoice/header/equipment/equipmenthistoryroom.h>
#include <invoice/header/freight/freightroom.h>
#include <invoice/header/invoices/importinvoicesroom.h>
#include <invoice/header/items/itemsroom.h>
#include <invoice/header/nature/natureroom.h>
#include <invoice/header/orders/ordersroom.h>
#include <invoice/header/parties/partiesroom.h>
#include <invoice/header/payables/payablesroom.h>
#include <invoice/header/protocol/protocolroom.h>
#include <invoice/header/related/relateddocumentsroom.h>
#include <invoice/header/returns/returnreportsroom.h>
#include <invoice/header/taxation/taxationroom.h>
#include <invoice/header/taxauthority/taxauthorityroom.h>
#include <invoice/header/totals/totalsroom.h>

namespace header {

class HeaderRooms : public PartiesRoom,
                    public CategoryRoom,
                    public TotalsRoom,
                    public TaxationRoom,
                    public TaxAuthorityRoom,
                    public ProtocolRoom,
                    public DisplayRoom,
                    public CloseRoom,
                    public ItemsRoom,
                    public PayablesRoom,
                    public DistributionRoom,
                    public DivergencesRoom,
                    public OrdersRoom,
                    public NatureRoom,
                    public RelatedDocumentsRoom,
                    public ContractsRoom,
                    public ReturnReportsRoom,
                    public EquipmentHistoryRoom,
                    public FreightRoom,
                    public ImportInvoicesRoom,
                    public AttachmentsRoom
{
};

} // namespace header
