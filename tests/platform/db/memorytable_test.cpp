// The memory table: declared fields, texts cut to their size, events, the sort kept through
// inserts and posts, locate, bookmarks, filter, emptying; and the same table under real grids on
// an offscreen form, watched by QAbstractItemModelTester.

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLocale>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <tests/support/ui_driver.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>

namespace {

// Literals are taken as UTF-8 whatever the locale. An empty literal gives an empty text that is
// not null, so a case can write an empty text as something other than a missing value.
QString str(const char *s)
{
    return QString::fromUtf8(s);
}

// A table shaped like the import's mapping rows, sorted on the material and the grouping flag.
std::unique_ptr<db::MemoryTable> mappingRows()
{
    // The table comes back open and empty with no sort set; a test that needs one calls
    // setSortFields itself. The order of the declarations is the column number: ProdutoPara is 2,
    // AgruparMaterial 3 and id_item 6, and the refreshRecord call further down passes its values
    // by these positions.
    auto t = std::make_unique<db::MemoryTable>();
    t->setObjectName(QStringLiteral("RxMemoryData"));
    // Declared without a size, yet the first test expects this text cut to 20 characters, the same
    // as ProdutoPara with its size given.
    t->addField(QStringLiteral("ProdutoDe"), db::FieldKind::String);
    t->addField(QStringLiteral("ProdutoDescricao"), db::FieldKind::String, 40);
    t->addField(QStringLiteral("ProdutoPara"), db::FieldKind::String, 20);
    t->addField(QStringLiteral("AgruparMaterial"), db::FieldKind::String, 1);
    t->addField(QStringLiteral("Observacao"), db::FieldKind::Memo);
    t->addField(QStringLiteral("ProdutoValor"), db::FieldKind::Float, 0,
                QStringLiteral("###,###,###,##0.00"));
    t->addField(QStringLiteral("id_item"), db::FieldKind::Integer);
    t->addField(QStringLiteral("DataVencimento"), db::FieldKind::DateTime, 0,
                QStringLiteral("dd/mm/yyyy"));
    t->open();
    return t;
}

// Appends and posts one row, which under a sort moves to its place and stays current. An empty
// para is stored as NULL, so it sorts first.
void addRow(db::MemoryTable &t, const QString &para, const QString &agrupar, int item,
            double valor = 0)
{
    t.append();
    t.fieldByName(QStringLiteral("ProdutoPara")).setAsString(para);
    t.fieldByName(QStringLiteral("AgruparMaterial")).setAsString(agrupar);
    t.fieldByName(QStringLiteral("id_item")).setAsInteger(item);
    // Zero stands for no value: the field is left unwritten and the row holds NULL there, not 0.
    if (valor != 0)
        t.fieldByName(QStringLiteral("ProdutoValor")).setAsFloat(valor);
    t.post();
}

// The items in the order the table shows them.
std::vector<int> itemsInOrder(const db::Query &t, const QString &field = QStringLiteral("id_item"))
{
    // Reads by row number through valueAt, so the reading neither moves the current row nor raises
    // a scroll event; tests check the current row right after it. A NULL item reads as 0.
    std::vector<int> out;
    const int column = t.fieldByName(field).index();
    for (int row = 0; row < t.rowCount(); ++row)
        out.push_back(t.valueAt(row, column).toInt());
    return out;
}

// Each case appends its own row, writes one field and posts; the field object then still reads the
// posted row, as that row stays current.
TEST(MemoryTableTest, TextsAreCutToTheirFieldsSizeBeforeValidationAndFormatsShow)
{
    auto t = mappingRows();
    // Filled by ProdutoPara's check alone, which is why the loop looks at the last entry just for
    // that field.
    QStringList validated;
    t->fieldByName(QStringLiteral("ProdutoPara")).onValidate = [&](db::Field &, const QVariant &v) {
        validated << v.toString();
    };
    struct Case
    {
        const char *field;
        QVariant written;
        QVariant stored;
        // An empty text here means the display is not looked at for the case.
        const char *shown;
    };
    // Longer than the declared sizes: ProdutoDescricao keeps the first 40 of the 60 characters,
    // while the memo takes twice this text whole.
    const QString sixty(60, QLatin1Char('x'));
    // The cut keeps the beginning: of the 24 characters given to ProdutoPara the 20 zeros stay and
    // the digits 1234 are lost. A number keeps its full value and just its display is rounded,
    // 1234567.891 showing as 1.234.567,89. A date alone becomes the start of that day, and the
    // text 17 becomes the integer.
    const std::vector<Case> cases = {
        {"ProdutoDe", str("12345678901234567890123"), str("12345678901234567890"),
         "12345678901234567890"},
        {"ProdutoDescricao", sixty, sixty.left(40), ""},
        {"ProdutoPara", str("000000000000000000001234"), str("00000000000000000000"), ""},
        {"AgruparMaterial", str("Sim"), str("S"), "S"},
        {"ProdutoDescricao", str("Acém bovino"), str("Acém bovino"), "Acém bovino"},
        {"ProdutoDe", str(""), QVariant(), ""},
        {"Observacao", sixty + sixty, sixty + sixty, ""},
        {"ProdutoValor", 1234567.891, 1234567.891, "1.234.567,89"},
        {"id_item", str("17"), 17, "17"},
        {"DataVencimento", QDate(2026, 12, 18), QDate(2026, 12, 18).startOfDay(), "18/12/2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        t->append();
        db::Field &f = t->fieldByName(QString::fromLatin1(c.field));
        f.setValue(c.written);
        t->post();
        EXPECT_EQ(f.value(), c.stored);
        if (*c.shown) {
            EXPECT_EQ(f.displayText(), str(c.shown));
        }
        if (QString::fromLatin1(c.field) == QStringLiteral("ProdutoPara")) {
            EXPECT_EQ(validated.last(), c.stored.toString())
                << "the field's check sees the cut text";
        }
    }
    EXPECT_FALSE(t->updatesPending()) << "rows are written at once";
    t->applyUpdates(); // nothing to write, no database asked for
    // Cached updates would hold rows back for a later write, which this table does not offer, so
    // asking for them throws.
    EXPECT_THROW(t->setCachedUpdates(true), db::UsageError);
    EXPECT_THROW(t->addField(QStringLiteral("Outro"), db::FieldKind::String), db::UsageError)
        << "fields are declared while closed";
}

// A NUL or half of a UTF-16 pair is refused wherever it stands in a text of any length (the
// check runs in blocks over the text), the characters next to the halves' range are kept, and a
// refused write leaves the value as it was.
TEST(MemoryTableTest, TextsWithANulOrAPairsHalfAreRefusedWhereverTheyStand)
{
    auto t = mappingRows();
    db::Field &memo = t->fieldByName(QStringLiteral("Observacao"));
    memo.setDisplayLabel(QStringLiteral("Observação"));
    // Codes around the range D800 to DFFF of the pair halves: its first and last values, the one
    // before and the one after. F800 and 5800 differ from D800 in a single bit, so a check that
    // masks too many bits away would refuse them.
    const struct
    {
        char16_t code;
        bool refused;
    } codes[] = {{0, true},       {0xD800, true},  {0xDBFF, true},  {0xDC00, true},
                 {0xDFFF, true},  {0xD7FF, false}, {0xE000, false}, {0x1, false},
                 {0xF800, false}, {0x5800, false}};
    // Short texts, and lengths at or one past 16, 32 and 64, so the odd character falls within a
    // run of blocks as well as in a short remainder.
    const int lengths[] = {1, 7, 16, 17, 33, 64, 65};
    for (const auto &c : codes)
        for (const int length : lengths)
            for (const int at : {0, 1, 2, 3, length / 2, length - 2, length - 1}) {
                // Short lengths make some positions fall outside or repeat: for length 1 the list
                // is 0, 1, 2, 3, 0, -1, 0 and just 0 is tried.
                if (at < 0 || at >= length)
                    continue;
                SCOPED_TRACE(testing::Message() << int(c.code) << " at " << at << " of " << length);
                QString text(length, QLatin1Char('a'));
                text[at] = QChar(c.code);
                t->append();
                // A value to fall back on: after a refusal the field must still hold it.
                memo.setValue(QStringLiteral("antes"));
                try {
                    memo.setValue(text);
                    // Reached just when setValue did not throw; the catch checks the opposite, so
                    // the write is compared with the case whichever way it goes.
                    EXPECT_FALSE(c.refused) << "accepted";
                    EXPECT_EQ(memo.value().toString(), text);
                } catch (const db::UsageError &e) {
                    EXPECT_TRUE(c.refused) << e.what();
                    // The message names the field by its display label, set above, not by the name
                    // Observacao.
                    EXPECT_TRUE(e.message().contains(QStringLiteral("campo Observação contém")))
                        << e.what();
                    EXPECT_EQ(memo.value().toString(), QStringLiteral("antes"));
                }
                // Drops the inserted row, so the table is as empty for the next text as it was for
                // the first.
                t->cancel();
            }
    // a whole pair is one character, at the start, in the middle and at the end
    for (const QString &text : {str("\U0001F600abc"), str("ab\U0001F600cd"), str("abc\U0001F600"),
                                QString(40, QLatin1Char('x')) + str("\U0001F600")}) {
        // U+1F600 takes two UTF-16 units, D83D and DE00. Each of them alone lies in the refused
        // range, so the check has to see them together. The last text puts the pair behind 40
        // plain characters.
        t->append();
        EXPECT_NO_THROW(memo.setValue(text));
        EXPECT_EQ(memo.value().toString(), text);
        t->cancel();
    }
}

// A memory field's number has no column precision to keep, but a number that is none, or an
// integer field's value beyond its range, is refused as given (a number or a text), the value
// before kept.
TEST(MemoryTableTest, NumbersBeyondWhatTheFieldHoldsAreRefused)
{
    auto t = mappingRows();
    const double inf = std::numeric_limits<double>::infinity();
    // The limits of the Integer field are those of 32 bits: 2147483647 is taken, 2147483648 and
    // -2147483649 are one beyond on either side, and the first of these is refused as a text too.
    // 1e300 and -0.0 are finite, so the Float field takes them.
    const struct
    {
        const char *field;
        QVariant written;
        bool refused;
    } cases[] = {
        {"ProdutoValor", std::numeric_limits<double>::quiet_NaN(), true},
        {"ProdutoValor", inf, true},
        {"ProdutoValor", -inf, true},
        {"ProdutoValor", 1e300, false},
        {"ProdutoValor", -0.0, false},
        {"id_item", 2147483647.0, false},
        {"id_item", 2147483648.0, true},
        {"id_item", -2147483649.0, true},
        {"id_item", str("2147483648"), true},
        {"id_item", inf, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.written.toString().toStdString());
        t->append();
        db::Field &f = t->fieldByName(QString::fromLatin1(c.field));
        // Both kinds of field start from 1, so a refusal can be checked by reading 1.0 back with
        // asFloat, which works on the Integer field as well.
        f.setValue(1);
        try {
            f.setValue(c.written);
            EXPECT_FALSE(c.refused) << "accepted";
        } catch (const db::UsageError &e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(f.asFloat(), 1.0);
        }
        t->cancel();
    }
}

// A field of any kind cleared holds NULL: its validation sees no value, its change event runs, the
// field reads as modified and empty, and the row posted keeps the NULL.
TEST(MemoryTableTest, AFieldClearedHoldsNullWhateverItsKind)
{
    // A table of its own, since mappingRows has no Boolean or Blob field.
    db::MemoryTable t;
    const struct
    {
        const char *field;
        db::FieldKind kind;
        QVariant before;
    } cases[] = {
        {"Texto", db::FieldKind::String, str("abc")},
        {"Memo", db::FieldKind::Memo, str("linha")},
        {"Valor", db::FieldKind::Float, 2.5},
        {"Item", db::FieldKind::Integer, 7},
        {"Data", db::FieldKind::DateTime, QDateTime(QDate(2026, 3, 10), QTime(8, 0))},
        {"Flag", db::FieldKind::Boolean, true},
        {"Dados", db::FieldKind::Blob, QByteArray("\x01\x02", 2)},
    };
    for (const auto &c : cases)
        t.addField(QString::fromLatin1(c.field), c.kind, 0);
    t.open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        db::Field &f = t.fieldByName(QString::fromLatin1(c.field));
        t.append();
        f.setValue(c.before);
        t.post();
        ASSERT_FALSE(f.isNull());
        QStringList seen;
        // The handlers are attached after the first value is posted, so seen records the clearing
        // alone.
        f.onValidate = [&](db::Field &, const QVariant &v) {
            seen << QStringLiteral("validate %1").arg(v.isNull() ? "null" : "value");
        };
        f.onChange = [&](db::Field &g) {
            seen << QStringLiteral("change %1").arg(g.isNull() ? "null" : "value");
        };
        t.edit();
        f.clear();
        EXPECT_TRUE(f.isNull());
        EXPECT_TRUE(f.isModified());
        EXPECT_EQ(f.asString(), QString());
        t.post();
        EXPECT_TRUE(f.isNull());
        // NULL is an invalid QVariant, not an empty value of the field's type such as 0, false or
        // an empty byte array.
        EXPECT_FALSE(f.value().isValid());
        EXPECT_EQ(seen,
                  (QStringList{QStringLiteral("validate null"), QStringLiteral("change null")}));
        // The handlers hold references to seen, which ends with this round, while the table goes
        // on to the next field.
        f.onValidate = nullptr;
        f.onChange = nullptr;
    }
}

// A number given as text reads as the controls read it (pt_BR), whatever the process locale.
TEST(MemoryTableTest, NumbersGivenAsTextReadTheSameUnderAnyProcessLocale)
{
    struct Case
    {
        const char *text;
        double value;
    };
    // The comma is the decimal sign and the point groups thousands, so 1,500 is one and a half and
    // 1.234,56 is over a thousand. A text with a point and no comma, as 1234.5, is still expected
    // to read with the point as decimal sign.
    const Case cases[] = {
        {"1,500", 1.5}, {"1.234,56", 1234.56}, {"-0,25", -0.25}, {"12", 12}, {"1234.5", 1234.5},
    };
    // A default-built QLocale is a copy of the process default at this moment. setDefault changes
    // it for the whole process, so it is put back at the end for the tests that follow.
    const QLocale saved;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany), QLocale::c(),
                                  QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        QLocale::setDefault(locale);
        // Built after the locale is switched, so a table that took its reading rules from the
        // default at its creation would show it here too.
        auto t = mappingRows();
        db::Field &valor = t->fieldByName(QStringLiteral("ProdutoValor"));
        for (const Case &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.text);
            t->append();
            valor.setValue(QString::fromLatin1(c.text));
            EXPECT_DOUBLE_EQ(valor.asFloat(), c.value);
            t->cancel();
        }
        t->append();
        try {
            // Two commas cannot be one number. The message quotes the text as given and names the
            // field by its own name, as no display label is set.
            valor.setValue(QStringLiteral("1,2,3"));
            ADD_FAILURE() << "no number accepted";
        } catch (const db::UsageError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'1,2,3' não é um valor numérico válido para o "
                                                  "campo ProdutoValor"));
        }
        t->cancel();
    }
    QLocale::setDefault(saved);
}

// A calculated field gets its value from onCalcFields instead of from the code that writes the
// row. It is declared second here but listed third, behind the later Adiantamento, and the
// reference taken at its declaration still leads to it through index().
TEST(MemoryTableTest, CalculatedFieldsWorkAndStayAfterFieldsDeclaredLater)
{
    db::MemoryTable titulos;
    titulos.addField(QStringLiteral("Valor"), db::FieldKind::Float);
    db::Field &observacao = titulos.addCalculatedField(QStringLiteral("AdiantamentoDescricao"),
                                                       db::FieldKind::String, 40);
    titulos.addField(QStringLiteral("Adiantamento"), db::FieldKind::Integer);
    // For Adiantamento 0 the handler writes nothing and the test expects NULL in that row, so a
    // value calculated for one row must not carry over to another.
    titulos.onCalcFields = [](db::Query &q) {
        if (q.fieldByName(QStringLiteral("Adiantamento")).asInteger() == 1)
            q.fieldByName(QStringLiteral("AdiantamentoDescricao"))
                .setAsString(QStringLiteral("Adiantamento"));
    };
    titulos.open();
    for (int adiantamento : {0, 1}) {
        titulos.append();
        titulos.fieldByName(QStringLiteral("Valor")).setAsFloat(10 + adiantamento);
        titulos.fieldByName(QStringLiteral("Adiantamento")).setAsInteger(adiantamento);
        titulos.post();
    }
    EXPECT_EQ(titulos.fieldNames(),
              (QStringList{"Valor", "Adiantamento", "AdiantamentoDescricao"}));
    EXPECT_EQ(titulos.valueAt(0, observacao.index()), QVariant());
    EXPECT_EQ(titulos.valueAt(1, observacao.index()).toString(), QStringLiteral("Adiantamento"));
    // Column 1 is Adiantamento: the stored field took the place before the calculated one.
    EXPECT_EQ(titulos.valueAt(1, 1).toInt(), 1);
}

// Fields declared one by one are found by any spelling, in their order, while the table is
// closed (names asked between declarations included) and once it is open; a name declared again
// in other letters is refused.
TEST(MemoryTableTest, DeclaredFieldsAreFoundByNameInTheirOrder)
{
    db::MemoryTable t;
    QStringList names;
    // The look-ups between declarations matter: a name index built by one of them must still find
    // the fields declared after it. Even numbers are String fields and odd ones Float, hence the
    // kinds written to fields 58 and 59 below.
    for (int i = 0; i < 60; ++i) {
        names << QStringLiteral("Campo%1").arg(i);
        db::Field &f =
            t.addField(names.back(), i % 2 ? db::FieldKind::Float : db::FieldKind::String);
        ASSERT_EQ(f.index(), i);
        ASSERT_EQ(t.findField(names.back().toUpper()), &f);
        ASSERT_EQ(&t.fieldByName(QStringLiteral("campo0")), &t.field(0));
    }
    // CAMPO7 is Campo7 in other letters; the refusal must leave the count at 60, with no
    // half-added field.
    EXPECT_THROW(t.addField(QStringLiteral("CAMPO7"), db::FieldKind::String), db::UsageError);
    EXPECT_EQ(t.fieldCount(), 60);
    t.open();
    EXPECT_EQ(t.fieldNames(), names);
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(t.fieldByName(names[i].toLower()).index(), i);
    // The names run from 0 to 59, so Campo60 is the first one missing. findField answers it with a
    // null pointer rather than an exception.
    EXPECT_EQ(t.findField(QStringLiteral("Campo60")), nullptr);
    t.append();
    t.fieldByName(QStringLiteral("campo59")).setAsFloat(2.5);
    t.fieldByName(QStringLiteral("CAMPO58")).setAsString(QStringLiteral("x"));
    t.post();
    EXPECT_EQ(t.valueAt(0, 59).toDouble(), 2.5);
    EXPECT_EQ(t.valueAt(0, 58).toString(), QStringLiteral("x"));
}

// One log collects the table's events and the field's check and change, and each step compares
// what it added. The steps build on one another: the refusal expects the 200 written before it,
// and the delete needs a row left by the earlier posts.
TEST(MemoryTableTest, EventsRunInTheirOrder)
{
    auto t = mappingRows();
    QStringList log;
    // The returned handler keeps name by value, as the parameter is gone when it runs, and log by
    // reference, as the handlers must write to the same list.
    auto event = [&](const char *name) {
        return [&log, name](db::Query &) { log << QString::fromLatin1(name); };
    };
    t->beforeInsert = event("BeforeInsert");
    t->afterInsert = event("AfterInsert");
    // The event may write a field of the new row. ProdutoValor has no handlers, so this adds
    // nothing to the log beyond NewRecord.
    t->onNewRecord = [&](db::Query &q) {
        log << QStringLiteral("NewRecord");
        q.fieldByName(QStringLiteral("ProdutoValor")).setAsFloat(0);
    };
    t->beforeEdit = event("BeforeEdit");
    t->afterEdit = event("AfterEdit");
    t->beforePost = event("BeforePost");
    t->afterPost = event("AfterPost");
    t->beforeCancel = event("BeforeCancel");
    t->afterCancel = event("AfterCancel");
    t->beforeDelete = event("BeforeDelete");
    t->afterDelete = event("AfterDelete");
    t->beforeScroll = event("BeforeScroll");
    t->afterScroll = event("AfterScroll");
    t->beforeOpen = event("BeforeOpen");
    t->afterOpen = event("AfterOpen");
    t->beforeClose = event("BeforeClose");
    t->afterClose = event("AfterClose");
    db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
    para.onValidate = [&](db::Field &, const QVariant &v) {
        // Thrown before the line that logs, so a refused value leaves no entry. The step expects
        // an empty log, which also means onChange did not run.
        if (v.toString() == QStringLiteral("X"))
            throw db::Error(QStringLiteral("Material inválido."));
        log << QStringLiteral("Validate ") + v.toString();
    };
    para.onChange = [&](db::Field &f) { log << QStringLiteral("Change ") + f.asString(); };

    // expected is the whole log of the step in order, so an extra event fails it as much as a
    // missing one.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList expected;
    };
    // An insert counts as a scroll: BeforeScroll comes after BeforeInsert, and AfterScroll closes
    // the list. A plain post raises no scroll, next() posts the open edit before its own scroll
    // events, and emptying is a close and an open with no delete events.
    const std::vector<Step> steps = {
        {"append",
         [&] { t->append(); },
         {"BeforeInsert", "BeforeScroll", "NewRecord", "AfterInsert", "AfterScroll"}},
        {"write a material",
         [&] { para.setAsString(QStringLiteral("200")); },
         {"Validate 200", "Change 200"}},
        {"a refused material leaves the value",
         [&] {
             EXPECT_THROW(para.setAsString(QStringLiteral("X")), db::Error);
             EXPECT_EQ(para.asString(), QStringLiteral("200"));
         },
         {}},
        {"post", [&] { t->post(); }, {"BeforePost", "AfterPost"}},
        {"append and post a row that sorts first",
         [&] {
             t->append();
             para.setAsString(QStringLiteral("100"));
             t->post();
         },
         {"BeforeInsert", "BeforeScroll", "NewRecord", "AfterInsert", "AfterScroll", "Validate 100",
          "Change 100", "BeforePost", "AfterPost"}},
        {"edit and cancel",
         [&] {
             t->edit();
             t->cancel();
         },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        {"moving off an edited row posts it",
         [&] {
             t->edit();
             para.setAsString(QStringLiteral("300"));
             t->next();
         },
         {"BeforeEdit", "AfterEdit", "Validate 300", "Change 300", "BeforePost", "AfterPost",
          "BeforeScroll", "AfterScroll"}},
        {"delete",
         [&] { t->deleteRecord(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"empty",
         [&] { t->emptyTable(); },
         {"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        log.clear();
        s.act();
        EXPECT_EQ(log, s.expected);
    }
    // One row was left before the last step. Emptying opens the table again, so it ends in Browse
    // and not closed.
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->state(), db::DataSetState::Browse);
}

TEST(MemoryTableTest, SortOnTextsAndFlagsIsKeptThroughInsertsAndPosts)
{
    auto t = mappingRows();
    addRow(*t, QStringLiteral("9"), QStringLiteral("N"), 1);
    addRow(*t, QStringLiteral("10"), QStringLiteral("S"), 2);
    addRow(*t, QStringLiteral("10"), QStringLiteral("N"), 3);
    addRow(*t, QString(), QStringLiteral("N"), 4);
    addRow(*t, QStringLiteral("abc"), QStringLiteral("N"), 5);
    addRow(*t, QStringLiteral("ABC"), QStringLiteral("N"), 6);
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "no sort yet";

    // The rows already there are rearranged at once. The keys in order are NULL (item 4), 10 N
    // (3), 10 S (2), 9 (1), abc (5) and ABC (6).
    t->setSortFields(QStringLiteral("ProdutoPara; AgruparMaterial"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), 6)
        << "the current row stays current";
    // texts compare as texts ("10" before "9"), letter case aside, nulls first, equal keys in
    // the order they came
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{4, 3, 2, 1, 5, 6}));

    // 10 M sorts before 10 N on the second field, so item 7 lands at row 1, right after the NULL
    // key.
    addRow(*t, QStringLiteral("10"), QStringLiteral("M"), 7);
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{4, 7, 3, 2, 1, 5, 6}));
    EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), 7)
        << "the posted row is current where it went";
    EXPECT_EQ(t->currentRow(), 1);

    t->insert(); // before the current row; it goes to its place when posted
    t->fieldByName(QStringLiteral("id_item")).setAsInteger(8);
    t->fieldByName(QStringLiteral("ProdutoPara")).setAsString(QStringLiteral("99"));
    // Writing the key does not move the row; it stays at row 1, where it was inserted, until the
    // post.
    EXPECT_EQ(t->currentRow(), 1);
    t->post();
    // 99 follows 9 and comes before abc, so item 8 goes to row 5.
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{4, 7, 3, 2, 1, 8, 5, 6}));

    // An edit moves a row too: the NULL key becomes 95, between 9 (item 1) and 99 (item 8), and
    // the row goes from 0 to 4.
    ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 4));
    t->edit();
    t->fieldByName(QStringLiteral("ProdutoPara")).setAsString(QStringLiteral("95"));
    t->post();
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{7, 3, 2, 1, 4, 8, 5, 6}));
    EXPECT_EQ(t->currentRow(), 4);

    auto due = std::make_unique<db::MemoryTable>();
    due->addField(QStringLiteral("DataVencimento"), db::FieldKind::DateTime);
    due->addField(QStringLiteral("Valor"), db::FieldKind::Float);
    due->open();
    // Here the sort is set while the table is empty, so the rows are placed one by one at their
    // posts rather than rearranged together.
    due->setSortFields(QStringLiteral("DataVencimento"));
    for (const QDate &d : {QDate(2027, 1, 10), QDate(2026, 12, 31), QDate(2027, 1, 2)}) {
        due->append();
        due->fieldByName(QStringLiteral("DataVencimento")).setAsDateTime(d.startOfDay());
        due->post();
    }
    QList<QDate> dates;
    for (int row = 0; row < due->rowCount(); ++row)
        dates << due->valueAt(row, 0).toDateTime().date();
    EXPECT_EQ(dates, (QList<QDate>{QDate(2026, 12, 31), QDate(2027, 1, 2), QDate(2027, 1, 10)}));
    // The name must be a field of the table; Vencimento is just the end of DataVencimento.
    EXPECT_THROW(due->setSortFields(QStringLiteral("Vencimento")), db::UsageError);
}

// First means first in the sorted order, not first added. The rows stand as items 6, 3, 5, 2, 1,
// 4, so 200 finds item 3 although item 2 was added earlier with the same text.
TEST(MemoryTableTest, LocateFindsTheFirstMatchOnSortFieldsAndOthers)
{
    auto t = mappingRows();
    t->setSortFields(QStringLiteral("ProdutoPara; AgruparMaterial"));
    addRow(*t, QStringLiteral("300"), QStringLiteral("N"), 1, 10);
    addRow(*t, QStringLiteral("200"), QStringLiteral("S"), 2, 20);
    addRow(*t, QStringLiteral("200"), QStringLiteral("N"), 3, 30);
    addRow(*t, QStringLiteral("Boi"), QStringLiteral("N"), 4, 40);
    addRow(*t, QStringLiteral("200"), QStringLiteral("N"), 5, 50);
    addRow(*t, QString(), QStringLiteral("N"), 6, 60);
    struct Case
    {
        const char *fields;
        // Several fields are named with semicolons and their values come as a list in the same
        // order; a single field takes its value bare.
        QVariant values;
        db::LocateOptions options;
        int item; // 0: not found
    };
    // Without options a text must match whole and in its letter case: boi and 2 find nothing,
    // while CaseInsensitive finds Boi and PartialKey takes Bo as its beginning. An empty text
    // finds the NULL of item 6. Values are converted for the comparison, so the number 200 matches
    // the text 200 and the text 40 the number 40.
    const std::vector<Case> cases = {
        {"ProdutoPara", str("200"), {}, 3},
        {"produtopara;AgruparMaterial", QVariantList{str("200"), str("S")}, {}, 2},
        {"ProdutoPara;AgruparMaterial", QVariantList{str("200"), str("N")}, {}, 3},
        {"ProdutoPara", str("boi"), {}, 0},
        {"ProdutoPara", str("boi"), db::LocateOption::CaseInsensitive, 4},
        {"ProdutoPara", str("Bo"), db::LocateOption::PartialKey, 4},
        {"ProdutoPara", str("2"), {}, 0},
        {"ProdutoPara", str(""), {}, 6},
        {"ProdutoPara", 200, {}, 3},
        {"ProdutoValor", 50, {}, 5},
        {"ProdutoValor", str("40"), {}, 4},
        {"id_item;ProdutoPara", QVariantList{1, str("300")}, {}, 1},
        {"ProdutoPara", str("999"), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        // Starts from a known row, so a failed search that moved the current row would be noticed.
        ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 1));
        EXPECT_EQ(t->locate(QString::fromLatin1(c.fields), c.values, c.options), c.item != 0);
        EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), c.item ? c.item : 1)
            << "a failed locate leaves the current row";
    }
}

// The sort on ProdutoPara gives the items 2, 3, 1 for the keys 1, 2, 3; the checks below follow
// the rows by these item numbers.
TEST(MemoryTableTest, BookmarksFollowTheirRowAndFilterKeepsTheSort)
{
    auto t = mappingRows();
    t->setSortFields(QStringLiteral("ProdutoPara"));
    addRow(*t, QStringLiteral("3"), QStringLiteral("N"), 1);
    addRow(*t, QStringLiteral("1"), QStringLiteral("S"), 2);
    addRow(*t, QStringLiteral("2"), QStringLiteral("N"), 3);
    ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 1));
    // Taken on item 1 at row 2. After item 2's key becomes 4 the order is 3, 1, 2, so a mark that
    // kept the row number would lead to item 2 instead.
    const db::Bookmark mark = t->bookmark();
    t->first();
    t->edit();
    t->fieldByName(QStringLiteral("ProdutoPara")).setAsString(QStringLiteral("4"));
    t->post(); // item 2 goes last, item 1 moves up
    ASSERT_TRUE(t->bookmarkValid(mark));
    t->gotoBookmark(mark);
    EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), 1);

    // the distribution rows of one material, as the form filters them
    t->setFilter(QStringLiteral("ProdutoPara = 2"));
    // The filter's text hides nothing until this turns it on. The 2 stands without quotes and is
    // still compared with a text field.
    t->setFiltered(true);
    EXPECT_EQ(itemsInOrder(*t), std::vector<int>{3});
    // A new text takes effect at once while the filter is on.
    t->setFilter(QStringLiteral("AgruparMaterial = 'N'"));
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{3, 1}));
    addRow(*t, QStringLiteral("25"), QStringLiteral("N"), 4);
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{3, 4, 1})) << "a new row in its place";
    t->setFiltered(false);
    // The whole order has the keys 2, 25, 3 and 4. Item 2, flagged S, was hidden while item 4 was
    // added and still has its place at the end.
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{3, 4, 1, 2}));
    // The comparison lacks its value. The filter before must survive the refusal: turned on again
    // below, it still shows the rows flagged N.
    EXPECT_THROW(t->setFilter(QStringLiteral("ProdutoPara = ")), db::UsageError);

    // a post in order among the rows shown, but not among the hidden ones, goes to its place
    t->setFiltered(true);
    ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 1));
    t->edit();
    // The keys shown become 2, 25 and 5, already in order as texts. Hidden item 2 has the key 4,
    // so item 1 has to pass it, which can be seen once the filter is off.
    t->fieldByName(QStringLiteral("ProdutoPara")).setAsString(QStringLiteral("5"));
    t->post();
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{3, 4, 1}));
    t->setFiltered(false);
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{3, 4, 2, 1})) << "after the hidden 4";

    // The mark still leads to item 1 after the moves and the filters.
    t->gotoBookmark(mark);
    t->deleteRecord();
    EXPECT_FALSE(t->bookmarkValid(mark)) << "its row is gone";
    // A mark on a row that still exists, which the emptying must end as the delete ended the
    // other.
    const db::Bookmark other = t->bookmark();
    t->emptyTable();
    EXPECT_FALSE(t->bookmarkValid(other)) << "emptied";
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->sortFields(), QStringLiteral("ProdutoPara")) << "the sort stays declared";
}

// Rows written with no filter on (appended out of order, moved by an edit, inserted in the
// middle, an insert cancelled or refused, a row deleted), then a filter turned on, a row added
// under it, and the filter off again: every step shows the rows of the sort, hidden ones kept.
TEST(MemoryTableTest, RowsWrittenUnfilteredAreAllThereWhenAFilterComesAndGoes)
{
    struct Case
    {
        const char *name;
        std::function<void(db::MemoryTable &)> steps;
        std::vector<int> all; // the items in order after the steps
    };
    // ASSERT_TRUE leaves just this lambda; the comparison after the steps then reports the wrong
    // order.
    const auto edit = [](db::MemoryTable &t, int item, const char *para) {
        ASSERT_TRUE(t.locate(QStringLiteral("id_item"), item));
        t.edit();
        t.fieldByName(QStringLiteral("ProdutoPara")).setAsString(QString::fromLatin1(para));
        t.post();
    };
    // The rows are added with the keys 3, 1, 2, 1, which sorts the items as 2, 4, 3, 1; items 2
    // and 4 tie and keep the order they came in. Steps that end without a change, such as a cancel
    // or a refused insert, must leave just that.
    const std::vector<Case> cases = {
        {"appended out of order", [](db::MemoryTable &) {}, {2, 4, 3, 1}},
        {"an edit moves a row", [&](db::MemoryTable &t) { edit(t, 1, "0"); }, {1, 2, 4, 3}},
        {"an edit in its place", [&](db::MemoryTable &t) { edit(t, 3, "2"); }, {2, 4, 3, 1}},
        {"an insert cancelled",
         [](db::MemoryTable &t) {
             t.append();
             t.fieldByName(QStringLiteral("ProdutoPara")).setAsString(QStringLiteral("0"));
             t.cancel();
         },
         {2, 4, 3, 1}},
        {"an insert refused",
         [](db::MemoryTable &t) {
             // A refusal from the new-record event must leave no half-made row behind. The handler
             // is removed afterwards, since the rows added later go through the same event.
             t.onNewRecord = [](db::Query &) { throw db::Error(QStringLiteral("recusada")); };
             EXPECT_THROW(t.append(), db::Error);
             t.onNewRecord = nullptr;
         },
         {2, 4, 3, 1}},
        {"inserted in the middle",
         [](db::MemoryTable &t) {
             // Inserted before row 1 but with the key 9, so the post takes it to the end.
             t.setCurrentRow(1);
             t.insert();
             t.fieldByName(QStringLiteral("ProdutoPara")).setAsString(QStringLiteral("9"));
             t.fieldByName(QStringLiteral("AgruparMaterial")).setAsString(QStringLiteral("S"));
             t.fieldByName(QStringLiteral("id_item")).setAsInteger(5);
             t.post();
         },
         {2, 4, 3, 1, 5}},
        {"a row deleted",
         [](db::MemoryTable &t) {
             ASSERT_TRUE(t.locate(QStringLiteral("id_item"), 3));
             t.deleteRecord();
         },
         {2, 4, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = mappingRows();
        t->setSortFields(QStringLiteral("ProdutoPara"));
        t->emptyTable(); // as the form fills it again: the sort declared, the table emptied
        addRow(*t, QStringLiteral("3"), QStringLiteral("S"), 1);
        addRow(*t, QStringLiteral("1"), QStringLiteral("N"), 2);
        addRow(*t, QStringLiteral("2"), QStringLiteral("S"), 3);
        addRow(*t, QStringLiteral("1"), QStringLiteral("S"), 4);
        c.steps(*t);
        ASSERT_EQ(itemsInOrder(*t), c.all);
        std::vector<int> shown; // the rows of 'S': all but item 2
        std::copy_if(c.all.begin(), c.all.end(), std::back_inserter(shown),
                     [](int item) { return item != 2; });
        // The filter first goes on here, after the rows were written, so what it hides has to be
        // worked out from rows that were placed without it.
        t->setFilter(QStringLiteral("AgruparMaterial = 'S'"));
        t->setFiltered(true);
        EXPECT_EQ(itemsInOrder(*t), shown) << "filtered";
        addRow(*t, QStringLiteral("15"), QStringLiteral("S"), 6); // after the rows of "1"
        // 15 as a text lies between 1 and 2, and item 4 is the last row with the key 1, so item 6
        // belongs right behind it. The whole list below is predicted in the same way.
        shown.insert(std::find(shown.begin(), shown.end(), 4) + 1, 6);
        EXPECT_EQ(itemsInOrder(*t), shown) << "a row added under the filter";
        t->setFiltered(false);
        std::vector<int> all = c.all;
        all.insert(std::find(all.begin(), all.end(), 4) + 1, 6);
        EXPECT_EQ(itemsInOrder(*t), all) << "filter off";
        addRow(*t, QStringLiteral("10"), QStringLiteral("N"), 7);
        // 10 lies between 1 and 15, so item 7 goes just before item 6.
        all.insert(std::find(all.begin(), all.end(), 6), 7);
        EXPECT_EQ(itemsInOrder(*t), all) << "a row added after the filter";
    }
}

// A field made required after rows were posted without it: from then on a post without it is
// refused (inserted or edited), one with it goes, and once no longer required it may be empty.
TEST(MemoryTableTest, AFieldMadeRequiredLaterIsAskedForAtEveryPost)
{
    auto t = mappingRows();
    addRow(*t, QStringLiteral("1"), QStringLiteral("S"), 1);
    db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
    db::Field &item = t->fieldByName(QStringLiteral("id_item"));
    para.setRequired(true);
    // post() must throw and leave the row in its insert or edit with what was typed, so that the
    // missing value can be given and the same row posted again.
    const auto refused = [&](const char *step) {
        SCOPED_TRACE(step);
        try {
            t->post();
            ADD_FAILURE() << "posted";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O campo 'ProdutoPara' deve ser informado"));
        }
    };
    t->append();
    item.setAsInteger(2);
    refused("inserted without it");
    para.setAsString(QStringLiteral("2"));
    t->post();
    t->first();
    t->edit();
    // An invalid QVariant writes NULL, which counts as not given even though the posted row has a
    // value.
    para.setValue(QVariant());
    refused("edited to empty");
    // The refused edit is still open; cancelling it brings back the posted 1.
    t->cancel();
    para.setRequired(false);
    t->append();
    // Item 3 posts without ProdutoPara, as the rule is the one in force at the post.
    item.setAsInteger(3);
    t->post();
    EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{1, 2, 3}));
}

// A row being edited shows what is typed and keeps its values as posted for oldValue, the other
// rows and the end of the edit: posted, cancelled, deleted, or edited again after a cancel.
// Rows appended in turn, edited in their place, an insert cancelled and one refused by the
// new-record event: every row holds what was written into it and nulls elsewhere, also the row
// being inserted (the nulls of a posted insert serve the next one).
TEST(MemoryTableTest, RowsAppendedInTurnHoldTheirValuesAndNullsElsewhere)
{
    auto t = mappingRows();
    const int columns = t->fieldCount();
    // What the table should hold, by row and column; a default QVariant stands for NULL. It has to
    // be changed along with the table, by the lambdas below and by hand after a cancel.
    std::vector<std::vector<QVariant>> expected;
    bool refuse = false;
    // Stays attached for the whole test and refuses by a flag, so accepted and refused inserts go
    // through the same event.
    t->onNewRecord = [&](db::Query &) {
        if (refuse)
            throw db::Error(QStringLiteral("recusada"));
    };
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(t->rowCount(), int(expected.size()));
        // The whole table is compared and not just the row touched, so a value that leaks into
        // another row is caught at the step that caused it.
        for (int row = 0; row < t->rowCount(); ++row)
            for (int c = 0; c < columns; ++c)
                EXPECT_EQ(t->valueAt(row, c), expected[size_t(row)][size_t(c)])
                    << "row " << row << ", " << t->field(c).fieldName().toStdString();
    };
    const QString para = QStringLiteral("ProdutoPara"), valor = QStringLiteral("ProdutoValor"),
                  item = QStringLiteral("id_item"), obs = QStringLiteral("Observacao");
    // The expected value is read back from the field after the write, so conversions are taken as
    // they come: the empty text written below is expected as NULL. What is tested is that the
    // value stays in its own row.
    const auto write = [&](const QString &name, const QVariant &v) {
        t->fieldByName(name).setValue(v);
        expected[size_t(t->currentRow())][size_t(t->fieldByName(name).index())] =
            t->fieldByName(name).value();
    };
    const auto append = [&](int n) {
        t->append();
        expected.emplace_back(size_t(columns));
        // Checked before the first write, as a value left over from an earlier insert could be
        // overwritten by the writes that follow and go unnoticed.
        check("appended, nothing written");
        write(item, n);
        // Odd rows write the material and even ones the value, so neighbouring rows have their
        // nulls in different columns: M1 in the first row, 3.0 in the second.
        if (n % 2)
            write(para, QStringLiteral("M%1").arg(n));
        else
            write(valor, n * 1.5);
    };
    for (int n = 1; n <= 3; ++n) {
        append(n);
        t->post();
        check("posted in turn");
    }
    // No sort is set, so changing ProdutoPara does not move the row. Its M1 becomes NULL while the
    // item stays.
    t->first();
    t->edit();
    write(obs, QStringLiteral("editada"));
    write(para, QString());
    t->post();
    check("first row edited in its place");
    append(4);
    t->cancel();
    // The cancelled row leaves the list too, as append(4) had already added it.
    expected.pop_back();
    check("insert cancelled");
    refuse = true;
    // Calls the table's append and not the lambda: no row may come of it, so expected must not
    // grow.
    EXPECT_THROW(t->append(), db::Error);
    refuse = false;
    check("insert refused");
    append(5);
    write(obs, QStringLiteral("última"));
    check("being inserted");
    t->post();
    check("posted after the cancel and the refusal");
    t->last();
    t->edit();
    write(valor, 7.25);
    t->cancel();
    // Item 5 is odd, so its ProdutoValor was not written before, and the cancel takes 7.25 back to
    // NULL.
    expected.back()[size_t(t->fieldByName(valor).index())] = QVariant();
    check("edit cancelled");
}

// Many rows appended, some edited again, the table emptied and filled anew, sorted or not: every
// row keeps its own values (nulls where nothing was written) and its place.
TEST(MemoryTableTest, ManyRowsAppendedKeepTheirOwnValuesThroughAnEmptying)
{
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        auto t = mappingRows();
        if (sorted)
            t->setSortFields(QStringLiteral("ProdutoPara"));
        db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
        db::Field &valor = t->fieldByName(QStringLiteral("ProdutoValor"));
        db::Field &item = t->fieldByName(QStringLiteral("id_item"));
        db::Field &obs = t->fieldByName(QStringLiteral("Observacao"));
        struct Row
        {
            int item;
            QString para;
            QVariant valor, obs;
        };
        // The mirror of the table in the order of appending. check sorts a copy of it, so the same
        // list serves the sorted and the unsorted round.
        std::vector<Row> rows;
        const auto fill = [&](int from, int count) {
            for (int n = from; n < from + count; ++n) {
                t->append();
                item.setValue(n);
                // The keys repeat every 20 items: 7 and 27 both give M07. With 700 rows each key
                // has 35 rows, so the order within ties counts as much as the order of the keys.
                Row r{n, QStringLiteral("M%1").arg(n % 20, 2, 10, QLatin1Char('0')), {}, {}};
                para.setValue(r.para);
                // Two rows in three leave the value unwritten, so a value taken over from another
                // row would show where NULL is expected.
                if (n % 3 == 0) {
                    valor.setValue(n * 0.5);
                    r.valor = n * 0.5;
                }
                t->post();
                rows.push_back(r);
            }
        };
        const auto check = [&](const char *step) {
            SCOPED_TRACE(step);
            std::vector<Row> want = rows;
            // A stable sort keeps ties in the order of appending, which is the table's own rule
            // for rows posted in turn.
            if (sorted)
                std::stable_sort(want.begin(), want.end(),
                                 [](const Row &a, const Row &b) { return a.para < b.para; });
            ASSERT_EQ(t->rowCount(), int(want.size()));
            for (int row = 0; row < t->rowCount(); ++row) {
                const Row &w = want[size_t(row)];
                ASSERT_EQ(t->valueAt(row, item.index()).toInt(), w.item) << "row " << row;
                EXPECT_EQ(t->valueAt(row, para.index()), QVariant(w.para)) << "item " << w.item;
                EXPECT_EQ(t->valueAt(row, valor.index()), w.valor) << "item " << w.item;
                EXPECT_EQ(t->valueAt(row, obs.index()), w.obs) << "item " << w.item;
                EXPECT_TRUE(
                    t->valueAt(row, t->fieldByName(QStringLiteral("ProdutoDe")).index()).isNull())
                    << "item " << w.item;
            }
        };
        fill(1, 700);
        check("appended");
        // rows reached again after many more were appended: edited in their place
        for (Row &r : rows)
            if (r.item % 97 == 1) {
                // Items 1, 98, 195 and so on up to 680. Observacao is no sort field, so the order
                // does not change.
                ASSERT_TRUE(t->locate(QStringLiteral("id_item"), r.item));
                t->edit();
                obs.setValue(QStringLiteral("editada %1").arg(r.item));
                t->post();
                r.obs = QStringLiteral("editada %1").arg(r.item);
            }
        check("edited");
        t->emptyTable();
        rows.clear();
        check("emptied");
        // The field references taken before emptyTable are used again here. The items start at
        // 1000, so a row surviving from the first filling could not pass for a new one.
        fill(1000, 30);
        check("filled again");
    }
}

// Rows written with their controls held back (a run building rows) end as rows written shown:
// the values, cuts, NULLs, conversions, refusals and their messages, the modified flags, the values
// as posted while a row is edited, a cancel, and handlers given to fields written before without
// them, seeing what they are given.
TEST(MemoryTableTest, WritesWithTheControlsHeldBackEndAsThoseShown)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fields come up several times, so accepted writes follow refused ones and values follow
    // NULLs. The last accepted write counts, which leaves ProdutoPara 120, ProdutoValor -0.0 and
    // id_item 9 in the row.
    const struct
    {
        const char *field;
        QVariant value;
        bool asFloat = false; // written by setAsFloat
    } writes[] = {
        {"ProdutoValor", 2.25, true},
        {"ProdutoDescricao", 2.5, true},
        {"id_item", 3.0, true},
        {"ProdutoDe", str("EP900")},
        {"ProdutoDescricao", QString(45, QLatin1Char('d'))},
        {"ProdutoPara", QString()},
        {"ProdutoPara", str("120")},
        {"AgruparMaterial", str("SN")},
        {"Observacao", QString(QChar(0)) + str("b")},
        {"Observacao", str("ab") + QChar(0xD800)},
        {"Observacao", str("linha ") + QString(30, QLatin1Char('o'))},
        {"ProdutoValor", 12.5},
        {"ProdutoValor", nan, true},
        {"ProdutoValor", 1.75, true},
        {"ProdutoValor", nan},
        {"ProdutoValor", inf},
        {"ProdutoValor", str("3,25")},
        {"ProdutoValor", 7},
        {"ProdutoValor", -0.0},
        {"id_item", 7},
        {"id_item", 2147483648.0},
        {"id_item", str("12")},
        {"id_item", QVariant()},
        {"id_item", 9},
        {"DataVencimento", QDateTime(QDate(2026, 3, 10), QTime(8, 0))},
        {"ProdutoDe", 5.5},
        {"ProdutoDe", QVariant()},
        {"ProdutoDe", str("EP901")},
    };
    // One script run twice, with the controls shown and held back. What can be seen of the fields
    // goes into a log of texts, and comparing the two logs replaces separate expectations for each
    // write.
    const auto run = [&](bool heldBack) {
        QStringList log;
        auto t = mappingRows();
        t->setSortFields(QStringLiteral("ProdutoPara"));
        // The type name goes in too, so a number stored as the wrong type would differ even when
        // it prints the same. NULL has neither type nor text, which leaves blanks next to each
        // other.
        const auto shown = [&](const db::Field &f) {
            return QStringLiteral("%1 %2 %3%4")
                .arg(f.fieldName(), QLatin1String(f.value().typeName()), f.value().toString(),
                     f.isModified() ? QStringLiteral(" modified") : QString());
        };
        const auto row = [&](const char *when) {
            QStringList values;
            for (int i = 0; i < t->fieldCount(); ++i)
                values << shown(t->field(i));
            log << QString::fromLatin1(when) + QStringLiteral(": ") + values.join(QLatin1Char('|'));
        };
        const auto write = [&](const auto &w, bool withOld) {
            db::Field &f = t->fieldByName(QString::fromLatin1(w.field));
            // A refusal is logged with its message and the field as it stands afterwards, so a
            // value damaged by a refused write would show.
            try {
                if (w.asFloat)
                    f.setAsFloat(w.value.toDouble());
                else
                    f.setValue(w.value);
                // oldValue is logged during edits, where it must go on giving the posted value
                // however often the field is written.
                log << shown(f) + (withOld ? QStringLiteral(" posted ") + f.oldValue().toString()
                                           : QString());
            } catch (const db::UsageError &e) {
                log << QStringLiteral("refused: ") + e.message() + QLatin1Char(' ') + shown(f);
            }
        };
        if (heldBack)
            t->disableControls();
        // A row placed beforehand, so the one inserted next, with 120 against 200, has to move
        // ahead of it at its post.
        addRow(*t, QStringLiteral("200"), QStringLiteral("N"), 1, 10);
        t->append();
        for (const auto &w : writes)
            write(w, false);
        row("inserted");
        t->post();
        row("posted");
        t->edit();
        // Backwards, so refused values and NULLs follow other values than they did in the insert;
        // the cancel then has to undo the lot.
        for (auto w = std::rbegin(writes); w != std::rend(writes); ++w)
            write(*w, true);
        row("edited");
        t->cancel();
        row("cancelled");
        t->edit();
        for (const auto &w : writes)
            write(w, true);
        t->post();
        row("edited and posted");
        // handlers given now to fields written until now without them
        db::Field &de = t->fieldByName(QStringLiteral("ProdutoDe"));
        db::Field &valor = t->fieldByName(QStringLiteral("ProdutoValor"));
        // The check runs before the value is stored: f still reads as the old text while v is the
        // new one, hence EP902 over EP901 further down.
        de.onValidate = [&](db::Field &f, const QVariant &v) {
            log << QStringLiteral("validate %1 %2 over %3")
                       .arg(f.fieldName(), v.toString(), f.asString());
        };
        valor.onChange = [&](db::Field &f) {
            log << QStringLiteral("change %1 %2").arg(f.fieldName(), f.asString());
        };
        t->edit();
        de.setValue(str("EP902"));
        valor.setValue(4.5);
        t->post();
        row("with handlers");
        de.onValidate = nullptr;
        valor.onChange = nullptr;
        // Shown again before the last entry, so the order and the count are read with the controls
        // on in both runs. The row with item 9 sorts first of the two.
        if (heldBack)
            t->enableControls();
        log << QStringLiteral("items %1 %2").arg(itemsInOrder(*t).front()).arg(t->rowCount());
        return log;
    };
    const QStringList shownWay = run(false);
    // The two logs could also be wrong in the same way, so entries of the shown run are checked by
    // their text as well.
    EXPECT_EQ(run(true), shownWay);
    // the rows as written shown, in the parts a shortcut could get wrong
    EXPECT_TRUE(shownWay.contains(QStringLiteral("ProdutoDescricao QString ") +
                                  QString(40, QLatin1Char('d')) + QStringLiteral(" modified")));
    // Three blanks: one after the name, one after the empty type name, and the one that opens the
    // word modified.
    EXPECT_TRUE(shownWay.contains(QStringLiteral("ProdutoPara   modified"))) << "an empty text";
    EXPECT_TRUE(shownWay.contains(QStringLiteral("validate ProdutoDe EP902 over EP901")));
    EXPECT_TRUE(shownWay.contains(QStringLiteral("change ProdutoValor 4,5")));
    // The posted 0 is the -0.0 written last before the first post, while 12.5 comes from a write
    // within a later edit.
    EXPECT_TRUE(shownWay.contains(QStringLiteral("ProdutoValor double 12.5 modified posted 0")));
    EXPECT_TRUE(shownWay.contains(QStringLiteral("ProdutoValor double 2.25 modified")));
    // The number 2.5 written into a text field becomes 2,5, with the decimal comma.
    EXPECT_TRUE(shownWay.contains(QStringLiteral("ProdutoDescricao QString 2,5 modified")));
}

// The rows start as items 2, 3, 1 with the keys 200, 210, 300. Item 2 is edited to 250, and the
// edit then ends in the way the case names.
TEST(MemoryTableTest, EditedRowKeepsItsPostedValuesUntilPosted)
{
    struct Case
    {
        const char *end;
        std::vector<int> items; // the table's rows after the end, in order
        // Null when the edited row is gone, which ends the checks early.
        const char *para;       // item 2's ProdutoPara then
        double valor;           // and its ProdutoValor
    };
    const std::vector<Case> cases = {
        {"post", {3, 2, 1}, "250", 22},
        {"cancel", {2, 3, 1}, "200", 20},
        {"delete", {3, 1}, nullptr, 0},
        {"cancel, edit again", {2, 3, 1}, "200", 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        auto t = mappingRows();
        t->setSortFields(QStringLiteral("ProdutoPara"));
        addRow(*t, QStringLiteral("300"), QStringLiteral("N"), 1, 10);
        addRow(*t, QStringLiteral("200"), QStringLiteral("S"), 2, 20);
        addRow(*t, QStringLiteral("210"), QStringLiteral("N"), 3, 30);
        ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 2));
        db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
        db::Field &valor = t->fieldByName(QStringLiteral("ProdutoValor"));
        db::Field &obs = t->fieldByName(QStringLiteral("Observacao"));
        t->edit();
        para.setAsString(QStringLiteral("250"));
        // Written twice, so a table that saved the old value at each write would give 21 as
        // oldValue instead of the posted 20.
        valor.setAsFloat(21);
        valor.setAsFloat(22);
        obs.setAsString(QStringLiteral("x"));
        EXPECT_EQ(para.asString(), "250");
        EXPECT_EQ(valor.asFloat(), 22);
        // Row 0 still: 250 belongs after 210, but the row does not move before its post.
        EXPECT_EQ(t->valueAt(0, valor.index()).toDouble(), 22) << "the grid shows what is typed";
        EXPECT_EQ(para.oldValue().toString(), "200");
        EXPECT_EQ(valor.oldValue().toDouble(), 20) << "as posted, not as first written";
        EXPECT_TRUE(obs.oldValue().isNull());
        EXPECT_EQ(t->fieldByName(QStringLiteral("AgruparMaterial")).oldValue().toString(), "S")
            << "a field not written";
        EXPECT_TRUE(valor.isModified());
        EXPECT_FALSE(t->fieldByName(QStringLiteral("id_item")).isModified());
        const std::string end = c.end;
        if (end == "post") {
            t->post();
        } else if (end == "delete") {
            t->deleteRecord();
        } else {
            // Covers both cancel cases; the second goes on to edit again below.
            t->cancel();
        }
        if (end == "cancel, edit again") {
            ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 2));
            t->edit();
            // A new edit must start from the posted values, with nothing left of the cancelled 22
            // and the field not marked as modified.
            EXPECT_EQ(valor.asFloat(), 20);
            EXPECT_EQ(valor.oldValue().toDouble(), 20);
            EXPECT_FALSE(valor.isModified());
            t->cancel();
        }
        EXPECT_EQ(itemsInOrder(*t), c.items);
        if (!c.para)
            continue;
        ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 2));
        EXPECT_EQ(para.asString(), QString::fromLatin1(c.para));
        EXPECT_EQ(valor.asFloat(), c.valor);
        // The note was NULL before the edit, so it is there after a post and gone after a cancel.
        EXPECT_EQ(obs.isNull(), end != "post");
        // Outside an edit oldValue gives the same as the value itself.
        EXPECT_EQ(para.oldValue().toString(), QString::fromLatin1(c.para));
    }
}

// An edited row after its post: where it stands when its sort key did not change, was written
// again the same, changed letter case only, changed and came back, or moved; under a filter, after
// a cancel, and after a refresh that changed its key without moving it.
TEST(MemoryTableTest, PostedRowStaysUnlessItsKeyMovesIt)
{
    using Table = db::MemoryTable;
    // Makes a step that writes one key, so a case can chain several before its post. The pointer
    // is kept and not the text, which holds for the literals passed here, as they live as long as
    // the program.
    const auto write = [](const char *value) {
        return [value](Table &t) {
            t.fieldByName(QStringLiteral("ProdutoPara")).setAsString(QString::fromUtf8(value));
        };
    };
    const auto note = [](Table &t) {
        t.fieldByName(QStringLiteral("Observacao")).setAsString(QStringLiteral("nota"));
    };
    struct Case
    {
        const char *what;
        int item; // the row edited
        std::vector<std::function<void(Table &)>> writes;
        const char *end;          // "post" or "cancel"
        std::vector<int> order;   // every row afterwards
        const char *para;         // the edited row's ProdutoPara then
        bool filtered = false;    // item 3 hidden while it is edited
        bool refreshedTo = false; // its key refreshed to "z" before the edit
    };
    // The start is b, c, C, d for items 1 to 4. A row stays while it is in order with its
    // neighbours, ties included: item 1 changed to c stays before item 2. Once out of order it
    // goes behind the rows of its new key: item 1 changed to cc ends between C and d, giving 2, 3,
    // 1, 4.
    const std::vector<Case> cases = {
        {"another field", 2, {note}, "post", {1, 2, 3, 4}, "c"},
        {"the same key again", 2, {write("c")}, "post", {1, 2, 3, 4}, "c"},
        {"letter case only", 2, {write("C")}, "post", {1, 2, 3, 4}, "C"},
        {"changed and back", 2, {write("e"), write("c")}, "post", {1, 2, 3, 4}, "c"},
        {"equal to the next", 1, {write("c")}, "post", {1, 2, 3, 4}, "c"},
        {"equal to the one before", 4, {write("C")}, "post", {1, 2, 3, 4}, "C"},
        {"moves up", 3, {write("a")}, "post", {3, 1, 2, 4}, "a"},
        {"equal to the next in other letters", 1, {write("C"), note}, "post", {1, 2, 3, 4}, "C"},
        {"moves down past equals", 1, {write("cc")}, "post", {2, 3, 1, 4}, "cc"},
        {"moves to the end", 2, {write("dd")}, "post", {1, 3, 4, 2}, "dd"},
        {"cancelled", 2, {write("a"), note}, "cancel", {1, 2, 3, 4}, "c"},
        {"among hidden rows", 4, {write("a")}, "post", {4, 1, 2, 3}, "a", true},
        {"hidden row's key unchanged", 2, {note}, "post", {1, 2, 3, 4}, "c", true},
        {"refreshed, then another field", 2, {note}, "post", {1, 3, 4, 2}, "z", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = mappingRows();
        t->setSortFields(QStringLiteral("ProdutoPara"));
        addRow(*t, QStringLiteral("b"), QStringLiteral("N"), 1);
        addRow(*t, QStringLiteral("c"), QStringLiteral("N"), 2);
        addRow(*t, QStringLiteral("C"), QStringLiteral("S"), 3);
        addRow(*t, QStringLiteral("d"), QStringLiteral("N"), 4);
        ASSERT_EQ(itemsInOrder(*t), (std::vector<int>{1, 2, 3, 4}));
        ASSERT_TRUE(t->locate(QStringLiteral("id_item"), c.item));
        if (c.refreshedTo) {
            // The values go by field position: 2 is the key, 3 the flag and 6 the item. The
            // refresh leaves z standing at row 1, out of order, and the later post of another
            // field is what takes the row to the end, giving 1, 3, 4, 2.
            t->refreshRecord(
                QVariantList{{}, {}, QStringLiteral("z"), QStringLiteral("N"), {}, {}, c.item, {}});
            EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{1, 2, 3, 4})) << "a refresh moves none";
        }
        if (c.filtered) {
            t->setFilter(QStringLiteral("AgruparMaterial = 'N'"));
            t->setFiltered(true);
            // Located again so the edit below is on the wanted row, whatever the filter did to the
            // current one.
            ASSERT_TRUE(t->locate(QStringLiteral("id_item"), c.item));
        }
        t->edit();
        for (const auto &w : c.writes)
            w(*t);
        std::string(c.end) == "post" ? t->post() : t->cancel();
        db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
        EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), c.item)
            << "the edited row stays current";
        EXPECT_EQ(para.asString(), QString::fromUtf8(c.para));
        EXPECT_EQ(para.oldValue().toString(), QString::fromUtf8(c.para));
        if (c.filtered) {
            std::vector<int> shown = c.order;
            // Item 3 is the one flagged S, hidden by the filter; the others must show in the order
            // they have in the whole list.
            std::erase(shown, 3);
            EXPECT_EQ(itemsInOrder(*t), shown);
            t->setFiltered(false);
        }
        EXPECT_EQ(itemsInOrder(*t), c.order);
        // the sort's own search finds the row by its key as it now stands, letter case and all
        ASSERT_TRUE(t->locate(QStringLiteral("ProdutoPara"), QString::fromUtf8(c.para)));
        // Just the text is compared, since another row may hold the same spelling and stand first,
        // as when item 1 becomes c next to item 2.
        EXPECT_EQ(para.asString(), QString::fromUtf8(c.para));
        ASSERT_TRUE(t->locate(QStringLiteral("ProdutoPara"), QString::fromUtf8(c.para),
                              db::LocateOptions(db::LocateOption::CaseInsensitive)));
        // a text no row holds any more in that spelling is not found
        if (std::string(c.what) == "letter case only") {
            // Items 2 and 3 both read C now, and the first of them is found. For the sort c and C
            // are equal keys, so an exact search has to compare the spelling as well.
            ASSERT_TRUE(t->locate(QStringLiteral("ProdutoPara"), QStringLiteral("C")));
            EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), 2);
            EXPECT_FALSE(t->locate(QStringLiteral("ProdutoPara"), QStringLiteral("c")));
        }
    }
}

// Random inserts, edits, deletes and locates against a plain list sorted the obvious way.
TEST(MemoryTableTest, ManyRandomChangesKeepTheOrderAListWouldHave)
{
    auto t = mappingRows();
    // The item is the second sort field, so no two rows compare equal and the order follows from
    // the values alone, however the rows came there.
    t->setSortFields(QStringLiteral("ProdutoPara;id_item"));
    struct Row
    {
        QString para;
        int item;
        bool operator<(const Row &o) const
        {
            // The table's own rule for texts: letter case aside and compared as texts, so 10 comes
            // before 9.
            const int c = para.compare(o.para, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : item < o.item;
        }
    };
    std::vector<Row> expected;
    // A fixed seed, so a failing step can be run again with the same changes.
    std::mt19937 random(31);
    db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
    db::Field &item = t->fieldByName(QStringLiteral("id_item"));
    for (int step = 0; step < 3000; ++step) {
        // 0 to 4 add a row (0 before the current one, the rest at the end), 5 to 7 edit, 8 deletes
        // and 9 locates. While the list is empty a row is added whatever the draw, since an edit
        // or a delete needs one.
        const int action = int(random() % 10);
        const QString key = QString::number(random() % 400);
        if (action < 5 || expected.empty()) {
            if (action == 0 && !t->isEmpty())
                t->insert();
            else
                t->append();
            para.setAsString(key);
            // The step number serves as an item that never repeats, which is how the list finds
            // its row again.
            item.setAsInteger(step);
            t->post();
            expected.push_back({key, step});
        } else if (action < 8) {
            t->setCurrentRow(int(random() % unsigned(t->rowCount())));
            const int id = item.asInteger();
            t->edit();
            para.setAsString(key);
            t->post();
            for (Row &r : expected)
                if (r.item == id)
                    r.para = key;
        } else if (action == 8) {
            t->setCurrentRow(int(random() % unsigned(t->rowCount())));
            const int id = item.asInteger();
            t->deleteRecord();
            std::erase_if(expected, [id](const Row &r) { return r.item == id; });
        } else {
            // The list is sorted just when its order is asked for; in between, additions go to the
            // end and edits change the key in place.
            std::sort(expected.begin(), expected.end());
            const auto first = std::find_if(expected.begin(), expected.end(),
                                            [&](const Row &r) { return r.para == key; });
            // The keys come from 400 values, so over 3000 steps they repeat, and of the rows with
            // the key the one with the lowest item must be found. A key that no row holds must
            // make locate fail.
            ASSERT_EQ(t->locate(QStringLiteral("ProdutoPara"), key), first != expected.end());
            if (first != expected.end()) {
                ASSERT_EQ(item.asInteger(), first->item);
            }
        }
        if (step % 250 == 0 || step == 2999) {
            std::sort(expected.begin(), expected.end());
            std::vector<int> items;
            for (const Row &r : expected)
                items.push_back(r.item);
            ASSERT_EQ(itemsInOrder(*t), items) << "step " << step;
            // A sample of rows, 97 apart, each made current to see that a mark taken there is
            // good.
            for (int row = 0; row < t->rowCount(); row += 97) {
                t->setCurrentRow(row);
                ASSERT_EQ(t->bookmarkValid(t->bookmark()), true);
            }
        }
    }
}

// Rows appended and posted with the controls held back may wait at the end for their places; a
// script of changes and reads run with the controls shown and again held back must see the same
// rows in the same order, the same current row and the same events' views at every read. Keys
// tie among the new rows and with those placed before, some are texts their bytes cannot order
// (a letter outside the basic plane, texts sharing a beginning longer than the kept bytes), and
// the reads come between posts, inside an insert, after an edit, under a filter, when the
// controls are shown midway, and from events.
TEST(MemoryTableTest, RowsAppendedWithTheControlsHeldBackEndWhereTheirPostsPutThem)
{
    enum Op {
        Append,      // a row of key, posted
        Insert,      // the same before the current row
        Read,        // the position, the current row and every row's order
        ReadRows,    // the same, the rows first
        ReadAdding,  // a row of key appended, read while it is inserted, then posted
        Cancelled,   // a row of key appended and cancelled
        Refused,     // a row whose new-record event refuses it
        EditRow,     // row n edited to key
        EditHere,    // the current row's description written, without leaving it
        EditKeyHere, // the current row's key written, without leaving it
        Next,
        Prior,
        Locate,
        Delete,
        Filter, // on: "AgruparMaterial = 'S'" hides the rows of flag N
        Unfilter,
        Show,  // the controls shown and held back again
        Empty, // the table emptied (opened again: no row kept aside for a filter)
    };
    // key is the text to write or find and n the row number for EditRow; steps that need neither
    // leave the defaults.
    struct Step
    {
        Op op;
        const char *key = "";
        int n = 0;
    };
    // 18 letters of two bytes each, 36 bytes in UTF-8. With its digit the text has 19 characters,
    // inside ProdutoPara's size of 20; two letters more would lose the digit to the cut and make
    // the keys alike.
    const QString wide = QString(18, QChar(0xE3)); // beyond the kept bytes in UTF-8
    const auto many = [](std::vector<Step> steps, int count, const char *const keys[],
                         int keyCount) {
        // The keys are taken in turn and start over: 12 rows on the 7 keys of cycle give the seven
        // and then the first five again.
        for (int i = 0; i < count; ++i)
            steps.push_back({Append, keys[i % keyCount]});
        return steps;
    };
    const auto andRead = [](std::vector<Step> steps) {
        // A read must show the rows in their places, so what is appended after it joins rows
        // already placed.
        steps.push_back({Read});
        return steps;
    };
    // the rows kept aside for a filter read too
    const auto andFiltered = [](std::vector<Step> steps) {
        // Read once with the rows flagged N hidden and once with them back, so both the shown and
        // the whole order are compared.
        steps.insert(steps.end(), {{Filter}, {ReadRows}, {Unfilter}, {ReadRows}});
        return steps;
    };
    // L2, L0 and L1 become texts that differ in their last digit alone, L takes a digit from the
    // running item number, and M1 is a short key mixed in.
    const char *const longs[] = {"L2", "L0", "L", "M1", "L1"};
    // m1 and M2 come twice, and M3 ties with m3, as the sort ignores letter case. M10 sorts
    // between m1 and M2.
    const char *const cycle[] = {"M3", "m1", "M2", "m1", "M10", "M2", "m3"};
    // "W": a text of wide letters longer than the kept bytes, ending in a digit of its own
    const char *const odd[] = {"\xF0\x9D\x94\xB8",
                               "W",
                               "\xC3\xA3\xC3\xA3\xC3\xA3",
                               "a",
                               "W",
                               "\xF0\x9D\x94\xB8"
                               "b",
                               "A",
                               "\xC3\x83\xC3\xA3\xC3\xA3"};
    // Each case is a script played in both modes. No order is written down for it, since the run
    // with the controls shown gives the expected one.
    const struct
    {
        const char *name;
        std::vector<Step> steps;
        bool watch = false; // the events read the position at every post and scroll
    } cases[] = {
        {"ties among the new rows", many({}, 12, cycle, 7)},
        {"ties with rows placed before",
         andFiltered(many(andRead(many({}, 7, cycle, 7)), 7, cycle, 7))},
        {"reads between posts",
         {{Append, "B"},
          {Append, "A"},
          {Read},
          {Append, "A"},
          {Append, "C"},
          {Read},
          {Append, "A"},
          {Read}}},
        {"a read while a row is inserted",
         {{Append, "C"}, {Append, "A"}, {ReadAdding, "B"}, {Append, "A"}, {ReadAdding, "A"}}},
        {"few new rows among many placed",
         andFiltered(many(andRead(many({{Append, "A"}, {Read}, {Append, "Z"}}, 40, cycle, 7)), 2,
                          cycle, 7))},
        {"an insert in the middle",
         {{Append, "C"},
          {Append, "A"},
          {Read},
          {Append, "D"},
          {Insert, "B"},
          {Append, "A"},
          {Insert, "Z"},
          {Append, "B"}}},
        {"a row edited after it was appended",
         {{Append, "C"},
          {Append, "A"},
          {EditHere},
          {Append, "B"},
          {EditRow, "", 0},
          {Append, "A"},
          {EditRow, "B", 1},
          {Append, "A"},
          {ReadRows}}},
        {"a key the bytes cannot order written again after its append",
         {{Append, "W1"},
          {ReadRows},
          {Append, "W0"},
          {EditKeyHere, "W1"},
          {Append, "W0"},
          {Append, "A"},
          {EditKeyHere, "W0"},
          {ReadRows}}},
        {"a filter on",
         {{Append, "B"},
          {Append, "A"},
          {Filter},
          {Append, "A"},
          {Append, "C"},
          {Unfilter},
          {Append, "A"},
          {Filter},
          {Read},
          {Unfilter}}},
        {"the controls shown midway",
         {{Append, "C"},
          {Append, "A"},
          {Show},
          {Append, "B"},
          {Append, "A"},
          {Show},
          {Append, "A"},
          {Append, "D"},
          {Append, "B"},
          {Show},
          {ReadRows}}},
        {"moves and a locate among the new rows",
         {{Append, "C"},
          {Append, "A"},
          {Append, "B"},
          {Prior},
          {Append, "A"},
          {Next},
          {Append, "B"},
          {Locate, "B"},
          {Append, "A"},
          {Locate, "C"}}},
        {"deletes, cancels and refusals",
         {{Append, "C"},
          {Append, "A"},
          {Delete},
          {Append, "D"},
          {Append, "B"},
          {Cancelled, "A"},
          {Read},
          {Append, "D"},
          {Append, "A"},
          {Refused, "A"},
          {Read},
          {Append, "A"},
          {Append, "C"},
          {Delete},
          {Append, "A"},
          {Append, "C"},
          {Append, "B"},
          {Delete},
          {ReadRows}}},
        {"keys the bytes cannot order", many({}, 16, odd, 8)},
        {"long keys alike in their first bytes",
         many(andRead(many({}, 5, longs, 5)), 13, longs, 5)},
        {"a long key made short, then its ties appended",
         {{Append, "L2"},
          {Append, "L1"},
          {ReadRows},
          {EditRow, "A", 0},
          {Append, "A"},
          {Append, "A"},
          {ReadRows}}},
        {"keys the bytes cannot order, placed before and after",
         many(andRead(many({{Append, "a"}, {Append, "\xC3\xA3"}}, 6, odd, 8)), 11, odd, 8)},
        {"events reading the position", many({{Append, "B"}}, 30, cycle, 7), true},
        {"an emptied table", many({{Append, "B"}, {Empty}}, 12, cycle, 7)},
        {"an emptied table, few new rows among many placed",
         many(andRead(many({{Empty}, {Append, "A"}, {Read}, {Append, "Z"}}, 40, cycle, 7)), 2,
              cycle, 7)},
        {"an emptied table, filtered and shown",
         {{Empty},
          {Append, "B"},
          {Append, "A"},
          {Filter},
          {Append, "A"},
          {Unfilter},
          {Append, "A"},
          {Show},
          {Append, "C"},
          {Append, "A"},
          {Delete},
          {Append, "A"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new table, plays the steps and returns what the reads saw. Item numbers, keys
        // and flags come out the same in both runs, which makes the two logs comparable line by
        // line.
        const auto run = [&](bool heldBack) {
            auto t = mappingRows();
            t->setSortFields(QStringLiteral("ProdutoPara"));
            db::Field &para = t->fieldByName(QStringLiteral("ProdutoPara"));
            db::Field &item = t->fieldByName(QStringLiteral("id_item"));
            QStringList seen;
            const auto rows = [&] {
                QStringList items;
                for (const int i : itemsInOrder(*t))
                    items << QString::number(i);
                seen << items.join(QLatin1Char(' '));
            };
            // rowsFirst changes what is asked first after the appends: the position (recNo, bof,
            // eof) or the rows' values. Rows still waiting must be in place for either question,
            // so both orders are tried.
            const auto read = [&](const char *where, bool rowsFirst = false) {
                if (rowsFirst)
                    rows();
                seen << QStringLiteral("%1: row %2 of %3, item %4, %5%6, state %7")
                            .arg(QLatin1String(where))
                            .arg(t->recNo())
                            .arg(t->rowCount())
                            .arg(item.asInteger())
                            .arg(t->bof() ? "bof " : "")
                            .arg(t->eof() ? "eof" : "")
                            .arg(int(t->state()));
                if (!rowsFirst)
                    rows();
            };
            if (c.watch) {
                // Reading from within an event catches the table in the middle of a post or a
                // scroll, where rows still waiting for their places could give another position
                // than in the shown run.
                t->afterPost = [&](db::Query &) { read("after post"); };
                t->afterScroll = [&](db::Query &) { read("after scroll"); };
            }
            bool refuse = false;
            t->onNewRecord = [&](db::Query &) {
                if (refuse)
                    throw db::Error(QStringLiteral("recusada"));
            };
            // what the controls are told when shown again
            bool showing = false;
            // The signal is logged just while the controls are being shown. The shown run has no
            // such moment and writes the same line itself in the Show step, so the held run has to
            // emit the signal once, with the right row.
            QObject::connect(t.get(), &db::Query::currentRowChanged, [&](int row) {
                if (showing)
                    seen << QStringLiteral("shown at row %1").arg(row);
            });
            // Holds the controls back for as long as it lives. It is declared after the table, so
            // it ends before the table if an exception leaves run early.
            std::unique_ptr<db::ControlsDisabled> held;
            if (heldBack)
                held = std::make_unique<db::ControlsDisabled>(*t);
            int id = 0;
            // "W", "W0", "W1": wide letters beyond the kept bytes, then a digit (the id's when
            // none is given); "L", "L0": the same with a long beginning of plain letters
            const auto keyText = [&](const char *key) {
                // For example W1 gives the 18 wide letters and 1, and a bare W written when id is
                // 4 gives the same text, from 4 % 3. Keys beginning otherwise, the empty one
                // included, are used as they are.
                const QString k = QString::fromUtf8(key);
                if (k.isEmpty() || (k[0] != QLatin1Char('W') && k[0] != QLatin1Char('L')))
                    return k;
                return (k[0] == QLatin1Char('W') ? wide : str("Produto-de-nome-")) +
                       (k.size() > 1 ? k.mid(1) : QString::number(id % 3));
            };
            const auto write = [&](const char *key, const QString &flag) {
                para.setAsString(keyText(key));
                t->fieldByName(QStringLiteral("AgruparMaterial")).setAsString(flag);
                // Counted up after the key is made, so keyText worked with the number of the row
                // before.
                item.setAsInteger(++id);
            };
            for (const Step &s : c.steps) {
                // id is still that of the last row written, so items 2, 5, 8 and so on are flagged
                // N and hidden by the Filter step, and the others are flagged S.
                const QString flag = id % 3 == 1 ? str("N") : str("S");
                switch (s.op) {
                case Append:
                case Insert:
                case ReadAdding:
                case Cancelled:
                    if (s.op == Insert)
                        t->insert();
                    else
                        t->append();
                    write(s.key, flag);
                    // The new row stands at the end, not yet placed, while the rows posted before
                    // it must already read in their order.
                    if (s.op == ReadAdding)
                        read("inserting");
                    if (s.op == Cancelled)
                        t->cancel();
                    else
                        t->post();
                    break;
                case Read:
                case ReadRows:
                    read("read", s.op == ReadRows);
                    break;
                case Refused:
                    refuse = true;
                    // The event throws before anything is written, so the key of the step is not
                    // used and id does not move on.
                    EXPECT_THROW(t->append(), db::Error);
                    refuse = false;
                    break;
                case EditRow:
                    // n counts the rows in the order shown at that moment, so the move itself
                    // already needs the waiting rows in their places.
                    t->setCurrentRow(s.n);
                    t->edit();
                    para.setAsString(keyText(s.key));
                    t->post();
                    break;
                case EditKeyHere:
                    // No move comes first: the row edited is the current one, in these scripts the
                    // row just appended, which may still be waiting for its place.
                    t->edit();
                    para.setAsString(keyText(s.key));
                    t->post();
                    break;
                case EditHere:
                    t->edit();
                    t->fieldByName(QStringLiteral("ProdutoDescricao"))
                        .setAsString(QStringLiteral("editada"));
                    t->post();
                    break;
                case Next:
                    t->next();
                    break;
                case Prior:
                    t->prior();
                    break;
                case Locate:
                    // The key goes in as written, without keyText, and the answer is not checked
                    // here: a wrong hit shows as another current row in a later read.
                    t->locate(QStringLiteral("ProdutoPara"), QString::fromUtf8(s.key));
                    break;
                case Delete:
                    t->deleteRecord();
                    break;
                case Filter:
                    t->setFilter(QStringLiteral("AgruparMaterial = 'S'"));
                    t->setFiltered(true);
                    break;
                case Unfilter:
                    t->setFiltered(false);
                    break;
                case Empty:
                    t->emptyTable();
                    break;
                case Show:
                    if (held) {
                        // Ending the guard shows the controls, and showing is set around it so
                        // that just this moment is logged. A new guard then holds them back for
                        // the rest of the script.
                        showing = true;
                        held.reset();
                        showing = false;
                        held = std::make_unique<db::ControlsDisabled>(*t);
                    } else {
                        seen << QStringLiteral("shown at row %1").arg(t->currentRow());
                    }
                    break;
                }
            }
            // Shown before the last read, so both runs end in the same state. In the shown run
            // held is empty and this does nothing.
            held.reset();
            read("end");
            return seen;
        };
        EXPECT_EQ(run(true), run(false));
    }
}

// Random changes on sorts with equal keys, against a list kept by the table's stated rules: a
// posted row stays where it is when it is in order with its neighbours, and otherwise goes after
// the rows of its key (among all rows, hidden by a filter or not). Texts in every letter case and
// beyond ASCII (folded letters, letters outside the basic plane, texts sharing a beginning longer
// than any short key), numbers with -0 and extremes, dates with nulls; locates exact and letter
// case ignored; a third of the steps under a filter that hides some rows.
TEST(MemoryTableTest, SortsWithEqualKeysKeepTheOrderOfTheirRules)
{
    struct Row
    {
        int id;
        bool hidden; // by the filter, while it is on
        QString text;
        QVariant number, date;
    };
    // Compares in three ways, giving -1, 0 or 1, with NULL before a value and equal to another
    // NULL. less is called just with values that are not null.
    const auto order = [](const QVariant &a, const QVariant &b, auto less) {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
        return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
    };
    const auto texts = [](const Row &a, const Row &b) {
        // The same rule for null texts. The list keeps an empty text as a null one, matching the
        // NULL the table stores.
        if (a.text.isNull() || b.text.isNull())
            return a.text.isNull() == b.text.isNull() ? 0 : (a.text.isNull() ? -1 : 1);
        return a.text.compare(b.text, Qt::CaseInsensitive);
    };
    const auto numbersDates = [&](const Row &a, const Row &b) {
        // -0.0 and 0.0 are equal here, as neither is less than the other, so such rows tie on the
        // number and the date decides.
        const int c = order(a.number, b.number, [](const QVariant &x, const QVariant &y) {
            return x.toDouble() < y.toDouble();
        });
        return c != 0 ? c : order(a.date, b.date, [](const QVariant &x, const QVariant &y) {
            return x.toDateTime() < y.toDateTime();
        });
    };
    // Letters that put case folding to the test: pairs beyond ASCII, three forms of sigma, and the
    // pair at U+00FF and U+0178, whose halves lie on different sides of the one-byte range.
    const QStringList letters = {
        str("a"), str("A"), str("b"), str("B"), str("s"), str("S"), str("ß"),      str("ẞ"),
        str("k"), str("K"), str("K"), str("ſ"), str("i"), str("I"), str("İ"),      str("ı"),
        str("σ"), str("Σ"), str("ς"), str("µ"), str("μ"), str("é"), str("É"),      str("𐐀"),
        str("𐐨"), str("😀"), str("0"), str("9"), str(" "), str("~"), str("\u00ff"), str("\u0178")};
    // 37 characters, so two texts that both start with it differ just beyond that point.
    const QString longStart = QString(36, QLatin1Char('x')) + str("Ç");
    const QList<QVariant> numbers = {QVariant(), -2.5, -0.0, 0.0, 1.0, 7.0, 1e300, -1e300};
    // Midnight, the second before it and the second after it; a comparison by day alone would
    // wrongly tie the last two.
    const QList<QVariant> dates = {QVariant(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)),
                                   QDate(2027, 1, 1).startOfDay(),
                                   QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1))};
    struct Sort
    {
        const char *fields;
        bool onTexts;
    };
    for (const Sort &sort : {Sort{"Texto", true}, Sort{"Numero; Data", false}}) {
        SCOPED_TRACE(sort.fields);
        db::MemoryTable t;
        db::Field &id = t.addField(QStringLiteral("id"), db::FieldKind::Integer);
        // Size 0 is given so the texts are kept whole: some start with 37 characters, beyond the
        // 20 that a text field declared without a size keeps.
        db::Field &text = t.addField(QStringLiteral("Texto"), db::FieldKind::String, 0);
        db::Field &number = t.addField(QStringLiteral("Numero"), db::FieldKind::Float);
        db::Field &date = t.addField(QStringLiteral("Data"), db::FieldKind::DateTime);
        db::Field &group = t.addField(QStringLiteral("Grupo"), db::FieldKind::String, 1);
        t.open();
        // The filter's text is set now but stays off until step 1000.
        t.setFilter(QStringLiteral("Grupo = 'A'"));
        t.setSortFields(QString::fromLatin1(sort.fields));
        const auto compare = [&](const Row &a, const Row &b) {
            return sort.onTexts ? texts(a, b) : numbersDates(a, b);
        };
        std::mt19937 random(20261219);
        // The list must not be empty, as the draw is taken modulo its size. pick(rows) further
        // down is reached just when the table shows a row.
        const auto pick = [&](const auto &list) { return list[int(random() % list.size())]; };
        const auto randomText = [&] {
            // About one text in four starts with the long beginning, followed by none to three
            // letters. A text left empty is returned as null, the way the list keeps it.
            QString s = random() % 4 == 0 ? longStart : QString();
            for (int n = int(random() % 4); n > 0; --n)
                s += pick(letters);
            return s.isEmpty() ? QString() : s;
        };
        // Draws the values once and gives them to both the list's row and the table's current row,
        // so the two hold the same.
        const auto write = [&](Row &r) {
            if (sort.onTexts) {
                r.text = randomText();
                text.setAsString(r.text);
            } else {
                r.number = pick(numbers);
                r.date = pick(dates);
                number.setValue(r.number);
                date.setValue(r.date);
            }
        };
        std::vector<Row> expected;
        // the rows' order after a post of the row at pos
        const auto place = [&](size_t pos) {
            // A copy, since the erase below destroys the element.
            const Row r = expected[pos];
            // Ties count as in order: with the keys a, b, b the first row edited to b stays first.
            // The neighbours are those of the whole list, hidden rows included.
            if ((pos == 0 || compare(expected[pos - 1], r) <= 0) &&
                (pos + 1 == expected.size() || compare(r, expected[pos + 1]) <= 0))
                return;
            expected.erase(expected.begin() + qsizetype(pos));
            // The first row that is greater, so the row goes behind its equals; with none greater
            // it goes to the end.
            const auto to = std::find_if(expected.begin(), expected.end(),
                                         [&](const Row &o) { return compare(r, o) < 0; });
            expected.insert(to, r);
        };
        bool filtered = false;
        const auto shown = [&] {
            std::vector<Row> out;
            std::copy_if(expected.begin(), expected.end(), std::back_inserter(out),
                         [&](const Row &r) { return !filtered || !r.hidden; });
            return out;
        };
        // where the table's row is in the whole list
        const auto at = [&](int row) {
            // The table's row numbers count just the rows shown, so the place in the whole list is
            // found by the id.
            const int wanted = int(t.valueAt(row, id.index()).toInt());
            return size_t(std::find_if(expected.begin(), expected.end(),
                                       [&](const Row &r) { return r.id == wanted; }) -
                          expected.begin());
        };
        for (int step = 0; step < 3000; ++step) {
            if (step == 1000 || step == 2000) {
                // On at step 1000 and off at 2000, so the middle third of the steps runs under the
                // filter.
                filtered = step == 1000;
                t.setFiltered(filtered);
            }
            const int action = int(random() % 20);
            if (action < 9 || t.isEmpty()) {
                const bool before = action == 0 && !t.isEmpty();
                // Found before the insert, which makes the new row current. An append starts from
                // the end of the whole list, behind the hidden rows too.
                const size_t pos = before ? at(t.currentRow()) : expected.size();
                before ? t.insert() : t.append();
                // Rows made while the filter is on belong to the group it shows, so a posted row
                // does not drop out of view. At other times about one in three goes to the hidden
                // group B.
                Row r{step, !filtered && random() % 3 == 0, {}, {}, {}};
                id.setAsInteger(step);
                group.setAsString(r.hidden ? QStringLiteral("B") : QStringLiteral("A"));
                write(r);
                t.post();
                // The row first goes where insert or append put it; place then applies the same
                // rule to its post as to that of an edit.
                expected.insert(expected.begin() + qsizetype(pos), r);
                place(pos);
            } else if (action < 14) {
                t.setCurrentRow(int(random() % unsigned(t.rowCount())));
                const size_t pos = at(t.currentRow());
                t.edit();
                // Changes the list's row where it stands; place moves it once the table has
                // posted.
                write(expected[pos]);
                t.post();
                place(pos);
            } else if (action < 16) {
                t.setCurrentRow(int(random() % unsigned(t.rowCount())));
                // Out of the list first, because at() needs the row to be still current in the
                // table.
                expected.erase(expected.begin() + qsizetype(at(t.currentRow())));
                t.deleteRecord();
            } else {
                // 16 to 18 search by the exact spelling and 19 without regard to letter case. For
                // numbers and dates the expected row is the same either way.
                const bool folded = action == 19;
                Row wanted{-1, false, {}, {}, {}};
                const std::vector<Row> rows = shown();
                QString fields = QString::fromLatin1(sort.fields);
                QVariant values;
                if (sort.onTexts) {
                    // a text of a row, maybe in other letters, or one no row has
                    wanted.text = random() % 3 ? pick(rows).text : randomText();
                    // The changed text may no longer match any row, and toUpper can even change
                    // its length, as the German sharp s becomes SS. match below decides what to
                    // expect.
                    if (random() % 2 && !wanted.text.isEmpty())
                        wanted.text = random() % 2 ? wanted.text.toUpper() : wanted.text.toLower();
                    // NULL is searched for as an empty text, as in the locate test above.
                    values = wanted.text.isNull() ? QVariant(str("")) : QVariant(wanted.text);
                } else {
                    wanted.number = pick(numbers);
                    wanted.date = pick(dates);
                    if (random() % 2) {
                        // Half the searches on the second sort name its first field alone, so rows
                        // with different dates match equally and the first in order must be found.
                        fields = QStringLiteral("Numero");
                        values = wanted.number;
                    } else {
                        values = QVariantList{wanted.number, wanted.date};
                    }
                }
                const auto match = [&](const Row &r) {
                    // Without folding the spelling must be the same although the sort treats both
                    // spellings as equal, so the match may stand in the middle of a group of ties.
                    if (sort.onTexts)
                        return folded ? texts(r, wanted) == 0 : r.text == wanted.text;
                    const bool sameNumber =
                        order(r.number, wanted.number, [](const QVariant &x, const QVariant &y) {
                            return x.toDouble() < y.toDouble();
                        }) == 0;
                    if (fields == QStringLiteral("Numero"))
                        return sameNumber;
                    return sameNumber &&
                           order(r.date, wanted.date, [](const QVariant &x, const QVariant &y) {
                               return x.toDateTime() < y.toDateTime();
                           }) == 0;
                };
                // Looked for among the rows shown, since locate must not find one that the filter
                // hides.
                const auto first = std::find_if(rows.begin(), rows.end(), match);
                const db::LocateOptions options =
                    folded ? db::LocateOptions(db::LocateOption::CaseInsensitive)
                           : db::LocateOptions();
                ASSERT_EQ(t.locate(fields, values, options), first != rows.end())
                    << "step " << step << " " << wanted.text.toStdString();
                if (first != rows.end()) {
                    ASSERT_EQ(id.asInteger(), first->id) << "step " << step;
                }
            }
            // The full order is compared every 100 steps and after the last, which narrows a
            // failure down to the steps since the last comparison.
            if (step % 100 == 0 || step == 2999) {
                std::vector<int> ids;
                for (const Row &r : shown())
                    ids.push_back(r.id);
                ASSERT_EQ(itemsInOrder(t, QStringLiteral("id")), ids) << "step " << step;
            }
        }
    }
}

// ---------------------------------------------------------------- under a grid

struct Grid
{
    // For the banded grid this is the view inside it, so the test clicks and types in both grids
    // the same way.
    QTableView *table;
    ui::DataSetModel *model;
};

using GridMaker = std::function<Grid(ui::Form *, db::DataSource *)>;

const std::vector<std::pair<const char *, GridMaker>> &gridMakers()
{
    // Both grids show ProdutoPara, ProdutoDescricao and ProdutoValor as columns 0, 1 and 2, the
    // numbers the test clicks and reads, so a change of columns has to be made in both.
    static const std::vector<std::pair<const char *, GridMaker>> makers = {
        {"DBGrid",
         [](ui::Form *form, db::DataSource *ds) {
             auto *g = new ui::DBGrid(form, QStringLiteral("Grid"));
             g->resize(600, 250);
             g->addColumn(QStringLiteral("ProdutoPara"), {}, 100);
             g->addColumn(QStringLiteral("ProdutoDescricao"), {}, 200);
             g->addColumn(QStringLiteral("ProdutoValor"), {}, 100);
             g->setDataSource(ds);
             return Grid{g, g->dataModel()};
         }},
        {"GridBandedTableView",
         [](ui::Form *form, db::DataSource *ds) {
             auto *v =
                 new ui::GridBandedTableView(form, QStringLiteral("cxGrid1DBBandedTableView1"));
             v->resize(600, 250);
             v->createColumn(QStringLiteral("c1"), QStringLiteral("ProdutoPara"), {}, 100);
             v->createColumn(QStringLiteral("c2"), QStringLiteral("ProdutoDescricao"), {}, 200);
             v->createColumn(QStringLiteral("c3"), QStringLiteral("ProdutoValor"), {}, 100);
             v->setDataSource(ds);
             return Grid{v->tableView(), v->dataModel()};
         }},
    };
    return makers;
}

using ui::test::clickCell;
using ui::test::typeIntoCell;

// Gives the grid tests what typing depends on, the pt_BR default locale and a list for errors
// raised inside event handling, and takes both back after each test.
class MemoryTableGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // An exception raised while a click or a key is handled does not reach the test as a
        // throw, so its message is gathered here and the test checks that errors is empty.
        ui::setApplicationExceptionHandler(
            [this](QObject *, std::exception_ptr e) { errors << ui::exceptionMessage(e); });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, which is about to end.
        ui::setApplicationExceptionHandler({});
        QLocale::setDefault(m_locale);
    }
    QStringList errors;

private:
    QLocale m_locale;
};

// Plays the same script on each grid: type, leave the row, locate, add by code and empty,
// comparing the table, the grid's current row and the log of events.
TEST_F(MemoryTableGridTest, TypedRowsGoToTheirPlaceAndTheGridFollows)
{
    for (const auto &[kind, make] : gridMakers()) {
        SCOPED_TRACE(kind);
        errors.clear();
        auto t = mappingRows();
        t->setSortFields(QStringLiteral("ProdutoPara; AgruparMaterial"));
        addRow(*t, QStringLiteral("100"), QStringLiteral("N"), 1, 1500.5);
        addRow(*t, QStringLiteral("200"), QStringLiteral("N"), 2, 20);
        addRow(*t, QStringLiteral("300"), QStringLiteral("N"), 3, 30);
        t->first();
        // Table, data source and form are declared in this order so that they end in reverse, the
        // form first and the table last.
        db::DataSource ds;
        ds.setDataSet(t.get());
        ui::Form form(nullptr, QStringLiteral("F_Teste"));
        form.resize(700, 400);
        const Grid g = make(&form, &ds);
        // Watches the model for as long as it lives. With Fatal a broken model rule ends the
        // program at the change that broke it, instead of showing later as a wrong row.
        QAbstractItemModelTester tester(g.table->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QStringList log;
        // Attached after the rows were added, so the log holds just what the typing and clicking
        // cause.
        t->afterPost = [&](db::Query &) { log << QStringLiteral("AfterPost"); };
        t->afterScroll = [&](db::Query &q) {
            log << QStringLiteral("AfterScroll ") +
                       q.fieldByName(QStringLiteral("id_item")).asString();
        };
        t->fieldByName(QStringLiteral("ProdutoPara")).onChange = [&](db::Field &f) {
            log << QStringLiteral("Change ") + f.asString();
        };
        form.show();
        form.activateWindow();
        QApplication::processEvents();

        EXPECT_EQ(g.model->displayText(0, 2), QStringLiteral("1.500,50")) << "display format";

        // the first row's material typed past the others: leaving the row posts it and it
        // goes last; the click lands on the row clicked
        typeIntoCell(g.table, 0, 0, QStringLiteral("350"));
        // Row 1 at the time of the click is item 2. Leaving row 0 posts item 1 with 350 and it
        // goes last, so item 2 stands at row 0 when the click is done; going by the row number
        // alone would end on item 3.
        clickCell(g.table, 1, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(itemsInOrder(*t), (std::vector<int>{2, 3, 1}));
        EXPECT_EQ(t->fieldByName(QStringLiteral("id_item")).asInteger(), 2)
            << "the row clicked is current";
        // The grid and the table must agree on the row after the move, both at 0 here.
        EXPECT_EQ(g.table->currentIndex().row(), t->currentRow());
        // One change, one post and one scroll, with no stop at another row in between.
        EXPECT_EQ(log, (QStringList{"Change 350", "AfterPost", "AfterScroll 2"}));
        EXPECT_EQ(g.model->displayText(2, 0), QStringLiteral("350"));

        // a description past its size is cut as it is written
        typeIntoCell(g.table, t->currentRow(), 1, QString(45, QLatin1Char('d')));
        // Leaves the row again, so the typed description is posted.
        clickCell(g.table, 1, 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        ASSERT_TRUE(t->locate(QStringLiteral("id_item"), 2));
        EXPECT_EQ(t->fieldByName(QStringLiteral("ProdutoDescricao")).asString(),
                  QString(40, QLatin1Char('d')));

        // locate moves the grid's row
        ASSERT_TRUE(t->locate(QStringLiteral("ProdutoPara"), QStringLiteral("350")));
        // Pending events are handled before the grid's row is read. Item 1, with 350, stands at
        // row 2.
        QApplication::processEvents();
        EXPECT_EQ(g.table->currentIndex().row(), 2);

        // a row added by code while the grid shows the table
        log.clear();
        addRow(*t, QStringLiteral("150"), QStringLiteral("S"), 4);
        EXPECT_EQ(g.model->rowCount(), 4);
        // 150 goes ahead of 200, so the new row is row 0, and the grid's current row goes with it.
        EXPECT_EQ(g.model->displayText(0, 0), QStringLiteral("150"));
        EXPECT_EQ(g.table->currentIndex().row(), 0);

        // emptied under the grid
        t->emptyTable();
        EXPECT_EQ(g.model->rowCount(), 0);
        // With no row left the grid must not keep an index to an old one.
        EXPECT_FALSE(g.table->currentIndex().isValid());
        // These two handlers write to log, which ends before the table does.
        t->afterPost = nullptr;
        t->afterScroll = nullptr;
    }
}

} // namespace
