#pragma once

// The unified header editor of an incoming document: every control bound to the browse's row,
// the child datasets, the sub-forms it creates, what it does each time it is shown, the close,
// and the display states by situation with the main tab change.

#include <invoice/header/category/categoryroom.h>
#include <invoice/header/close/closeroom.h>
#include <invoice/header/context/browseboundcontext.h>
#include <invoice/header/context/headerbase.h>
#include <invoice/header/display/displayroom.h>
#include <invoice/header/distribution/distributionroom.h>
#include <invoice/header/divergences/divergencesroom.h>
#include <invoice/header/contracts/contractsroom.h>
#include <invoice/header/items/itemsroom.h>
#include <invoice/header/parties/partiesroom.h>
#include <invoice/header/payables/payablesroom.h>
#include <invoice/header/protocol/protocolroom.h>
#include <invoice/header/taxation/taxationroom.h>
#include <invoice/header/taxauthority/taxauthorityroom.h>
#include <invoice/header/totals/totalsroom.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/ui/dialogs.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace browse {
class BrowseContext;
}
namespace db {
class DataSource;
class Field;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class CheckBox;
class Clock;
class ComboBox;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
class Edit;
class GridBandedTableView;
struct GridCellStyle;
class GridColumn;
class GridTableView;
class GroupBox;
class Image;
class Label;
class MenuItem;
class PageControl;
class PopupMenu;
class Panel;
class SpeedButton;
class TabSheet;
class Timer;
} // namespace ui

namespace report {
class Report;
}
namespace header {
class TituloPagarHost;
class SubFormSet;
} // namespace header

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2,
                                     public virtual header::HeaderBase,
                                     public header::PartiesRoom,
                                     public header::CategoryRoom,
                                     public header::TotalsRoom,
                                     public header::TaxationRoom,
                                     public header::TaxAuthorityRoom,
                                     public header::ProtocolRoom,
                                     public header::DisplayRoom,
                                     public header::CloseRoom,
                                     public header::ItemsRoom,
                                     public header::PayablesRoom,
                                     public header::DistributionRoom,
                                     public header::DivergencesRoom,
                                     public header::ContractsRoom,
                                     public header::BrowseBoundContext
{
    Q_OBJECT

public:
    /// The controls bind to the browse's `DS_Nota_Entrada`; the header reads the browse only
    /// through browse.
    TF_Nota_Entrada_Detalhe_Novo(QWidget *owner, browse::BrowseContext &browse);
    ~TF_Nota_Entrada_Detalhe_Novo() override;

    void FormCreate();
    void FormShow();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    void FormDestroy();

    /// The totals panel's events and the import-invoice expenses' footer.
    void wireTotais();

    /// The framework's save of the row; a row holding a move into "F" that the close or the
    /// discharge did not save gets its stored situation back first.
    void Grava() override
    {
        devolveSituacaoGravada();
        TF_DetailGrid2::Grava();
    }

public:
    // header::HeaderContext
    ui::Form *headerForm() override { return this; }
    const header::GenerationPolicy &policy() const override;
    ui::DBEdit *noteDiscountEdit() override { return DBEdit8; }
    bool itemsTabVisible() override;
    void gravaDocumento() override;
    void reabreItens() override;

    /// The forms created by FormCreate (null before it and after FormDestroy).
    header::SubFormSet *subForms() const override { return m_subForms.get(); }

private:
    void buildToolBar();
    void buildTopLeft();
    void buildTopRight();
    void buildItensTab();
    void buildImpostosTab();
    void buildFreteTab();
    void buildCustoTab();
    void buildOtherTabs();
    void buildConferenciaTab();
    void buildLowerPageControl();
    void buildBottom();
    void createDataSets();
    void wirePartes();
    void wireCategoria();
    void wireTributacaoTab();
    void wireSefaz();

    std::unique_ptr<header::SubFormSet> m_subForms;
};

extern TF_Nota_Entrada_Detalhe_Novo *F_Nota_Entrada_Detalhe_Novo;
