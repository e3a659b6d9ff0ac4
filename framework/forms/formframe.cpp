/*
 * Assembles the parts shared by the base forms: the tool-bar frame, its buttons and dividers, the
 * close command, the window border and the centring on screen. The larger builders call the
 * smaller ones and return plain structs of pointers, which the caller copies into its own members.
 * Click handlers are not bound here; that is left to the caller.
 */
#include <framework/forms/formframe.h>

#include <platform/ui/bevel.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/vclcolor.h>

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QScreen>

namespace framework {

namespace {

// Event filter that centres a form at its first show, when the frame size can be read. It is a
// child of the form, so it lives exactly as long as the form needs it.
class ScreenCentre : public QObject
{
public:
    explicit ScreenCentre(ui::Form *form) : QObject(form), m_form(form)
    {
        setObjectName(QStringLiteral("ScreenCentre"));
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_placed limits this to the first show: a form hidden and shown again stays where the
        // user left it.
        if (watched == m_form && event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            if (QScreen *screen = m_form->screen()) {
                QRect r = m_form->frameGeometry();
                // With an available area of 1920 x 1040 at the origin and a frame of 600 x 400,
                // the centre is (959, 519) and the form moves to (660, 320).
                r.moveCenter(screen->availableGeometry().center());
                m_form->move(r.topLeft());
            }
        }
        // False lets the event go on to the form, which still has to handle its own show.
        return false;
    }

private:
    ui::Form *m_form;
    bool m_placed = false;
};

} // namespace

ToolBarFrame buildToolBarFrame(ui::Form *form, QBoxLayout *layout)
{
    ToolBarFrame f;
    f.Panel_ToolBar = new ui::Panel(form, QStringLiteral("Panel_ToolBar"));
    f.Panel_ToolBar->setColor(ui::clWhite);
    if (layout) {
        // The lookups' and filters' bar is 30 high, not 33: what they lay out under it keeps
        // its place.
        f.Panel_ToolBar->setFixedHeight(30);
        layout->addWidget(f.Panel_ToolBar);
    } else {
        f.Panel_ToolBar->setHeight(33);
        f.Panel_ToolBar->setAlign(ui::Align::Top);
    }
    f.Bevel_Panel =
        new ui::Bevel(f.Panel_ToolBar, QStringLiteral("Bevel_Panel"), ui::Bevel::Shape::BottomLine);
    f.Bevel_Panel->setHeight(2);
    f.Bevel_Panel->setAlign(ui::Align::Bottom);
    f.Panel_TopToolBar = new ui::Panel(f.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    f.Panel_TopToolBar->setColor(ui::clWhite);
    f.Panel_TopToolBar->setHeight(3);
    f.Panel_TopToolBar->setAlign(ui::Align::Top);
    // Aligned to the client area, the bar gets what the 2-high bevel and the 3-high spacer leave:
    // 28 of the 33 pixels, or 25 of 30 under a layout.
    f.ToolBar1 = new ui::ToolBar(f.Panel_ToolBar, QStringLiteral("ToolBar1"));
    f.ToolBar1->setColor(ui::clWhite);
    f.ToolBar1->setAlign(ui::Align::Client);
    return f;
}

ToolBarFrame buildGlobalFormFrame(ui::Form *form)
{
    form->setCaption(QStringLiteral("<Inserir um Título>"));
    setBorder(form, Border::Single);
    centreOnScreen(form);
    return buildToolBarFrame(form);
}

OkCancelaFrame buildOkCancelaFrame(ui::Form *form, const QString &caption)
{
    form->setCaption(caption);
    OkCancelaFrame d;
    // The layout has to exist before the frame is built: passing it selects the 30-high panel
    // placed by the layout instead of the docked one.
    d.layout = new QVBoxLayout(form);
    d.layout->setContentsMargins(0, 0, 0, 0);
    d.ToolBar1 = buildToolBarFrame(form, d.layout).ToolBar1;
    d.B_OK = addToolBarButton(d.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), {});
    d.B_Cancela =
        addToolBarButton(d.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {});
    return d;
}

// The button and the menu item are two separate ways to close, and each needs its own handler from
// the caller, as buildSingleForm does. Making PopupMenu3 the form's own menu replaces a menu set
// on the form before.
ExitCommand addExitCommand(ui::Form *form, ui::ToolBar *toolBar, const QString &hint,
                           const QString &menuCaption)
{
    ExitCommand c;
    c.B_Sair = addToolBarButton(toolBar, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), hint);
    c.PopupMenu3 = new ui::PopupMenu(form, QStringLiteral("PopupMenu3"));
    c.Sair1 =
        c.PopupMenu3->addItem(QStringLiteral("Sair1"), menuCaption, QKeySequence(Qt::Key_Escape));
    form->setPopupMenu(c.PopupMenu3);
    return c;
}

ui::SpeedButton *addToolBarButton(ui::ToolBar *toolBar, const QString &name, const QString &caption,
                                  const QString &hint)
{
    auto *b = new ui::SpeedButton(toolBar, name, caption);
    b->setFlat(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    b->setFont(font);
    b->setFontColor(ui::clNavy);
    b->setHint(hint);
    b->setCaption(caption); // sized again with the bold font
    return b;
}

ui::ToolButton *addToolBarDivider(ui::ToolBar *toolBar, const QString &name, bool separator)
{
    return new ui::ToolButton(toolBar, name,
                              separator ? ui::ToolButton::Style::Separator
                                        : ui::ToolButton::Style::Divider);
}

// Replaces the whole set of window flags instead of adding to it, so flags set earlier are lost.
// Call it before the form is shown, because Qt hides a visible widget when its flags change.
void setBorder(ui::Form *form, Border border)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case Border::Single:
        flags |= Qt::MSWindowsFixedSizeDialogHint;
        break;
    // Adds only the maximise icon, then falls through for the flags it shares with Sizeable.
    case Border::SizeableMaximize:
        flags |= Qt::WindowMaximizeButtonHint;
        [[fallthrough]];
    case Border::Sizeable:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
        break;
    }
    form->setWindowFlags(flags);
}

void centreOnScreen(ui::Form *form)
{
    // Not a leak: the form owns the filter as its parent and deletes it.
    new ScreenCentre(form);
}

} // namespace framework
