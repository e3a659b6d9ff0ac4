// Data-aware controls: what they show, when they write, and auto-edit.

#include "uidatatest.h"

#include <tests/support/ui_driver.h>

#include <platform/db/updatesql.h>
#include <platform/ui/formats.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>

#include <QAbstractItemView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using ControlsTest = UiDataTest;

// The field takes the typed text when the edit loses the focus, and it does so before the edit's
// own onExit runs. The handler records the field's value and not the widget's text, so an exit
// that ran ahead of the write would record FORNECEDOR A and the test would fail.
TEST_F(ControlsTest, EditWritesOnExitBeforeItsOnExitAndFollowsScrolling)
{
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Codigo"));
    other->move(0, 40);
    nome->setDataSource(ds.get());
    // The control binds with NOME while the checks read nome; both spellings have to reach the
    // same field.
    nome->setDataField(QStringLiteral("NOME"));
    other->setDataSource(ds.get());
    other->setDataField(QStringLiteral("codigo"));
    QString seenByExit;
    nome->onExit = [&] { seenByExit = q->fieldByName(QStringLiteral("nome")).asString(); };
    showForm();
    EXPECT_EQ(nome->text(), QStringLiteral("FORNECEDOR A"));

    nome->setFocus();
    // End drops any selection made on entering and puts the cursor behind the last letter, so X is
    // appended instead of replacing the name.
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QStringLiteral("X"));
    EXPECT_EQ(q->state(), db::DataSetState::Edit) << "typing puts the dataset in edit";
    // At this point the widget and the field disagree: the edit reads FORNECEDOR AX and the field
    // still holds the old name. Only the change of focus below brings them together.
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FORNECEDOR A"));
    other->setFocus();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FORNECEDOR AX"));
    EXPECT_EQ(seenByExit, QStringLiteral("FORNECEDOR AX"));

    // Posting first ends the edit, so the change of text that follows comes from the move to the
    // next row alone.
    q->post();
    q->next();
    EXPECT_EQ(nome->text(), QStringLiteral("FORNECEDOR B"));
    // The second row is current here and its tipo is J, where the first row has F, so the expected
    // letter also shows that the new binding reads the current row.
    nome->setDataField(QStringLiteral("tipo"));
    EXPECT_EQ(nome->text(), QStringLiteral("J")) << "rebinding at run time";
}

// A memo shown again with the text it holds keeps it (the cursor and the scroll where they were,
// no change of its text); another text is shown.
TEST_F(ControlsTest, AMemoShownAgainWithTheSameTextKeepsIt)
{
    auto *memo = new ui::DBMemo(form.get(), QStringLiteral("DBMemo1"));
    memo->setDataSource(ds.get());
    memo->setDataField(QStringLiteral("nome"));
    // Counts the signals Qt sends when the memo's text is set. Binding and showing the form may
    // already send some, which is why the count goes back to zero just before the part under test.
    int memoTexts = 0;
    QObject::connect(memo, &QPlainTextEdit::textChanged, [&] { ++memoTexts; });
    showForm();
    q->edit();
    QTextCursor cursor = memo->textCursor();
    // Position 2 is a place that loading the text again would lose, since QPlainTextEdit puts the
    // cursor back at the start when its whole text is replaced.
    cursor.setPosition(2);
    memo->setTextCursor(cursor);
    memoTexts = 0;
    db::Field &field = q->fieldByName(QStringLiteral("nome"));

    // Writes the text the field already holds. The memo has to compare before it sets anything:
    // replacing equal text would still move the cursor and send textChanged.
    field.setAsString(QStringLiteral("FORNECEDOR A"));
    EXPECT_EQ(memo->textCursor().position(), 2);
    EXPECT_EQ(memoTexts, 0);

    field.setAsString(QStringLiteral("FORNECEDOR Z"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("FORNECEDOR Z"));
    // One write of another text gives exactly one signal, so the memo must not, for instance,
    // clear itself first and then fill in the new text.
    EXPECT_EQ(memoTexts, 1);
}

// A focused edit whose value is written again unchanged, or whose row posts, keeps the cursor and
// the selection where the user put them; a new value is shown.
TEST_F(ControlsTest, AFocusedEditKeepsItsCursorWhenItsValueStays)
{
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    nome->setDataSource(ds.get());
    nome->setDataField(QStringLiteral("nome"));
    showForm();
    nome->setFocus();
    q->edit();
    db::Field &field = q->fieldByName(QStringLiteral("nome"));
    // The steps run in order on one row and build on each other. The writes need the edit opened
    // above, the post ends it, and the last step opens it again, which also leaves the dataset
    // ready for the write after the loop.
    const struct
    {
        const char *name;
        std::function<void()> step;
    } cases[] = {
        {"the same value written", [&] { field.setAsString(QStringLiteral("FORNECEDOR A")); }},
        {"another field written", [&] { q->fieldByName(QStringLiteral("valor")).setAsFloat(7); }},
        {"the row posted", [&] { q->post(); }},
        {"the row in edit again", [&] { q->edit(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // setSelection(2, 3) takes three letters from offset 2, which in FORNECEDOR A are R, N and
        // E. Selecting anew in each pass keeps one failing case from spoiling the next.
        nome->setSelection(2, 3);
        c.step();
        EXPECT_EQ(nome->selectedText(), QStringLiteral("RNE"));
        EXPECT_EQ(nome->text(), QStringLiteral("FORNECEDOR A"));
    }
    // The edit still has the focus and a selection here. Keeping the cursor must not win over
    // showing a value that really changed.
    field.setAsString(QStringLiteral("FORNECEDOR Z"));
    EXPECT_EQ(nome->text(), QStringLiteral("FORNECEDOR Z"));
}

// Covers text still being typed when no other control takes the focus. post() has to fetch it from
// the focused edit before the row is stored, and clearing the form's active control has to write
// it as an ordinary exit would.
TEST_F(ControlsTest, PostAndHandOverTakeTheFocusedText)
{
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    nome->setDataSource(ds.get());
    nome->setDataField(QStringLiteral("nome"));
    showForm();
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("NOVO NOME"));
    q->post(); // the edit still has the focus
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("NOVO NOME"));

    // The post ended the edit, so these keys have to open a new one before OUTRO can reach the
    // field.
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("OUTRO"));
    // The exit handler is taken off before the focus is cleared and put back afterwards, so the
    // field has to be written by the control itself, without help from onExit.
    auto kept = nome->onExit.take();
    form->setActiveControl(nullptr); // the hand-over before a save
    nome->onExit = kept;
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("OUTRO"));
}

// With auto-edit off and the dataset in browse state, typing cannot start an edit. The key has to
// be dropped before it changes the text, or the screen would show a value that the record does not
// hold and that could not be written.
TEST_F(ControlsTest, KeysAreRejectedWhenTheDataSetCannotEdit)
{
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    nome->setDataSource(ds.get());
    nome->setDataField(QStringLiteral("nome"));
    ds->setAutoEdit(false);
    showForm();
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Z"));
    EXPECT_EQ(nome->text(), QStringLiteral("FORNECEDOR A"));
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
}

// Covers both ways of leaving a number edit. 12a cannot be converted, so the error is reported,
// onExit does not run, the focus comes back and the field keeps its value. 2.500,5 is read with
// the point as thousands separator and the comma as decimal mark, which gives 2500.5.
TEST_F(ControlsTest, AnInvalidNumberKeepsTheFocusAndTheField)
{
    auto *valor = new ui::DBCurrencyEdit(form.get(), QStringLiteral("DBE_Valor"));
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    other->move(0, 40);
    valor->setDataSource(ds.get());
    valor->setDataField(QStringLiteral("valor"));
    other->setDataSource(ds.get());
    other->setDataField(QStringLiteral("nome"));
    bool exitRan = false;
    valor->onExit = [&] { exitRan = true; };
    // The message names the field by its display label. A label that differs from the field name
    // valor lets the expected text tell which of the two was used.
    q->fieldByName(QStringLiteral("valor")).setDisplayLabel(QStringLiteral("Valor Total"));
    // One value has two texts: 1.234,56 with separators while the edit is only shown, and 1234,56
    // without the thousands point once it has the focus.
    EXPECT_EQ(valor->text(), QStringLiteral("1.234,56"));
    showForm();
    valor->setFocus();
    EXPECT_EQ(valor->text(), QStringLiteral("1234,56")) << "edit text while focused";
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("12a"));
    other->setFocus();
    // The focus was just sent to the other edit, so pending events are run before checking that it
    // came back.
    QApplication::processEvents();
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "'12a' não é um valor numérico válido para o campo Valor Total")});
    EXPECT_FALSE(exitRan);
    EXPECT_TRUE(valor->hasFocus());
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 1234.56);

    // The focus is still in the number edit, so the refused text can be replaced at once. On a
    // valid exit the display format returns and 2500.5 shows as 2.500,50, with the second decimal
    // filled in.
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("2.500,5"));
    other->setFocus();
    EXPECT_DOUBLE_EQ(q->fieldByName(QStringLiteral("valor")).asFloat(), 2500.5);
    EXPECT_EQ(valor->text(), QStringLiteral("2.500,50"));
}

TEST_F(ControlsTest, DateEditShowsAndStoresDates)
{
    auto *data = new ui::DBDateEdit(form.get(), QStringLiteral("DBDateEdit1"));
    // Not bound to any field: it only gives the focus somewhere to go, so that leaving the date
    // edit writes the date.
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    other->move(0, 40);
    data->setDataSource(ds.get());
    data->setDataField(QStringLiteral("data"));
    showForm();
    EXPECT_EQ(data->text(), QStringLiteral("16/12/2026"));
    data->setFocus();
    data->selectAll();
    // The day comes first and the year 26 becomes 2026, so 05/03/26 is 5 March 2026. The field
    // gets it as a date and time at midnight.
    QTest::keyClicks(data, QStringLiteral("05/03/26"));
    other->setFocus();
    EXPECT_EQ(q->fieldByName(QStringLiteral("data")).asDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(0, 0)));

    int closeUps = 0;
    data->onCloseUp = [&] { ++closeUps; };
    // The focus sits in the other edit now, so the date chosen in the calendar has to reach the
    // field at once, with no exit of the date edit to write it. The counter shows that one choice
    // closes the calendar once.
    data->showCalendar();
    data->chooseInCalendar(QDate(2026, 7, 1));
    EXPECT_EQ(q->fieldByName(QStringLiteral("data")).asDateTime(),
              QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
    EXPECT_EQ(closeUps, 1);
    q->last();
    EXPECT_EQ(data->text(), QString()) << "a null date shows empty";
}

// Follows a typed date the whole way: from the text to the field, back to the full text, through
// the post and the update statement into the table, and out again through a separate query.
TEST_F(ControlsTest, DateEditStoresTheDateAsTypedAndTheRowPosts)
{
    auto *update = new db::UpdateSql(q.get());
    // This statement is what applying the updates runs for a changed row. It sets only the data
    // column, so the date is the one value these cases change in the table.
    update->setModifySql(
        QStringLiteral("UPDATE fornecedor_teste SET data = :DATA WHERE codigo = :OLD_CODIGO"));
    q->setUpdateObject(update);
    auto *data = new ui::DBDateEdit(form.get(), QStringLiteral("DBDateEdit1"));
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    other->move(0, 40);
    data->setDataSource(ds.get());
    data->setDataField(QStringLiteral("data"));
    other->setDataSource(ds.get());
    other->setDataField(QStringLiteral("nome"));
    showForm();
    struct Case
    {
        const char *name;
        QString typed;
        QVariant stored; // what the table holds once the row is posted and applied
    };
    // The box supplies the separators itself: 17122026 is read as 17/12/2026 and 010226 as 1
    // February 2026. The last two cases are the two ends of the accepted range, so a check that is
    // off by one day at either end fails here.
    const Case cases[] = {
        {"digits only", QStringLiteral("17122026"), QDate(2026, 12, 17)},
        {"with the separators", QStringLiteral("05/03/2027"), QDate(2027, 3, 5)},
        {"two-digit year", QStringLiteral("010226"), QDate(2026, 2, 1)},
        {"the first day a column holds", QStringLiteral("01010001"), QDate(1, 1, 1)},
        {"the last day a column holds", QStringLiteral("31129999"), QDate(9999, 12, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The query at the end of the pass reads the row with codigo 1001, so the cursor has to be
        // on that first row before typing.
        q->first();
        ui::test::typeInto(data, c.typed); // entering selects the shown date: typing replaces it
        EXPECT_EQ(q->state(), db::DataSetState::Edit);
        ui::test::focus(other);
        EXPECT_EQ(q->fieldByName(QStringLiteral("data")).asDateTime(),
                  QDateTime(c.stored.toDate(), QTime(0, 0)));
        // A short entry comes back in full: 010226 is shown as 01/02/2026 once the edit has been
        // left.
        EXPECT_EQ(data->text(), c.stored.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        q->post();
        // The posted change is applied and committed before the check, which then asks the
        // database and not the dataset, so a date that only looked right in memory would not pass.
        q->applyUpdates();
        q->commitUpdates();
        EXPECT_EQ(db->value(QStringLiteral("SELECT data FROM fornecedor_teste WHERE codigo = 1001"))
                      .toDateTime(),
                  QDateTime(c.stored.toDate(), QTime(0, 0)));
    }

    // Emptied: NULL. No valid date: the error, the text and the focus stay, nothing is written.
    q->first();
    ui::test::focus(data);
    // Entering the box has selected the whole date, so a single Delete empties it. An empty text
    // is a valid entry and gives a null field, not an error.
    QTest::keyClick(data, Qt::Key_Delete);
    ui::test::focus(other);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("data")).isNull());
    q->fieldByName(QStringLiteral("data")).setDisplayLabel(QStringLiteral("Emissão"));
    // The digits fill the mask as 31/02/2026, a day that does not exist. The message quotes the
    // text with its separators, as the user sees it, and not the bare digits.
    ui::test::typeInto(data, QStringLiteral("31022026"));
    ui::test::focus(other);
    QApplication::processEvents();
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "'31/02/2026' não é uma data válida para o campo Emissão")});
    EXPECT_TRUE(data->hasFocus());
    // The field was null before this attempt, so the check shows that no date was made out of the
    // bad text, such as 3 March by rolling over the end of February.
    EXPECT_TRUE(q->fieldByName(QStringLiteral("data")).isNull());
}

// A typed date beyond the calendar the columns hold (01/01/0001 to 31/12/9999) is refused by the
// field's caption, in the date box and in a plain edit of a date field, and nothing is written.
TEST_F(ControlsTest, TypedDatesBeyondTheColumnsCalendarAreRefusedByCaption)
{
    auto *data = new ui::DBDateEdit(form.get(), QStringLiteral("DBDateEdit1"));
    auto *texto = new ui::DBEdit(form.get(), QStringLiteral("DBE_Data"));
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Nome"));
    texto->move(0, 40);
    other->move(0, 80);
    // Both controls are handled as ui::DBEdit, so the date box and the plain edit get the same
    // binding here and the same checks in the loop below.
    for (ui::DBEdit *e : std::initializer_list<ui::DBEdit *>{data, texto}) {
        e->setDataSource(ds.get());
        e->setDataField(QStringLiteral("data"));
    }
    other->setDataSource(ds.get());
    other->setDataField(QStringLiteral("nome"));
    q->fieldByName(QStringLiteral("data")).setDisplayLabel(QStringLiteral("Emissão"));
    showForm();
    const QString range = QStringLiteral(" está fora do intervalo aceito pelo campo Emissão (de "
                                         "01/01/0001 a 31/12/9999); nada foi gravado.");
    // The date box is given bare digits and the plain edit full text, yet both quote the date with
    // separators: 01010000 is reported as 01/01/0000. The two accepted cases are the ends of the
    // range. The upper one carries 23:59:59, so an upper limit taken as midnight of 31/12/9999
    // would wrongly refuse it.
    const struct
    {
        ui::DBEdit *edit;
        QString typed;
        QString error; // empty: stored
    } cases[] = {
        {data, QStringLiteral("01010000"), QStringLiteral("A data 01/01/0000") + range},
        {texto, QStringLiteral("01/01/0000"), QStringLiteral("A data 01/01/0000") + range},
        {texto, QStringLiteral("01/01/10000"), QStringLiteral("A data 01/01/10000") + range},
        {texto, QStringLiteral("31/12/99999 10:00"),
         QStringLiteral("A data 31/12/99999 10:00") + range},
        {texto, QStringLiteral("31/12/9999 23:59:59"), {}},
        {texto, QStringLiteral("01/01/0001"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The list of errors belongs to the fixture and grows over the whole test, so it is
        // emptied to compare the messages of one case alone.
        errors.clear();
        q->first();
        q->edit();
        // Each case starts from 16/12/2026, written by code, so a refused entry can be told from a
        // value left by the case before. In Qt a valid date with a null time gives midnight, which
        // is why the check further down can build its value the same way.
        q->fieldByName(QStringLiteral("data"))
            .setAsDateTime(QDateTime(QDate(2026, 12, 16), QTime()));
        ui::test::retype(c.edit, c.typed);
        ui::test::focus(other);
        QApplication::processEvents();
        if (c.error.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
            // The expected value comes from parsing the typed text. Should it fail to parse,
            // value_or gives an invalid date-time, which does not equal a stored date, so the case
            // fails instead of passing by chance.
            EXPECT_EQ(q->fieldByName(QStringLiteral("data")).asDateTime(),
                      ui::parseDateTime(c.typed).value_or(QDateTime()));
        } else {
            EXPECT_EQ(errors, QStringList{c.error});
            EXPECT_TRUE(c.edit->hasFocus());
            EXPECT_EQ(q->fieldByName(QStringLiteral("data")).asDateTime(),
                      QDateTime(QDate(2026, 12, 16), QTime()));
        }
        // Ends the edit opened for this case. After a refusal the focused control still holds the
        // bad text, and it has to be given up before the next case moves the row and the focus.
        q->cancel();
    }
}

TEST_F(ControlsTest, CheckBoxMapsConfiguredValues)
{
    struct Case
    {
        const char *name;
        const char *field;
        QString checked, unchecked;
        bool shownChecked;
        QString storedAfterClick;
    };
    // Each case starts on a record that shows as checked, and one click has to store the unchecked
    // value. In the last case the first row's tipo is F, the second entry of J;F, so a control
    // that compared only with the first entry would show the box unchecked.
    const Case cases[] = {
        {"S/N checked", "ativo", QStringLiteral("S"), QStringLiteral("N"), true,
         QStringLiteral("N")},
        {"1/0 from a number", "empresa", QStringLiteral("1"), QStringLiteral("0"), true,
         QStringLiteral("0")},
        {"several values, first is written", "tipo", QStringLiteral("J;F"), QStringLiteral("N"),
         true, QStringLiteral("N")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the change posted by the case before, so the first row is back to its original
        // values.
        q->cancelUpdates();
        q->first();
        auto *box =
            new ui::DBCheckBox(form.get(), QStringLiteral("DBCheckBox1"), QStringLiteral("Ativo"));
        box->setValueChecked(c.checked);
        box->setValueUnchecked(c.unchecked);
        box->setDataSource(ds.get());
        box->setDataField(QString::fromLatin1(c.field));
        showForm();
        EXPECT_EQ(box->isChecked(), c.shownChecked);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(q->fieldByName(QString::fromLatin1(c.field)).asString(), c.storedAfterClick);
        EXPECT_FALSE(box->isChecked());
        q->post();
        // Each pass builds its own box on the same form. One left behind would stay bound to the
        // data source and lie on top of the next, where it could catch the click.
        delete box;
    }
    // The box is a child of the form and is also held by the unique_ptr. That works because a
    // QObject that is deleted removes itself from its parent.
    EXPECT_EQ(ui::vclClassName(std::make_unique<ui::CxDBCheckBox>(form.get()).get()),
              "TcxDBCheckBox");
}

// The combo goes two ways between record and list. To show, it looks for the list row whose key
// equals empresa and takes that row's name; to store, it goes from the chosen item to its key and
// writes the key to empresa.
TEST_F(ControlsTest, LookupShowsTheListTextAndStoresTheKey)
{
    db::Query list(*db);
    // The list needs no table: two fixed rows, key 1 for EMPRESA UM and key 2 for EMPRESA DOIS,
    // ordered so that row and item positions are known.
    list.setSql(QStringLiteral("SELECT 1 AS codigo_empresa, 'EMPRESA UM' AS razao_social UNION ALL "
                               "SELECT 2, 'EMPRESA DOIS' ORDER BY 1"));
    list.open();
    db::DataSource listSource;
    listSource.setDataSet(&list);
    auto *combo = new ui::DBLookupComboBox(form.get(), QStringLiteral("Combo_Empresa"));
    combo->setListSource(&listSource);
    combo->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    combo->setListField(QStringLiteral("RAZAO_SOCIAL"));
    combo->setDataSource(ds.get());
    combo->setDataField(QStringLiteral("empresa"));
    showForm();
    EXPECT_EQ(combo->currentText(), QStringLiteral("EMPRESA UM"));
    q->next();
    EXPECT_EQ(combo->currentText(), QStringLiteral("EMPRESA DOIS"));

    combo->setFocus();
    // The second record is current with empresa 2, so Up goes from the second item to the first.
    // The key 1 is in the field at once, while the combo still has the focus.
    QTest::keyClick(combo, Qt::Key_Up); // chooses the previous item
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("empresa")).asInteger(), 1);
    // Rows count from 0, so 0 is the EMPRESA UM row.
    EXPECT_EQ(list.currentRow(), 0) << "the list follows the choice";
}

// Puts three kinds of combo box through the same script: hiding and showing the window, choosing
// with the mouse, leaving with Esc, and destruction with the list open. The number of close-ups
// expected after these steps is 0, 1, 2 and 2.
TEST_F(ControlsTest, ComboBoxesCloseUpOnlyForAListThatDroppedDown)
{
    db::Query list(*db);
    list.setSql(QStringLiteral("SELECT 1 AS codigo_empresa, 'EMPRESA UM' AS razao_social UNION ALL "
                               "SELECT 2, 'EMPRESA DOIS' ORDER BY 1"));
    list.open();
    db::DataSource listSource;
    listSource.setDataSet(&list);
    struct Case
    {
        const char *name;
        std::function<ui::ComboBox *(QWidget *)> make;
    };
    // Each box has two items and starts on the first, so choosing the second one is a real change
    // in every case.
    const Case cases[] = {
        {"combo box",
         [](QWidget *p) {
             auto *box = new ui::ComboBox(p, QStringLiteral("ComboCampo"));
             box->setItems({QStringLiteral("EMPRESA UM"), QStringLiteral("EMPRESA DOIS")});
             box->setItemIndex(0);
             return box;
         }},
        {"data-aware combo box",
         [this](QWidget *p) {
             auto *box = new ui::DBComboBox(p, QStringLiteral("DBComboBox1"));
             box->setItems({QStringLiteral("F"), QStringLiteral("J")});
             box->setDataSource(ds.get());
             box->setDataField(QStringLiteral("tipo"));
             return box;
         }},
        {"lookup combo box",
         [&](QWidget *p) {
             auto *box = new ui::DBLookupComboBox(p, QStringLiteral("Combo_Empresa"));
             box->setListSource(&listSource);
             box->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
             box->setListField(QStringLiteral("RAZAO_SOCIAL"));
             // This box has no field to follow, so its starting item is set by key.
             box->setKeyValue(1);
             return box;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a window of its own, because the last step destroys it together with the
        // box.
        auto owner = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_CloseUp"));
        ui::ComboBox *box = c.make(owner.get());
        QStringList closeUps; // the item shown when the close-up ran
        box->onCloseUp = [&] { closeUps << box->currentText(); };
        ui::test::showAndActivate(owner.get());
        box->setFocus();
        owner->hide();
        ui::test::showAndActivate(owner.get());
        QApplication::processEvents();
        EXPECT_TRUE(closeUps.isEmpty()) << "the box hid with its window, no list was open";

        // Chosen with the mouse: the close-up sees the choice.
        box->showPopup();
        ASSERT_TRUE(box->isDroppedDown());
        QAbstractItemView *view = box->view();
        // The item's rectangle is cut to the visible part of the list, so its centre lies inside
        // the viewport and the click lands on the item.
        const QRect second =
            view->visualRect(view->model()->index(1, 0)) & view->viewport()->rect();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QApplication::processEvents();
        EXPECT_FALSE(box->isDroppedDown());
        EXPECT_EQ(closeUps, QStringList{box->itemText(1)});

        // Left with Esc: one close-up, nothing chosen.
        box->showPopup();
        QTest::keyClick(view, Qt::Key_Escape);
        QApplication::processEvents();
        // Both entries are item 1: Esc closes the list without choosing, so the item picked with
        // the mouse is still the current one.
        EXPECT_EQ(closeUps, (QStringList{box->itemText(1), box->itemText(1)}));

        // Destroyed with its handler in place, list closed or open: nothing more runs.
        box->showPopup();
        // Deleting the window deletes the box while closeUps still exists. A handler that ran
        // during destruction would therefore add a third entry, which the count below would show.
        owner.reset();
        QApplication::processEvents();
        EXPECT_EQ(closeUps.size(), 2);
        // The data-aware box has written its choice to the dataset, so that is undone before the
        // next case.
        q->cancelUpdates();
    }
}

TEST_F(ControlsTest, RadioGroupMemoAndTextShowTheRecord)
{
    auto *tipo =
        new ui::DBRadioGroup(form.get(), QStringLiteral("DBRadioGroup1"), QStringLiteral("Tipo"));
    tipo->setItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    // Values pair with captions by position: F belongs to Física at index 0 and J to Jurídica at
    // index 1.
    tipo->setValues({QStringLiteral("F"), QStringLiteral("J")});
    tipo->setDataSource(ds.get());
    tipo->setDataField(QStringLiteral("tipo"));
    tipo->resize(200, 80);
    auto *memo = new ui::DBMemo(form.get(), QStringLiteral("DBMemo1"));
    memo->move(0, 100);
    memo->setDataSource(ds.get());
    memo->setDataField(QStringLiteral("nome"));
    auto *label = new ui::DBText(form.get(), QStringLiteral("DBText1"));
    label->move(0, 200);
    // The format is set on the field and the text control shows the result, so 1234.56 appears as
    // 1.234,56.
    q->fieldByName(QStringLiteral("valor")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    label->setDataSource(ds.get());
    label->setDataField(QStringLiteral("valor"));
    showForm();
    EXPECT_EQ(tipo->itemIndex(), 0);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("FORNECEDOR A"));
    EXPECT_EQ(label->text(), QStringLiteral("1.234,56"));

    auto buttons = tipo->findChildren<QAbstractButton *>();
    ASSERT_EQ(buttons.size(), 2);
    // Clicks 6 pixels from the left edge, where the button's mark is, and not in the middle, which
    // may be blank space beside a short caption.
    QTest::mouseClick(buttons.at(1), Qt::LeftButton, {}, QPoint(6, buttons.at(1)->height() / 2));
    EXPECT_EQ(q->fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("J"));
    q->cancel();
    EXPECT_EQ(tipo->itemIndex(), 0) << "cancel shows the record again";

    auto *combo = new ui::DBComboBox(form.get(), QStringLiteral("DBComboBox1"));
    combo->move(300, 0);
    combo->setItems({QStringLiteral("F"), QStringLiteral("J")});
    combo->setDataSource(ds.get());
    combo->setDataField(QStringLiteral("tipo"));
    // The form is already visible, and Qt keeps a child added to a visible parent hidden until it
    // is shown. A hidden combo could not take the focus for the key below.
    combo->show();
    EXPECT_EQ(combo->currentText(), QStringLiteral("F"));
    combo->setFocus();
    // Down moves the closed combo from F to J and writes the field at once, without waiting for an
    // exit, unlike the edits and the memo.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(q->fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("J"));
    EXPECT_EQ(tipo->itemIndex(), 1) << "the group shows what the combo wrote";
    q->cancel();

    memo->setFocus();
    // Ctrl+End goes to the end of the whole text, so the new line is added behind the name. The
    // memo writes when the focus moves to the group, and the line break is stored as a single
    // newline.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("linha 2"));
    tipo->setFocus();
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(),
              QStringLiteral("FORNECEDOR A\nlinha 2"));
}

TEST(DataAwareClasses, EachControlCarriesItsOwnClass)
{
    ui::Form form;
    // The checks after the loop pick entries by position, 0 for the plain edit and 4 for
    // TcxDBDateEdit, so a new row belongs at the end of the table. The form owns the controls and
    // deletes them.
    const std::pair<QWidget *, const char *> cases[] = {
        {new ui::DBEdit(&form), "TDBEdit"},
        {new ui::DBMemo(&form), "TDBMemo"},
        {new ui::CxDBMemo(&form), "TcxDBMemo"},
        {new ui::DBDateEdit(&form), "TDBDateEdit"},
        {new ui::CxDBDateEdit(&form), "TcxDBDateEdit"},
        {new ui::DBCalcEdit(&form), "TcxDBCalcEdit"},
        {new ui::DBCurrencyEdit(&form), "TcxDBCurrencyEdit"},
        {new ui::DBLookupComboBox(&form), "TDBLookupComboBox"},
        {new ui::DBRadioGroup(&form), "TDBRadioGroup"},
        {new ui::CxDBRadioGroup(&form), "TcxDBRadioGroup"},
        {new ui::DBCheckBox(&form), "TDBCheckBox"},
        {new ui::DBText(&form), "TDBText"},
        {new ui::DBComboBox(&form), "TDBComboBox"},
    };
    for (const auto &[widget, name] : cases)
        EXPECT_EQ(ui::vclClassName(widget), QByteArray(name));
    EXPECT_TRUE(ui::inheritsVcl(cases[0].first, "TCustomEdit"));
    EXPECT_TRUE(ui::inheritsVcl(cases[4].first, "TcxCustomDateEdit"));
}

// A masked edit writes its field only with what the user typed: a value code put there stays
// through focus, enabling and disabling (its own flag or its panel's), read-only and back, and the
// posts of the row, however the mask shows it meanwhile.
TEST_F(ControlsTest, AMaskedEditWritesOnlyWhatTheUserTyped)
{
    // The edit has a panel of its own so that the panel can be disabled while the edit's own flag
    // stays set. The second edit lies outside it and can take the focus throughout.
    auto *panel = new QWidget(form.get());
    panel->resize(400, 100);
    auto *nome = new ui::DBEdit(panel, QStringLiteral("DBE_Nome"));
    auto *other = new ui::DBEdit(form.get(), QStringLiteral("DBE_Codigo"));
    other->move(0, 150);
    // The mask has 2 + 4 + 2 + 3 = 11 digit places and the stored value has 11 digits, so it fills
    // the mask exactly. The 0 in the mask's second part keeps the separators out of the value,
    // which is why the checks compare with bare digits.
    q->fieldByName(QStringLiteral("nome")).setEditMask(QStringLiteral("99-9999-99.999;0;_"));
    nome->setDataSource(ds.get());
    nome->setDataField(QStringLiteral("nome"));
    other->setDataSource(ds.get());
    other->setDataField(QStringLiteral("codigo"));
    showForm();
    db::Field &f = q->fieldByName(QStringLiteral("nome"));
    const QString stored = QStringLiteral("12345678901");
    q->edit();
    f.setAsString(stored);
    // The steps run in order on one row, so a value damaged by one would show in those after it
    // too. Steps that post open the edit again, so that the next one also starts in edit.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"focus in and out",
         [&] {
             ui::test::focus(nome);
             ui::test::focus(other);
         }},
        {"its panel disabled while it has the focus",
         [&] {
             ui::test::focus(nome);
             panel->setEnabled(false);
             // Disabling the panel takes the focus from the edit. The events run before the panel
             // is enabled again, so that whatever this exit causes has happened by then.
             QApplication::processEvents();
             panel->setEnabled(true);
         }},
        {"disabled and enabled",
         [&] {
             nome->setEnabled(false);
             nome->setEnabled(true);
         }},
        {"read-only and back",
         [&] {
             nome->setReadOnly(true);
             nome->setReadOnly(false);
         }},
        {"focused while its panel is disabled",
         [&] {
             panel->setEnabled(false);
             // A disabled widget cannot take the focus, so this attempt must neither count as an
             // entry nor lead to a write.
             ui::test::focus(nome);
             ui::test::focus(other);
             panel->setEnabled(true);
         }},
        {"escape on the focused edit",
         [&] {
             ui::test::focus(nome);
             QTest::keyClick(nome, Qt::Key_Escape);
         }},
        {"the row posted while it has the focus",
         [&] {
             ui::test::focus(nome);
             // post() takes the text of a focused edit, as typed text needs. Here nothing was
             // typed, so it has to leave the field alone.
             q->post();
             q->edit();
         }},
        {"the row posted and edited by code",
         [&] {
             q->post();
             q->edit();
             q->fieldByName(QStringLiteral("valor")).setAsFloat(7);
             q->post();
             q->edit();
         }},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_EQ(f.asString(), stored);
        EXPECT_EQ(nome->text(), stored);
    }
    // What the user types is written.
    ui::test::retype(nome, QStringLiteral("987654"));
    // 987654 fills only 6 of the 11 places. The field gets just these digits, without blanks for
    // the empty places, and the short entry raises no error.
    ui::test::focus(other);
    EXPECT_EQ(f.asString(), QStringLiteral("987654"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
