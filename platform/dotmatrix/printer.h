#pragma once

#include "page.h"
#include "pagesettings.h"

#include <QByteArray>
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
/// `UsaGerenciadorImpr` usesSpooler, `OpcoesPreview.Preview` preview, `Tag` tag.
///
/// A job goes to a file (its text grid, or the printer's own codes), to a print queue through
/// `lp` (the printer's own codes), or nowhere; never straight to a port.
///
/// A host and the module each link their own copy of this class, and a printer created by one is
/// used by the other: keep all state in the instance (no static state read after construction).
/// The one service close() reaches outside it, the process runner of a queue, is that of the
/// binary whose code calls close().
class Printer : public QObject
{
    Q_OBJECT

public:
    /// Shows the printer set-up for a printer; returns false when the user cancels it.
    using SetupDialog = std::function<bool(Printer &)>;
    /// Shows the composed pages of a document closed with the preview on; true sends the job,
    /// false closes the document sending nothing.
    using PreviewDialog = std::function<bool(Printer &, const QList<Page> &)>;

    /// The printer's family of codes.
    enum class Model { Epson };
    /// Where close() sends a document.
    enum class Destination { File, Queue, None };
    /// What a file receives: the text grid or the printer's own codes.
    enum class FileFormat { Text, Raw };

    explicit Printer(QObject *owner = nullptr);

    Pitch pitch() const { return m_pitch; }
    void setPitch(Pitch pitch) { m_pitch = pitch; }
    int columns() const { return m_columns; }
    void setColumns(int columns) { m_columns = columns; }
    int lines() const { return m_lines; }
    void setLines(int lines) { m_lines = lines; }
    LineSpacing lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(LineSpacing spacing) { m_lineSpacing = spacing; }
    /// The published spooler choice. Kept for the caller: either way the job goes to the
    /// configured destination (there are no writes to a port).
    bool usesSpooler() const { return m_usesSpooler; }
    void setUseSpooler(bool on) { m_usesSpooler = on; }
    Model model() const { return m_model; }
    void setModel(Model model) { m_model = model; }
    /// The published port ("LPT1"), kept for the caller; jobs never go to it.
    QString port() const { return m_port; }
    void setPort(const QString &port) { m_port = port; }
    /// True: accented letters go to the printer made plain (the printer's codes only; the text
    /// grid keeps them).
    bool transliteratesAccents() const { return m_transliteratesAccents; }
    void setTransliterateAccents(bool on) { m_transliteratesAccents = on; }
    /// The preview switch: on, close() first shows the pages in the preview dialog.
    bool preview() const { return m_preview; }
    void setPreview(bool on) { m_preview = on; }
    /// Free for the caller; the layouts keep 0 until they have shown the set-up once.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    Destination destination() const { return m_destination; }
    /// The file of the File destination (the one printers start with, without a file).
    QString outputFile() const { return m_outputFile; }
    FileFormat fileFormat() const { return m_fileFormat; }
    /// Output target: the job is written to this file, as text pages separated by form feeds or
    /// as the printer's own codes.
    void setOutputFile(const QString &path, FileFormat format = FileFormat::Text);
    /// The queue of the Queue destination; empty for the system's default queue.
    QString outputQueue() const { return m_outputQueue; }
    /// Output target: the job goes in the printer's own codes to this print queue.
    void setOutputQueue(const QString &queue);
    /// Output target: none; a closed document is dropped.
    void setNoOutput() { m_destination = Destination::None; }

    /// The set-up dialog of this printer. Printers start with the process default; without a
    /// dialog setup() accepts at once and the configured output stays.
    void setSetupDialog(SetupDialog dialog) { m_setupDialog = std::move(dialog); }
    /// Sets the dialog that printers created afterwards in this binary start with.
    static void setDefaultSetupDialog(SetupDialog dialog);
    /// The preview of this printer. Printers start with the process default; without one a
    /// document closed with the preview on is sent at once.
    void setPreviewDialog(PreviewDialog dialog) { m_previewDialog = std::move(dialog); }
    /// Sets the preview that printers created afterwards in this binary start with.
    static void setDefaultPreviewDialog(PreviewDialog dialog);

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
    /// sent; a document on which nothing was placed is closed without sending anything and does
    /// not count as sent. With the preview on, the pages are shown first: a preview closed
    /// without printing closes the document and sends nothing. Returns false and sends nothing
    /// when no document is open.
    /// @throw Error when no output is configured, the file cannot be written or the queue
    /// refuses the job; the document then stays open and the file is left as it was.
    bool close();

    /// Pages of the current document, or of the last one sent.
    const QList<Page> &pages() const { return m_pages; }
    /// The text of those pages as the job writes it: each page's text grid, form feeds between.
    QString documentText() const;
    /// Those pages in the printer's own codes, as a queue or a raw file receives them.
    QByteArray rawDocument() const;
    /// Documents sent by close() since this printer was created (to no output too; empty ones
    /// are not sent).
    int documentsSent() const { return m_documentsSent; }

private:
    void place(int line, int column, const QString &text, FontAttributes attributes);
    QByteArray rawOf(const QList<Page> &pages) const;
    void send(const QList<Page> &pages) const;

    Pitch m_pitch = Pitch::S10cpp;
    int m_columns = 80;
    int m_lines = 66;
    LineSpacing m_lineSpacing = LineSpacing::Seis;
    bool m_usesSpooler = true;
    Model m_model = Model::Epson;
    QString m_port = QStringLiteral("LPT1");
    bool m_transliteratesAccents = true;
    bool m_preview = false;
    int m_tag = 0;
    Destination m_destination = Destination::File;
    QString m_outputFile;
    FileFormat m_fileFormat = FileFormat::Text;
    QString m_outputQueue;
    SetupDialog m_setupDialog;
    PreviewDialog m_previewDialog;
    bool m_open = false;
    QList<Page> m_pages;
    int m_documentsSent = 0;
};

} // namespace dotmatrix
