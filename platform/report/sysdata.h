#pragma once

#include "textprintable.h"

namespace report {

/// What a system-data text prints (TQRSysData).
enum class SysDataKind { PageNumber, PageCount, Date, Time, DateTime, ReportTitle, DetailNumber };

/// A system value (page number, page count, date and time of printing, report title, detail
/// number) after an optional fixed text.
class SysData : public TextPrintable
{
    Q_OBJECT
public:
    explicit SysData(Band *band, const QString &name = {},
                     SysDataKind kind = SysDataKind::PageNumber);

    SysDataKind kind() const { return m_kind; }
    void setKind(SysDataKind kind) { m_kind = kind; }
    /// Printed in front of the value.
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    QString textFor(const RenderContext &context) const override;

private:
    SysDataKind m_kind;
    QString m_text;
};

} // namespace report
