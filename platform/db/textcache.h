#pragma once

// Internal to platform/db: what is read out of an SQL text, remembered by the text.

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>

namespace db::detail {

/// The last `capacity` results of reading texts (parsing, splitting), process-wide and shared
/// by every connection: a statement written again and again (an update object's, a block's) is
/// read once. The oldest text read goes first when a new one needs its place.
template <typename T> class KeptByText
{
public:
    explicit KeptByText(qsizetype capacity) : m_capacity(capacity) {}

    /// The result of make(text), made when the text is not kept.
    template <typename Make> std::shared_ptr<const T> get(const QString &text, Make &&make)
    {
        {
            std::lock_guard lock(m_mutex);
            auto it = m_kept.constFind(text);
            if (it != m_kept.constEnd())
                return *it;
        }
        auto made = std::make_shared<const T>(make(text));
        std::lock_guard lock(m_mutex);
        auto it = m_kept.constFind(text);
        if (it != m_kept.constEnd())
            return *it;
        if (m_kept.size() >= m_capacity) {
            m_kept.remove(m_order.front());
            m_order.pop_front();
        }
        m_kept.insert(text, made);
        m_order.push_back(text);
        return made;
    }

private:
    const qsizetype m_capacity;
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const T>> m_kept;
    std::deque<QString> m_order; // oldest first
};

} // namespace db::detail
