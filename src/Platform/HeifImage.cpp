/*
 * Wraps libheif around a file's primary image: the context owns the parsed container and the
 * handle the primary image, each freed by its own deleter, and the handle, declared later, is
 * released before the context. open builds both and is the only way to get an object, so every
 * other method reads through a live handle. Sizes come from the stored dimensions, exif cuts the
 * TIFF data out of the first Exif block, and decode converts to interleaved RGB or RGBA and copies
 * the rows into a QImage.
 */
#include "Platform/HeifImage.h"

#include <cstring>

#include <libheif/heif.h>

#include <QFile>

namespace Lumio {

namespace {

// libheif loads its codec plugins in heif_init(); it is reference counted
// and kept for the whole process.
void initialiseOnce()
{
    // The function-local static makes heif_init run once, even when several threads arrive
    // together.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    Q_UNUSED(initialised);
}

} // namespace

void HeifImage::ContextDeleter::operator()(heif_context *context) const
{
    heif_context_free(context);
}

void HeifImage::HandleDeleter::operator()(heif_image_handle *handle) const
{
    heif_image_handle_release(handle);
}

bool HeifImage::looksLikeHeif(const QByteArray &head)
{
    // Fewer than 12 bytes cannot hold the start of the container's type box, so libheif is not
    // asked.
    if (head.size() < 12)
        return false;
    initialiseOnce();
    // Only a supported match counts; a file libheif recognises but cannot read is not treated as
    // HEIF.
    return heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
        == heif_filetype_yes_supported;
}

std::optional<HeifImage> HeifImage::open(const QString &path)
{
    initialiseOnce();
    HeifImage image;
    image.m_context.reset(heif_context_alloc());
    if (!image.m_context)
        return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    // On each early return the partly built image is dropped and its deleter frees the context.
    if (heif_context_read_from_file(image.m_context.get(), name.constData(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle *handle = nullptr;
    if (heif_context_get_primary_image_handle(image.m_context.get(), &handle).code != heif_error_Ok || !handle)
        return std::nullopt;
    image.m_handle.reset(handle);
    return image;
}

int HeifImage::storedWidth() const
{
    // The ispe property holds the stored size; when it is zero or less the handle's own width is
    // used instead.
    const int ispe = heif_image_handle_get_ispe_width(m_handle.get());
    return ispe > 0 ? ispe : heif_image_handle_get_width(m_handle.get());
}

int HeifImage::storedHeight() const
{
    const int ispe = heif_image_handle_get_ispe_height(m_handle.get());
    return ispe > 0 ? ispe : heif_image_handle_get_height(m_handle.get());
}

QByteArray HeifImage::exif() const
{
    heif_item_id id = 0;
    // Asks for at most one Exif block ID; any later blocks are ignored.
    if (heif_image_handle_get_list_of_metadata_block_IDs(m_handle.get(), "Exif", &id, 1) < 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(m_handle.get(), id);
    // Four bytes or fewer leave nothing after the offset header, and blocks over 64 MiB are
    // refused before any allocation.
    if (size <= 4 || size > size_t(64) * 1024 * 1024)
        return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(m_handle.get(), id, data.data()).code != heif_error_Ok)
        return {};
    // The block starts with the big-endian offset from its fifth byte to the
    // TIFF header.
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint64 offset = (quint64(bytes[0]) << 24) | (quint64(bytes[1]) << 16) | (quint64(bytes[2]) << 8) | bytes[3];
    // The offset must leave at least one byte: for a 100-byte block an offset of 95 keeps the
    // single byte at 99, while 96 is refused.
    if (offset >= quint64(size) - 4)
        return {};
    return data.mid(qsizetype(4 + offset));
}

QImage HeifImage::decode() const
{
    const bool alpha = heif_image_handle_has_alpha_channel(m_handle.get()) != 0;
    heif_image *decoded = nullptr;
    // Default decoding options apply the file's rotation and mirroring.
    const heif_error error = heif_decode_image(m_handle.get(), &decoded, heif_colorspace_RGB,
                                               alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                               nullptr);
    if (error.code != heif_error_Ok || !decoded)
        return {};
    // Releases the decoded image on every return below.
    std::unique_ptr<heif_image, decltype(&heif_image_release)> owner(decoded, &heif_image_release);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!plane || width < 1 || height < 1)
        return {};
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);
    // Rows are copied one at a time because libheif's stride and QImage's scanline padding may
    // differ; a 10-pixel RGB row copies 30 bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), plane + qsizetype(y) * stride, size_t(rowBytes));
    return image;
}

} // namespace Lumio
