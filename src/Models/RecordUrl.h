#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace Lumio::RecordUrl {

// The text the record file holds for url.
QString text(const QUrl &url);

// The address a record file's text names; nothing when the text is empty or
// no valid URL. A plain local file address (the kind our files hold) is read
// without QUrl's parser, which keeps nearly four times the memory for it
// that QUrl::fromLocalFile() keeps; the address is the same as the parser's.
std::optional<QUrl> read(const QString &text);

// The same through QUrl's parser for every text: what read() must agree with.
std::optional<QUrl> parse(const QString &text);

// The decoded path of a plain local file address: "file:///" and a path of
// plain characters and upper-case escapes of well-formed UTF-8. Nothing for
// any other text, which read() leaves to the parser.
std::optional<QString> plainFilePath(QStringView text);

} // namespace Lumio::RecordUrl
