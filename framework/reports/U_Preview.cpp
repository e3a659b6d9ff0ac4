/*
 * Shows a rendered report in a modal window with paging, zoom and printing. Execute renders the
 * report into the viewer before the window opens, and printing later uses that same document
 * without rendering again. The viewer holds the current page: buttons and keys ask it to move, and
 * its signals bring the page number and status text back to the controls. The page number box also
 * serves as the keyboard centre, turning arrow and paging keys into viewer movements.
 */
#include <framework/reports/U_Preview.h>

#include <framework/forms/NumEdit.h>

#include <platform/report/previewview.h>
#include <platform/report/printer.h>
#include <platform/report/report.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/waitcursor.h>

#include <QVBoxLayout>

TF_Preview *F_Preview = nullptr;

namespace {

// The order matters to AdrockComboBox1Change: the first three entries are matched by position, and
// everything after them must be a whole number followed by one percent sign. New percentages can
// be added at the end without touching that method.
const QStringList zoomChoices = {QStringLiteral("Largura da Página"),
                                 QStringLiteral("Página Inteira"),
                                 QStringLiteral("Tamanho Normal"),
                                 QStringLiteral("10%"),
                                 QStringLiteral("25%"),
                                 QStringLiteral("50%"),
                                 QStringLiteral("75%"),
                                 QStringLiteral("100%"),
                                 QStringLiteral("150%")};

} // namespace

TF_Preview::TF_Preview(QWidget *owner) : ui::Form(owner, QStringLiteral("F_Preview"))
{
    setCaption(QStringLiteral("Visualização"));
    setMaximized(true);
    resize(1024, 720);

    ToolBar1 = new ui::ToolBar(this, QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    B_Sair = new ui::SpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    B_Sair->setHint(QStringLiteral("Fechar a janela"));
    B_Imprime =
        new ui::SpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"));
    B_Imprime->setHint(QStringLiteral("Imprimir o relatório"));
    ToolButton1 = new ui::ToolButton(ToolBar1, QStringLiteral("ToolButton1"));
    Label1 = new ui::Label(ToolBar1, QStringLiteral("Label1"), QStringLiteral("Paginação"));
    SpeedButton3 =
        new ui::SpeedButton(ToolBar1, QStringLiteral("SpeedButton3"), QStringLiteral("|<"));
    SpeedButton3->setHint(QStringLiteral("Primeira página"));
    SpeedButton4 =
        new ui::SpeedButton(ToolBar1, QStringLiteral("SpeedButton4"), QStringLiteral("<"));
    SpeedButton4->setHint(QStringLiteral("Página anterior"));
    SpeedButton5 =
        new ui::SpeedButton(ToolBar1, QStringLiteral("SpeedButton5"), QStringLiteral(">"));
    SpeedButton5->setHint(QStringLiteral("Próxima página"));
    SpeedButton6 =
        new ui::SpeedButton(ToolBar1, QStringLiteral("SpeedButton6"), QStringLiteral(">|"));
    SpeedButton6->setHint(QStringLiteral("Última página"));
    NumEdit1 = new TNumEdit(ToolBar1, QStringLiteral("NumEdit1"));
    NumEdit1->setHint(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(60);
    Label2 = new ui::Label(ToolBar1, QStringLiteral("Label2"), QStringLiteral("Zoom"));
    AdrockComboBox1 = new ui::ComboBox(ToolBar1, QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setHint(QStringLiteral("Zoom"));
    AdrockComboBox1->setItems(zoomChoices);
    AdrockComboBox1->setFixedWidth(140);

    ppViewer1 = new report::PreviewView(this, QStringLiteral("ppViewer1"));

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(22);
    L_Status = new ui::Label(Panel1, QStringLiteral("L_Status"));
    auto *statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    // The stretch factor gives the viewer the spare height, while the toolbar and the status panel
    // keep their fixed heights.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    Irparapgina1 =
        PopupMenu1->addItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                            QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                                QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"),
                                QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);

    onShow = [this] { FormShow(); };
    B_Imprime->onClick = [this] { B_ImprimeClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    NumEdit1->onEnter = [this] { NumEdit1Enter(); };
    NumEdit1->onExit = [this] { NumEdit1Exit(); };
    NumEdit1->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers m) {
        NumEdit1KeyDown(key, m);
    };
    AdrockComboBox1->onChange = [this] { AdrockComboBox1Change(); };
    Imprime1->onClick = [this] { Imprime1Click(); };
    Irparapgina1->onClick = [this] { Irparapgina1Click(); };
    Zoom1->onClick = [this] { Zoom1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
    connect(ppViewer1, &report::PreviewView::statusChanged, this,
            [this] { ppViewer1StatusChange(); });
    // This is how page moves made by buttons or keys reach the number box, so the navigation
    // methods need not update it themselves.
    connect(ppViewer1, &report::PreviewView::pageChanged, this, [this] { ppViewer1PageChange(); });
}

// The document must be in the viewer before showModal, which returns only when the window closes.
// If rendering throws, the window never opens. The inner block ends the wait cursor before the
// user gets control.
void TF_Preview::Execute(report::Report *Report)
{
    m_report = Report;
    {
        ui::WaitCursor wait;
        ppViewer1->setDocument(Report->render());
    }
    showModal();
}

// Every show starts again at page width. The combo box index and the viewer's mode are set as a
// pair so that the box names the zoom really in use.
void TF_Preview::FormShow()
{
    Executed = false;
    AdrockComboBox1->setItemIndex(0);
    ppViewer1->setZoomMode(report::ZoomMode::PageWidth);
}

void TF_Preview::B_ImprimeClick()
{
    // With an empty document there is nothing to print, so the print dialog does not appear.
    if (ppViewer1->document().isEmpty())
        return;
    // No value means the dialog gave no number of copies, and nothing is sent to the printer.
    const std::optional<int> copies = ui::dialogs().print(1);
    if (!copies)
        return;
    ui::WaitCursor wait;
    report::printer().print(ppViewer1->document(), *copies);
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setCaption(ppViewer1->statusText());
}

void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->setValue(ppViewer1->currentPage());
}

void TF_Preview::NumEdit1Enter()
{
    // The viewer holds every page from Execute on; page numbers exist from here.
    if (!Executed)
        Executed = true;
}

void TF_Preview::NumEdit1Exit()
{
    // The conversion to int drops any fraction, and the viewer decides which page a number out of
    // range leads to. That is why the box is refilled from the viewer afterwards: with 5 pages,
    // typing 9 leaves 5 in the box.
    ppViewer1->gotoPage(int(NumEdit1->Value()));
    // A number past the last page lands on the last one: show where we are.
    NumEdit1->setValue(ppViewer1->currentPage());
}

// Runs while the page number box has the focus, so the report can be read with the keyboard
// without leaving it. Keys not listed here cause no viewer action.
void TF_Preview::NumEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The comparison is exact: Ctrl with End goes to the last page, but Ctrl and Shift with End
    // only scrolls to the bottom of the current one.
    const bool ctrlAlone = Shift == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does the same as leaving the box: go to the typed page, then show the page
        // reached.
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        // Paging up scrolls inside the page until its top is reached, then moves to the end of the
        // page before, so reading backwards is continuous. At the top of page 3 it goes to the
        // bottom of page 2; at the top of page 1 nothing happens.
        if (ppViewer1->isAtTop()) {
            if (ppViewer1->currentPage() > 1) {
                ppViewer1->priorPage();
                ppViewer1->scrollToBottom();
            }
        } else {
            ppViewer1->scrollSteps(0, -10);
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of paging up: from the bottom of page 2 it goes to the top of page 3, and at
        // the bottom of the last page it stays put.
        if (ppViewer1->isAtBottom()) {
            if (ppViewer1->currentPage() < ppViewer1->pageCount()) {
                ppViewer1->nextPage();
                ppViewer1->scrollToTop();
            }
        } else {
            ppViewer1->scrollSteps(0, 10);
        }
        break;
    case Qt::Key_End:
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            ppViewer1->scrollToBottom();
        break;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            ppViewer1->scrollToTop();
        break;
    case Qt::Key_Left:
        ppViewer1->scrollSteps(-1, 0);
        break;
    case Qt::Key_Right:
        ppViewer1->scrollSteps(1, 0);
        break;
    case Qt::Key_Up:
        ppViewer1->scrollSteps(0, -1);
        break;
    case Qt::Key_Down:
        ppViewer1->scrollSteps(0, 1);
        break;
    default:
        break;
    }
}

void TF_Preview::AdrockComboBox1Change()
{
    // The index selects the zoom by position in zoomChoices. From 3 on, the text itself is read:
    // index 4 is "25%", chopping one character leaves "25", and the zoom becomes 25. With nothing
    // selected the index is negative and the zoom stays as it was.
    const int i = AdrockComboBox1->itemIndex();
    if (i == 0)
        ppViewer1->setZoomMode(report::ZoomMode::PageWidth);
    else if (i == 1)
        ppViewer1->setZoomMode(report::ZoomMode::WholePage);
    else if (i == 2)
        ppViewer1->setZoomPercent(100);
    else if (i > 2)
        ppViewer1->setZoomPercent(zoomChoices.value(i).chopped(1).toInt());
    // The focus goes back to the page number box, because the arrow and paging keys are handled
    // there and would otherwise act on the combo box.
    NumEdit1->setFocus();
}

void TF_Preview::Imprime1Click()
{
    // The menu item presses the toolbar button instead of printing itself, so menu, shortcut and
    // button share one path.
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click()
{
    // Focus alone is enough: the user types the number, and Enter or leaving the box makes the
    // jump.
    NumEdit1->setFocus();
}

void TF_Preview::Zoom1Click()
{
    AdrockComboBox1->setFocus();
}

void TF_Preview::Sair1Click()
{
    // Closing from the menu or with Escape also runs through the button's handler, so closing
    // logic has one place.
    B_Sair->click();
}
