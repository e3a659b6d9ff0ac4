#pragma once

// Internal to platform/db: what is read out of an SQL text, remembered by the text.

#include <QHash>
#include <QString>

#include <array>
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
            // The same text object asked again (an update object's statement at every row):
            // found by its shared storage, not hashed and compared whole. The kept copy holds
            // that storage, so it cannot come to hold another text (raw data is never taken).
            for (const Recent &r : m_recent)
                if (r.value && r.text.data_ptr().isSharedWith(text.data_ptr()) &&
                    r.text.constData() == text.constData() && r.text.size() == text.size())
                    return r.value;
            auto it = m_kept.constFind(text);
            if (it != m_kept.constEnd()) {
                m_recent[m_nextRecent++ % m_recent.size()] = Recent{text, *it};
                return *it;
            }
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
    struct Recent
    {
        QString text;
        std::shared_ptr<const T> value;
    };
    std::array<Recent, 4> m_recent; // the last texts found
    size_t m_nextRecent = 0;
};

} // namespace db::detail
