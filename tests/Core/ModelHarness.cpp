/*
 * Builds a disposable test world for the application model: a temporary root holding a data
 * folder, a master folder "2026" and a "sumber" folder, a fake clock set to 10 March 2026 at
 * 09:00, settings kept in an in-memory key-value store, an on-disk record store, and a fake text
 * recognizer that answers from a table keyed by file name. Tests call build() to create or
 * recreate the model over that state. Settings and store outlive each rebuild, while the use…()
 * setters and grantCalendar() only reach the model built next. Helpers write seeded screenshots
 * into month folders, rescan, and poll isIdle() or awaitLog() until background work ends.
 */
#include "Core/ModelHarness.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <QtConcurrent>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppSettings.h"
#include "Persistence/ActivityStore.h"
#include "Support/TestTime.h"

namespace Lumio::Test {

RecognitionResult FakeRecognizer::resultFor(const QString &imagePath) const
{
    // The key is the file name alone, so files of the same name in different folders share one
    // text and one failing entry.
    const QString name = QFileInfo(imagePath).fileName();
    // The failing list is checked first, so a listed name fails even when the file exists; a
    // missing file fails with the same Io error.
    if (failing.contains(name) || !QFileInfo::exists(imagePath))
        return makeError(ErrorCode::Io, QStringLiteral("tidak terbaca"));
    // Without a text set by the test the single line is "Teks " plus the name, e.g. "Teks a.png"
    // for ".../a.png".
    return RecognizedLine::stacked(texts.value(name, QStringLiteral("Teks ") + name));
}

QFuture<RecognitionResult> FakeRecognizer::recognizeLines(const QString &imagePath)
{
    // Every request is recorded, held or not, so readPaths also lists reads that are later
    // cancelled.
    readPaths.append(imagePath);
    // Without hold the result is computed now and handed back as an already finished future.
    if (!hold)
        return QtFuture::makeReadyFuture(resultFor(imagePath));
    // A held read gets a started promise kept in m_held; its future stays unfinished until
    // answer() or cancelAll() adds a result and finishes it.
    auto promise = std::make_shared<QPromise<RecognitionResult>>();
    promise->start();
    m_held.append({imagePath, promise});
    return promise->future();
}

bool FakeRecognizer::answer(const QString &name)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        // Held reads are matched by file name, not full path, and the earliest waiting one with
        // that name is answered.
        if (QFileInfo(m_held.at(i).first).fileName() != name)
            continue;
        // The entry leaves m_held before it is finished, so a second answer() for the same name
        // reaches the next held read of that name or returns false.
        const auto [path, promise] = m_held.takeAt(i);
        // The result is computed at answer time, so changes to texts or failing made while the
        // read was held take effect.
        promise->addResult(resultFor(path));
        promise->finish();
        return true;
    }
    return false;
}

void FakeRecognizer::cancelAll()
{
    // Counted on every call, even when nothing is held.
    ++cancelCalls;
    // std::exchange empties m_held before any promise finishes, so the loop runs over a detached
    // list and reads requested afterwards are held afresh.
    for (const auto &[path, promise] : std::exchange(m_held, {})) {
        promise->addResult(RecognitionResult(makeError(ErrorCode::Cancelled, QStringLiteral("dibatalkan"))));
        promise->finish();
    }
}

// Every test starts on 10 March 2026 at 09:00 unless it sets the clock itself.
ModelHarness::ModelHarness() : m_clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)))
{
    // "2026" is what master() returns and "sumber" is what sources() returns.
    QDir(m_root.path()).mkpath(QStringLiteral("2026"));
    QDir(m_root.path()).mkpath(QStringLiteral("sumber"));
    m_settings = std::make_unique<AppSettings>(m_values);
    m_settings->setMasterDirectoryPath(master());
    m_settings->setProfileName(QStringLiteral("Tenaga Ahli"));
    m_settings->setProfileTribes({QStringLiteral("ZRT")});
    // The store writes through m_fileOps until useStoreFileOps() replaces it.
    m_store = std::make_unique<ActivityStore>(dataDir(), m_clock, m_fileOps);
}

void ModelHarness::useStoreFileOps(FileOps *fileOps)
{
    // Takes effect for the model built next, since build() passes *m_store; fileOps is not owned
    // and must outlive the store.
    m_store = std::make_unique<ActivityStore>(dataDir(), m_clock, *fileOps);
}

ModelHarness::~ModelHarness()
{
    // The model holds references to the store, settings, recognizer and clock, and is destroyed
    // before any of them.
    m_model.reset();
}

std::optional<KnowledgeBase> ModelHarness::shippedDictionary()
{
    // A dictionary that fails to load gives nullopt, and build() then runs with no knowledge base.
    auto loaded = KnowledgeBase::load(ResourceLocator());
    if (!loaded)
        return std::nullopt;
    return loaded.value();
}

void ModelHarness::build(std::optional<KnowledgeBase> knowledgeBase)
{
    // The old model is destroyed before the new one is made, so two models never share the store.
    m_model.reset();
    CalendarConsent consent;
    // The grant is copied when the model is built, so grantCalendar() after build() does not reach
    // the model already built; saving consent always succeeds and stores nothing.
    consent.load = [granted = m_calendarGranted]() { return std::optional<bool>(granted); };
    consent.save = [](bool) { return Result<void>(); };
    // The desktop calendar path names a file the harness never creates.
    auto calendar = std::make_unique<CalendarService>(CalendarService::calendarsDirectory(dataDir()),
                                                      m_root.filePath(QStringLiteral("no-desktop-calendar.ics")),
                                                      std::move(consent));
    // An overriding recognizer, when set, replaces the fake; the model's present time comes from
    // the fake clock.
    m_model = std::make_unique<AppModel>(*m_store, *m_settings, m_override ? *m_override : m_recognizer, std::move(knowledgeBase),
                                         m_clock.now(), m_resources, m_clock, *m_modelFileOps, std::move(calendar));
}

void ModelHarness::grantCalendar(const QByteArray &ics)
{
    m_calendarGranted = true;
    const QString folder = CalendarService::calendarsDirectory(dataDir());
    QDir().mkpath(folder);
    // The calendar goes into the folder CalendarService derives from the data folder, always as
    // "kerja.ics".
    QFile file(QDir(folder).filePath(QStringLiteral("kerja.ics")));
    if (file.open(QIODevice::WriteOnly))
        file.write(ics);
}

QString ModelHarness::dataDir() const
{
    return m_root.filePath(QStringLiteral("data"));
}

QString ModelHarness::recordFile() const
{
    return QDir(dataDir()).filePath(QStringLiteral("activities.json"));
}

QString ModelHarness::master() const
{
    return m_root.filePath(QStringLiteral("2026"));
}

QString ModelHarness::monthFolder(int month) const
{
    // Only four months are listed, so month must be 1 to 4; monthFolder(3) gives
    // "<master>/03.Maret".
    static const QStringList names{QStringLiteral("01.Januari"), QStringLiteral("02.Februari"),
                                   QStringLiteral("03.Maret"),   QStringLiteral("04.April")};
    return QDir(master()).filePath(names.at(month - 1));
}

void ModelHarness::writeShots(const QString &folder, const QStringList &names)
{
    // Seeds follow position: {"a.png", "b.png"} are written with seeds 1 and 2, so their contents
    // differ.
    for (int i = 0; i < names.size(); ++i)
        writeShot(folder, names.at(i), i + 1);
}

QList<QUuid> ModelHarness::rescanFor(const QStringList &names)
{
    AppModel &appModel = model();
    appModel.rescan();
    QList<QUuid> ids;
    // Waits up to 20 seconds both for idleness and for at least as many records as names; a
    // timeout gives an empty list.
    if (!Test::waitFor([&] { return isIdle() && appModel.records().size() >= names.size(); }, 20000))
        return ids;
    // Ids follow the order of names; a name with no record adds nothing, which shifts the later
    // positions.
    for (const QString &name : names) {
        for (const ActivityRecord &record : appModel.records()) {
            if (record.currentFilename == name)
                ids.append(record.id);
        }
    }
    return ids;
}

QList<QUuid> ModelHarness::datedShots(const QList<int> &days)
{
    QStringList names;
    for (int i = 0; i < days.size(); ++i)
        names.append(QStringLiteral("shot%1.png").arg(i + 1));
    writeShots(monthFolder(), names);
    const QList<QUuid> ids = rescanFor(names);
    // Dates pair with ids by position: days {2, 9} confirm shot1 at noon on 2 March and shot2 at
    // noon on 9 March.
    for (int i = 0; i < ids.size(); ++i)
        model().confirmDate(ids.at(i), QDateTime(QDate(2026, 3, days.at(i)), QTime(12, 0)));
    return ids;
}

QString ModelHarness::sources() const
{
    return m_root.filePath(QStringLiteral("sumber"));
}

QImage ModelHarness::shot(int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The hue steps by 47 degrees per seed, e.g. seed 1 gives hue 47 and seed 8 gives 16.
    image.fill(QColor::fromHsv((seed * 47) % 360, 160, 220));
    // A few seeded blocks so that every seed gives other bytes.
    for (int i = 0; i < 8; ++i) {
        // Taking the remainder by width - 20 keeps each 12-pixel block inside the image; for seed
        // 1 and i = 0 the block starts at (31, 17).
        const int x = (seed * 31 + i * 37) % (width - 20);
        const int y = (seed * 17 + i * 23) % (height - 20);
        for (int dy = 0; dy < 12; ++dy) {
            for (int dx = 0; dx < 12; ++dx)
                image.setPixel(x + dx, y + dy, qRgb((seed * 13 + i) % 256, (i * 40) % 256, (seed * 7) % 256));
        }
    }
    return image;
}

QString ModelHarness::writeShot(const QString &folder, const QString &name, int seed)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    // The extension test ignores case; every other extension is written as PNG.
    const bool jpeg = name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)
                      || name.endsWith(QStringLiteral(".jpeg"), Qt::CaseInsensitive);
    // A failed save gives an empty path instead of the file's path.
    if (!shot(seed).save(path, jpeg ? "JPEG" : "PNG"))
        return {};
    return path;
}

QStringList ModelHarness::filesIn(const QString &folder)
{
    // QDir::Files leaves subfolders out, while hidden files are included, sorted by name.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

bool ModelHarness::isIdle() const
{
    // With no model built there is nothing running, so it counts as idle.
    if (!m_model)
        return true;
    return !m_model->isImporting() && !m_model->isScanning() && !m_model->isRecognizing() && m_model->isSaveIdle()
        && m_model->isLogWriterIdle();
}

bool ModelHarness::awaitLog()
{
    if (!m_model)
        return true;
    // Only the writes handed to the writer up to this moment are waited for, with a limit of 20
    // seconds.
    const QFuture<void> written = m_model->whenLogWritten();
    return Test::waitFor([&] { return written.isFinished(); }, 20000);
}

} // namespace Lumio::Test
