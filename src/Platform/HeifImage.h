#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>

struct heif_context;
struct heif_image_handle;

namespace Lumio {

// The primary image of a HEIF file (HEIC), read with libheif. Opening parses
// the container only; pixels are decoded on demand.
class HeifImage
{
public:
    // True when the first bytes of a file announce a HEIF container that
    // libheif can read.
    static bool looksLikeHeif(const QByteArray &head);

    // Nothing when the file cannot be parsed or has no primary image.
    static std::optional<HeifImage> open(const QString &path);

    // Size as stored, before rotation or mirroring.
    int storedWidth() const;
    int storedHeight() const;

    // The first EXIF block without libheif's 4-byte offset header: a TIFF
    // stream, or "Exif\0\0" and a TIFF stream. Empty when there is none.
    QByteArray exif() const;

    // The decoded pixels with the file's rotation and mirroring applied, and
    // with alpha when the image has it. A null image on failure.
    QImage decode() const;

private:
    struct ContextDeleter
    {
        void operator()(heif_context *context) const;
    };
    struct HandleDeleter
    {
        void operator()(heif_image_handle *handle) const;
    };

    HeifImage() = default;

    std::unique_ptr<heif_context, ContextDeleter> m_context;
    std::unique_ptr<heif_image_handle, HandleDeleter> m_handle;
};

} // namespace Lumio
