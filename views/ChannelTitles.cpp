/*
 * Moves ten channel titles between memory and a key that is opened and closed again within each
 * call; channel c, counted from 1, sits at index c - 1.
 */
#include "ChannelTitles.h"

#include "ChannelTitleStore.h"

namespace tl {

QString defaultTitle(int channel) {
    return QStringLiteral("CH%1").arg(channel);
}

ChannelTitleArray defaultTitles() {
    ChannelTitleArray t;
    for (int c = 1; c <= 10; ++c)
        t[std::size_t(c - 1)] = defaultTitle(c);
    return t;
}

ChannelTitleArray loadTitles(ChannelTitleStore* store, const ChannelTitleArray& current) {
    ChannelTitleArray titles = current;
    if (!store || !store->open())
        return titles;
    for (int c = 1; c <= 10; ++c) {
        QString& t = titles[std::size_t(c - 1)];
        // The reference still holds the current title here, so a missing value is written back
        // with it, while a stored one replaces it even when it is empty.
        if (const auto stored = store->readTitle(c))
            t = *stored;
        else
            store->writeTitle(c, t);
    }
    store->close();
    return titles;
}

bool storeTitles(ChannelTitleStore* store, const ChannelTitleArray& titles) {
    if (!store || !store->open())
        return false;
    for (int c = 1; c <= 10; ++c)
        store->writeTitle(c, titles[std::size_t(c - 1)]);
    store->close();
    return true;
}

} // namespace tl
