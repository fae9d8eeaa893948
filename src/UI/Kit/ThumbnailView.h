#pragma once

#include <QImage>
#include <QWidget>

namespace Lumio {
class ThumbnailLoader;
}

namespace Lumio::Kit {

// A screenshot's preview at a fixed size: a faint rounded placeholder with
// the "photo" symbol at once, the thumbnail (fitted, centred) once loaded.
// The load starts when the view is first painted; a result for an earlier
// file or size is dropped. With frameRadius set the image wears the glass
// thumbnail frame (rounded clip, rim, soft shadow).
class ThumbnailView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailView)

public:
    ThumbnailView(ThumbnailLoader &loader, const QSize &size, QWidget *parent = nullptr);
    ~ThumbnailView() override;

    void setFile(const QString &path, const QString &cacheKey);
    void setFrameRadius(double radius);
    bool hasImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onReady(const QString &cacheKey, const QImage &image);
    QString currentCacheKey() const;

    ThumbnailLoader &m_loader;
    QSize m_size;
    QString m_path;
    QString m_key;
    QString m_requested; // cache key of the load asked for
    QImage m_image;
    double m_frameRadius = 0;
    // The image in its frame, made once per image, look and scale.
    QPixmap m_framed;
    QString m_framedKey;
};

} // namespace Lumio::Kit
