#pragma once

#include <string>

namespace quantelo {

// The application's own small file operations on its data folder (AppFolders.h).
// None reports failure to its caller: a failure is one line on standard output
// and the caller carries on.
class FileManager {
public:
    // Creates a folder at `path` when nothing exists there; one level only, so
    // the parent must exist. Failure: "Cannot copy file: <reason>".
    static void createDirectory(const std::string& path);

    // Whether the factory-defaults file `name`.json can be read in
    // generalPropertiesFolder(), or else the bundle holds a resource of that name.
    static bool jsonExists(const std::string& name);

    // Removes the file or folder (with its contents) at `path`. Only paths
    // strictly inside dataFolder() are removed, and nothing while the data folder
    // is empty; anything else is refused with "Cannot remove file: <reason>". A
    // path where nothing exists is passed over silently.
    static void removeFile(const std::string& path);

    // Empties `folder` (dataFolder() itself or a folder inside it) and keeps it.
    // A folder that cannot be read is left alone.
    static void removeFiles(const std::string& folder);
};

} // namespace quantelo
