#pragma once

#include <QString>

#include <map>
#include <stdexcept>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class QDateTime;

namespace xlsx {

/// A workbook that could not be made or written; reason() says why, for the caller's message.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &reason);
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

/// The look of a cell; a default-constructed one is the sheet's own.
class Format
{
public:
    Format() = default;

private:
    friend class Workbook;
    friend class Sheet;
    explicit Format(lxw_format *format) : m_format(format) {}
    lxw_format *m_format = nullptr;
};

/// A sheet of a workbook; it lives as long as its workbook. Rows and columns count from 0.
/// Every write throws Error when libxlsxwriter refuses it.
class Sheet
{
public:
    void writeString(int row, int column, const QString &value, Format format = {});
    void writeNumber(int row, int column, double value, Format format = {});
    void writeBoolean(int row, int column, bool value, Format format = {});
    /// A date at midnight in "dd/mm/yyyy", any other time in "dd/mm/yyyy hh:mm:ss".
    void writeDateTime(int row, int column, const QDateTime &value);

    /// Width in Excel's character units.
    void setColumnWidth(int column, double width);
    void setColumnPixels(int column, int pixels);

private:
    friend class Workbook;
    Sheet(lxw_worksheet *sheet, Format date, Format dateTime)
        : m_sheet(sheet), m_date(date), m_dateTime(dateTime)
    {}
    lxw_worksheet *m_sheet;
    Format m_date;
    Format m_dateTime;
};

/// One XLSX file being written: made by the constructor, written by close(). A workbook that
/// goes without close() (after an error) is closed with nothing more reported.
class Workbook
{
public:
    struct Options
    {
        /// Rows are flushed as they are written: they must come in order, columns sized first,
        /// and strings go inline instead of into the shared table.
        bool constantMemory = false;
    };

    /// @throw Error when libxlsxwriter cannot start the file.
    explicit Workbook(const QString &path);
    Workbook(const QString &path, Options options);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    /// A sheet named name, or "SheetN" when empty.
    Sheet addSheet(const QString &name = {});

    /// A new bold format.
    Format boldFormat();
    /// The format of an Excel number format code, one per code however often asked.
    Format numberFormat(const QString &code);

    /// Writes the file; @throw Error with libxlsxwriter's reason when it cannot.
    void close();

private:
    [[noreturn]] static void fail(const QString &why);

    lxw_workbook *m_book = nullptr;
    Format m_date;
    Format m_dateTime;
    std::map<QString, Format> m_numberFormats;
};

} // namespace xlsx
