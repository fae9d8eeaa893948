// The kit's speed: one card painted from cache, a page of 300 cards
// scrolled frame by frame, and thumbnails of large screenshots made per core.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Support/EventWait.h"
#include "Theme/Palette.h"
#include "Theme/ThumbnailDecoder.h"
#include "Theme/ThumbnailKey.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/ThumbnailView.h"

using namespace Lumio;

namespace {

// A screenshot-like picture: window chrome, text lines, coloured panels.
QImage screenshot(int seed)
{
    QImage image(2880, 1800, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf6, 0xfb));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 2880, 120), QColor(0x1a, 0x73, 0xe8));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
    for (int line = 0; line < 40; ++line) {
        p.setPen(QColor::fromHsv((seed * 37 + line * 11) % 360, 120, 90));
        p.drawText(160, 220 + line * 38, QStringLiteral("Rapat koordinasi tim data %1 — baris %2 teks layar").arg(seed).arg(line));
    }
    p.fillRect(QRect(1700, 260, 1000, 640), QColor::fromHsv(seed * 29 % 360, 140, 220));
    p.fillRect(QRect(1700, 980, 1000, 640), QColor::fromHsv(seed * 53 % 360, 100, 200));
    return image;
}

// The screenshots as the month folders hold them (large ones re-encoded as
// JPEG on import) and as the originals came (PNG).
struct Screens
{
    QTemporaryDir dir;
    QStringList paths;
    QStringList originals;
    Screens()
    {
        for (int i = 0; i < 100; ++i) {
            const QImage image = screenshot(i);
            const QString copy = dir.filePath(QStringLiteral("shot-%1.jpg").arg(i));
            image.save(copy, "JPG", 85);
            paths.append(copy);
            const QString original = dir.filePath(QStringLiteral("shot-%1.png").arg(i));
            image.save(original);
            originals.append(original);
        }
    }
};

Screens &screens()
{
    static Screens shared;
    return shared;
}

QWidget *sampleCard(ThumbnailLoader &loader, const QString &path, int index)
{
    auto *card = new Kit::Card;
    auto *row = new QHBoxLayout;
    auto *thumb = new Kit::ThumbnailView(loader, QSize(160, 100));
    thumb->setFile(path, QStringLiteral("card-%1").arg(index % 100));
    thumb->setFrameRadius(16);
    row->addWidget(thumb);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("09-%1_Rapat Koordinasi Tim Data").arg(index % 28 + 1, 2, 10, QLatin1Char('0'))));
    texts->addWidget(new Kit::Pill(QStringLiteral("Tercatat di Log"), QStringLiteral("checkmark"), Theme::success()));
    row->addLayout(texts, 1);
    card->contentLayout()->addLayout(row);
    return card;
}

// Waits until every thumbnail asked for so far is in the cache.
void settle(ThumbnailLoader &loader)
{
    if (!Bench::waitFor(&loader, &ThumbnailLoader::ready, [&loader]() { return loader.pending() == 0; },
                        std::chrono::minutes(1)))
        qFatal("thumbnails did not arrive");
}

void BM_CardPaintFromCache(benchmark::State &state)
{
    ThumbnailLoader loader;
    std::unique_ptr<QWidget> card(sampleCard(loader, screens().paths.first(), 0));
    card->resize(900, 190);
    QImage target(card->size(), QImage::Format_ARGB32_Premultiplied);
    card->render(&target); // asks for the thumbnail
    settle(loader);
    card->render(&target); // shadow and icons made once
    for (auto _ : state) {
        target.fill(Qt::transparent);
        card->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CardPaintFromCache)->Unit(benchmark::kMicrosecond);

void BM_ScrollPageOf300Cards(benchmark::State &state)
{
    ThumbnailLoader loader;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (int i = 0; i < 300; ++i)
        column->addWidget(sampleCard(loader, screens().paths.at(i % 100), i));
    Kit::PageScroll page(content);
    page.resize(1240, 760);
    page.show();
    QCoreApplication::processEvents();
    // Thumbnails of the whole page in the cache first: frames measure painting.
    QScrollBar *bar = page.verticalScrollBar();
    for (int v = 0; v <= bar->maximum(); v += 600) {
        bar->setValue(v);
        page.viewport()->repaint();
        settle(loader);
    }
    int value = 0;
    for (auto _ : state) {
        value = (value + 120) % (bar->maximum() + 1);
        bar->setValue(value);
        page.viewport()->repaint();
    }
    state.counters["cards"] = 300;
}
BENCHMARK(BM_ScrollPageOf300Cards)->Unit(benchmark::kMillisecond);

void BM_ThumbnailDecodePerCore(benchmark::State &state)
{
    const QStringList &paths = state.range(0) == 0 ? screens().paths : screens().originals;
    int i = 0;
    for (auto _ : state) {
        const QImage image = decodeThumbnail(paths.at(i++ % paths.size()), QSize(320, 200));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
// Argument 0: the JPEG copies of the month folders; 1: PNG originals.
BENCHMARK(BM_ThumbnailDecodePerCore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 screenshots through the loader on one thread into a small budget: the
// cache never holds more than its byte limit.
void BM_LoaderHundredScreenshots(benchmark::State &state)
{
    qint64 peak = 0;
    for (auto _ : state) {
        ThumbnailLoader loader(1, 8LL * 1024 * 1024);
        for (int i = 0; i < 100; ++i)
            loader.request(thumbnailCacheKey(QString::number(i), QSizeF(320, 200), 2.0), screens().paths.at(i),
                           QSize(640, 400));
        // The cache's size is taken as each thumbnail comes in.
        const auto done = [&loader, &peak]() {
            peak = std::max(peak, loader.cache().bytes());
            return loader.pending() == 0;
        };
        if (!Bench::waitFor(&loader, &ThumbnailLoader::ready, done, std::chrono::minutes(1)))
            state.SkipWithError("thumbnails did not arrive");
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["cacheMiB"] = double(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoaderHundredScreenshots)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
