#pragma once

// The child datasets both generations of the header editor open by the document's key.

class QObject;

namespace header {

struct HeaderControls;

/// Creates every child dataset of the header on owner (named as the forms name them), each with
/// its data source and, where edited, its update object (cached updates); the handlers of the
/// datasets' events are the form's to wire.
void createChildDataSets(HeaderControls &c, QObject *owner);

} // namespace header
