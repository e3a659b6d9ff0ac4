#include "uidatatest.h"

#include <platform/ui/formats.h>
#include <platform/uidata/dbtext.h>

// A field's display text (what listings and reports print) and what a data-aware control shows
// come from one formatter: the same text for the same value, whatever the process locale.
class FormatPathsTest : public UiDataTest
{
};

TEST_F(FormatPathsTest, FieldsAndControlsRenderNumbersAlikeUnderAnyLocale)
{
    struct Case
    {
        const char *format;
        double value;
        const char *expected;
    };
    const Case cases[] = {
        {"0.00", 2.675, "2,68"},       {"0.00", 1.005, "1,01"},
        {",0.00", 1234.5, "1.234,50"}, {"#,##0.00", -1234567.891, "-1.234.567,89"},
        {"", 1234.5, "1234,5"},
    };
    auto *shown = new ui::DBText(form.get(), QStringLiteral("DBT_Valor"));
    shown->setDataSource(ds.get());
    shown->setDataField(QStringLiteral("valor"));
    showForm();
    db::Field &valor = q->fieldByName(QStringLiteral("valor"));
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        QLocale::setDefault(locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.format + " " +
                         std::to_string(c.value));
            valor.setDisplayFormat(QString::fromLatin1(c.format));
            q->edit();
            valor.setAsFloat(c.value);
            q->post();
            EXPECT_EQ(valor.displayText().toStdString(), c.expected);
            EXPECT_EQ(shown->text().toStdString(), c.expected);
            EXPECT_EQ(ui::formatFloat(QString::fromLatin1(c.format), c.value).toStdString(),
                      c.expected);
        }
    }
}

TEST_F(FormatPathsTest, DatesWithoutFormatShowTheShortDateAndTheTimeWhenNotMidnight)
{
    QLocale::setDefault(QLocale::c());
    db::Field &data = q->fieldByName(QStringLiteral("data"));
    EXPECT_EQ(data.displayText().toStdString(), "16/12/2026");
    q->edit();
    data.setAsDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    q->post();
    EXPECT_EQ(data.displayText().toStdString(), "14/12/2026 10:30:00");
}

// A format set once the data is shown (as an open event sets it) reaches the controls at once,
// not at the next change of row or value.
TEST_F(FormatPathsTest, AFormatSetAfterTheOpenShowsAtOnce)
{
    QLocale::setDefault(QLocale::c());
    auto *shown = new ui::DBText(form.get(), QStringLiteral("DBT_Valor"));
    shown->setDataSource(ds.get());
    shown->setDataField(QStringLiteral("valor"));
    showForm();
    db::Field &valor = q->fieldByName(QStringLiteral("valor"));
    q->edit();
    valor.setAsFloat(12345.6);
    q->post();
    EXPECT_EQ(shown->text().toStdString(), "12345,6");
    valor.setDisplayFormat(QStringLiteral("##,###,##0.00"));
    EXPECT_EQ(shown->text().toStdString(), "12.345,60");
}
