#pragma once

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QStyle>
#include <QWidget>

namespace ui {

/// Sizes Qt measures from a text (a caption's size hint), kept for the process by what they were
/// measured with (`Key`: the text, the font's key, the resolution and whatever else the measure
/// reads), while the application's style stays the same: a style replaced (and deleted) takes the
/// sizes measured under it along. Only for a widget drawn by the application's own style with no
/// style sheet (`measuredByTheApplicationStyle`); any other is measured by Qt each time.
template <typename Key> class KeptMeasures
{
public:
    /// Far more than the captions of every screen of the module; texts written by code (a count,
    /// a date) need not fill the memory.
    static constexpr qsizetype kKept = 4096;

    template <typename Measure>
    static QSize of(const QStyle *style, const Key &key, Measure &&measure)
    {
        Kept &kept = process();
        if (kept.style != style) {
            kept.sizes.clear();
            kept.style = const_cast<QStyle *>(style);
        }
        auto it = kept.sizes.constFind(key);
        if (it == kept.sizes.cend()) {
            if (kept.sizes.size() >= kKept)
                kept.sizes.clear();
            it = kept.sizes.insert(key, measure());
        }
        return it.value();
    }

private:
    struct Kept
    {
        QPointer<QStyle> style;
        QHash<Key, QSize> sizes;
    };
    static Kept &process()
    {
        static Kept kept;
        return kept;
    }
};

/// Whether a (polished) widget is drawn by the application's style with no style sheet: what a
/// kept measure may stand for.
inline bool measuredByTheApplicationStyle(const QWidget *w)
{
    return w->style() == QApplication::style() && qApp->styleSheet().isEmpty();
}

/// A font's key (`QFont::key()`, some thousands of instructions), worked out again only for a font
/// other than the last few it was asked for.
class FontKey
{
public:
    const QString &of(const QFont &font)
    {
        for (Kept &k : m_kept)
            if (!k.key.isEmpty() && k.font == font)
                return k.key;
        Kept &k = m_kept[m_next];
        m_next = (m_next + 1) % kFonts;
        k.font = font;
        k.key = font.key();
        return k.key;
    }

private:
    static constexpr int kFonts = 4;
    struct Kept
    {
        QFont font;
        QString key;
    };
    Kept m_kept[kFonts];
    int m_next = 0;
};

} // namespace ui
