#pragma once

// The lower page control's "Contábil" tab of both header forms, built once for either layout.

namespace db {
class DataSource;
}
namespace ui {
class PageControl;
}

namespace header {
struct HeaderControls;
}

namespace header::layout {

/// The tab "Contábil" on pages: the document's commitment and cost object over ds, each with its
/// lookup button and name, into the header's controls.
void contabilTab(HeaderControls &h, ui::PageControl *pages, db::DataSource *ds);

} // namespace header::layout
