/*
 * Keeps the entry list non-empty by putting in a placeholder when a scan found nothing, so index 0
 * can be selected in either case.
 */
#include "PortList.h"

#include "Phrase.h"

#include <utility>

namespace tl {

QString PortList::noPortEntry() {
    return TL_PHRASE("tl::PortList", "无可用端口!").text();
}

PortList::PortList(QStringList found) : entries_(std::move(found)) {
    hasPorts_ = !entries_.isEmpty();
    if (hasPorts_) {
        lastPortIndex_ = static_cast<int>(entries_.size()) - 1;
    } else {
        entries_ = QStringList{noPortEntry()};
        lastPortIndex_ = 0;
    }
}

int PortList::restoreIndex(const QString& remembered) const {
    // Holds for one port and for the placeholder alike, so the remembered name is not compared.
    if (lastPortIndex_ == 0)
        return 0;
    for (int i = 0; i <= lastPortIndex_; ++i) {
        if (entries_.at(i) == remembered)
            return i;
    }
    return 0;
}

} // namespace tl
