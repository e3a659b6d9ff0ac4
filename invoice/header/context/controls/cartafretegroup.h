#pragma once

// The freight letter's read-only group of both header forms, built once for either layout.

class QWidget;

namespace db {
class DataSource;
}

namespace header {
struct HeaderControls;
}

namespace header::layout {

/// The group "Carta Frete" at the foot of the freight tab: the CT-e and its freight letter as
/// ds (the header's letter query) reads them, captions above the values, into the header's
/// `gbCartaFrete`; hidden until the document names a letter.
void cartaFreteGroup(HeaderControls &h, QWidget *tab, db::DataSource *ds);

} // namespace header::layout
