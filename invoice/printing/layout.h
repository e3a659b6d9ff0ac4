#pragma once

// A firm's dot-matrix layout as data: the page, which queries' columns it reads, and where each
// value goes. The engine (layoutengine.h) runs the same steps for every layout over this table.

#include <platform/dotmatrix/pagesettings.h>

#include <QString>

#include <optional>
#include <vector>

class QObject;

namespace dotmatrix {
class Printer;
}

namespace printing {

struct NumberingPolicy;

/// The routine of a layout: owner of the queries it creates, the caller's printer, the key.
using LayoutRoutine = void (*)(QObject *owner, dotmatrix::Printer *printer, double key);

/// Whose name and address the document prints: its supplier or its customer.
enum class EntitySource { Supplier, Customer };

/// What a position shows: a column's text, a column's number in a pattern, a column's tax id
/// through the CPF or CNPJ mask, or a fixed text (the field's source is the text itself).
enum class Kind { Text, Number, TaxId, Fixed };

/// How a written value is fitted to the format's width.
enum class Align {
    None,
    /// AlinhaDireitaEspacos: trimmed and left-padded with blanks; a longer text placed whole.
    Right,
    /// Left-padded with blanks as it is, not trimmed; a longer text placed whole.
    LeftPadded,
    /// The first `width` characters.
    Cut,
    /// The last `width` characters.
    KeepLast,
};

/// How a value is written at its position: a number pattern of ui::formatFloat, an optional text
/// before it, and the fitting to a width. The named formats are the layouts' patterns.
struct Format
{
    Kind kind = Kind::Text;
    const char *pattern = "";
    int width = 0;
    Align align = Align::None;
    /// Item columns place a number only above 0; this one whatever its value.
    bool always = false;
    /// Written before the value; the width fits the whole.
    const char *prefix = "";
    /// The pattern of a NULL value (a number column only), when it differs from that of 0.
    const char *nullPattern = "";
    /// The text through RemoveAcentos.
    bool plain = false;

    constexpr Format cut(int w) const { return fitted(w, Align::Cut); }
    constexpr Format last(int w) const { return fitted(w, Align::KeepLast); }
    constexpr Format right(int w) const { return fitted(w, Align::Right); }
    constexpr Format leftPadded(int w) const { return fitted(w, Align::LeftPadded); }
    constexpr Format placedAlways() const
    {
        Format f = *this;
        f.always = true;
        return f;
    }
    constexpr Format after(const char *text) const
    {
        Format f = *this;
        f.prefix = text;
        return f;
    }
    constexpr Format whenNull(const char *nullText) const
    {
        Format f = *this;
        f.nullPattern = nullText;
        return f;
    }
    constexpr Format withoutAccents() const
    {
        Format f = *this;
        f.plain = true;
        return f;
    }

    static const Format Text;           ///< as the query returns it
    static const Format DocumentNumber; ///< "000000"
    static const Format Money;          ///< "###,###,##0.00"
    static const Format MoneyRight;     ///< money right-aligned in 10
    static const Format Quantity;       ///< "00#.###"
    static const Format Rate;           ///< "#0.0"
    static const Format TaxId;          ///< the CPF or CNPJ mask, missing pieces left empty
    static const Format Fixed;          ///< the field's source is the text itself

private:
    constexpr Format fitted(int w, Align a) const
    {
        Format f = *this;
        f.width = w;
        f.align = a;
        return f;
    }
};

inline constexpr Format Format::Text = {};
inline constexpr Format Format::DocumentNumber = {Kind::Number, "000000"};
inline constexpr Format Format::Money = {Kind::Number, "###,###,##0.00"};
inline constexpr Format Format::MoneyRight = Format::Money.right(10);
inline constexpr Format Format::Quantity = {Kind::Number, "00#.###"};
inline constexpr Format Format::Rate = {Kind::Number, "#0.0"};
inline constexpr Format Format::TaxId = {Kind::TaxId};
inline constexpr Format Format::Fixed = {Kind::Fixed};

/// One value of the header row (or a fixed text) at a (line, column) of the page.
struct Field
{
    int line;
    int column;
    const char *source;
    Format format = Format::Text;
    dotmatrix::FontAttributes attributes = {};
};

/// One value of an item row at a column of the item's line. Numbers are placed only when greater
/// than 0, unless their format says always.
struct ItemColumn
{
    int column;
    const char *source;
    Format format = Format::Text;
    dotmatrix::FontAttributes attributes = {};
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
    /// Every title as number, " - ", due date, " - ", value, one after another with nothing
    /// between them, in one text at the start line and column, placed also when empty.
    Chained,
};

struct PayableSlot
{
    int line;
    int numberColumn;
    int dueDateColumn;
    int valueColumn;
};

/// A layout without payables (arrangement None) does not run the payables query.
struct Payables
{
    PayablesArrangement arrangement = PayablesArrangement::None;
    int startLine = 0;
    std::vector<PayableSlot> slots = {};
    /// The slots' lines count from the line of the last amount-in-words line placed (0 is that
    /// line), so the titles move down with the words.
    bool slotsFromAmountLine = false;
    /// The column of the chained text.
    int column = 0;
};

/// The observation cut into up to three slices of `width`, from `gap` lines after the last item
/// (every slice, one per line after the last item, on a paged layout).
struct Observation
{
    int width = 0;
    int column = 0;
    int gap = 0;
    /// The three slices on this line and the two after it whatever the items, each placed empty
    /// or not, the third trimmed; they never count against the line limit. 0: after the items.
    int fixedLine = 0;
    /// The text as stored, its line breaks kept, not joined by JuntaLinhas.
    bool asStored = false;
    /// Every line of the stored text, whole, from `gap` lines after the last item, however many;
    /// they never count against the line limit.
    bool everyLine = false;
    /// The header's column of the text (a single sheet).
    const char *source = "OBSERVACOES";
};

/// The document total in words (text::amountInWords) in upper case, cut into lines of 80
/// characters, from the start line; the first `lines` of them are placed (none when 0).
struct AmountInWords
{
    int lines = 0;
    int startLine = 0;
    int column = 0;
};

/// When a carried total is written at a page break.
enum class CarriedTotal {
    /// On every break, both lines.
    Always,
    /// "A TRANSPORTAR" on every break; the next page's line only once the total is not 0, before
    /// the first item that follows one which made it so.
    InOnceNotZero,
    /// Both lines only while the total is above 0.
    AboveZero,
};

/// How a paged layout places the observation.
enum class ObservationLines {
    /// Lines of the observation's width from the line after the last item; the last item goes to
    /// a new page when they do not fit with it.
    Sliced,
    /// Its lines as stored, whole, from the line after the last item (and not above firstLine).
    AsStored,
};

/// A statement of the last page, read by the document's key, whose fields go with the closing
/// fields.
struct LastPageQuery
{
    QString (*statement)();
    std::vector<Field> fields = {};
};

/// A second item area on the same pages (a form with products and services): its rows, its own
/// running total and carried lines, filled a section at a time. The pages break when its section
/// is done and rows of either area are left; the last item of the first area waits for the page
/// of this area's last rows.
struct SecondArea
{
    /// The area's rows (COUNT(1) OVER() as QTD_ITENS); null: no second area.
    QString (*statement)() = nullptr;
    std::vector<ItemColumn> columns = {};
    /// The line before its first line, on every page.
    int baseLine = 0;
    /// Rows placed in one section.
    int section = 0;
    /// Voiding marks and last-page fields placed only when the area has rows.
    std::vector<Field> voidingMarks = {};
    std::vector<Field> closing = {};
    std::vector<LastPageQuery> lastPageQueries = {};
};

/// The item lines of a document spread over as many pages as they need. Each page starts with
/// the header fields; a full page ends with the carried total and the voiding marks, and the next
/// page opens with it; the closing fields go on the last page only.
struct Paging
{
    /// The line before the first item line of every page.
    int baseLine = 0;
    /// Item-area lines per page (items and the carried line); 0: a single sheet.
    int capacity = 0;
    int carryColumn = 0;
    /// Placed on every page that ends with the carried total, over the boxes of the last page.
    std::vector<Field> voidingMarks = {};
    /// The line before the first item line of a continuation page (0: baseLine).
    int continuationBaseLine = 0;
    /// The carried lines' texts and total patterns (none: the continuous forms' own), and the
    /// column of the one that opens a page (0: carryColumn).
    Format carriedOut = {};
    Format carriedIn = {};
    int carryInColumn = 0;
    CarriedTotal carried = CarriedTotal::Always;
    ObservationLines observationLines = ObservationLines::Sliced;
    int observationFirstLine = 0;
    SecondArea second = {};
};

/// Items listed again below the closing fields, one line each from `firstLine` (none when 0);
/// they do not count against the line limit.
struct FootItems
{
    int firstLine = 0;
    std::vector<ItemColumn> columns = {};
};

enum class SetupDialog {
    /// After the page is composed (after all pages, on a paged layout), while the printer's Tag
    /// is 0; then Tag 1.
    OncePerComponent,
    Never,
    /// Right after open(), on every print, Tag untouched: refused, the print ends with db::Abort
    /// before anything is numbered, placed or written.
    AfterOpenEveryPrint,
    /// Right after open() on every print, and once more after the page is composed while the
    /// printer's Tag is 0 (then Tag 1); neither answer is consulted.
    AfterOpenAndOncePerComponent,
};

struct NumberingPolicy;

struct Layout
{
    /// The routine's name, for messages.
    const char *routine;
    /// Family dispatch, before anything is read or printed.
    std::vector<Branch> branches = {};
    /// The company is read whatever the branches, with the program tag, in its own guard: any
    /// error shows "Nota Fiscal não encontrada para impressão." and reads as company 0.
    bool guardedCompanyLookup = false;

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
    /// The payables query carries the program tag too.
    bool payablesTagged = false;

    /// Entry mark, number, nature of operation and entity block, in placing order.
    std::vector<Field> header = {};
    AmountInWords amountInWords = {};
    Payables payables = {};
    int firstItemLine = 0;
    std::vector<ItemColumn> items = {};
    Observation observation = {};
    /// Greatest number of item lines plus observation slices; 0: no limit.
    int lineLimit = 0;
    /// Totals, carrier block, volumes and foot, in placing order (the last page's, on a paged
    /// layout).
    std::vector<Field> closing = {};
    FootItems footItems = {};
    Paging paging = {};

    /// Program tag of the items query where it differs from programTag.
    const char *itemsTag = nullptr;
    /// The line limit counts item lines only, before anything is placed.
    bool limitCountsItems = false;
    /// The printer's preview switched on before open().
    bool preview = false;
    /// The layout's own header and items statements, in place of the ones the knobs build (a
    /// paged layout's items with QTD_ITENS).
    QString (*headerStatement)() = nullptr;
    QString (*itemsStatement)() = nullptr;
    /// The party of the owner's row (printPartyOf): its customer and carrier bound to the own
    /// header as :CODIGO_CLIENTE and :TRANSPORTADORA, and the header's UF_CLIENTE to the items
    /// as :UF.
    bool ownerParty = false;
    /// The print-time numbering of each header row (NumeraNotaEntradaImpressao with this policy)
    /// before anything is placed, after a single sheet's line limit; none: null. A single sheet
    /// reads the row again and prints the stored NOTA_ENTRADA.
    const NumberingPolicy *numbering = nullptr;
    /// The print mark after the page; off where the numbering writes it.
    bool printMark = true;
    /// The items' unit price is the item's own VALOR_UNITARIO, not VALOR_UNITARIO_ITEM.
    bool itemUnitPrice = false;
    /// An entry mark that the company's sales parameters ask for (the parameters query, after
    /// the payables): placed before the header fields when IMPRIME_TIPO_NOTA is 2 or 3; any other
    /// value, none, or no parameters row places nothing. Line 0: no such mark.
    Field parameterMark = {};
};

} // namespace printing
