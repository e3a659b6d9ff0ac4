#pragma once

// One small set of incoming documents for every browse test: three companies (the third not
// permitted to the test login), categories open, restricted and permitted, restricted and not
// permitted, and a document of every situation, plus the cases the list must leave out. Parties
// are active entities and documents carry a model that is not electronic, as the master save asks.

#include <QString>

namespace browsetest {

/// Replaces the browse's rows with the fixture (as the schema owner); documents keep their keys
/// 1 to 15, the sequence continues at 1000.
void loadFixture();

/// The test login as the database knows it (upper case).
QString loginName();

} // namespace browsetest
