#pragma once

#include <QString>

namespace tl {

/// The addresses the online resources window opens. Each is an optional setting; these are the examples used
/// when the settings name none. The home-page button uses the main window's shop link instead.
struct ResourceLinks {
    QString messageBoard = QStringLiteral("https://www.orbvex.example/board");
    QString resourceCloud = QStringLiteral("https://www.orbvex.example/cloud");
    QString webShop = QStringLiteral("https://shop.orbvex.example/");
    QString forum = QStringLiteral("https://forum.orbvex.example/");
    QString resourceList = QStringLiteral("https://www.orbvex.example/tracelynx/resources.txt");
    QString homePage = QStringLiteral("https://shop.quillmarsh.example/");
};

} // namespace tl
