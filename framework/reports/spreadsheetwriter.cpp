#include <framework/reports/spreadsheetwriter.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/os/replacingfile.h>
#include <platform/ui/formats.h>
#include <shell/error.h>

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace framework {

namespace {

// Excel's width of a column nobody has sized.
constexpr double kDefaultWidth = 8.43;

class Workbook
{
public:
    explicit Workbook(const QString &path) : m_path(path), m_file(path)
    {
        if (!m_file.open())
            fail(m_file.errorString());
        m_file.device().close();
        m_bytes = QFile::encodeName(m_file.path());
        m_book = workbook_new(m_bytes.constData());
        if (!m_book)
            fail(QStringLiteral("não foi possível criar o arquivo"));
        m_dateFormat = workbook_add_format(m_book);
        format_set_num_format(m_dateFormat, "dd/mm/yyyy");
        m_dateTimeFormat = workbook_add_format(m_book);
        format_set_num_format(m_dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book); // after an error: nothing more to report
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_worksheet *addSheet(const QString &name = {})
    {
        const QByteArray n = name.toUtf8();
        lxw_worksheet *sheet =
            workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : n.constData());
        if (!sheet)
            fail(QStringLiteral("não foi possível criar a planilha"));
        return sheet;
    }

    void text(lxw_worksheet *s, int row, int col, const QString &value)
    {
        check(worksheet_write_string(s, row, col, value.toUtf8().constData(), nullptr));
    }
    void number(lxw_worksheet *s, int row, int col, double value)
    {
        check(worksheet_write_number(s, row, col, value, nullptr));
    }
    void dateTime(lxw_worksheet *s, int row, int col, const QDateTime &value)
    {
        const QDate d = value.date();
        const QTime t = value.time();
        lxw_datetime dt{d.year(), d.month(),  d.day(),
                        t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        const bool hasTime = t != QTime(0, 0);
        check(
            worksheet_write_datetime(s, row, col, &dt, hasTime ? m_dateTimeFormat : m_dateFormat));
    }

    void close()
    {
        lxw_workbook *book = std::exchange(m_book, nullptr);
        check(workbook_close(book));
        if (!m_file.commit())
            fail(m_file.errorString());
    }

private:
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(error)));
    }
    [[noreturn]] void fail(const QString &why)
    {
        throw shell::Error(QStringLiteral("Erro ao gravar o arquivo ") + m_path +
                           QStringLiteral(": ") + why);
    }

    QString m_path;
    os::ReplacingFile m_file;
    QByteArray m_bytes;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_dateFormat = nullptr;
    lxw_format *m_dateTimeFormat = nullptr;
};

// The strict reading of a number: no thousand separators, the workstation's decimal separator.
std::optional<double> readsAsNumber(const QString &text)
{
    const QString t = text.trimmed();
    const ui::FormatSettings &fs = ui::formatSettings();
    if (t.isEmpty() || t.contains(fs.thousandSeparator))
        return std::nullopt;
    QString c = t;
    c.replace(fs.decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

void writeAutomationLayout(const db::Query &query, const QString &path, int columns)
{
    const int count = columns > 0 ? std::min(columns, query.fieldCount()) : query.fieldCount();
    Workbook book(path);
    lxw_worksheet *sheet = book.addSheet();
    std::vector<double> widths(count, kDefaultWidth);
    for (int row = 0; row < query.rowCount(); ++row) {
        for (int i = 0; i < count; ++i) {
            const db::Field &field = query.field(i);
            if (row == 0) {
                const QString name = field.displayLabel();
                if (widths[i] < name.size())
                    widths[i] = name.size() + 3;
                book.text(sheet, 0, i, name);
            }
            const QVariant value = query.valueAt(row, i);
            if (value.isNull())
                continue;
            const QString text = field.format(value, false);
            if (widths[i] < text.size())
                widths[i] = text.size() + 5;
            if (auto n = readsAsNumber(text))
                book.number(sheet, row + 1, i, *n);
            else if (auto d = ui::parseDateTime(text))
                book.dateTime(sheet, row + 1, i, *d);
            else
                book.text(sheet, row + 1, i, text);
        }
    }
    for (int i = 0; i < count; ++i)
        if (widths[i] != kDefaultWidth)
            worksheet_set_column(sheet, i, i, widths[i], nullptr);
    book.close();
}

void writeWorkbookLayout(const db::Query &query, const QString &path)
{
    Workbook book(path);
    lxw_worksheet *sheet = book.addSheet(QStringLiteral("Relatório"));
    const int count = query.fieldCount();
    for (int i = 0; i < count; ++i)
        book.text(sheet, 0, i, query.field(i).displayLabel());
    for (int row = 0; row < query.rowCount(); ++row) {
        for (int i = 0; i < count; ++i) {
            const db::Field &field = query.field(i);
            const QVariant value = query.valueAt(row, i);
            if (value.isNull())
                continue;
            switch (field.kind()) {
            case db::FieldKind::Float:
            case db::FieldKind::Integer:
                book.number(sheet, row + 1, i, value.toDouble());
                break;
            case db::FieldKind::DateTime:
                book.dateTime(sheet, row + 1, i, value.toDateTime());
                break;
            default:
                book.text(sheet, row + 1, i, field.format(value, true));
                break;
            }
        }
    }
    book.close();
}

} // namespace framework
