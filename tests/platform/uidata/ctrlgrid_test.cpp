// The control grid paints its other rows as look-alikes of the controls on its panel.
#include "uidatatest.h"

#include <platform/ui/combobox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbctrlgrid.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

namespace {

// Builds a grid of three rows whose panel holds several kinds of control, all bound to the
// fixture's dataset. The current row uses the live controls; the other rows use labels with
// pictures of them. The tests compare the two, by text and by pixel.
class CtrlGridLookAlikes : public UiDataTest
{
protected:
    void SetUp() override
    {
        UiDataTest::SetUp();
        grid = new ui::DBCtrlGrid(form.get(), QStringLiteral("Grid"));
        grid->setGeometry(0, 0, 560, 3 * 90);
        grid->setRowCount(3);
        QWidget *panel = grid->panel();
        // A generic lambda because the control classes differ. It returns the exact type, so the
        // caller can go on to set items or values, and it adds the control to the list in creation
        // order, on which the expected text and the index 1 for the check box depend.
        auto bind = [&](auto *c, const char *field, QRect r) {
            c->setDataSource(ds.get());
            c->setDataField(QString::fromLatin1(field));
            c->setGeometry(r);
            controls << c;
            return c;
        };
        caption = new ui::Label(panel, QStringLiteral("L_Nome"), QStringLiteral("Nome:"));
        caption->setGeometry(4, 8, 40, 20);
        bind(new ui::DBEdit(panel, QStringLiteral("E_Nome")), "nome", {50, 6, 180, 24});
        auto *ativo =
            bind(new ui::DBCheckBox(panel, QStringLiteral("C_Ativo"), QStringLiteral("Ativo")),
                 "ativo", {240, 6, 80, 24});
        ativo->setValueChecked(QStringLiteral("S"));
        ativo->setValueUnchecked(QStringLiteral("N"));
        auto *combo =
            bind(new ui::DBComboBox(panel, QStringLiteral("CB_Tipo")), "tipo", {330, 6, 60, 24});
        combo->setItems({QStringLiteral("F"), QStringLiteral("J")});
        auto *tipo =
            bind(new ui::DBRadioGroup(panel, QStringLiteral("RG_Tipo"), QStringLiteral("Tipo")),
                 "tipo", {400, 0, 150, 84});
        tipo->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
        tipo->setValues({QStringLiteral("F"), QStringLiteral("J")});
        // Items and values were set after the binding, so the group has to match the record
        // against them once more.
        tipo->refresh();
        bind(new ui::DBCurrencyEdit(panel, QStringLiteral("E_Valor")), "valor", {50, 40, 120, 24});
        grid->setDataSource(ds.get());
        showForm();
        // The grid itself takes the focus, so no control shows a cursor, a selection or a focus
        // frame that would alter the pictures.
        grid->setFocus();
        QApplication::processEvents();
    }
    // Finds a look-alike by its object name: slot 1 and E_Nome give Grid_Row1_E_Nome. Slots count
    // from 0, and the result is null when that row has none.
    QLabel *lookAlike(int slot, const QWidget *control) const
    {
        return grid->rowPanel(slot)->findChild<QLabel *>(QStringLiteral("Grid_Row%1_").arg(slot) +
                                                         control->objectName());
    }
    // Share of pixels that differ between two pictures of the same size.
    static double difference(const QImage &a, const QImage &b)
    {
        // Pictures of different size count as wholly different, which exceeds every tolerance used
        // here.
        if (a.size() != b.size())
            return 1;
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        // The cast avoids integer division: 40 differing pixels in a picture of 100 by 20 give
        // 0.02, not 0.
        return double(differ) / (a.width() * a.height());
    }

    ui::DBCtrlGrid *grid = nullptr;
    ui::Label *caption = nullptr;
    QList<QWidget *> controls;
};

TEST_F(CtrlGridLookAlikes, OtherRowsShowEachControlWithThatRowsValue)
{
    // Row 2 (slot 1) and row 3 (slot 2) while the first row is current.
    QStringList seen;
    for (int slot : {1, 2}) {
        QStringList row;
        for (QWidget *c : controls) {
            QLabel *l = lookAlike(slot, c);
            // A look-alike that was not found is written into the text as missing, so a single
            // comparison shows the state of all rows and controls.
            row << (l ? c->objectName() + QLatin1Char('=') + l->text()
                      : c->objectName() + QStringLiteral(" missing"));
        }
        seen << row.join(QLatin1Char(' '));
    }
    EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(),
              "E_Nome=FORNECEDOR B C_Ativo=N CB_Tipo=J RG_Tipo=J E_Valor=10,00\n"
              "E_Nome=FORNECEDOR C C_Ativo=S CB_Tipo=F RG_Tipo=F E_Valor=");
    EXPECT_NE(lookAlike(1, caption), nullptr) << "the caption repeats on every row";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CtrlGridLookAlikes, ALookAlikeLooksLikeTheControlShowingThatRow)
{
    // What row 2 looks like from row 1, then the live controls once row 2 is current.
    std::vector<QImage> painted;
    // The pictures have to be taken before the row changes, because afterwards the second row is
    // shown by the live controls.
    for (QWidget *c : controls)
        painted.push_back(lookAlike(1, c)->grab().toImage());
    const QImage captionPainted = lookAlike(1, caption)->grab().toImage();
    q->setCurrentRow(1);
    grid->setFocus();
    QApplication::processEvents();

    for (size_t i = 0; i < painted.size(); ++i) {
        QWidget *c = controls[int(i)];
        SCOPED_TRACE(c->objectName().toStdString());
        const QImage live = c->grab().toImage();
        // The group box's frame may come out one shade apart along its edge; the rest is the same.
        const double allowed = c->objectName() == QLatin1String("RG_Tipo") ? 0.03 : 0;
        EXPECT_LE(difference(painted[i], live), allowed);
    }
    EXPECT_EQ(difference(captionPainted, caption->grab().toImage()), 0);

    // And a check box of another value looks different.
    EXPECT_GT(
        difference(lookAlike(0, controls[1])->grab().toImage(), controls[1]->grab().toImage()), 0)
        << "row 1 is checked, row 2 is not";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
