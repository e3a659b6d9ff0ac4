#pragma once

// Internal to platform/db: the order of a dataset's rows.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace db::detail {

/// The rows of a dataset by position, as row references (see Query). A plain vector by default;
/// a memory table, whose rows move at every post, keeps them in a balanced tree instead, where
/// reading a position, inserting, erasing and finding a row's position are logarithmic.
/// The tree holds only references below 0 (rows made in memory).
class RowList
{
public:
    bool isTree() const { return m_tree; }
    /// Switches the representation; the rows are kept.
    void setTree(bool on);

    size_t size() const { return m_tree ? size_t(sizeOf(m_root)) : m_flat.size(); }
    bool empty() const { return size() == 0; }
    qint32 operator[](size_t pos) const { return m_tree ? treeAt(pos) : m_flat[pos]; }
    void set(size_t pos, qint32 ref);
    void push_back(qint32 ref) { insert(size(), ref); }
    void insert(size_t pos, qint32 ref);
    void erase(size_t pos);
    /// The position of ref, -1 when it is not in the list.
    qint64 indexOf(qint32 ref) const;
    void clear();
    void reserve(size_t n);
    /// The rows 0 .. n-1 (a result as fetched).
    void assignSequence(size_t n);
    void assign(const std::vector<qint32> &refs);
    std::vector<qint32> toVector() const;

    /// The number of leading rows for which before(ref) holds; before must be true for a prefix
    /// of the list and false after it (a binary search).
    template <class Before> size_t countWhile(Before before) const
    {
        if (!m_tree)
            return size_t(std::partition_point(m_flat.begin(), m_flat.end(), before) -
                          m_flat.begin());
        size_t count = 0;
        int n = m_root;
        while (n >= 0) {
            const Node &node = m_nodes[size_t(n)];
            if (before(node.ref)) {
                count += size_t(sizeOf(node.left)) + 1;
                n = node.right;
            } else {
                n = node.left;
            }
        }
        return count;
    }

private:
    struct Node
    {
        qint32 ref = 0;
        int left = -1, right = -1, parent = -1;
        int size = 1;
        quint32 priority = 0;
    };
    int sizeOf(int n) const { return n < 0 ? 0 : m_nodes[size_t(n)].size; }
    qint32 treeAt(size_t pos) const;
    void pull(int n);
    void split(int t, int k, int &left, int &right);
    int merge(int a, int b);
    int newNode(qint32 ref);
    int &slotOf(qint32 ref);

    bool m_tree = false;
    std::vector<qint32> m_flat;
    std::vector<Node> m_nodes;
    std::vector<int> m_freeNodes;
    std::vector<int> m_nodeOfRef; // by -ref - 1; -1 when not in the list
    int m_root = -1;
    quint32 m_seed = 2463534242u;
};

} // namespace db::detail
