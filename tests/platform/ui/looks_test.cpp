// How the screens look: the default face against the original's pixel widths, disabled
// controls, menu separators; renderings compared with reference images.

#include <tests/support/golden.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_screentest.h>

#include <platform/ui/checkbox.h>
#include <platform/ui/defaultfont.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/image.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/stylerepository.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>

#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTableView>

#include <functional>
#include <memory>

using namespace ui::test;

namespace {

// Adds nothing to ScreenTest; it gives these tests a suite name of their own.
class LooksTest : public ScreenTest
{
};

TEST_F(LooksTest, DefaultFaceHasTheOriginalsAverageWidthAndIsTheApplicationsAndTheGridsFont)
{
    // Built before the fonts are read, because creating a form installs the face for the
    // application.
    ui::Form form(nullptr, QStringLiteral("F_Teste"));
    const QFont font = ui::defaultFont();
    // The width is held from both sides: a narrower face would change the look, and a wider one
    // would cut captions in the fixed widths checked below.
    EXPECT_GT(ui::averageCharWidth(font), 4.5);
    EXPECT_LE(ui::averageCharWidth(font), 5.05);
    EXPECT_LE(QFontMetricsF(font).height(), 13.0);
    // The application, the style repository and defaultFont() must agree, or controls and grids
    // would be measured with one font and painted with another.
    EXPECT_EQ(QApplication::font(), font);
    EXPECT_EQ(ui::StyleRepository::defaultFont(), font);
}

// Picks the way roomFor measures, since each place loses a different amount of its width to
// margins or an indicator.
enum class Where { Title, Cell, Box, Text };

struct Fit
{
    const char *text;
    // The full width of the column or control in pixels, before the style takes its share.
    int width;
    Where where;
};

// What the style leaves for the text of each place, as it lays it out when painting.
int roomFor(const Fit &c, QTableView &table)
{
    QStyle *style = table.style();
    switch (c.where) {
    case Where::Title: {
        QStyleOptionHeader opt;
        opt.initFrom(table.horizontalHeader());
        // The rectangle has the column's width, so the label area that comes back is what remains
        // after the header's margins.
        opt.rect = QRect(0, 0, c.width, table.horizontalHeader()->height());
        opt.text = QString::fromUtf8(c.text);
        return style->subElementRect(QStyle::SE_HeaderLabel, &opt, table.horizontalHeader())
            .width();
    }
    case Where::Cell: {
        QStyleOptionViewItem opt;
        opt.initFrom(table.viewport());
        opt.rect = QRect(0, 0, c.width, 18);
        // Tells the style that the cell has text; without it the item layout reserves no area for
        // one.
        opt.features = QStyleOptionViewItem::HasDisplay;
        opt.text = QString::fromUtf8(c.text);
        // Qt's common style insets item text by this margin on both sides when it paints, inside
        // the rectangle it reports. A metric of 2 makes the margin 3, so 6 pixels come off the
        // width.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, &table) + 1;
        return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, &table).width() -
               2 * margin;
    }
    case Where::Box: {
        // A real check box lets the style take its state and font from the widget; the contents
        // rectangle then leaves out the indicator and its gap.
        ui::CheckBox box(nullptr, QStringLiteral("Ckb"), QString::fromUtf8(c.text));
        box.resize(c.width, 20);
        QStyleOptionButton opt;
        opt.initFrom(&box);
        opt.text = box.text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &opt, &box).width();
    }
    case Where::Text: {
        ui::Label label(nullptr, QStringLiteral("Label"), QString::fromUtf8(c.text));
        label.resize(c.width, 20);
        // A label asks for no style element: its text has the contents rectangle, the width less
        // any frame and margins.
        return label.contentsRect().width();
    }
    }
    // Not reached for the four places above. A room of 0 would make a caption fail instead of
    // passing unmeasured.
    return 0;
}

TEST_F(LooksTest, TheBrowsesWidthsHoldTheirCaptionsAndDates)
{
    // Needs no model: only its style, header and viewport are used to fill the options.
    QTableView table;
    ui::Form form(nullptr, QStringLiteral("F_Teste")); // the layer's face is installed
    // Set on the table so that the options are filled with the same font that metrics measures.
    table.setFont(ui::defaultFont());
    // Widths are the fixed ones of each screen, so the same caption can appear twice, as
    // "Remetente" does at 62 and 66 pixels. A new column or caption on these screens needs a row
    // here.
    const Fit cases[] = {
        // classic list
        {"Emp.", 30, Where::Title},
        {"Mod.", 30, Where::Title},
        {"Esp.", 37, Where::Title},
        {"Série", 35, Where::Title},
        {"Situação", 70, Where::Title},
        {"Categoria", 53, Where::Title},
        {"Remetente", 62, Where::Title},
        {"Emissão", 67, Where::Title},
        {"14/12/2026", 67, Where::Cell},
        {"2.100.000,00", 140, Where::Cell},
        // unified list
        {"Remetente", 66, Where::Title},
        {"Categoria", 67, Where::Title},
        {"Série", 47, Where::Title},
        {"14/12/2026", 77, Where::Cell},
        {"Importada", 81, Where::Title},
        // search panel
        {"* Ag. Análise", 92, Where::Box},
        {"* Analisado", 92, Where::Box},
        {"* Advertências", 115, Where::Box},
        {"* Divergentes", 115, Where::Box},
        {"Período Emissão", 90, Where::Text},
        {"Período Entrada", 100, Where::Text},
    };
    // Fractional advances are kept, so a text of 62.3 pixels does not pass in a room of 62.
    const QFontMetricsF metrics(ui::defaultFont());
    for (const Fit &c : cases) {
        const double needed = metrics.horizontalAdvance(QString::fromUtf8(c.text));
        EXPECT_LE(needed, roomFor(c, table)) << c.text << " in " << c.width << " px";
    }
}

// A tool bar as the forms build it (navy captions on white), half of it disabled, and check boxes
// with a situation colour: the disabled ones are grey.
TEST_F(LooksTest, DisabledButtonsAndCheckBoxesLookDisabled)
{
    ui::Form form(nullptr, QStringLiteral("F_Teste"));
    form.resize(330, 60);
    // Controls created with new belong to their parent and go with the form at the end of the
    // test.
    auto *bar = new ui::ToolBar(&form, QStringLiteral("ToolBar1"));
    bar->setGeometry(0, 0, 330, 30);
    for (const char *caption : {"&Novo", "&Altera", "&Exclui", "&Filtro"}) {
        // The ampersand marks the shortcut letter in the caption and is taken out for the object
        // name: "&Novo" gives the name "Novo".
        auto *b = new ui::SpeedButton(bar, QString::fromLatin1(caption).remove(QLatin1Char('&')),
                                      QString::fromLatin1(caption));
        b->setFontColor(ui::clNavy);
        // Index 1 is the letter after the ampersand, so Novo and Altera stay enabled while Exclui
        // and Filtro are disabled.
        b->setEnabled(caption[1] == 'N' || caption[1] == 'A');
    }
    // Placed once all four buttons exist, before the form is shown and pictured.
    bar->relayout();
    auto *on = new ui::CheckBox(&form, QStringLiteral("CkbAbertas"), QStringLiteral("* Abertas"));
    on->setGeometry(4, 34, 100, 20);
    on->setFontColor(ui::clGreen);
    auto *off =
        new ui::CheckBox(&form, QStringLiteral("CkbFechadas"), QStringLiteral("* Fechadas"));
    off->setGeometry(110, 34, 100, 20);
    // The same green as the other box, so the enabled state alone makes the two look different.
    off->setFontColor(ui::clGreen);
    off->setEnabled(false);
    form.show();
    expectLooksLike(&form, QStringLiteral("platform/ui"), QStringLiteral("disabled_controls"));
    // The palette check only asks that the disabled text is not the green that was set; the exact
    // shade is held by the reference image.
    EXPECT_NE(off->palette().color(QPalette::Disabled, QPalette::WindowText),
              ui::colorFromVcl(ui::clGreen));
    EXPECT_EQ(on->palette().color(QPalette::Active, QPalette::WindowText),
              ui::colorFromVcl(ui::clGreen));
}

TEST_F(LooksTest, MenuSeparatorsAreALineAlone)
{
    ui::Form form(nullptr, QStringLiteral("F_Teste"));
    auto *menu = new ui::PopupMenu(&form, QStringLiteral("PopupMenu1"));
    menu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    // A caption of a single hyphen is what makes the item a separator.
    ui::MenuItem *line = menu->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    menu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(line->isSeparator());
    EXPECT_EQ(line->caption().toStdString(), "-") << "the caption stays what the form set";
    // The menu is opened before it is compared, so its items are laid out as on screen.
    menu->popup(QPoint(0, 0));
    expectLooksLike(menu, QStringLiteral("platform/ui"), QStringLiteral("popup_separator"));
    // Closed again so that an open popup does not stay behind for later tests.
    menu->hide();
}

// A rendering that differs from its reference fails naming where, and leaves the rendering and an
// image of the difference: the changed pixels in red over the reference faded to grey.
TEST(GoldenImages, ADifferenceLeavesTheRenderingAndTheDifference)
{
    // In update mode the comparison would store the altered picture as the new reference and so
    // spoil the menu test above.
    if (qEnvironmentVariable("NORVA_UPDATE_GOLDEN") == QLatin1String("1"))
        GTEST_SKIP() << "would rewrite the reference";
    // Borrows the reference of the menu test; the assertion below stops here if that image can't
    // be loaded.
    const QString name = QStringLiteral("popup_separator");
    QImage changed(tests::goldenPath(QStringLiteral("platform/ui"), name + QStringLiteral(".png")));
    ASSERT_FALSE(changed.isNull());
    // With 32-bit pixels setPixel takes a colour, where an indexed image would take a table index,
    // and the later comparison of images has one format on both sides.
    changed = changed.convertToFormat(QImage::Format_ARGB32);
    // Four wide and two high gives the 8 pixels named in the message: x from 3 to 6 and y from 2
    // to 3. QRect's right() and bottom() are the last pixels inside, hence the <= in the loops.
    const QRect spot(3, 2, 4, 2);
    for (int y = spot.top(); y <= spot.bottom(); ++y)
        for (int x = spot.left(); x <= spot.right(); ++x)
            changed.setPixel(x, y, qRgb(0, 0, 255));
    const QString rendering = name + QStringLiteral(".actual.png"),
                  difference = name + QStringLiteral(".diff.png");
    // Files left by an earlier run would otherwise pass for the output of this one.
    QFile::remove(rendering);
    QFile::remove(difference);

    const ::testing::AssertionResult r =
        tests::matchesGoldenImage(QStringLiteral("platform/ui"), name, changed);
    // The result is kept as a value, so a mismatch can be expected here without failing the test.
    EXPECT_FALSE(r);
    EXPECT_THAT(r.message(), ::testing::HasSubstr("8 pixels differ"));
    // The colour is written as alpha, red, green, blue: opaque and pure blue, as painted above.
    EXPECT_THAT(r.message(), ::testing::HasSubstr("within (3,2 4x2), first #ff0000ff"));
    EXPECT_EQ(QImage(rendering).convertToFormat(QImage::Format_ARGB32), changed);
    const QImage diff(difference);
    // Stops the test on a wrong size, since the loops below count by the size of diff and the
    // totals would mean nothing.
    ASSERT_EQ(diff.size(), changed.size());
    int red = 0, grey = 0;
    for (int y = 0; y < diff.height(); ++y)
        for (int x = 0; x < diff.width(); ++x) {
            const QRgb p = diff.pixel(x, y);
            // A comparison adds 1 when it holds, so red counts the matching pixels inside the spot
            // and grey those outside it.
            if (spot.contains(x, y))
                red += p == qRgb(255, 0, 0);
            else
                grey += qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 192;
        }
    // Both totals together account for every pixel: 8 red ones and all the rest a light grey of at
    // least 192.
    EXPECT_EQ(red, spot.width() * spot.height());
    EXPECT_EQ(grey, diff.width() * diff.height() - red);
    QFile::remove(rendering);
    QFile::remove(difference);
}

// What the layout check finds: each small window holds one fault (or none) and the check names
// it with the control and its rectangle.
TEST(LayoutCheck, NamesWhatAUserWouldSeeWrong)
{
    struct Case
    {
        const char *name;
        // Fills an empty form of 300 by 100 pixels; the controls it creates belong to that form.
        std::function<void(ui::Form &)> build;
        const char *fault; // nullptr: a sound window
    };
    // Creation order matters, because a later sibling lies above an earlier one: the panel made
    // after the edit covers it, while the picture made before the edit lies beneath and is no
    // fault. The numbers are chosen against the 300 by 100 form: an edit at 250 with a width of
    // 120 ends at 370, and Edit2 starting at 100 meets Edit1, which ends at 128.
    const Case cases[] = {
        {"a sound window",
         [](ui::Form &f) {
             auto *l = new ui::Label(&f, QStringLiteral("Label1"), QStringLiteral("Nome"));
             l->setGeometry(8, 8, 60, 16);
             new ui::Edit(&f, QStringLiteral("Edit1"));
             f.findChild<ui::Edit *>()->setGeometry(8, 26, 120, 24);
         },
         nullptr},
        {"a panel over an edit",
         [](ui::Form &f) {
             (new ui::Edit(&f, QStringLiteral("Edit1")))->setGeometry(8, 26, 120, 24);
             (new ui::Panel(&f, QStringLiteral("Panel1")))->setGeometry(60, 0, 200, 80);
         },
         "ui::Edit Edit1 (8,26 120x24) is covered by ui::Panel Panel1 (60,0 200x80)"},
        {"a picture under the controls",
         [](ui::Form &f) {
             (new ui::Image(&f, QStringLiteral("Image1")))->setGeometry(0, 0, 300, 100);
             (new ui::Edit(&f, QStringLiteral("Edit1")))->setGeometry(8, 26, 120, 24);
         },
         nullptr},
        {"an edit too low",
         [](ui::Form &f) {
             (new ui::Edit(&f, QStringLiteral("Edit1")))->setGeometry(8, 26, 120, 8);
         },
         "ui::Edit Edit1 (8,26 120x8) is lower than its minimum height"},
        {"a memo one line high",
         [](ui::Form &f) {
             auto *m = new ui::Memo(&f, QStringLiteral("Memo1"));
             // One text line plus the frame above and below, taken from the memo's own font so
             // that the row holds for another face. This height must still be accepted.
             m->setGeometry(8, 8, 200, m->fontMetrics().height() + 2 * m->frameWidth());
         },
         nullptr},
        {"a memo lower than a line",
         [](ui::Form &f) {
             (new ui::Memo(&f, QStringLiteral("Memo1")))->setGeometry(8, 8, 200, 6);
         },
         "ui::Memo Memo1 (8,8 200x6) is lower than its minimum height"},
        {"an edit out of its window",
         [](ui::Form &f) {
             (new ui::Edit(&f, QStringLiteral("Edit1")))->setGeometry(250, 26, 120, 24);
         },
         "ui::Edit Edit1 (250,26 120x24) goes out of its parent"},
        {"two edits over each other",
         [](ui::Form &f) {
             (new ui::Edit(&f, QStringLiteral("Edit1")))->setGeometry(8, 26, 120, 24);
             (new ui::Edit(&f, QStringLiteral("Edit2")))->setGeometry(100, 30, 120, 24);
         },
         "ui::Edit Edit1 (8,26 120x24) overlaps ui::Edit Edit2 (100,30 120x24)"},
        {"a caption cut",
         [](ui::Form &f) {
             (new ui::Label(&f, QStringLiteral("Label1"), QStringLiteral("Categoria de Entrada")))
                 ->setGeometry(8, 8, 30, 16);
         },
         "ui::Label Label1 \"Categoria de Entrada\" (8,8 30x16) cuts its text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each row, so no control of an earlier row can add a fault.
        ui::Form form(nullptr, QStringLiteral("F_Teste"));
        form.resize(300, 100);
        c.build(form);
        // Shown before the check, as child widgets do not count as visible until their window is.
        form.show();
        const QStringList faults = checkLayout(&form);
        // A sound window must give no fault at all. A faulty one must name the expected fault, but
        // may list others beside it.
        if (!c.fault) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        } else {
            // Ends the whole test when nothing was found, so the rows after it are not run.
            ASSERT_FALSE(faults.isEmpty());
            EXPECT_THAT(faults.join(u'\n').toStdString(), ::testing::HasSubstr(c.fault));
        }
    }
}

} // namespace
