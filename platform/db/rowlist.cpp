/*
 * Keeps row references in position order, in a plain vector or in a treap: a binary tree ordered
 * by position whose pseudo-random priorities never rise from parent to child, so that its expected
 * depth is logarithmic. Nodes live in one array and link by index; leftCount turns a position into
 * a path down, and the parent links turn a node back into its position. Inserting splits a
 * subtree, erasing merges two, and both first forget the finger, the last node read. One slot per
 * reference leads from a row to its node, so a reference may stand in the tree only once.
 */
#include "rowlist.h"

#include "error.h"

namespace db::detail {

const SortKey RowList::s_noKey{};

void RowList::setTree(bool on)
{
    if (on == m_tree)
        return;
    // The rows are copied out first because clear() empties both representations; the flag then
    // changes before assign(), which goes by it to choose the one it fills.
    const std::vector<qint32> rows = toVector();
    clear();
    m_tree = on;
    assign(rows);
}

// The row after n in order: the leftmost node of its right subtree or, without one, the first
// ancestor reached from a left child. -1 after the last row.
int RowList::nextNode(int n) const
{
    if (m_nodes[size_t(n)].right >= 0) {
        n = m_nodes[size_t(n)].right;
        while (m_nodes[size_t(n)].left >= 0)
            n = m_nodes[size_t(n)].left;
        return n;
    }
    int p = m_nodes[size_t(n)].parent;
    while (p >= 0 && m_nodes[size_t(p)].right == n) {
        n = p;
        p = m_nodes[size_t(p)].parent;
    }
    return p;
}

// The mirror of nextNode; -1 before the first row.
int RowList::previousNode(int n) const
{
    if (m_nodes[size_t(n)].left >= 0) {
        n = m_nodes[size_t(n)].left;
        while (m_nodes[size_t(n)].right >= 0)
            n = m_nodes[size_t(n)].right;
        return n;
    }
    int p = m_nodes[size_t(n)].parent;
    while (p >= 0 && m_nodes[size_t(p)].left == n) {
        n = p;
        p = m_nodes[size_t(p)].parent;
    }
    return p;
}

qint32 RowList::treeAt(size_t pos) const
{
    // a few steps from the row read last (a scan, the rows around a search's find)
    constexpr size_t near = 8;
    // near is added to pos, not taken from m_fingerPos, where the unsigned difference would wrap
    // for the first rows: with the finger at 3, pos 0 passes as 8 >= 3.
    if (m_fingerNode >= 0 && pos < size() && pos + near >= m_fingerPos &&
        pos <= m_fingerPos + near) {
        int n = m_fingerNode;
        for (size_t at = m_fingerPos; at < pos; ++at)
            n = nextNode(n);
        for (size_t at = m_fingerPos; at > pos; --at)
            n = previousNode(n);
        setFinger(pos, n);
        return m_nodes[size_t(n)].ref;
    }
    int n = m_root;
    int k = int(pos);
    while (n >= 0) {
        const Node &node = m_nodes[size_t(n)];
        const int left = node.leftCount;
        if (k < left) {
            n = node.left;
        } else if (k == left) {
            setFinger(pos, n);
            return node.ref;
        } else {
            // Position 5 under a node with 3 rows on its left becomes position 1 of its right
            // subtree.
            k -= left + 1;
            n = node.right;
        }
    }
    throw UsageError(QStringLiteral("linha %1 fora do limite").arg(pos));
}

void RowList::split(int t, int k, int &left, int &right)
{
    if (t < 0) {
        left = right = -1;
        return;
    }
    Node &node = m_nodes[size_t(t)];
    int rest = -1;
    // The cut falls at or before t's own row, so t and its right side belong to the second half,
    // and only the left subtree still has to be divided.
    if (k <= node.leftCount) {
        split(node.left, k, left, rest);
        Node &n = m_nodes[size_t(t)];
        n.left = rest;
        // k rows left for the other half: of 5 on the left, a cut at 2 leaves 3 before t.
        n.leftCount -= k;
        if (rest >= 0)
            m_nodes[size_t(rest)].parent = t;
        right = t;
    } else {
        split(node.right, k - node.leftCount - 1, rest, right);
        m_nodes[size_t(t)].right = rest;
        if (rest >= 0)
            m_nodes[size_t(rest)].parent = t;
        left = t;
    }
    // Both halves come back as roots; the caller links them to their new parent.
    if (left >= 0)
        m_nodes[size_t(left)].parent = -1;
    if (right >= 0)
        m_nodes[size_t(right)].parent = -1;
}

// The root of higher priority stays on top (b's on a tie), and the other tree is merged into the
// side facing it. na has to be passed along, since a node counts only its left subtree. When one
// tree is empty the other returns with its parent link untouched, so the caller must set it.
int RowList::merge(int a, int na, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (m_nodes[size_t(a)].priority > m_nodes[size_t(b)].priority) {
        const int r = merge(m_nodes[size_t(a)].right, na - m_nodes[size_t(a)].leftCount - 1, b);
        m_nodes[size_t(a)].right = r;
        m_nodes[size_t(r)].parent = a;
        m_nodes[size_t(a)].parent = -1;
        return a;
    }
    const int l = merge(a, na, m_nodes[size_t(b)].left);
    Node &node = m_nodes[size_t(b)];
    node.left = l;
    node.leftCount += na;
    m_nodes[size_t(l)].parent = b;
    node.parent = -1;
    return b;
}

int &RowList::slotOf(qint32 ref)
{
    if (ref >= 0)
        throw UsageError(QStringLiteral("linha buscada do servidor numa tabela em memória"));
    // Row -1 has slot 0, row -2 slot 1. The widening to 64 bits comes first, as negating the
    // lowest qint32 would overflow.
    const size_t at = size_t(-qint64(ref) - 1);
    // Growing at least twofold keeps a run of new references from copying the table each time; -1
    // marks the added slots as not in the list.
    if (at >= m_nodeOfRef.size())
        m_nodeOfRef.resize(std::max(at + 1, m_nodeOfRef.size() * 2), -1);
    return m_nodeOfRef[at];
}

// May move m_nodes when it appends, so callers take references to nodes only after it returns. The
// new node has its slot but no links yet.
int RowList::newNode(qint32 ref)
{
    // xorshift: the priorities only need to be spread
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    Node node;
    node.ref = ref;
    node.priority = m_seed;
    const size_t record = size_t(-qint64(ref) - 1);
    if (m_keys && ref < 0 && record < m_keys->size())
        node.key = (*m_keys)[record];
    int n;
    if (!m_freeNodes.empty()) {
        n = m_freeNodes.back();
        m_freeNodes.pop_back();
        m_nodes[size_t(n)] = node;
    } else {
        n = int(m_nodes.size());
        m_nodes.push_back(node);
    }
    slotOf(ref) = n;
    return n;
}

void RowList::set(size_t pos, qint32 ref)
{
    if (!m_tree) {
        m_flat[pos] = ref;
        return;
    }
    // Erasing comes first: if ref is the row already at pos, the other order would end with
    // erase() clearing the slot of the node just added.
    erase(pos);
    insert(pos, ref);
}

void RowList::insert(size_t pos, qint32 ref)
{
    m_fingerNode = -1;
    if (!m_tree) {
        m_flat.insert(m_flat.begin() + qint64(pos), ref);
        return;
    }
    const int node = newNode(ref);
    // down to where the new node's priority puts it, counting it on the way; only the subtree
    // found there is split (a row appended splits nothing)
    const quint32 priority = m_nodes[size_t(node)].priority;
    // In the tree a position past the end appends; the vector branch above needs pos to be at most
    // size().
    const size_t at = std::min(pos, size_t(m_treeSize));
    int k = int(at);
    int parent = -1, n = m_root;
    bool asLeft = false;
    while (n >= 0 && m_nodes[size_t(n)].priority >= priority) {
        Node &x = m_nodes[size_t(n)];
        parent = n;
        // With k equal to leftCount the new row goes just before x, hence to the left. A step to
        // the right changes no count, as x counts only its left side.
        asLeft = k <= x.leftCount;
        if (asLeft) {
            ++x.leftCount;
            n = x.left;
        } else {
            k -= x.leftCount + 1;
            n = x.right;
        }
    }
    int left = -1, right = -1;
    split(n, k, left, right);
    Node &added = m_nodes[size_t(node)];
    added.left = left;
    added.right = right;
    // On the way down k shrank to the number of rows of this subtree that precede the new one,
    // exactly those split() put in left.
    added.leftCount = k;
    added.parent = parent;
    if (left >= 0)
        m_nodes[size_t(left)].parent = node;
    if (right >= 0)
        m_nodes[size_t(right)].parent = node;
    if (parent < 0)
        m_root = node;
    else if (asLeft)
        m_nodes[size_t(parent)].left = node;
    else
        m_nodes[size_t(parent)].right = node;
    ++m_treeSize;
    setFinger(at, node); // the new row is read next, as a rule (a post's, an edit's)
}

void RowList::erase(size_t pos)
{
    m_fingerNode = -1;
    if (!m_tree) {
        m_flat.erase(m_flat.begin() + qint64(pos));
        return;
    }
    if (pos >= size())
        return;
    // down to the row, uncounting it on the way, then its two subtrees merged in its place
    int k = int(pos), n = m_root;
    for (;;) {
        Node &x = m_nodes[size_t(n)];
        if (k < x.leftCount) {
            --x.leftCount;
            n = x.left;
        } else if (k == x.leftCount) {
            break;
        } else {
            k -= x.leftCount + 1;
            n = x.right;
        }
    }
    const Node &gone = m_nodes[size_t(n)];
    const int parent = gone.parent;
    const bool wasLeft = parent >= 0 && m_nodes[size_t(parent)].left == n;
    const qint32 ref = gone.ref;
    const int joined = merge(gone.left, gone.leftCount, gone.right);
    // The merged subtree takes the erased node's place, under the same parent and on the same
    // side, or as the root.
    if (joined >= 0)
        m_nodes[size_t(joined)].parent = parent;
    if (parent < 0)
        m_root = joined;
    else if (wasLeft)
        m_nodes[size_t(parent)].left = joined;
    else
        m_nodes[size_t(parent)].right = joined;
    slotOf(ref) = -1;
    // The node stays in the array for newNode to reuse; removing it would shift the indexes that
    // all links and slots hold.
    m_freeNodes.push_back(n);
    --m_treeSize;
}

void RowList::refreshKey(qint32 ref)
{
    const size_t record = size_t(-qint64(ref) - 1);
    // A row without a node has no copy to refresh: newNode reads the key list when the row is
    // inserted.
    if (!m_tree || ref >= 0 || record >= m_nodeOfRef.size() || m_nodeOfRef[record] < 0)
        return;
    m_nodes[size_t(m_nodeOfRef[record])].key =
        m_keys && record < m_keys->size() ? (*m_keys)[record] : s_noKey;
}

qint32 RowList::at(size_t pos, const SortKey *&key) const
{
    if (!m_tree) {
        key = &s_noKey;
        return m_flat[pos];
    }
    const qint32 ref = treeAt(pos); // leaves the finger on its node
    // Points into the node array, so the key is to be read before the next insert, which may move
    // the array.
    key = &m_nodes[size_t(m_fingerNode)].key;
    return ref;
}

bool RowList::contains(qint32 ref) const
{
    if (!m_tree)
        return indexOf(ref) >= 0;
    const size_t at = size_t(-qint64(ref) - 1);
    return ref < 0 && at < m_nodeOfRef.size() && m_nodeOfRef[at] >= 0;
}

qint64 RowList::indexOf(qint32 ref) const
{
    if (!m_tree) {
        const auto it = std::find(m_flat.begin(), m_flat.end(), ref);
        return it == m_flat.end() ? -1 : qint64(it - m_flat.begin());
    }
    if (ref >= 0)
        return -1;
    const size_t at = size_t(-qint64(ref) - 1);
    if (at >= m_nodeOfRef.size() || m_nodeOfRef[at] < 0)
        return -1;
    int n = m_nodeOfRef[at];
    // Each climb from a right child adds the parent and its left side: a node with 1 row on its
    // left, right child of a root with 3, is at 1 + 3 + 1 = 5.
    qint64 pos = m_nodes[size_t(n)].leftCount;
    for (int p = m_nodes[size_t(n)].parent; p >= 0; n = p, p = m_nodes[size_t(p)].parent)
        if (m_nodes[size_t(p)].right == n)
            pos += m_nodes[size_t(p)].leftCount + 1;
    return pos;
}

// The representation, the key list and the priority seed outlive this.
void RowList::clear()
{
    m_fingerNode = -1;
    m_flat.clear();
    m_nodes.clear();
    m_freeNodes.clear();
    m_nodeOfRef.clear();
    m_root = -1;
    m_treeSize = 0;
}

void RowList::reserve(size_t n)
{
    if (m_tree)
        m_nodes.reserve(n);
    else
        m_flat.reserve(n);
}

void RowList::assignSequence(size_t n)
{
    if (m_tree)
        throw UsageError(QStringLiteral("linhas buscadas do servidor numa tabela em memória"));
    m_flat.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_flat[i] = qint32(i);
}

void RowList::assign(const std::vector<qint32> &refs)
{
    if (!m_tree) {
        m_flat = refs;
        return;
    }
    clear();
    m_nodes.reserve(refs.size());
    // in one pass, as merging the rows one by one would build it: the right spine kept, each new
    // node taking the spine's nodes of no higher priority as its left subtree
    std::vector<std::pair<int, int>> spine; // node, its position
    spine.reserve(64);
    for (size_t i = 0; i < refs.size(); ++i) {
        const int n = newNode(refs[i]);
        Node &node = m_nodes[size_t(n)];
        int left = -1;
        // The popped nodes already hang from one another by their right links, so the last one
        // popped carries them all. A node is popped at most once, which keeps the whole build
        // linear.
        while (!spine.empty() && m_nodes[size_t(spine.back().first)].priority <= node.priority) {
            left = spine.back().first;
            spine.pop_back();
        }
        node.left = left;
        // The left subtree holds the rows between the spine's remaining top and this one: for row
        // 5 with row 2 on top, rows 3 and 4, so 5 - 3 = 2.
        node.leftCount = int(i) - (spine.empty() ? 0 : spine.back().second + 1);
        if (left >= 0)
            m_nodes[size_t(left)].parent = n;
        node.parent = spine.empty() ? -1 : spine.back().first;
        if (!spine.empty())
            m_nodes[size_t(spine.back().first)].right = n;
        spine.emplace_back(n, int(i));
    }
    m_root = spine.empty() ? -1 : spine.front().first;
    m_treeSize = int(refs.size());
}

void RowList::assign(const RowList &other)
{
    if (!m_tree && !other.m_tree) {
        m_fingerNode = -1;
        m_flat = other.m_flat;
        return;
    }
    // The copy also makes assigning a tree to itself work, as the other assign() clears before it
    // fills.
    assign(other.toVector());
}

std::vector<qint32> RowList::toVector() const
{
    if (!m_tree)
        return m_flat;
    std::vector<qint32> out;
    out.reserve(size());
    // in order, without recursion: down the left spine, then one step right
    std::vector<int> stack;
    int n = m_root;
    while (n >= 0 || !stack.empty()) {
        while (n >= 0) {
            stack.push_back(n);
            n = m_nodes[size_t(n)].left;
        }
        // Everything to the left of this node has been written out by now.
        n = stack.back();
        stack.pop_back();
        out.push_back(m_nodes[size_t(n)].ref);
        n = m_nodes[size_t(n)].right;
    }
    return out;
}

} // namespace db::detail
