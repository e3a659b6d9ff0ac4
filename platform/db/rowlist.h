#pragma once

// Internal to platform/db: the order of a dataset's rows.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace db::detail {

/// The leading part of a row's sort key (a memory table's), written so that comparing the bytes
/// in order gives the rows' order: a search compares these small records, which stay in the
/// caches, instead of reading the rows. exact: the bytes are the whole key; otherwise they are
/// its beginning (none for a row not yet keyed), and rows whose bytes agree are compared on
/// their values. Bit i of asFolded: the i-th value is as the bytes have it, letter case and all
/// (no text, or a text that folding to one case leaves as it is).
struct SortKey
{
    unsigned char bytes[37];
    quint8 size = 0;
    bool exact = false;
    quint8 asFolded = 0;
};

/// The rows of a dataset by position, as row references (see Query). A plain vector by default;
/// a memory table, whose rows move at every post, keeps them in a balanced tree instead, where
/// reading a position, inserting, erasing and finding a row's position are logarithmic.
/// The tree holds only references below 0 (rows made in memory). Each of its nodes carries a copy
/// of its row's sort key, taken from the list given to setKeys (by -ref - 1), so that a search
/// reads one small record a step.
class RowList
{
public:
    bool isTree() const { return m_tree; }
    /// Switches the representation; the rows are kept.
    void setTree(bool on);

    size_t size() const { return m_tree ? size_t(m_treeSize) : m_flat.size(); }
    bool empty() const { return size() == 0; }
    qint32 operator[](size_t pos) const { return m_tree ? treeAt(pos) : m_flat[pos]; }
    void set(size_t pos, qint32 ref);
    void push_back(qint32 ref) { insert(size(), ref); }
    void insert(size_t pos, qint32 ref);
    void erase(size_t pos);
    /// The position of ref, -1 when it is not in the list.
    qint64 indexOf(qint32 ref) const;
    /// Whether ref is in the list (a tree answers without finding its position).
    bool contains(qint32 ref) const;
    void clear();
    void reserve(size_t n);
    /// The rows 0 .. n-1 (a result as fetched).
    void assignSequence(size_t n);
    void assign(const std::vector<qint32> &refs);
    /// The rows of other, in its order.
    void assign(const RowList &other);
    std::vector<qint32> toVector() const;
    /// The sort keys the tree's nodes copy (by -ref - 1; a row beyond them has an empty key).
    void setKeys(const std::vector<SortKey> *keys) { m_keys = keys; }
    /// The node of ref copies its key again (after it changed).
    void refreshKey(qint32 ref);
    /// The row at pos and the key its node holds (an empty one in a plain vector).
    qint32 at(size_t pos, const SortKey *&key) const;

    /// The number of leading rows for which before(ref, key) holds; before must be true for a
    /// prefix of the list and false after it (a binary search).
    template <class Before> size_t countWhile(Before before) const
    {
        if (!m_tree)
            return size_t(std::partition_point(m_flat.begin(), m_flat.end(),
                                               [&](qint32 ref) { return before(ref, s_noKey); }) -
                          m_flat.begin());
        size_t count = 0;
        int n = m_root, found = -1;
        while (n >= 0) {
            const Node &node = m_nodes[size_t(n)];
            // both ways down are read from memory while this node is compared
            if (node.left >= 0)
                __builtin_prefetch(&m_nodes[size_t(node.left)]);
            if (node.right >= 0)
                __builtin_prefetch(&m_nodes[size_t(node.right)]);
            if (before(node.ref, node.key)) {
                count += size_t(node.leftCount) + 1;
                n = node.right;
            } else {
                found = n;
                n = node.left;
            }
        }
        if (found >= 0) // the rows after it are read next, as a rule
            setFinger(count, found);
        return count;
    }

private:
    struct alignas(64) Node // a cache line
    {
        SortKey key;
        qint32 ref = 0;
        int left = -1, right = -1, parent = -1;
        int leftCount = 0; // the rows of the left subtree: no step reads a node off its path
        quint32 priority = 0;
    };
    static_assert(sizeof(Node) == 64);
    qint32 treeAt(size_t pos) const;
    int nextNode(int n) const;
    int previousNode(int n) const;
    void setFinger(size_t pos, int node) const
    {
        m_fingerPos = pos;
        m_fingerNode = node;
    }
    // the first k rows of t (k at most its size) and the others
    void split(int t, int k, int &left, int &right);
    // a's rows (na of them) and then b's
    int merge(int a, int na, int b);
    int newNode(qint32 ref);
    int &slotOf(qint32 ref);

    bool m_tree = false;
    std::vector<qint32> m_flat;
    std::vector<Node> m_nodes;
    std::vector<int> m_freeNodes;
    std::vector<int> m_nodeOfRef; // by -ref - 1; -1 when not in the list
    const std::vector<SortKey> *m_keys = nullptr;
    static const SortKey s_noKey;
    int m_root = -1;
    int m_treeSize = 0;
    quint32 m_seed = 2463534242u;
    // the node last read and its position (-1: none since the last change): a row near it is
    // reached by steps from it, not from the root
    mutable size_t m_fingerPos = 0;
    mutable int m_fingerNode = -1;
};

} // namespace db::detail
