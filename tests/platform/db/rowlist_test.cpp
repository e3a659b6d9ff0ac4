// The row order of a memory table against a plain vector: random inserts and erases at random
// positions, replacements, reads by position (near the last one and far from it), positions of
// rows, searches and key copies, over sizes that grow and shrink the tree.

#include <platform/db/rowlist.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using db::detail::RowList;
using db::detail::SortKey;

// a key whose first byte orders the rows: the record's number modulo 251
SortKey keyFor(size_t record)
{
    SortKey key;
    key.bytes[0] = static_cast<unsigned char>(record % 251);
    key.size = 1;
    key.exact = true;
    return key;
}

void expectSame(const RowList &list, const std::vector<qint32> &model)
{
    ASSERT_EQ(list.size(), model.size());
    ASSERT_EQ(list.toVector(), model);
}

TEST(RowList, RandomChangesMatchAVector)
{
    for (const size_t target : {40u, 3000u, 20000u}) {
        SCOPED_TRACE(target);
        std::mt19937 random{unsigned(target)};
        RowList list;
        list.setTree(true);
        std::vector<qint32> model;
        std::vector<qint32> unused; // refs not in the list
        const qint32 refs = qint32(target * 2);
        for (qint32 r = refs; r >= 1; --r)
            unused.push_back(-r);
        const auto take = [&] {
            const size_t at = random() % unused.size();
            const qint32 ref = unused[at];
            unused[at] = unused.back();
            unused.pop_back();
            return ref;
        };
        const size_t steps = target * 12;
        for (size_t step = 0; step < steps; ++step) {
            // grow to the target, then shrink to nothing, then grow again
            const size_t phase = step * 3 / steps;
            const bool grow = phase != 1;
            const unsigned what = random() % 100;
            if (model.empty() || (what < 60 && grow && !unused.empty()) ||
                (what < 15 && !grow && !unused.empty())) {
                // a quarter of the rows appended, as memory tables add them
                const size_t pos = what % 4 == 0 ? model.size() : random() % (model.size() + 1);
                const qint32 ref = take();
                list.insert(pos, ref);
                model.insert(model.begin() + qint64(pos), ref);
            } else if (what < 85) {
                const size_t pos = random() % model.size();
                unused.push_back(model[pos]);
                list.erase(pos);
                model.erase(model.begin() + qint64(pos));
            } else if (what < 88 && !unused.empty()) {
                const size_t pos = random() % model.size();
                const qint32 ref = take();
                unused.push_back(model[pos]);
                list.set(pos, ref);
                model[pos] = ref;
            } else if (what < 96) {
                // a read far away, then its neighbours (the last read's shortcut)
                const size_t pos = random() % model.size();
                ASSERT_EQ(list[pos], model[pos]);
                for (size_t p = pos > 20 ? pos - 20 : 0; p < std::min(model.size(), pos + 20); ++p)
                    ASSERT_EQ(list[p], model[p]) << p;
                for (size_t p = std::min(model.size(), pos + 20); p-- > (pos > 20 ? pos - 20 : 0);)
                    ASSERT_EQ(list[p], model[p]) << p;
            } else {
                const qint32 ref = -qint32(random() % size_t(refs)) - 1;
                const auto it = std::find(model.begin(), model.end(), ref);
                ASSERT_EQ(list.indexOf(ref), it == model.end() ? -1 : qint64(it - model.begin()));
                ASSERT_EQ(list.contains(ref), it != model.end());
            }
            if (step % 997 == 0)
                expectSame(list, model);
            if (step % 2503 == 0) // the rows given again at once, then changed further
                list.assign(model);
        }
        expectSame(list, model);
        for (size_t pos = 0; pos < model.size(); ++pos) {
            ASSERT_EQ(list[pos], model[pos]);
            ASSERT_EQ(list.indexOf(model[pos]), qint64(pos));
        }
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.indexOf(-1), -1);
        EXPECT_FALSE(list.contains(-1));
        list.assign(model);
        expectSame(list, model);
    }
}

TEST(RowList, SearchesReadTheKeyCopies)
{
    // rows kept in order of their keys, equal keys in the order they came; searches over the
    // copies, which follow a key's change once refreshed
    for (const size_t n : {1u, 15u, 17u, 5000u}) {
        SCOPED_TRACE(n);
        std::vector<SortKey> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = keyFor(i * 7919);
        RowList list;
        list.setTree(true);
        list.setKeys(&keys);
        std::vector<qint32> model;
        const auto placeOf = [&](const RowList &rows, const SortKey &key) {
            return rows.countWhile(
                [&](qint32, const SortKey &k) { return k.bytes[0] <= key.bytes[0]; });
        };
        for (size_t i = 0; i < n; ++i) {
            const qint32 ref = -qint32(i) - 1;
            const size_t at = placeOf(list, keys[i]);
            list.insert(at, ref);
            model.insert(std::upper_bound(model.begin(), model.end(), ref,
                                          [&](qint32 a, qint32 b) {
                                              return keys[size_t(-a - 1)].bytes[0] <
                                                     keys[size_t(-b - 1)].bytes[0];
                                          }),
                         ref);
        }
        expectSame(list, model);
        for (size_t pos = 0; pos < n; ++pos) {
            const SortKey *key = nullptr;
            ASSERT_EQ(list.at(pos, key), model[pos]);
            ASSERT_EQ(key->bytes[0], keys[size_t(-model[pos] - 1)].bytes[0]);
        }
        // every key changes, the order staying as it is: searches then go by the new copies,
        // the copies higher in the tree too
        for (size_t i = 0; i < n; ++i) {
            keys[i].bytes[0] = static_cast<unsigned char>(keys[i].bytes[0] / 2 + 3);
            list.refreshKey(-qint32(i) - 1);
        }
        for (size_t pos = 0; pos < n; ++pos) {
            const SortKey *key = nullptr;
            const qint32 ref = list.at(pos, key);
            ASSERT_EQ(key->bytes[0], keys[size_t(-ref - 1)].bytes[0]);
        }
        for (int b = 0; b < 256; ++b) {
            SortKey wanted;
            wanted.bytes[0] = static_cast<unsigned char>(b);
            const size_t expected =
                size_t(std::count_if(model.begin(), model.end(), [&](qint32 ref) {
                    return keys[size_t(-ref - 1)].bytes[0] <= b;
                }));
            ASSERT_EQ(placeOf(list, wanted), expected) << b;
        }
    }
}

} // namespace
