#pragma once
// The broker address a publish choice stands for.

#include "LinkAddress.h"
#include "PublishSettingsDialog.h"

namespace tl {

/// Server + "/" + prefix as a publishing URL; the user and password fields win over any the server
/// text carries.
inline Parsed<MqttAddress> publishAddress(const PublishChoice& c) {
    auto r = parseMqttUrl((c.server + QLatin1Char('/') + c.prefix).toStdString(), TopicUse::Publish);
    if (r && !c.user.isEmpty()) {
        r.value->user = c.user.toStdString();
        r.value->password = c.password.toStdString();
    }
    return r;
}

} // namespace tl
