/*
 * Exercises the ui controls on a form created anew for each test, checking class names, text and
 * value conversion, events, layout and colours. Tests about keys, mouse or focus first show and
 * activate the form, then drive it with helpers such as typeInto, focus and click, so the controls
 * get events as from a user. Event handlers append to a list or counter, and the test compares the
 * whole record at the end, which catches surplus events as well as absent ones.
 */
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/ui/bevel.h>
#include <platform/ui/button.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/defaultfont.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/listbox.h>
#include <platform/ui/maskedit.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/stylerepository.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/timer.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/vclclass.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace ui::test;

namespace {

class ControlsTest : public ScreenTest
{
protected:
    // The fixture is constructed again for each test, so no control or handler carries over.
    // Controls are created with this form as their owner and go away with it, which is why the
    // tests never delete them.
    std::unique_ptr<ui::Form> form =
        std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Controls"));
};

TEST_F(ControlsTest, EveryComponentReportsTheOriginalClass)
{
    // Made ahead of the table because the tab sheet needs its page control and the menu item comes
    // from its menu.
    auto *pages = new ui::PageControl(form.get(), QStringLiteral("PageControl1"));
    auto *menu = new ui::PopupMenu(form.get(), QStringLiteral("PopupMenu1"));
    const std::pair<QObject *, const char *> cases[] = {
        {form.get(), "TForm"},
        {new ui::SpeedButton(form.get()), "TSpeedButton"},
        {new ui::Button(form.get()), "TButton"},
        {new ui::ToolButton(form.get()), "TToolButton"},
        {new ui::ToolBar(form.get()), "TToolBar"},
        {new ui::Label(form.get()), "TLabel"},
        {new ui::Panel(form.get()), "TPanel"},
        {new ui::Bevel(form.get()), "TBevel"},
        {new ui::GroupBox(form.get()), "TGroupBox"},
        {new ui::RadioGroup(form.get()), "TRadioGroup"},
        {new ui::CheckBox(form.get()), "TCheckBox"},
        {new ui::Edit(form.get()), "TEdit"},
        {new ui::MaskEdit(form.get()), "TMaskEdit"},
        {new ui::Memo(form.get()), "TMemo"},
        {new ui::RichEdit(form.get()), "TRichEdit"},
        {new ui::ComboBox(form.get()), "TComboBox"},
        {new ui::ListBox(form.get()), "TListBox"},
        {new ui::DateEdit(form.get()), "TcxDateEdit"},
        {new ui::CalcEdit(form.get()), "TcxCalcEdit"},
        {new ui::CurrencyEdit(form.get()), "TcxCurrencyEdit"},
        {pages, "TPageControl"},
        {new ui::TabSheet(pages), "TTabSheet"},
        {menu, "TPopupMenu"},
        {menu->addItem(QStringLiteral("Item1"), QStringLiteral("Item")), "TMenuItem"},
        {new ui::Timer(form.get()), "TTimer"},
    };
    for (const auto &[object, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ui::vclClassName(object).toStdString(), name);
    }
}

TEST_F(ControlsTest, AClassNameGoesWithItsObject)
{
    // A component's own class replaces the one its base set, control or not.
    auto *edit = new ui::Edit(form.get());
    // The constructor has already given the edit a class name; this call must override it for this
    // one object, while the ancestor check below must still reach TCustomEdit.
    ui::setVclClass(edit, "TNumEdit");
    auto *timer = new ui::Timer(form.get());
    ui::setVclClass(timer, "TTimerDoSistema");
    EXPECT_EQ(ui::vclClassName(edit).toStdString(), "TNumEdit");
    EXPECT_EQ(ui::vclClassName(timer).toStdString(), "TTimerDoSistema");
    EXPECT_TRUE(ui::inheritsVcl(edit, "TCustomEdit"));

    // An object made where a component was destroyed has no class of its own.
    static_assert(sizeof(QWidget) <= sizeof(ui::Edit) && sizeof(QObject) <= sizeof(ui::Timer));
    // Storage on the stack lets the test destroy a component and build a plain Qt object at the
    // very same address. A class name remembered by address alone would then be reported for the
    // wrong object.
    alignas(ui::Edit) unsigned char lugarDoEdit[sizeof(ui::Edit)];
    auto *antigo = new (lugarDoEdit) ui::Edit(form.get());
    antigo->~Edit();
    auto *widget = new (lugarDoEdit) QWidget(form.get());
    EXPECT_TRUE(ui::vclClassName(widget).isEmpty());
    EXPECT_FALSE(ui::inheritsVcl(widget, "TWinControl"));
    // Destroyed by hand, since the memory did not come from the heap. The destructor also takes
    // the widget off the form's list of children, so the form will not try to delete it later.
    widget->~QWidget();
    alignas(ui::Timer) unsigned char lugarDoTimer[sizeof(ui::Timer)];
    // The same exchange for a component that is not a widget, as the name has to be forgotten on
    // that path too.
    auto *velho = new (lugarDoTimer) ui::Timer(form.get());
    velho->~Timer();
    auto *objeto = new (lugarDoTimer) QObject(form.get());
    EXPECT_TRUE(ui::vclClassName(objeto).isEmpty());
    objeto->~QObject();
}

TEST_F(ControlsTest, KindsFollowTheOriginalInheritance)
{
    struct Case
    {
        const char *className;
        const char *ancestor;
        bool inherits;
    };
    // The false rows matter as much as the true ones: the relation runs only from descendant to
    // ancestor, so TDBEdit is a TCustomEdit but TEdit is not a TDBEdit, and a speed button has no
    // TWinControl above it.
    const Case cases[] = {
        {"TDBEdit", "TCustomEdit", true}, // a data-aware edit is an edit
        {"TMaskEdit", "TCustomEdit", true},
        {"TDBMemo", "TCustomMemo", true},
        {"TMemo", "TCustomEdit", true},
        {"TDBCheckBox", "TCustomCheckBox", true},
        {"TcxDBDateEdit", "TcxDateEdit", true},
        {"TcxDateEdit", "TCustomEdit", false}, // editors of the grid pack are not VCL edits
        {"TDBGrid", "TCustomDBGrid", true},
        {"TSpeedButton", "TWinControl", false},
        {"TPanel", "TWinControl", true},
        {"TEdit", "TDBEdit", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.className) + " / " + c.ancestor);
        EXPECT_EQ(ui::vclClassInherits(c.className, c.ancestor), c.inherits);
    }
    // A later control adds its own class to the table.
    ui::registerVclClass("TNumEditTest", "TCustomEdit");
    // Only TCustomEdit was named at registration, so a true answer here shows that the lookup goes
    // on up the chain from the registered parent.
    EXPECT_TRUE(ui::vclClassInherits("TNumEditTest", "TWinControl"));
}

TEST_F(ControlsTest, MaskedEditShowsLiteralsAndGivesTheValueBackPerMask)
{
    // The middle field of the mask decides what text() returns: with 0 the literals are left out,
    // with 1 they are kept. What the box displays, read by editText(), has them either way.
    auto *edit =
        new ui::MaskEdit(form.get(), QStringLiteral("MaskEdit1"), QStringLiteral("00000-000;0;_"));
    showAndActivate(form.get());
    typeInto(edit, QStringLiteral("12345678"));
    EXPECT_EQ(edit->editText().toStdString(), "12345-678");
    EXPECT_EQ(edit->text().toStdString(), "12345678");

    edit->setEditMask(QStringLiteral("00000-000;1;_")); // changed at run time, value kept
    EXPECT_EQ(edit->text().toStdString(), "12345-678");

    edit->setEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
    // The value is given without literals, as the 0 in the mask implies, and the fourteen digits
    // are spread around the dots, slash and dash.
    edit->setText(QStringLiteral("12345678000199"));
    EXPECT_EQ(edit->editText().toStdString(), "12.345.678/0001-99");
    edit->setText(QString());
    // An emptied box must give an empty value, not the literals and blanks that the mask still
    // displays.
    EXPECT_EQ(edit->text().toStdString(), "");
}

TEST_F(ControlsTest, ToolBarLaysVisibleButtonsOutByTag)
{
    auto *bar = new ui::ToolBar(form.get(), QStringLiteral("ToolBar1"));
    QList<ui::SpeedButton *> buttons;
    // Created deliberately out of tag order (8, 0, 5, 1), so that creation order cannot pass for
    // the sorted one.
    for (const auto &[name, tag] :
         {std::pair{"B_Sair", 8}, {"B_Novo", 0}, {"B_Imprimir", 5}, {"B_Altera", 1}}) {
        auto *b = new ui::SpeedButton(bar, QString::fromLatin1(name), QString::fromLatin1(name));
        b->setTag(tag);
        buttons << b;
    }
    buttons[2]->hide(); // B_Imprimir stays hidden
    showAndActivate(form.get());
    bar->arrangeByTag();

    QStringList order;
    // QRect::right() is x + width - 1, so a neighbour without a gap starts at right + 1: a button
    // 30 wide at 0 ends at 29 and the next starts at 30. Starting from -1 requires the first
    // button at x = 0.
    int lastRight = -1;
    for (QWidget *w : bar->buttons()) {
        // A hidden button is still in the list but must take no room, so it is left out of both
        // the order and the gap check.
        if (w->isHidden())
            continue;
        order << w->objectName();
        EXPECT_EQ(w->x(), lastRight + 1) << "no gap before " << w->objectName().toStdString();
        lastRight = w->geometry().right();
    }
    EXPECT_EQ(order.join(QLatin1Char(',')).toStdString(), "B_Novo,B_Altera,B_Sair");
}

// A speed button keeps its caption's measure for the process: after each change it is as large as
// Qt's own tool button given the same, and another button with the same caption finds its size.
TEST_F(ControlsTest, ASpeedButtonMeasuresItsCaptionAsQtsOwnButton)
{
    auto *speed =
        new ui::SpeedButton(form.get(), QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
    // The reference button gets the same auto-raise, style and caption, because each of these can
    // influence the size hint the two are compared by.
    auto *qt = new QToolButton(form.get());
    qt->setAutoRaise(true);
    qt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    qt->setText(QStringLiteral("&Grava"));
    showAndActivate(form.get());
    QFont larger = speed->font();
    // A QFont is sized in points or in pixels, and the unit not in use reads as -1; only the one
    // in use can be enlarged.
    if (larger.pointSize() > 0)
        larger.setPointSize(larger.pointSize() + 6);
    else
        larger.setPixelSize(larger.pixelSize() + 8);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    struct Step
    {
        const char *what;
        // A null pointer leaves the caption alone, while an empty string sets an empty caption;
        // the last step depends on this difference.
        const char *caption; // set through setCaption on the speed button
        // Takes the base class so that the identical call is applied to both buttons.
        std::function<void(QToolButton *)> change;
    };
    // The steps build on each other, so their order counts. Returning to "&Grava" asks for a
    // caption measured before, and the longer caption comes back under the larger font, where its
    // earlier measure no longer fits.
    const Step steps[] = {
        {"as made", nullptr, {}},
        {"a longer caption", "&Gerar Nota Entrada", {}},
        {"the caption back", "&Grava", {}},
        {"a larger font", nullptr, [&](QToolButton *b) { b->setFont(larger); }},
        {"a caption under the larger font", "&Gerar Nota Entrada", {}},
        {"a glyph", nullptr, [&](QToolButton *b) { b->setIcon(QIcon(glyph)); }},
        {"a larger glyph size", nullptr, [](QToolButton *b) { b->setIconSize(QSize(32, 32)); }},
        {"checked", nullptr,
         [](QToolButton *b) {
             // Qt ignores setChecked on a button that is not checkable, so this has to come first.
             b->setCheckable(true);
             b->setChecked(true);
         }},
        {"text under the glyph", nullptr,
         [](QToolButton *b) { b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon); }},
        {"no caption", "", {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // No adjustSize follows setCaption on the speed button: it must resize itself when its
        // caption changes. After the other changes the test asks for the resize.
        if (step.caption) {
            speed->setCaption(QString::fromUtf8(step.caption));
            qt->setText(QString::fromUtf8(step.caption));
        }
        if (step.change) {
            step.change(speed);
            step.change(qt);
            speed->adjustSize();
        }
        qt->adjustSize();
        EXPECT_EQ(speed->sizeHint(), qt->sizeHint());
        EXPECT_EQ(speed->size(), qt->size());
    }
    // The font is set before the caption, so this button needs the size of "&Grava" in the larger
    // font, a pair the first button never had. The reference button is first stripped of its
    // glyph, checked state and text-under style to match.
    auto *other = new ui::SpeedButton(form.get(), QStringLiteral("B_Outro"));
    other->setFont(larger);
    other->setCaption(QStringLiteral("&Grava"));
    qt->setIcon(QIcon());
    qt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    qt->setChecked(false);
    qt->setText(QStringLiteral("&Grava"));
    qt->adjustSize();
    EXPECT_EQ(other->size(), qt->size());
}

TEST_F(ControlsTest, PageControlRunsOnChangeOnlyForTheUsersChoice)
{
    auto *pages = new ui::PageControl(form.get(), QStringLiteral("pgPrincipal"));
    pages->setBounds(0, 0, 300, 200);
    auto *first =
        new ui::TabSheet(pages, QStringLiteral("TabNotas"), QStringLiteral("Notas de Entrada"));
    auto *second =
        new ui::TabSheet(pages, QStringLiteral("TabXml"), QStringLiteral("Importação XML"));
    auto *third = new ui::TabSheet(pages, QStringLiteral("TabMulti"), QStringLiteral("Multi CTe"));
    QStringList changes;
    // Reads the active page inside the handler, so the record also proves that the page has
    // already changed when onChange runs.
    pages->onChange = [&] { changes << pages->activePage()->objectName(); };
    showAndActivate(form.get());

    // A page change, a hidden tab and a disabled page, all made by code: none may reach onChange.
    pages->setActivePage(second);
    third->setTabVisible(false);
    first->setEnabled(false);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(third->tabVisible());

    QTabBar *tabs = pages->tabBar();
    // Disabling the page does not disable its tab, so the click on it still has to bring the page
    // up. The page index serves as the tab index here.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(first->pageIndex()).center());
    EXPECT_EQ(changes.join(QLatin1Char(',')).toStdString(), "TabNotas");
    EXPECT_EQ(pages->activePage(), first);
}

TEST_F(ControlsTest, CheckBoxAndRadioGroupRunOnClickWhenTheValueChanges)
{
    auto *box =
        new ui::CheckBox(form.get(), QStringLiteral("CkbAbertas"), QStringLiteral("* Abertas"));
    auto *group =
        new ui::RadioGroup(form.get(), QStringLiteral("RadioGroup1"), QStringLiteral("Tipo"));
    group->setItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
    // Values run parallel to the items: "S" belongs to the second item, so setting the value
    // selects index 1.
    group->setValues({QStringLiteral("E"), QStringLiteral("S")});
    QStringList clicks;
    // The bool is formatted as 1 or 0, which gives the "box:1" and "box:0" compared below.
    box->onClick = [&] { clicks << QStringLiteral("box:%1").arg(box->isChecked()); };
    group->onClick = [&] { clicks << QStringLiteral("group:") + group->value(); };
    showAndActivate(form.get());

    // Expected trace: setChecked gives box:1, the user's click box:0, the click while read-only
    // nothing, the value S group:S, and choosing index 1 again nothing, as it is already selected.
    box->setChecked(true); // by code, as in the original
    click(box);            // by the user
    box->setReadOnly(true);
    click(box); // ignored
    group->setValue(QStringLiteral("S"));
    group->setItemIndex(1); // same item: no click
    EXPECT_EQ(clicks.join(QLatin1Char(',')).toStdString(), "box:1,box:0,group:S");
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ControlsTest, CalcEditShowsItsFormatOutOfFocusAndThePlainNumberInFocus)
{
    auto *calc = new ui::CalcEdit(form.get(), QStringLiteral("cxValor"));
    auto *other = new ui::Edit(form.get(), QStringLiteral("Edit1"));
    // Moved down so that it does not lie over the calc edit at the form's origin.
    other->move(0, 40);
    calc->setDisplayFormat(QStringLiteral("###,###,##0.00"));
    int changes = 0;
    calc->onChange = [&] { ++changes; };
    showAndActivate(form.get());

    typeInto(calc, QStringLiteral("1234,5"));
    focus(other);
    EXPECT_EQ(calc->value(), 1234.5);
    // The call is qualified with QLineEdit to compare the characters on display, apart from the
    // number that value() returns.
    EXPECT_EQ(calc->QLineEdit::text().toStdString(), "1.234,50");
    focus(calc);
    EXPECT_EQ(calc->QLineEdit::text().toStdString(), "1234,5");
    calc->clear();
    focus(other);
    // An empty box has no value at all, which is different from zero.
    EXPECT_EQ(calc->value(), std::nullopt);
    // One change for the typed number and one for the clearing. The six keystrokes do not count
    // singly, and neither does the switch between formatted and plain text on entering or leaving.
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, DateEditMayBeEmpty)
{
    auto *date = new ui::DateEdit(form.get(), QStringLiteral("DataInicialEd"));
    EXPECT_TRUE(date->isEmpty());
    date->setDate(QDate(2024, 3, 5));
    EXPECT_EQ(date->date(), QDate(2024, 3, 5));
    EXPECT_EQ(date->text().toStdString(), "05/03/2024");
    // A null QDate is the way to empty the box; the text must become empty too, without leftover
    // separators.
    date->setDate(QDate());
    EXPECT_TRUE(date->isEmpty());
    EXPECT_EQ(date->text().toStdString(), "");
}

TEST_F(ControlsTest, DateEditTakesTheDateAsTyped)
{
    auto *date = new ui::DateEdit(form.get(), QStringLiteral("DataInicialEd"));
    auto *other = new ui::Edit(form.get(), QStringLiteral("Edit1"));
    other->move(0, 40);
    showAndActivate(form.get());
    struct Case
    {
        const char *name;
        // The date already in the box when the user enters it; a null one stands for an empty box.
        QDate before;
        QString typed;
        QDate expected; // invalid: no date
        // Kept apart from the expected date because text that makes no valid date stays on
        // display: "31022026" still shows as 31/02/2026 while date() is null.
        const char *shownAfterExit;
    };
    const Case cases[] = {
        {"digits only into an empty box", QDate(), QStringLiteral("17122026"), QDate(2026, 12, 17),
         "17/12/2026"},
        {"with the separators", QDate(), QStringLiteral("17/12/2026"), QDate(2026, 12, 17),
         "17/12/2026"},
        {"over a date: entering selects it", QDate(2026, 2, 5), QStringLiteral("31122026"),
         QDate(2026, 12, 31), "31/12/2026"},
        {"a day the old month lacks", QDate(2026, 2, 5), QStringLiteral("29/02/2024"),
         QDate(2024, 2, 29), "29/02/2024"},
        {"two-digit year", QDate(), QStringLiteral("171226"), QDate(2026, 12, 17), "17/12/2026"},
        {"one-digit day and month", QDate(2026, 2, 5), QStringLiteral("1/2/2026"),
         QDate(2026, 2, 1), "01/02/2026"},
        {"a day that does not exist", QDate(2026, 2, 5), QStringLiteral("31022026"), QDate(),
         "31/02/2026"},
        {"half a date", QDate(2026, 2, 5), QStringLiteral("1712"), QDate(), "17/12/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Focus goes to the other edit before each case, so that every entry into the date box is
        // a fresh one and its selection on entry is tested again.
        date->setDate(c.before);
        focus(other);
        typeInto(date, c.typed);
        // Compared before and after leaving the box: the date has to be known while the text is
        // being typed, and the exit must neither repair nor drop it.
        EXPECT_EQ(date->date(), c.expected);
        focus(other);
        EXPECT_EQ(date->date(), c.expected);
        EXPECT_EQ(date->text().toStdString(), c.shownAfterExit);
    }

    // Tab into it, select all by hand and retype: the same.
    date->setDate(QDate(2024, 3, 5));
    focus(other);
    pressKey(other, Qt::Key_Tab);
    // Stops the test if Tab went elsewhere, since the point is that arriving by keyboard selects
    // the old date as well.
    ASSERT_EQ(QApplication::focusWidget(), date);
    QTest::keyClicks(date, QStringLiteral("01012025"));
    EXPECT_EQ(date->date(), QDate(2025, 1, 1));
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("02/01/2025"));
    EXPECT_EQ(date->date(), QDate(2025, 1, 2));
}

TEST_F(ControlsTest, DateEditClosesUpOnceForEachCalendarThatDroppedDown)
{
    auto *date = new ui::DateEdit(form.get(), QStringLiteral("cxDataInicial"));
    QList<QDate> closeUps;
    // Stores the date as it is at the moment of closing, so the list shows both how often the
    // event ran and what it could read.
    date->onCloseUp = [&] { closeUps << date->date(); };
    showAndActivate(form.get());
    focus(date);

    form->hide(); // the box hides with its window: no calendar was open
    showAndActivate(form.get());
    focus(date);
    date->chooseInCalendar(QDate(2026, 1, 2)); // by code, nothing dropped down
    EXPECT_TRUE(closeUps.isEmpty());

    pressKey(date, Qt::Key_Down, Qt::AltModifier);
    // Asserted rather than expected because the next lines dereference the calendar.
    ASSERT_TRUE(date->calendar() && date->calendar()->isVisible());
    QTest::keyClick(date->calendar(), Qt::Key_Escape); // closed without a choice
    EXPECT_FALSE(date->calendar()->isVisible());
    date->showCalendar();
    date->chooseInCalendar(QDate(2026, 7, 1));
    EXPECT_FALSE(date->calendar()->isVisible());
    // The first entry comes from the Escape: closing without a choice still runs the event, and
    // the box holds 2 January, set by code earlier. The second comes from the choice of 1 July.
    EXPECT_EQ(closeUps, (QList<QDate>{QDate(2026, 1, 2), QDate(2026, 7, 1)}));
}

TEST_F(ControlsTest, ColoursAndReadOnlyAreSetAtRunTime)
{
    auto *edit = new ui::Edit(form.get(), QStringLiteral("DBEdit5"));
    EXPECT_EQ(edit->color(), ui::clWindow);
    edit->setReadOnly(true);
    edit->setTabStop(false);
    edit->setColor(ui::clMenu);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(edit->tabStop());
    auto *label = new ui::Label(form.get(), QStringLiteral("lbEmitente"));
    // value() throws if the name is unknown, so a failed lookup ends the test here instead of
    // passing on a wrong colour.
    label->setFontColor(ui::vclColorFromName(QStringLiteral("clRed")).value());
    showAndActivate(form.get());
    // The palettes are compared only after the form is shown; the getters above answer without
    // that.
    EXPECT_EQ(edit->palette().color(QPalette::Base), ui::colorFromVcl(ui::clMenu));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The rules colour the controls of an editor that is not on screen: the controls answer with the
// colours at once and show them once on screen or rendered, however they were hidden.
TEST_F(ControlsTest, ColoursGivenOffScreenAreThereOnScreen)
{
    // What keeps the controls off screen while they are coloured: the form was never shown, it was
    // shown and hidden again, their page is not the active one, or they are hidden themselves.
    enum class Hidden { Form, FormAgain, Page, Control };
    struct Case
    {
        const char *name;
        Hidden hidden;
        bool grabbedHidden; // rendered without being shown
    };
    const Case cases[] = {
        {"form not shown, then shown", Hidden::Form, false},
        {"form not shown, rendered", Hidden::Form, true},
        {"form shown and hidden again, rendered", Hidden::FormAgain, true},
        {"page not active, then active", Hidden::Page, false},
        {"controls hidden on a shown form, then shown", Hidden::Control, false},
    };
    const int window = 0xAEFFFF;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own form, because having been shown once is itself one of the
        // conditions under test.
        ui::Form f(nullptr, QStringLiteral("F_Cores"));
        f.resize(300, 200);
        auto *pages = new ui::PageControl(&f, QStringLiteral("PageControl1"));
        pages->setGeometry(0, 0, 300, 200);
        auto *first = new ui::TabSheet(pages, QStringLiteral("TabUm"), QStringLiteral("Um"));
        auto *second = new ui::TabSheet(pages, QStringLiteral("TabDois"), QStringLiteral("Dois"));
        // Only the page case places the controls on the second sheet, which stays in the
        // background because the first is made active below.
        QWidget *host = c.hidden == Hidden::Page ? second : first;
        auto *panel = new ui::Panel(host, QStringLiteral("Panel1"));
        panel->setGeometry(10, 10, 120, 60);
        auto *edit = new ui::Edit(host, QStringLiteral("Edit1"));
        edit->setGeometry(150, 10, 100, 24);
        auto *label = new ui::Label(host, QStringLiteral("Label1"), QStringLiteral("Total"));
        label->setGeometry(150, 50, 100, 20);
        const QList<QWidget *> controls{panel, edit, label};
        pages->setActivePage(first);
        if (c.hidden != Hidden::Form)
            showAndActivate(&f);
        if (c.hidden == Hidden::FormAgain)
            f.hide();
        if (c.hidden == Hidden::Control)
            for (QWidget *w : controls)
                w->hide();
        // toggled as a run of rules toggles them: the last colour stands
        panel->setColor(ui::clRed);
        panel->setColor(ui::clYellow);
        edit->setColor(window);
        edit->setColor(ui::clMenu);
        edit->setColor(window);
        label->setFontColor(ui::clGreen);
        label->setFontColor(ui::clNavy);
        // Checked before anything is shown or rendered: the getters must already answer with the
        // last colour given.
        EXPECT_EQ(panel->color(), ui::clYellow);
        EXPECT_EQ(edit->color(), window);
        EXPECT_EQ(label->fontColor(), ui::clNavy);
        // Undoes exactly the kind of hiding the case set up. The rendered cases skip this and go
        // straight to grab(), which paints a widget without showing it.
        if (!c.grabbedHidden) {
            if (c.hidden == Hidden::Form)
                showAndActivate(&f);
            if (c.hidden == Hidden::Page)
                pages->setActivePage(second);
            if (c.hidden == Hidden::Control)
                for (QWidget *w : controls)
                    w->show();
            ASSERT_TRUE(edit->isVisible());
        }
        const QImage image = f.grab().toImage();
        // Maps the control's centre into the form's coordinates, since the image covers the whole
        // form. The label is judged by its palette alone, as its centre may fall on a letter or
        // between two.
        auto pixelOf = [&](QWidget *w) {
            return image.pixelColor(w->mapTo(&f, w->rect().center()));
        };
        EXPECT_EQ(pixelOf(panel), ui::colorFromVcl(ui::clYellow));
        EXPECT_EQ(pixelOf(edit), ui::colorFromVcl(window));
        EXPECT_EQ(panel->palette().color(QPalette::Window), ui::colorFromVcl(ui::clYellow));
        EXPECT_EQ(edit->palette().color(QPalette::Base), ui::colorFromVcl(window));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), ui::colorFromVcl(ui::clNavy));
    }
}

TEST_F(ControlsTest, RichEditKeepsEachLinesColour)
{
    auto *log = new ui::RichEdit(form.get(), QStringLiteral("RichEdit1"));
    log->addLine(QStringLiteral("ok"), ui::clGreen);
    log->addLine(QStringLiteral("falhou"), ui::clRed, true);
    EXPECT_EQ(log->lines().join(QLatin1Char('|')).toStdString(), "ok|falhou");
    // Blocks count from zero, so this is the second line, "falhou".
    QTextCursor cursor(log->document()->findBlockByNumber(1));
    // charFormat() describes the character before the cursor; at the very start of the line it
    // would not yet reflect the line's first letter.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(ControlsTest, StyleSheetsCarryTheSharedGridColours)
{
    // Created without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<ui::StyleRepository> repository(ui::StyleRepository::createMain(nullptr));
    using E = ui::StyleSheet::Element;
    const ui::StyleSheet *table = repository->styleSheet(QStringLiteral("Default"));
    const ui::StyleSheet *banded = repository->styleSheet(QStringLiteral("Default2"));
    ASSERT_TRUE(table && banded);
    EXPECT_EQ(repository->objectName().toStdString(), "Main_StyleRepository");
    EXPECT_EQ(table->style(E::Selection)->color, ui::colorFromVcl(6956042));
    EXPECT_EQ(table->style(E::Selection)->textColor, QColor(Qt::white));
    // Rows 0 and 1 stand for the two alternating row colours.
    EXPECT_EQ(table->rowStyle(0).color, ui::colorFromVcl(15593713));
    EXPECT_EQ(table->rowStyle(1).color, QColor(Qt::white));
    EXPECT_EQ(table->style(E::Group)->color, ui::colorFromVcl(ui::clGray));
    EXPECT_EQ(*table->style(E::Header)->font, ui::defaultFont()) << "the screens' face";
    // Only the banded sheet has a band header style; the plain one has to say so through hasStyle
    // rather than offer a default.
    EXPECT_FALSE(table->hasStyle(E::BandHeader));
    EXPECT_EQ(banded->style(E::BandHeader)->color, ui::colorFromVcl(13160660));
    ASSERT_NE(repository->styleSheet(QStringLiteral("SubGrid")), nullptr)
        << "the detail views' sheet";
    EXPECT_FALSE(repository->styleSheet(QStringLiteral("SubGrid"))->hasStyle(E::BandHeader));
}

} // namespace
