#pragma once

#include <source_location>

namespace db {

class Database;

/// A plain transaction: started by the constructor, rolled back by the destructor unless commit()
/// ran. Not copyable. @throw UsageError when a transaction is already open.
class Transaction
{
public:
    explicit Transaction(Database &db, std::source_location loc = std::source_location::current());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit(std::source_location loc = std::source_location::current());
    void rollback();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace db
