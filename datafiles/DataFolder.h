#pragma once
// Where quick saves, quick captures and raw recordings go.

#include <QString>

namespace tl {

/// The data folder, ending with a separator. On Windows "D:\Orbvex\Tracelynx\", or beside the program
/// file when there is no drive D:. Elsewhere the program folder is read-only once installed, so the
/// folder is Orbvex/Tracelynx/ under the user's documents folder.
QString defaultDataFolder();

/// Creates the folder with every missing parent; true when it exists afterwards.
bool createFolder(const QString& folder);

} // namespace tl
