// Bound edits that are not on screen: what they show once their page is chosen, what their
// getters read while hidden, and that neither the user's typing nor OnChange changes for it.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

using ui::test::retype;
using ui::test::showAndActivate;

// What Qt itself draws: no platform getter on the way.
QString shownByQt(const ui::Edit *edit)
{
    return edit->QLineEdit::text();
}

// The same without the mask's literals and blanks.
QString placesByQt(const ui::Edit *edit)
{
    QString shown = edit->QLineEdit::displayText();
    return shown.remove(QLatin1Char('_')).remove(QLatin1Char('-')).trimmed();
}

struct Case
{
    const char *name;
    std::function<ui::DBEdit *(QWidget *)> make;
    const char *field;
    const char *mask; // the field's edit mask
    std::function<void(db::Field &)> write;
    const char *shown; // out of focus
};

const Case kCases[] = {
    {"text", [](QWidget *p) { return new ui::DBEdit(p, QStringLiteral("DBE_Nome")); }, "nome", "",
     [](db::Field &f) { f.setAsString(QStringLiteral("NOVO NOME")); }, "NOVO NOME"},
    {"currency",
     [](QWidget *p) -> ui::DBEdit * { return new ui::DBCurrencyEdit(p, QStringLiteral("DBE_V")); },
     "valor", "", [](db::Field &f) { f.setAsFloat(98765.4); }, "98.765,40"},
    {"number in a plain edit",
     [](QWidget *p) { return new ui::DBEdit(p, QStringLiteral("DBE_Codigo")); }, "codigo", "",
     [](db::Field &f) { f.setAsFloat(2002); }, "2002"},
    {"date",
     [](QWidget *p) -> ui::DBEdit * { return new ui::DBDateEdit(p, QStringLiteral("DBE_Data")); },
     "data", "", [](db::Field &f) { f.setAsDateTime(QDateTime(QDate(2027, 1, 31), QTime())); },
     "31/01/2027"},
    {"masked", [](QWidget *p) { return new ui::DBEdit(p, QStringLiteral("DBE_Tipo")); }, "nome",
     "!>LL-LL;0;_", [](db::Field &f) { f.setAsString(QStringLiteral("ABCD")); }, "ABCD"},
    {"cleared", [](QWidget *p) { return new ui::DBEdit(p, QStringLiteral("DBE_Nome")); }, "nome",
     "", [](db::Field &f) { f.clear(); }, ""},
};

// A form with two pages: a plain edit on the first (shown), the edit of the case on the second.
class HiddenDisplayTest : public UiDataTest
{
protected:
    ui::DBEdit *build(const Case &c)
    {
        if (*c.mask)
            q->fieldByName(QString::fromLatin1(c.field)).setEditMask(QString::fromLatin1(c.mask));
        pages = new ui::PageControl(form.get(), QStringLiteral("PageControl1"));
        pages->setBounds(0, 0, 600, 300);
        first = new ui::TabSheet(pages, QStringLiteral("TabGeral"), QStringLiteral("Geral"));
        second = new ui::TabSheet(pages, QStringLiteral("TabImpostos"), QStringLiteral("Impostos"));
        front = new ui::DBEdit(first, QStringLiteral("DBE_Frente"));
        front->setDataSource(ds.get());
        front->setDataField(QStringLiteral("tipo"));
        ui::DBEdit *edit = c.make(second);
        edit->setBounds(10, 10, 200, 24);
        edit->setDataSource(ds.get());
        edit->setDataField(QString::fromLatin1(c.field));
        pages->setActivePage(first);
        showAndActivate(form.get());
        return edit;
    }
    void write(const Case &c)
    {
        q->edit();
        c.write(q->fieldByName(QString::fromLatin1(c.field)));
    }
    void clickPage(ui::TabSheet *sheet)
    {
        QTabBar *tabs = pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(sheet->pageIndex()).center());
        QApplication::processEvents();
    }

    ui::PageControl *pages = nullptr;
    ui::TabSheet *first = nullptr;
    ui::TabSheet *second = nullptr;
    ui::DBEdit *front = nullptr;
};

// Each kind of edit, its field written while its page is away (then the page chosen by a click,
// also after the row posted, or the edit read through its getters while hidden) or while its page
// is shown.
TEST_F(HiddenDisplayTest, AnEditShowsAndReadsTheFieldWhereverItsPageIs)
{
    enum class When { ThenPageChosen, PostedThenPageChosen, ReadWhileHidden, WhileShown };
    for (When when : {When::ThenPageChosen, When::PostedThenPageChosen, When::ReadWhileHidden,
                      When::WhileShown}) {
        for (const Case &c : kCases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", case " << int(when));
            TearDown();
            SetUp();
            ui::DBEdit *edit = build(c);
            ASSERT_FALSE(edit->isVisible());
            if (when == When::WhileShown)
                clickPage(second);
            write(c);
            if (when == When::PostedThenPageChosen)
                q->post();
            if (when == When::ThenPageChosen || when == When::PostedThenPageChosen) {
                clickPage(second);
                ASSERT_TRUE(edit->isVisible());
            }
            const QString expected = QString::fromUtf8(c.shown);
            if (when == When::ReadWhileHidden) {
                EXPECT_EQ(edit->text(), expected);
                EXPECT_EQ(
                    edit->editText().remove(QLatin1Char('_')).remove(QLatin1Char('-')).trimmed(),
                    expected);
                EXPECT_FALSE(edit->isVisible());
            } else {
                EXPECT_EQ(placesByQt(edit), expected) << "what Qt shows, at once";
                EXPECT_EQ(edit->text(), expected);
                EXPECT_FALSE(edit->isModified());
            }
        }
    }
}

TEST_F(HiddenDisplayTest, TheCurrencyEditInAHiddenFormReadsItsValue)
{
    // no page control: the whole form was never shown
    new ui::Edit(form.get(), QStringLiteral("Edit1")); // takes the focus when shown
    auto *valor = new ui::DBCurrencyEdit(form.get(), QStringLiteral("DBE_Valor"));
    valor->setDataSource(ds.get());
    valor->setDataField(QStringLiteral("valor"));
    q->edit();
    q->fieldByName(QStringLiteral("valor")).setAsFloat(12.5);
    ASSERT_TRUE(valor->value().has_value());
    EXPECT_DOUBLE_EQ(*valor->value(), 12.5);
    q->next();
    EXPECT_EQ(valor->text(), QStringLiteral("10,00"));
    showAndActivate(form.get());
    EXPECT_EQ(shownByQt(valor), QStringLiteral("10,00"));
}

TEST_F(HiddenDisplayTest, TypingGoesOnFromWhatTheFieldHolds)
{
    ui::DBEdit *nome = build(kCases[0]);
    write(kCases[0]);
    clickPage(second);
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral(" SA"));
    // the same row's other field written by code while the user types
    q->fieldByName(QStringLiteral("tipo")).setAsString(QStringLiteral("J"));
    EXPECT_EQ(shownByQt(nome), QStringLiteral("NOVO NOME SA"));
    clickPage(first);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("NOVO NOME SA"));
    EXPECT_EQ(shownByQt(front), QStringLiteral("J"));

    // typed over on its page, then a new value by code while the page is away and back again
    clickPage(second);
    retype(nome, QStringLiteral("TERCEIRO"));
    clickPage(first);
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("QUARTO"));
    clickPage(second);
    EXPECT_EQ(shownByQt(nome), QStringLiteral("QUARTO"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("QUARTO"));
}

TEST_F(HiddenDisplayTest, AKeyInAHiddenEditStartsFromTheCurrentValue)
{
    // keys reach an edit whose form is not shown only by code, as a driver sends them
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    nome->setDataSource(ds.get());
    nome->setDataField(QStringLiteral("nome"));
    q->next();
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral("X"));
    EXPECT_EQ(shownByQt(nome), QStringLiteral("FORNECEDOR BX"));
}

TEST_F(HiddenDisplayTest, CodeSettingTheTextOfAHiddenEditKeepsIt)
{
    ui::DBEdit *nome = build(kCases[0]);
    write(kCases[0]);
    nome->setText(QStringLiteral("DIGITADO"));
    clickPage(second);
    EXPECT_EQ(shownByQt(nome), QStringLiteral("DIGITADO"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("NOVO NOME"));
}

// OnChange runs when a load changes the text, at that moment, whether the edit is shown or not.
TEST_F(HiddenDisplayTest, OnChangeRunsWhenTheFieldChangesTheText)
{
    struct OnChangeCase
    {
        const char *name;
        bool shown;
        const char *written;
        QStringList seen; // what the handler read, once per run
    };
    const OnChangeCase cases[] = {
        {"hidden, new value", false, "OUTRO", {QStringLiteral("OUTRO")}},
        {"hidden, same value", false, "FORNECEDOR A", {}},
        {"shown, new value", true, "OUTRO", {QStringLiteral("OUTRO")}},
        {"shown, same value", true, "FORNECEDOR A", {}},
    };
    for (const OnChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ui::DBEdit *nome = build(kCases[0]);
        QStringList seen;
        nome->onChange = [&] { seen << shownByQt(nome); };
        if (c.shown)
            clickPage(second);
        q->edit();
        q->fieldByName(QStringLiteral("nome")).setAsString(QString::fromUtf8(c.written));
        EXPECT_EQ(seen, c.seen);
        clickPage(second);
        clickPage(first);
        EXPECT_EQ(seen, c.seen) << "showing the page runs no OnChange";
    }
}

// An edit with an OnChange sets its text at every write of its field, hidden or not: what it
// shows once on screen, rendered while hidden, or read as the edit's display while hidden, is
// what a new edit over the field shows; an echo code chose meanwhile stays.
TEST_F(HiddenDisplayTest, AnEditWithAnOnChangeShowsWhatItsFieldHoldsOnceOnScreen)
{
    enum class Then { PageChosen, RenderedHidden, DisplayRead, PasswordChosen };
    for (Then then :
         {Then::PageChosen, Then::RenderedHidden, Then::DisplayRead, Then::PasswordChosen}) {
        for (const Case &c : {kCases[0], kCases[1]}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", case " << int(then));
            TearDown();
            SetUp();
            ui::DBEdit *edit = build(c);
            int changes = 0;
            edit->onChange = [&] { ++changes; };
            write(c);
            c.write(q->fieldByName(QString::fromLatin1(c.field))); // the same again
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(shownByQt(edit), QString::fromUtf8(c.shown)) << "Qt's text, at once";
            ASSERT_FALSE(edit->isVisible());
            const QString shown = QString::fromUtf8(c.shown);
            switch (then) {
            case Then::PageChosen:
                clickPage(second);
                EXPECT_EQ(placesByQt(edit), shown);
                break;
            case Then::RenderedHidden: {
                const QImage hidden = edit->grab().toImage();
                auto *fresh = c.make(second);
                fresh->setBounds(10, 10, 200, 24);
                fresh->setDataSource(ds.get());
                fresh->setDataField(QString::fromLatin1(c.field));
                EXPECT_EQ(hidden, fresh->grab().toImage()) << "drawn as a new edit draws it";
                break;
            }
            case Then::DisplayRead:
                EXPECT_EQ(edit->editText(), shown);
                EXPECT_FALSE(edit->isVisible());
                break;
            case Then::PasswordChosen:
                edit->setEchoMode(QLineEdit::Password);
                clickPage(second);
                EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                EXPECT_EQ(edit->QLineEdit::displayText().size(), shown.size());
                EXPECT_NE(edit->QLineEdit::displayText(), shown) << "the text is not echoed";
                break;
            }
            if (then != Then::PasswordChosen) {
                EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
            }
            EXPECT_EQ(changes, 1) << "showing runs no OnChange";
        }
    }
}

} // namespace
