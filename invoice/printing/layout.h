#pragma once

// A firm's dot-matrix layout as data: the page, which queries' columns it reads, and where each
// value goes. The engine (layoutengine.h) runs the same steps for every layout over this table.

#include <platform/dotmatrix/pagesettings.h>

#include <optional>
#include <vector>

class QObject;

namespace dotmatrix {
class Printer;
}

namespace printing {

/// The routine of a layout: owner of the queries it creates, the caller's printer, the key.
using LayoutRoutine = void (*)(QObject *owner, dotmatrix::Printer *printer, double key);

/// Whose name and address the document prints: its supplier or its customer.
enum class EntitySource { Supplier, Customer };

/// How a value is written at its position.
enum class Format {
    Text,           ///< as the query returns it; cut to `width` characters when given
    DocumentNumber, ///< "000000"
    Money,          ///< "###,###,##0.00"
    MoneyRight,     ///< money right-aligned in 10 (a longer text is placed whole)
    Quantity,       ///< "00#.###"
    Rate,           ///< "#0.0"
    TaxId,          ///< the CPF or CNPJ mask, missing pieces left empty
    Fixed,          ///< the field's source is the text itself
};

/// One value of the header row (or a fixed text) at a (line, column) of the page.
struct Field
{
    int line;
    int column;
    const char *source;
    Format format = Format::Text;
    int width = 0;
    dotmatrix::FontAttributes attributes = {};
};

/// One value of an item row at a column of the item's line. Numeric formats are placed only when
/// the value is greater than 0.
struct ItemColumn
{
    int column;
    const char *source;
    Format format = Format::Text;
    int width = 0;
};

/// A company whose documents a family layout hands to another layout.
struct Branch
{
    int company;
    LayoutRoutine routine;
};

enum class PayablesArrangement {
    None,
    /// Titles one after another from column 1 of the start line, wrapping before column 146.
    Flow,
    /// The n-th title in the n-th slot; titles beyond the last slot are not printed.
    Slots,
};

struct PayableSlot
{
    int line;
    int numberColumn;
    int dueDateColumn;
    int valueColumn;
};

struct Payables
{
    PayablesArrangement arrangement = PayablesArrangement::None;
    int startLine = 0;
    std::vector<PayableSlot> slots;
};

/// The observation cut into up to three slices of `width`, from `gap` lines after the last item.
struct Observation
{
    int width;
    int column;
    int gap;
};

/// The document total in words, cut into lines of 80 characters (none when lines is 0).
struct AmountInWords
{
    int lines = 0;
    int startLine = 0;
    int column = 0;
};

enum class SetupDialog {
    /// After the page is composed, while the printer's Tag is 0; then Tag 1.
    OncePerComponent,
    Never,
};

struct Layout
{
    /// The routine's name, for messages.
    const char *routine;
    /// Family dispatch, before anything is read or printed.
    std::vector<Branch> branches;

    dotmatrix::Pitch pitch;
    int columns;
    int lines;
    dotmatrix::LineSpacing lineSpacing;
    /// The spooler flag to set, or the component's own.
    std::optional<bool> spooler;
    SetupDialog setup;

    EntitySource entitySource;
    /// Header extras: the server's time as HORA_ENTRADA, the entity's district.
    bool entryTime = false;
    bool district = false;
    /// The items' fiscal classification (CODIGO_CLASSIFICACAO).
    bool classification = false;
    /// Program-number comment of the header and items queries and of the print mark.
    const char *programTag;

    /// Entry mark, number, nature of operation and entity block, in placing order.
    std::vector<Field> header;
    AmountInWords amountInWords;
    Payables payables;
    int firstItemLine;
    std::vector<ItemColumn> items;
    Observation observation;
    /// Greatest number of item lines plus observation slices; 0: no limit.
    int lineLimit = 0;
    /// Totals, carrier block, volumes and foot, in placing order.
    std::vector<Field> closing;
};

} // namespace printing
