#pragma once

#include <QString>

namespace Lumio {

// Why a rename was refused or failed, with the message the user sees.
struct RenameError
{
    enum class Kind {
        destinationExists, // payload: the file name that is taken
        failed,            // payload: the system's description
        duplicateTitle,    // payload: the file name of the other record
        emptyTitle,
        dateRequired,
        sourceMissing,
        permissionDenied,
    };

    Kind kind = Kind::failed;
    QString payload;

    QString message() const;

    friend bool operator==(const RenameError &, const RenameError &) = default;
};

} // namespace Lumio
