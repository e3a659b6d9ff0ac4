#pragma once

#include "page.h"
#include "pagesettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace dotmatrix {

/// The dot-matrix printer component: page settings, a print document of text pages placed at
/// (line, column), and the job that closing the document sends to its output.
///
/// The system's calls map as: `Abrir` open(), `Imp` print(), `ImpF` print() with attributes,
/// `Novapagina` newPage(), `Setup` setup(), `Fechar` close(); the settings `FonteTamanhoPadrao`
/// pitch, `TamanhoQteColunas` columns, `TamanhoQteLinhas` lines, `TamanhoQteLPP` lineSpacing,
/// `UsaGerenciadorImpr` usesSpooler, `Tag` tag.
///
/// A host and the module each link their own copy of this class, and a printer created by one is
/// used by the other: keep all state in the instance (no static state read after construction).
class Printer : public QObject
{
    Q_OBJECT

public:
    /// Shows the printer set-up for a printer; returns false when the user cancels it.
    using SetupDialog = std::function<bool(Printer &)>;

    explicit Printer(QObject *owner = nullptr);

    Pitch pitch() const { return m_pitch; }
    void setPitch(Pitch pitch) { m_pitch = pitch; }
    int columns() const { return m_columns; }
    void setColumns(int columns) { m_columns = columns; }
    int lines() const { return m_lines; }
    void setLines(int lines) { m_lines = lines; }
    LineSpacing lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(LineSpacing spacing) { m_lineSpacing = spacing; }
    /// True: the job goes through the system's print spooler; false: straight to the device.
    bool usesSpooler() const { return m_usesSpooler; }
    void setUseSpooler(bool on) { m_usesSpooler = on; }
    /// Free for the caller; the layouts keep 0 until they have shown the set-up once.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// Output target: the job is written to this file as text pages separated by form feeds.
    /// (A raw print queue as the other target comes with the printer set-up.)
    QString outputFile() const { return m_outputFile; }
    void setOutputFile(const QString &path) { m_outputFile = path; }

    /// The set-up dialog of this printer. Printers start with the process default; without a
    /// dialog setup() accepts at once and the configured output stays.
    void setSetupDialog(SetupDialog dialog) { m_setupDialog = std::move(dialog); }
    /// Sets the dialog that printers created afterwards in this binary start with.
    static void setDefaultSetupDialog(SetupDialog dialog);

    /// Starts a new document with one empty page. A document opened before and never closed is
    /// discarded. Returns true.
    bool open();
    bool isOpen() const { return m_open; }

    /// Places a text at a 1-based line and column of the current page, in the standard font.
    /// @throw Error when no document is open or the position is before line 1 or column 1.
    void print(int line, int column, const QString &text);
    /// Places a text with font attributes.
    /// @throw Error as print() above.
    void print(int line, int column, const QString &text, FontAttributes attributes);

    /// Ends the current page; the next texts go to a new one.
    /// @throw Error when no document is open.
    void newPage();

    /// Shows the set-up dialog; returns its answer.
    bool setup();

    /// Closes the document and sends it to the output. A last page left empty by newPage() is not
    /// sent. Returns false and sends nothing when no document is open.
    /// @throw Error when no output is configured or the file cannot be written; the document then
    /// stays open and the file is left as it was.
    bool close();

    /// Pages of the current document, or of the last one sent.
    const QList<Page> &pages() const { return m_pages; }
    /// The text of those pages as the job writes it: each page's text grid, form feeds between.
    QString documentText() const;
    /// Documents sent by close() since this printer was created.
    int documentsSent() const { return m_documentsSent; }

private:
    void place(int line, int column, const QString &text, FontAttributes attributes);

    Pitch m_pitch = Pitch::S10cpp;
    int m_columns = 80;
    int m_lines = 66;
    LineSpacing m_lineSpacing = LineSpacing::Seis;
    bool m_usesSpooler = true;
    int m_tag = 0;
    QString m_outputFile;
    SetupDialog m_setupDialog;
    bool m_open = false;
    QList<Page> m_pages;
    int m_documentsSent = 0;
};

} // namespace dotmatrix
