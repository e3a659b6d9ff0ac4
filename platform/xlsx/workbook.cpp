/*
 * Writes XLSX files through libxlsxwriter and turns its error codes and null results into thrown
 * Errors. A Workbook holds the library's handle and makes two date formats up front, which
 * addSheet copies into each Sheet. Sheets and Formats are thin handles into that book, so they
 * must not be used once close() or the destructor has run.
 */
#include "workbook.h"

#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <utility>

namespace xlsx {

namespace {

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw Error(QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

Error::Error(const QString &reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}

void Sheet::writeString(int row, int column, const QString &value, Format format)
{
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                 value.toUtf8().constData(), format.m_format));
}

void Sheet::writeNumber(int row, int column, double value, Format format)
{
    check(
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format.m_format));
}

void Sheet::writeBoolean(int row, int column, bool value, Format format)
{
    check(worksheet_write_boolean(m_sheet, lxw_row_t(row), lxw_col_t(column), value,
                                  format.m_format));
}

void Sheet::writeDateTime(int row, int column, const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Milliseconds go in as a fraction of the second: 30 s and 250 ms become 30.25.
    lxw_datetime x{d.year(), d.month(),  d.day(),
                   t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    // Midnight is compared to the millisecond, so 00:00:00.001 already takes the format with the
    // time.
    const Format format = t == QTime(0, 0) ? m_date : m_dateTime;
    check(
        worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &x, format.m_format));
}

void Sheet::setColumnWidth(int column, double width)
{
    check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

void Sheet::setColumnPixels(int column, int pixels)
{
    // A negative width is raised to 0 first, since the unsigned cast would make -1 into
    // 4294967295.
    check(worksheet_set_column_pixels(m_sheet, lxw_col_t(column), lxw_col_t(column),
                                      uint32_t(std::max(0, pixels)), nullptr));
}

Workbook::Workbook(const QString &path) : Workbook(path, Options{}) {}

Workbook::Workbook(const QString &path, Options options)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options o{};
    o.constant_memory = options.constantMemory ? LXW_TRUE : LXW_FALSE;
    m_book = workbook_new_opt(file.constData(), &o);
    if (!m_book)
        fail(QStringLiteral("não foi possível criar o arquivo"));
    m_date = Format(workbook_add_format(m_book));
    format_set_num_format(m_date.m_format, "dd/mm/yyyy");
    m_dateTime = Format(workbook_add_format(m_book));
    format_set_num_format(m_dateTime.m_format, "dd/mm/yyyy hh:mm:ss");
}

Workbook::~Workbook()
{
    if (m_book)
        workbook_close(m_book); // after an error: nothing more to report
}

Sheet Workbook::addSheet(const QString &name)
{
    // Keeps the UTF-8 bytes alive until the library call below has read them.
    const QByteArray n = name.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : n.constData());
    if (!sheet)
        fail(QStringLiteral("não foi possível criar a planilha"));
    return Sheet(sheet, m_date, m_dateTime);
}

Format Workbook::boldFormat()
{
    lxw_format *f = workbook_add_format(m_book);
    format_set_bold(f);
    return Format(f);
}

Format Workbook::numberFormat(const QString &code)
{
    // The first request for a code inserts an empty Format; the reference lets the block below
    // fill that entry in place, so later requests find its handle set.
    Format &shared = m_numberFormats[code];
    if (!shared.m_format) {
        shared = Format(workbook_add_format(m_book));
        format_set_num_format(shared.m_format, code.toUtf8().constData());
    }
    return shared;
}

void Workbook::close()
{
    // The handle is cleared before the result is checked: workbook_close frees the book even when
    // it fails, so if check throws, the destructor finds null and does not close it twice.
    check(workbook_close(std::exchange(m_book, nullptr)));
}

void Workbook::fail(const QString &why)
{
    throw Error(why);
}

} // namespace xlsx
